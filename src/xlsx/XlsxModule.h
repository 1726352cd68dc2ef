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

// The lxw_error codes of libxlsxwriter an export can meet, by their values,
// so that the programs word them without the library's headers (the module
// checks that they match the library's).
enum class XlsxLibError : int {
    None = 0,
    MemoryMallocFailed = 1,
    CreatingXlsxFile = 2,
    CreatingTmpfile = 3,
    ReadingTmpfile = 4,
    ZipFileOperation = 5,
    ZipParameterError = 6,
    ZipBadZipFile = 7,
    ZipInternalError = 8,
    ZipFileAdd = 9,
    ZipClose = 10,
    MaxStringLengthExceeded = 21,
    WorksheetIndexOutOfRange = 23,
};

// How a write ended. The module words nothing: the programs choose the
// user's sentence from these numbers, never from the library's English text.
struct XlsxWriteResult
{
    // The lxw_error of the library call that failed (an XlsxLibError, or
    // another code of the library); 0 when none did.
    int lxwError = 0;
    // errno as the failing call left it (the library's file and zip errors
    // set it, as does a failed read of the workbook back); 0 when it left
    // none.
    int errnum = 0;
    // Every call succeeded, but the workbook does not read back whole: the
    // library lost a write of its own temporary files, which it never checks.
    bool incomplete = false;
};

extern "C" {
// Writes sheet as a new workbook at path (which it replaces, and which it
// may leave half written when it fails: the caller writes to a file of its
// own and renames it). libxlsxwriter's temporary files go to partsFolder, a
// folder the caller makes for them and removes after, so that a kill while
// the library writes leaves nothing the programs do not recognise.
using TvXlsxWriteFn
    = XlsxWriteResult (*)(const QString &path, const QString &partsFolder, const XlsxSheet &sheet);
}

// The name changes with the entry point's signature, so that a module of
// another build found on the way is refused rather than called wrongly.
#define TV_XLSX_WRITE "tvXlsxWrite3"

inline QString xlsxModuleFileName()
{
    return QStringLiteral("libtervanola-xlsx.so");
}
