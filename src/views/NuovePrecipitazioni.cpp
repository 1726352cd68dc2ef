#include "views/NuovePrecipitazioni.h"

#include "data/ImportazionePrecipitazioni.h"
#include "data/SessionState.h"
#include "engine/EsecuzioneComune.h"
#include "engine/RicalcoloPrecipitazioni.h"
#include "entry/ProfiloScelte.h"
#include "gui/BusyCursor.h"
#include "gui/MessageBoxes.h"
#include "gui/Prompt.h"
#include "views/SbVedi.h"
#include "views/WinPrecipitazioni.h"

#include <QComboBox>
#include <QLabel>

NuovePrecipitazioni::NuovePrecipitazioni(WinPrecipitazioni *owner)
    : Nuovo(owner)
    , m_importazione(owner)
{
    setObjectName(QStringLiteral("NuovePrecipitazioni"));
    PostInit();
}

void NuovePrecipitazioni::PostInit()
{
    InAttesa = true;
    // The rows go into the current balance: no province is asked for.
    m_cbLat->hide();
    m_fixedText1->hide();
}

void NuovePrecipitazioni::PbOk()
{
    InAttesa = true;
    QString errore;
    EsitoPrecipitazioni esito;
    {
        BusyCursor busy;
        // The reset decides every deficit the import recomputes: a profile
        // the disk does not give must not lend it a new profile's choice.
        const bool azzera
            = ProfiloScelte::leggi(ProfiloUtente::AZZERA, errore) == QLatin1String("S");
        std::vector<RigaPrecipitazioni> righe;
        if (errore.isEmpty())
            righe = ImportazionePrecipitazioni::leggi(m_importazione->Provvisorio(), &errore);
        if (errore.isEmpty())
            esito = ricalcolaPrecipitazioni(session(), righe, azzera);
    }
    if (!errore.isEmpty())
        ErrorBox(this, errore);
    else if (esito.stato == EsitoPrecipitazioni::Eseguito && esito.applicate > 0)
        // A plain box with no title of its own.
        Prompt::current().textBox(this, QString(), testoInserite(esito.applicate));
    else if (esito.stato == EsitoPrecipitazioni::Eseguito)
        // A count of 0 comes with a sentence on why: the box carries a short
        // title of its own, so that the sentence stays in the box. The bounds
        // it names are the ones the recomputation applies.
        Prompt::current().textBox(this, QStringLiteral("Importazione precipitazioni"),
            testoInserite(0)
                + QStringLiteral(": nessuna riga del file ha la data di un giorno del bilancio "
                                 "con precipitazioni da 0 a %1 mm e irrigazioni da 0 a %2 mm.")
                      .arg(QString::number(EsecuzioneComune::PrecipitazioniMassime),
                          QString::number(EsecuzioneComune::IrrigazioniMassime)));
    else
        ErrorBox(this, esito.messaggio);
    m_importazione->setApplicata(errore.isEmpty() && esito.modificato());
    InAttesa = false;
    // The import's end erases the table: the browse lets it go first.
    m_sbVedi->chiudi();
    chiudiTutto(QDialog::Accepted);
}
