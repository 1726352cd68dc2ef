#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A small comma-separated text file with a header line, as the shipped
// sources are kept. Cells may be quoted with '"' (a quoted cell may hold
// commas; "" stands for one quote). Blank lines are skipped.
class CsvFile
{
public:
    // Reads path; false with error() naming the file and line on failure,
    // including a data line whose cell count differs from the header's.
    bool read(const QString &path);
    QString error() const { return m_error; }

    const QStringList &header() const { return m_header; }
    int rowCount() const { return int(m_rows.size()); }
    // Cell of a row by header name (empty when the column is missing).
    QString cell(int row, const QString &column) const;
    // Line number in the file of a data row, for messages.
    int lineOf(int row) const { return m_lines[std::size_t(row)]; }
    // "file:line" of a data row.
    QString where(int row) const;
    bool hasColumns(const QStringList &columns);

private:
    QString m_path;
    QString m_error;
    QStringList m_header;
    std::vector<QStringList> m_rows;
    std::vector<int> m_lines;
};

// Splits one CSV line into cells; false when a quote is left open.
bool splitCsvLine(const QString &line, QStringList &cells);
