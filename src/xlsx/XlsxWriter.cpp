#include "xlsx/XlsxModule.h"

#include <QDate>
#include <QFile>

#include <xlsxwriter.h>

#include <type_traits>

namespace {

// libxlsxwriter reads a plain 0x000000 as "no colour": black has its own code.
lxw_color_t colore(int rgb)
{
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

lxw_format *formatoIntestazione(lxw_workbook *workbook, const XlsxHeader &h)
{
    lxw_format *f = workbook_add_format(workbook);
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

void scriviCella(lxw_worksheet *foglio, lxw_row_t riga, lxw_col_t col, const QVariant &valore,
    lxw_format *formato)
{
    switch (valore.typeId()) {
    case QMetaType::Double:
        worksheet_write_number(foglio, riga, col, valore.toDouble(), formato);
        break;
    case QMetaType::QDate: {
        const QDate giorno = valore.toDate();
        if (!giorno.isValid())
            break;
        lxw_datetime quando {};
        quando.year = giorno.year();
        quando.month = giorno.month();
        quando.day = giorno.day();
        worksheet_write_datetime(foglio, riga, col, &quando, formato);
        break;
    }
    case QMetaType::Bool:
        worksheet_write_boolean(foglio, riga, col, valore.toBool(), nullptr);
        break;
    case QMetaType::QString:
        worksheet_write_string(foglio, riga, col, valore.toString().toUtf8().constData(), nullptr);
        break;
    default:
        break; // an empty cell
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool tvXlsxWrite(
    const QString &path, const XlsxSheet &sheet, QString *error)
{
    const QByteArray percorso = QFile::encodeName(path);
    lxw_workbook *workbook = workbook_new(percorso.constData());
    if (!workbook) {
        if (error)
            *error = QStringLiteral("la libreria non ha potuto creare il foglio");
        return false;
    }
    lxw_worksheet *foglio = workbook_add_worksheet(workbook, sheet.name.toUtf8().constData());
    lxw_format *intestazione = formatoIntestazione(workbook, sheet.header);
    std::vector<lxw_format *> formati;
    for (const XlsxColumn &c : sheet.columns) {
        lxw_format *f = nullptr;
        if (!c.numberFormat.isEmpty()) {
            f = workbook_add_format(workbook);
            format_set_num_format(f, c.numberFormat.toUtf8().constData());
        }
        formati.push_back(f);
    }

    if (sheet.header.height > 0)
        worksheet_set_row(foglio, 0, sheet.header.height, nullptr);
    for (size_t i = 0; i < sheet.columns.size(); ++i) {
        const lxw_col_t col = lxw_col_t(i);
        worksheet_write_string(
            foglio, 0, col, sheet.columns[i].header.toUtf8().constData(), intestazione);
        if (sheet.columns[i].width > 0)
            worksheet_set_column(foglio, col, col, sheet.columns[i].width, nullptr);
    }
    lxw_row_t riga = 1;
    for (const std::vector<QVariant> &valori : sheet.rows) {
        for (size_t i = 0; i < valori.size() && i < formati.size(); ++i)
            scriviCella(foglio, riga, lxw_col_t(i), valori[i], formati[i]);
        ++riga;
    }

    const lxw_error esito = workbook_close(workbook);
    if (esito != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(esito));
        return false;
    }
    return true;
}

static_assert(std::is_same_v<decltype(&tvXlsxWrite), TvXlsxWriteFn>);
