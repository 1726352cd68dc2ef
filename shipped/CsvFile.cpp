/*
 * Reads a comma-separated file that begins with a header line and keeps it in memory. read()
 * clears all state, splits each non-blank line with splitCsvLine, takes the first such line as the
 * header and keeps every later line as a row together with its line number in the file. cell(),
 * where() and hasColumns() then look rows up by header name and turn row indices back into file
 * positions for messages. read() and hasColumns() report failures through the same error text.
 */
#include "CsvFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

// Reads the line once and flips a quoted state at each lone quote, so a quote may open anywhere in
// a cell. Traced example: a,"b,c","""" gives the three cells a, then b,c, then one quote
// character.
bool splitCsvLine(const QString &line, QStringList &cells)
{
    cells.clear();
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                    current += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            cells << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last cell is pushed after the loop, so an empty line gives one empty cell and a trailing
    // comma gives a final empty cell.
    cells << current;
    // The cells found so far stay in cells even when the result is false.
    return !quoted;
}

bool CsvFile::read(const QString &path)
{
    // Every member is reset first, so nothing from an earlier file survives a new read.
    m_path = path;
    m_error.clear();
    m_header.clear();
    m_rows.clear();
    m_lines.clear();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_error = QStringLiteral("%1: cannot be read (%2)").arg(path, file.errorString());
        return false;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // lineNo counts every line in the file, blank lines included, so messages and lineOf()
        // point at the real line.
        ++lineNo;
        if (line.trimmed().isEmpty())
            continue;
        QStringList cells;
        if (!splitCsvLine(line, cells)) {
            m_error = QStringLiteral("%1:%2: a quoted cell is not closed").arg(path).arg(lineNo);
            return false;
        }
        if (m_header.isEmpty()) {
            m_header = cells;
            continue;
        }
        if (cells.size() != m_header.size()) {
            m_error = QStringLiteral("%1:%2: %3 cells where the header has %4")
                          .arg(path)
                          .arg(lineNo)
                          .arg(cells.size())
                          .arg(m_header.size());
            return false;
        }
        m_rows.push_back(cells);
        m_lines.push_back(lineNo);
    }
    // A file with only blank lines has no header and counts as an error; a header with no data
    // rows is accepted, with rowCount() zero.
    if (m_header.isEmpty()) {
        m_error = QStringLiteral("%1: empty file, no header line").arg(path);
        return false;
    }
    return true;
}

QString CsvFile::cell(int row, const QString &column) const
{
    const qsizetype col = m_header.indexOf(column);
    // An unknown column, a negative row and a row past the end all give an empty string, the same
    // as an empty cell.
    if (col < 0 || row < 0 || row >= rowCount())
        return QString();
    return m_rows[std::size_t(row)].at(col);
}

QString CsvFile::where(int row) const
{
    // Only the file name goes into the text, not its directory, for example ra.csv:7.
    return QStringLiteral("%1:%2").arg(QFileInfo(m_path).fileName()).arg(lineOf(row));
}

bool CsvFile::hasColumns(const QStringList &columns)
{
    // Stops at the first missing column and stores its message in m_error, which is why this
    // method is not const.
    for (const QString &c : columns) {
        if (!m_header.contains(c)) {
            m_error = QStringLiteral("%1: no column %2 in the header").arg(m_path, c);
            return false;
        }
    }
    return true;
}
