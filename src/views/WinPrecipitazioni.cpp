/*
 * Imports rain and irrigation from a CSV on top of WinAggiungi. It keeps the base's file choice,
 * Esegui flow and staging clean-up. It swaps in its own help text, conversion and check dialog,
 * NuovePrecipitazioni. Its conversion asks nothing about names, the province in use or existing
 * files: it goes straight from the CSV to the staging table.
 */
#include "views/WinPrecipitazioni.h"

#include "data/CsvStaging.h"
#include "data/ImportazionePrecipitazioni.h"
#include "data/SessionState.h"
#include "gui/BusyCursor.h"
#include "gui/MessageBoxes.h"
#include "gui/ModalDialog.h"
#include "views/NuovePrecipitazioni.h"

#include <QStringList>

WinPrecipitazioni::WinPrecipitazioni(QWidget *owner)
    : WinAggiungi(owner)
{
    setObjectName(QStringLiteral("WinPrecipitazioni"));
    // The base constructor has put the temperature text in; this import's
    // replaces it before the window shows.
    PostInit();
}

QString WinPrecipitazioni::testoSpiegazione()
{
    return QStringList { QStringLiteral("Il file *.csv deve riportare: "),
        QStringLiteral("1a colonna: data"), QStringLiteral("con formato cella Data (GG/MM/AAAA)"),
        QStringLiteral("2a colonna: precipitazioni "),
        QStringLiteral("con formato cella Numero con 1 decimali"),
        QStringLiteral("3a colonna: irrigazioni"),
        QStringLiteral("con formato cella Numero con 1 decimali"),
        QStringLiteral("IL 29/2 VA SEMPRE OMESSO!!"),
        QStringLiteral("IL SEGNO DECIMALE DEVE ESSERE IL PUNTO!!"),
        QStringLiteral("NESSUNA CELLA DEVE ESSERE VUOTA!!"),
        QStringLiteral("IMPORTANTE: la procedura modifica il bilancio corrente!!!") }
        .join(QStringLiteral("\r\n"));
}

void WinPrecipitazioni::PostInit()
{
    setMleSpiegazione(testoSpiegazione());
}

void WinPrecipitazioni::Converti(const QString &cFile)
{
    m_convertito = false;
    m_elimina = false;
    // A second conversion in the same window replaces the first one's table.
    if (!m_provvisorio.isEmpty())
        CsvStaging::cancella(m_provvisorio);
    m_provvisorio.clear();

    const ImportazionePrecipitazioni::FileAppoggio files
        = ImportazionePrecipitazioni::fileAppoggio(SessionState::dataDirectory());
    // As in the temperature import, the session gets the staging table's name before the import
    // runs.
    session().cFileProvvisorio = files.tabella;
    QString errore;
    {
        BusyCursor busy;
        // A non-empty result is the reason the import failed; the error box shows it and nothing
        // is recorded.
        errore = ImportazionePrecipitazioni::importa(cFile, files);
    }
    if (!errore.isEmpty()) {
        ErrorBox(this, errore);
        return;
    }
    // Only on success is the table recorded for Close and the check dialog allowed to open.
    m_provvisorio = files.tabella;
    m_convertito = true;
}

void WinPrecipitazioni::apriVerifica()
{
    // run() blocks until NuovePrecipitazioni closes.
    ModalDialog<NuovePrecipitazioni>(this).run();
}
