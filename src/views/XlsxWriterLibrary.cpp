#include "views/XlsxWriterLibrary.h"

#include <QLibrary>
#include <QStringList>

#include <type_traits>

QString XlsxWriterLibrary::nomeFile()
{
    return QStringLiteral("libxlsxwriter.so." LXW_SOVERSION);
}

XlsxWriterLibrary XlsxWriterLibrary::carica(const QString &nomeFile)
{
    XlsxWriterLibrary lib;
    // Kept loaded for the rest of the run: a second export needs it again.
    QLibrary library(nomeFile);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        lib.m_errore = QStringLiteral("la libreria %1 non si carica (%2)")
                           .arg(nomeFile, library.errorString());
        return lib;
    }
    QStringList mancanti;
    const auto risolvi = [&](auto &funzione, const char *nome) {
        funzione
            = reinterpret_cast<std::remove_reference_t<decltype(funzione)>>(library.resolve(nome));
        if (!funzione)
            mancanti << QString::fromLatin1(nome);
    };
    risolvi(lib.workbook_new, "workbook_new");
    risolvi(lib.workbook_add_worksheet, "workbook_add_worksheet");
    risolvi(lib.workbook_add_format, "workbook_add_format");
    risolvi(lib.workbook_close, "workbook_close");
    risolvi(lib.format_set_bold, "format_set_bold");
    risolvi(lib.format_set_border, "format_set_border");
    risolvi(lib.format_set_border_color, "format_set_border_color");
    risolvi(lib.format_set_pattern, "format_set_pattern");
    risolvi(lib.format_set_bg_color, "format_set_bg_color");
    risolvi(lib.format_set_align, "format_set_align");
    risolvi(lib.format_set_num_format, "format_set_num_format");
    risolvi(lib.worksheet_set_row, "worksheet_set_row");
    risolvi(lib.worksheet_set_column, "worksheet_set_column");
    risolvi(lib.worksheet_write_string, "worksheet_write_string");
    risolvi(lib.worksheet_write_number, "worksheet_write_number");
    risolvi(lib.worksheet_write_datetime, "worksheet_write_datetime");
    risolvi(lib.worksheet_write_boolean, "worksheet_write_boolean");
    risolvi(lib.lxw_strerror, "lxw_strerror");
    if (!mancanti.isEmpty())
        lib.m_errore = QStringLiteral("la libreria %1 non ha le funzioni %2")
                           .arg(library.fileName(), mancanti.join(QStringLiteral(", ")));
    return lib;
}

const XlsxWriterLibrary &XlsxWriterLibrary::instance()
{
    static const XlsxWriterLibrary library = carica(nomeFile());
    return library;
}
