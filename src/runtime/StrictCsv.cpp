#include "runtime/StrictCsv.h"

#include "runtime/DbfFormat.h"
#include "runtime/ImportFile.h"
#include "runtime/XBaseFunctions.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <cmath>

namespace {

const QString kRule = QStringLiteral(
    "Il file deve avere le celle separate dalla virgola \",\" e il punto \".\" come segno "
    "decimale.");

// A line as a message quotes it: long ones shortened, so the box stays readable.
QString quoted(QStringView line)
{
    const QString t = line.trimmed().toString();
    return t.size() > 60 ? t.left(57) + QStringLiteral("...") : t;
}

// The character that no text file holds: a control character other than the
// tab and the line ends (an end-of-file mark is fine as the very last byte).
bool isNotText(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || u == 0x7F;
}

// Whether every cell from index first on is blank: a line that ends with a
// comma (or several) too many, which a decimal comma never gives.
bool emptyAfter(const QStringList &cells, qsizetype first)
{
    for (qsizetype c = first; c < cells.size(); ++c)
        if (!cells.at(c).trimmed().isEmpty())
            return false;
    return true;
}

// The refusal of a line whose cells past the expected ones are all empty.
QString emptyExtraCells(const QString &where, QStringView line, qsizetype cells, qsizetype expected)
{
    const QString first = QString::number(expected + 1);
    const QString count = QString::number(expected);
    if (cells == expected + 1)
        return QStringLiteral("%1: la cella %2, dopo l'ultima delle %3 attese, è vuota (\"%4\"): "
                              "la riga ha una virgola di troppo alla fine. Ogni riga deve avere "
                              "%3 celle.")
            .arg(where, first, count, quoted(line));
    return QStringLiteral("%1: le celle da %2 a %3, dopo l'ultima delle %4 attese, sono vuote "
                          "(\"%5\"): la riga ha delle virgole di troppo alla fine. Ogni riga deve "
                          "avere %4 celle.")
        .arg(where, first, QString::number(cells), count, quoted(line));
}

// Why a number cell does not read, empty when it reads into value.
QString readNumber(const QString &cell, const StrictCsv::Column &column, double &value)
{
    const QString t = cell.trimmed();
    const QByteArray text = t.toLatin1();
    if (QString::fromLatin1(text) != t
        || !DbfFormat::readNumberText(text.constData(), int(text.size()), value))
        return QStringLiteral("\"%1\" non è un numero.").arg(t);
    if (value < column.minimum || value > column.maximum)
        return QStringLiteral("\"%1\" è fuori dall'intervallo da %2 a %3.")
            .arg(t, QString::number(column.minimum), QString::number(column.maximum));
    // Written into its field and read back, the number must be the one in the
    // cell: a value the field could keep only rounded, or not at all, is refused.
    const int length = column.field.length;
    QByteArray field(length, ' ');
    double back = 0.0;
    if (!DbfFormat::formatNumber(value, length, column.field.decimals, field.data())
        || !DbfFormat::readNumber(field.constData(), length, back) || back != value)
        return QStringLiteral("\"%1\" non entra nella tabella, che tiene %2 caratteri con %3.")
            .arg(t, QString::number(length), StrictCsv::decimalsText(column.field.decimals));
    return QString();
}

// Why a cell does not read, empty when it reads into value.
QString readCell(const QString &cell, const StrictCsv::Column &column, QVariant &value)
{
    const QString t = cell.trimmed();
    if (t.isEmpty()) {
        if (!column.emptyAllowed)
            return QStringLiteral("la cella è vuota.");
        value = column.field.type == 'D' ? QVariant(QDate()) : QVariant(0.0);
        return QString();
    }
    if (column.field.type == 'D') {
        const QDate date = CToD(t);
        if (!date.isValid())
            return QStringLiteral("\"%1\" non è una data esistente.").arg(t);
        value = date;
        return QString();
    }
    double number = 0.0;
    const QString why = readNumber(t, column, number);
    if (why.isEmpty())
        value = number;
    return why;
}

} // namespace

namespace StrictCsv {

QString decimalsText(int decimals)
{
    return decimals == 1 ? QStringLiteral("1 decimale")
                         : QStringLiteral("%1 decimali").arg(decimals);
}

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes); // a Windows file that is not UTF-8
}

QStringList splitCells(const QString &line, QChar delimiter)
{
    QStringList cells;
    QString cell;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        cell.clear();
        qsizetype j = i;
        while (j < n && line.at(j) == QLatin1Char(' '))
            ++j;
        if (j < n && line.at(j) == QLatin1Char('"')) {
            ++j;
            while (j < n) {
                if (line.at(j) == QLatin1Char('"')) {
                    if (j + 1 < n && line.at(j + 1) == QLatin1Char('"')) {
                        cell += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                cell += line.at(j++);
            }
            while (j < n && line.at(j) != delimiter) // anything after the closing quote
                ++j;
        } else {
            j = i;
            while (j < n && line.at(j) != delimiter)
                cell += line.at(j++);
        }
        cells << cell;
        if (j >= n)
            break;
        i = j + 1;
    }
    return cells;
}

Result read(const QString &path, const std::vector<Column> &columns)
{
    Result result;
    const QString fileName = QFileInfo(path).fileName();
    QByteArray bytes;
    result.error = ImportFile::read(path, bytes);
    if (!result.error.isEmpty())
        return result;
    QString text = decodeText(bytes);
    if (text.endsWith(QChar(DbfFormat::kFileEnd)))
        text.chop(1);
    if (text.trimmed().isEmpty()) {
        result.error
            = QStringLiteral("Il file \"%1\" è vuoto: non c'è nulla da importare.").arg(fileName);
        return result;
    }

    const auto refused = [&result](const QString &error) {
        result.rows.clear();
        result.error = error;
        return result;
    };
    const qsizetype expected = qsizetype(columns.size());
    bool header = true;
    int number = 0;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        ++number;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        for (qsizetype c = 0; c < line.size(); ++c) {
            if (isNotText(line.at(c)))
                return refused(QStringLiteral("Il file \"%1\" non è un file di testo: la riga %2 "
                                              "contiene al carattere %3 il byte %4, che non è un "
                                              "carattere. %5")
                                   .arg(fileName, QString::number(number), QString::number(c + 1),
                                       QStringLiteral("0x%1").arg(
                                           line.at(c).unicode(), 2, 16, QLatin1Char('0')),
                                       kRule));
        }
        if (line.trimmed().isEmpty())
            continue; // blank lines (a final one above all) carry no record
        if (header) {
            header = false; // the header is never read, whatever it holds
            continue;
        }
        const QString where
            = QStringLiteral("Riga %1 del file \"%2\"").arg(QString::number(number), fileName);
        const QStringList cells = splitCells(line.toString(), QLatin1Char(','));
        const QString cellCount = QStringLiteral("Ogni riga deve avere %1 celle. ").arg(expected);
        // A line of another dialect is named as such, whether its commas
        // happen to give the right number of cells or not.
        const auto dialect = [&]() -> QString {
            if (line.contains(QLatin1Char(';')))
                return QStringLiteral("%1: le celle sono separate da \";\" (\"%2\"), come in un "
                                      "CSV salvato da un foglio di calcolo italiano. %3%4")
                    .arg(where, quoted(line), cellCount, kRule);
            if (line.contains(QLatin1Char('\t')))
                return QStringLiteral("%1: le celle sono separate da tabulazioni (\"%2\"). %3%4")
                    .arg(where, quoted(line), cellCount, kRule);
            return QString();
        };
        if (cells.size() != expected) {
            if (const QString other = dialect(); !other.isEmpty())
                return refused(other);
            if (cells.size() > expected && emptyAfter(cells, expected))
                return refused(emptyExtraCells(where, line, cells.size(), expected));
            const QString comma = cells.size() > expected
                ? QStringLiteral(" (una virgola usata come segno decimale divide la cella in due)")
                : QString();
            return refused(QStringLiteral("%1: %2 celle invece di %3%4 (\"%5\"). %6%7")
                               .arg(where, QString::number(cells.size()), QString::number(expected),
                                   comma, quoted(line), cellCount, kRule));
        }
        Row row;
        row.line = number;
        row.values.resize(columns.size());
        for (size_t c = 0; c < columns.size(); ++c) {
            const Column &column = columns[c];
            const QString why = readCell(cells.at(qsizetype(c)), column, row.values[c]);
            if (why.isEmpty())
                continue;
            if (const QString other = dialect(); !other.isEmpty())
                return refused(other);
            return refused(
                QStringLiteral("%1, colonna %2 (%3): %4 Formato richiesto: %5.")
                    .arg(where, QString::number(c + 1), column.name, why, column.format));
        }
        result.rows.push_back(std::move(row));
    }
    if (result.rows.empty())
        result.error = QStringLiteral("Il file \"%1\" non ha righe di dati dopo l'intestazione: "
                                      "non c'è nulla da importare.")
                           .arg(fileName);
    return result;
}

} // namespace StrictCsv
