#include "xlsx/WorkbookReadBack.h"
#include "xlsx/XlsxModule.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <cerrno>
#include <type_traits>

namespace {

// libxlsxwriter reads a plain 0x000000 as "no colour": black has its own code.
lxw_color_t colore(int rgb)
{
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

// The first failure among the library's calls, with the errno it left:
// errno is cleared before each call, so that what it holds after one is
// that call's own. After a failure no further call is made.
class Chiamate
{
public:
    bool fallita() const { return m_esito.lxwError != LXW_NO_ERROR; }
    XlsxWriteResult esito() const { return m_esito; }

    // A call that answers an lxw_error.
    template <typename Call> void esegui(Call &&call)
    {
        if (fallita())
            return;
        errno = 0;
        const lxw_error esito = call();
        if (esito != LXW_NO_ERROR)
            m_esito = { int(esito), errno, false };
    }

    // A call that makes an object, and answers NULL only when memory ran out.
    template <typename Call> auto crea(Call &&call) -> decltype(call())
    {
        if (fallita())
            return nullptr;
        errno = 0;
        auto *fatto = call();
        if (!fatto)
            m_esito = { int(LXW_ERROR_MEMORY_MALLOC_FAILED), errno, false };
        return fatto;
    }

private:
    XlsxWriteResult m_esito;
};

lxw_format *formatoIntestazione(lxw_workbook *workbook, const XlsxHeader &h, Chiamate &chiamate)
{
    lxw_format *f = chiamate.crea([&] { return workbook_add_format(workbook); });
    if (!f)
        return nullptr;
    if (h.bold)
        format_set_bold(f);
    if (h.border >= 0) {
        format_set_border(f, LXW_BORDER_THIN);
        format_set_border_color(f, colore(h.border));
    }
    if (h.fill >= 0) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, colore(h.fill));
    }
    if (h.alignTop)
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    return f;
}

lxw_error scriviCella(lxw_worksheet *foglio, lxw_row_t riga, lxw_col_t col, const QVariant &valore,
    lxw_format *formato)
{
    switch (valore.typeId()) {
    case QMetaType::Double:
        return worksheet_write_number(foglio, riga, col, valore.toDouble(), formato);
    case QMetaType::QDate: {
        const QDate giorno = valore.toDate();
        if (!giorno.isValid())
            return LXW_NO_ERROR;
        lxw_datetime quando {};
        quando.year = giorno.year();
        quando.month = giorno.month();
        quando.day = giorno.day();
        return worksheet_write_datetime(foglio, riga, col, &quando, formato);
    }
    case QMetaType::Bool:
        return worksheet_write_boolean(foglio, riga, col, valore.toBool(), nullptr);
    case QMetaType::QString:
        return worksheet_write_string(
            foglio, riga, col, valore.toString().toUtf8().constData(), nullptr);
    default:
        return LXW_NO_ERROR; // an empty cell
    }
}

// Puts the sheet into the workbook; the first call that fails ends it.
void scriviFoglio(lxw_workbook *workbook, const XlsxSheet &sheet, Chiamate &chiamate)
{
    const QByteArray nome = sheet.name.toUtf8();
    // A name the library refuses says why here; the worksheet's NULL would not.
    chiamate.esegui([&] { return workbook_validate_sheet_name(workbook, nome.constData()); });
    lxw_worksheet *foglio
        = chiamate.crea([&] { return workbook_add_worksheet(workbook, nome.constData()); });
    lxw_format *intestazione
        = foglio ? formatoIntestazione(workbook, sheet.header, chiamate) : nullptr;
    std::vector<lxw_format *> formati;
    for (const XlsxColumn &c : sheet.columns) {
        lxw_format *f = nullptr;
        if (!c.numberFormat.isEmpty()) {
            f = chiamate.crea([&] { return workbook_add_format(workbook); });
            if (f)
                format_set_num_format(f, c.numberFormat.toUtf8().constData());
        }
        formati.push_back(f);
    }
    if (chiamate.fallita())
        return;

    if (sheet.header.height > 0)
        chiamate.esegui([&] { return worksheet_set_row(foglio, 0, sheet.header.height, nullptr); });
    for (size_t i = 0; i < sheet.columns.size(); ++i) {
        const lxw_col_t col = lxw_col_t(i);
        const QByteArray testo = sheet.columns[i].header.toUtf8();
        chiamate.esegui([&] {
            return worksheet_write_string(foglio, 0, col, testo.constData(), intestazione);
        });
        if (sheet.columns[i].width > 0)
            chiamate.esegui([&] {
                return worksheet_set_column(foglio, col, col, sheet.columns[i].width, nullptr);
            });
    }
    lxw_row_t riga = 1;
    for (const std::vector<QVariant> &valori : sheet.rows) {
        for (size_t i = 0; i < valori.size() && i < formati.size(); ++i)
            chiamate.esegui(
                [&] { return scriviCella(foglio, riga, lxw_col_t(i), valori[i], formati[i]); });
        if (chiamate.fallita())
            return;
        ++riga;
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) XlsxWriteResult tvXlsxWrite3(
    const QString &path, const QString &partsFolder, const XlsxSheet &sheet)
{
    const QByteArray percorso = QFile::encodeName(path);
    // The library's temporary files go to the caller's folder, beside the
    // workbook, on the disk the user is told about, rather than to a /tmp
    // that may be smaller.
    QByteArray cartella = QFile::encodeName(partsFolder);
    lxw_workbook_options opzioni {};
    opzioni.tmpdir = cartella.data();

    Chiamate chiamate;
    lxw_workbook *workbook
        = chiamate.crea([&] { return workbook_new_opt(percorso.constData(), &opzioni); });
    if (!workbook)
        return chiamate.esito();
    scriviFoglio(workbook, sheet, chiamate);
    if (chiamate.fallita()) {
        // Nothing of a workbook that cannot be whole is written.
        lxw_workbook_free(workbook);
        return chiamate.esito();
    }
    chiamate.esegui([&] { return workbook_close(workbook); });
    if (chiamate.fallita())
        return chiamate.esito();

    XlsxWriteResult esito;
    switch (readWorkbookBack(percorso, &esito.errnum)) {
    case ReadBack::Whole:
        break;
    case ReadBack::Incomplete:
        esito.incomplete = true;
        break;
    case ReadBack::Unreadable:
        break; // errnum says why
    }
    return esito;
}

static_assert(std::is_same_v<decltype(&tvXlsxWrite3), TvXlsxWriteFn>);

// The programs word these codes by their values.
static_assert(int(XlsxLibError::MemoryMallocFailed) == LXW_ERROR_MEMORY_MALLOC_FAILED);
static_assert(int(XlsxLibError::CreatingXlsxFile) == LXW_ERROR_CREATING_XLSX_FILE);
static_assert(int(XlsxLibError::CreatingTmpfile) == LXW_ERROR_CREATING_TMPFILE);
static_assert(int(XlsxLibError::ReadingTmpfile) == LXW_ERROR_READING_TMPFILE);
static_assert(int(XlsxLibError::ZipFileOperation) == LXW_ERROR_ZIP_FILE_OPERATION);
static_assert(int(XlsxLibError::ZipParameterError) == LXW_ERROR_ZIP_PARAMETER_ERROR);
static_assert(int(XlsxLibError::ZipBadZipFile) == LXW_ERROR_ZIP_BAD_ZIP_FILE);
static_assert(int(XlsxLibError::ZipInternalError) == LXW_ERROR_ZIP_INTERNAL_ERROR);
static_assert(int(XlsxLibError::ZipFileAdd) == LXW_ERROR_ZIP_FILE_ADD);
static_assert(int(XlsxLibError::ZipClose) == LXW_ERROR_ZIP_CLOSE);
static_assert(int(XlsxLibError::MaxStringLengthExceeded) == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED);
static_assert(
    int(XlsxLibError::WorksheetIndexOutOfRange) == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
