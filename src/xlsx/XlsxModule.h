#pragma once

#include <QString>
#include <QVariant>

#include <vector>

// The .xlsx writer module's entry point and what it is given: a workbook of
// one sheet, a header row over columns and rows of values. Looked up by name
// with QLibrary::resolve, so the programs start without libxlsxwriter and the
// libraries it brings (OpenSSL's libcrypto, minizip).

struct XlsxColumn
{
    QString header;
    // Excel's number format of the column's numbers and dates ("0.00",
    // "dd/mm/yyyy"); empty for the general one.
    QString numberFormat;
    double width = 0; // in characters; 0 leaves Excel's default
};

// How the header row looks.
struct XlsxHeader
{
    double height = 0; // in points; 0 leaves Excel's default
    bool bold = false;
    int border = -1; // colour (0xRRGGBB) of a thin border round each cell, -1 for none
    int fill = -1; // colour of a solid background, -1 for none
    bool alignTop = false;
};

struct XlsxSheet
{
    QString name;
    XlsxHeader header;
    std::vector<XlsxColumn> columns;
    // One value per column: a double, a QDate, a bool or a QString; an
    // invalid QVariant (or an invalid date) leaves its cell empty.
    std::vector<std::vector<QVariant>> rows;
};

extern "C" {
// Writes sheet as a new workbook at path (which it replaces). False when the
// workbook could not be written, and then *error says why, in Italian, as
// the end of a sentence.
using TvXlsxWriteFn = bool (*)(const QString &path, const XlsxSheet &sheet, QString *error);
}

#define TV_XLSX_WRITE "tvXlsxWrite"

inline QString xlsxModuleFileName()
{
    return QStringLiteral("libtervanola-xlsx.so");
}
