#pragma once

#include "runtime/DBField.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <limits>
#include <vector>

// The one way the CSV imports read a file: the whole file is checked before
// any table changes, and every cell is read whole and exactly with the
// driver's own readers, so that a value that is not there, or would not be
// stored as written, is refused with a sentence that names the line, the
// column, the text found and the format the import asks for. The first line
// that is not blank is the header and is never read; blank lines carry
// nothing. Cells are split as the driver's delimited append splits them.
namespace StrictCsv {

struct Column
{
    // What a message calls the column: "precipitazioni".
    QString name;
    // The field the value goes into: N (a number that must fit its width and
    // decimals exactly, never rounded) or D (a date "GG/MM/AAAA" or
    // "GG/MM/AA" that exists).
    DBField field;
    // Limits of a number besides the field's own.
    double minimum = -std::numeric_limits<double>::infinity();
    double maximum = std::numeric_limits<double>::infinity();
    // A blank cell is 0 (a number) or the empty date; otherwise refused.
    bool emptyAllowed = false;
    // The format the import's help text asks for: "Numero con 1 decimale".
    QString format;
};

struct Row
{
    int line = 0; // line of the file, from 1
    std::vector<QVariant> values; // one per column: double or QDate
};

struct Result
{
    std::vector<Row> rows; // the data lines, in file order
    QString error; // empty when every line was read
};

// Reads the CSV file at path, whose data lines must have exactly the given
// columns, separated by ",". A file that is not a readable regular file of
// at most ImportFile::kMaxBytes (see ImportFile), bytes that are not text, a
// file with no data line, a line with another number of cells and any cell
// that does not read are refused: error says which, and rows is empty.
Result read(const QString &path, const std::vector<Column> &columns);

// The text of a file's bytes: UTF-8 when they are, else the Windows code
// page's Latin-1 reading (so every byte is a character).
QString decodeText(const QByteArray &bytes);

// The cells of one delimited line; a cell may be quoted with ", a doubled
// quote inside standing for one. Blanks around an unquoted cell are kept.
QStringList splitCells(const QString &line, QChar delimiter);

// A count of decimals as a sentence says it: "1 decimale", "2 decimali".
QString decimalsText(int decimals);

} // namespace StrictCsv
