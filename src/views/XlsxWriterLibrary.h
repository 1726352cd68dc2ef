#pragma once

#include "xlsx/XlsxModule.h"

#include <QString>

// The .xlsx writer module ("libtervanola-xlsx.so"), loaded on the first
// export rather than with the program, from the folders where the programs
// find their modules (gui/ModuleFolders).
class XlsxWriterLibrary
{
public:
    // The module of the run, loaded on the first call and kept.
    static const XlsxWriterLibrary &instance();
    // Looks for the module and loads it now (instance() does it once).
    static XlsxWriterLibrary carica();

    // Empty when the module is there with its entry point, else why not, as
    // the user reads it ("L'esportazione in Excel non è disponibile: ...").
    const QString &errore() const { return m_errore; }
    bool caricata() const { return m_scrivi != nullptr; }

    // Writes sheet as a workbook at path, the library's parts in
    // partsFolder; see TvXlsxWriteFn. False when it could not, and then
    // *error says why as the end of a sentence (xlsxFailureText), or is
    // errore() when the module is not there.
    bool scrivi(const QString &path, const QString &partsFolder, const XlsxSheet &sheet,
        QString *error) const;

private:
    TvXlsxWriteFn m_scrivi = nullptr;
    QString m_errore;
};
