#pragma once

#include <QString>

#include <xlsxwriter.h>

// libxlsxwriter, loaded on the first export rather than with the program: it
// brings OpenSSL's libcrypto and minizip, which would cost every start of the
// program for a command most sessions never use. The functions the export
// calls are resolved by name into members of the same names.
class XlsxWriterLibrary
{
public:
    // The library of the run, loaded on the first call.
    static const XlsxWriterLibrary &instance();

    // Empty when every function below is there, else why not (naming the
    // library file).
    const QString &errore() const { return m_errore; }
    bool caricata() const { return m_errore.isEmpty(); }

    decltype(&::workbook_new) workbook_new = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    decltype(&::format_set_bold) format_set_bold = nullptr;
    decltype(&::format_set_border) format_set_border = nullptr;
    decltype(&::format_set_border_color) format_set_border_color = nullptr;
    decltype(&::format_set_pattern) format_set_pattern = nullptr;
    decltype(&::format_set_bg_color) format_set_bg_color = nullptr;
    decltype(&::format_set_align) format_set_align = nullptr;
    decltype(&::format_set_num_format) format_set_num_format = nullptr;
    decltype(&::worksheet_set_row) worksheet_set_row = nullptr;
    decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::worksheet_write_datetime) worksheet_write_datetime = nullptr;
    decltype(&::worksheet_write_boolean) worksheet_write_boolean = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;

    // The file name looked for: the version the program was built against.
    static QString nomeFile();
    // Loads the library under another name; for tests of a missing library.
    static XlsxWriterLibrary carica(const QString &nomeFile);

private:
    QString m_errore;
};
