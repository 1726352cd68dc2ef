#include "views/EsportazioneBilancio.h"

#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "gui/BusyCursor.h"
#include "gui/MessageBoxes.h"
#include "gui/Prompt.h"
#include "views/ExportToExcel.h"
#include "views/Principale.h"

#include <QDir>

bool esportaBilancio(Principale &finestra, QWidget *boxOwner)
{
    const SessionState &s = session();
    ExportToExcel esportazione(nomeWorkbookExcel(s.cBilancioSalvato, s.cProvincia));
    bool scritto = false;
    {
        BusyCursor occupato;
        // The window's table goes first: the export reads a balance of its own.
        finestra.server().close();
        scritto = esportazione.EsportaExcel(s.cAbilitazione == QLatin1String("Amministratore"));
    }
    if (!scritto) {
        ErrorBox(boxOwner, esportazione.errore());
        return false;
    }
    if (!Prompt::current().openDocument(esportazione.cFileExcel())) {
        // The workbook is there even when no program could show it.
        TextBox(boxOwner,
            QStringLiteral("Il bilancio è stato esportato in \"%1\", ma nessun programma ha "
                           "potuto aprirlo.")
                .arg(QDir::toNativeSeparators(esportazione.cFileExcel())));
    }
    return true;
}
