#include "views/XlsxWriterLibrary.h"

#include "gui/ModuleFolders.h"
#include "views/XlsxFailureText.h"

#include <QDebug>
#include <QLibrary>

XlsxWriterLibrary XlsxWriterLibrary::carica()
{
    XlsxWriterLibrary lib;
    const auto nonDisponibile = [&lib](const QString &perche) {
        lib.m_errore = QStringLiteral("L'esportazione in Excel non è disponibile: %1.").arg(perche);
        return lib;
    };
    QString cercate;
    const QString path = ModuleFolders::find(xlsxModuleFileName(), &cercate);
    if (path.isEmpty())
        return nonDisponibile(
            QStringLiteral("il modulo di esportazione \"%1\" non è in nessuna delle cartelle %2")
                .arg(xlsxModuleFileName(), cercate));
    // Kept loaded for the rest of the run: a second export needs it again.
    QLibrary library(path);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    const bool caricato = library.load();
    if (caricato)
        lib.m_scrivi = reinterpret_cast<TvXlsxWriteFn>(library.resolve(TV_XLSX_WRITE));
    if (lib.m_scrivi)
        return lib;
    // The user reads which file and what kind of fault; the loader's own
    // reason is English, and goes to the log for whoever helps the user.
    if (!caricato) {
        qWarning().noquote() << library.errorString();
        return nonDisponibile(
            QStringLiteral("il modulo di esportazione \"%1\" non si carica").arg(path));
    }
    qWarning().noquote() << path << "has no entry point" << TV_XLSX_WRITE;
    return nonDisponibile(
        QStringLiteral("il modulo di esportazione \"%1\" non è della versione di questo programma")
            .arg(path));
}

const XlsxWriterLibrary &XlsxWriterLibrary::instance()
{
    static const XlsxWriterLibrary library = carica();
    return library;
}

bool XlsxWriterLibrary::scrivi(
    const QString &path, const QString &partsFolder, const XlsxSheet &sheet, QString *error) const
{
    if (!m_scrivi) {
        if (error)
            *error = m_errore;
        return false;
    }
    const XlsxWriteResult esito = m_scrivi(path, partsFolder, sheet);
    const QString perche = xlsxFailureText(esito);
    if (perche.isEmpty())
        return true;
    if (error)
        *error = perche;
    return false;
}
