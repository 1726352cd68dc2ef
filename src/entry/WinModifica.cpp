#include "entry/WinModifica.h"

#include "controls/Bitmaps.h"
#include "controls/ImageResource.h"
#include "controls/rightSLE.h"
#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "engine/Calendario.h"
#include "engine/Ricalcolo.h"
#include "entry/ProfiloScelte.h"
#include "gui/BusyCursor.h"
#include "gui/MessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {
const QString kTitolo = QStringLiteral("Modifica e Ricalcolo");
}

WinModifica::WinModifica(QWidget *owner, Bilancio &bilancio)
    : Inserimento(owner, bilancio, SenzaPostInit {})
{
    setObjectName(QStringLiteral("WinModifica"));
    PostInit();
    // Connected once the form holds the stored day, so that filling it ticks
    // neither box.
    connect(m_cbPdf, &QComboBox::activated, this, &WinModifica::ListBoxSelect);
    connect(m_kc, &QLineEdit::textChanged, this, &WinModifica::EditChange);
}

void WinModifica::PostInit()
{
    const StatoProprio apertura(*this);
    m_fbIrriga->setPixmap(pixmapResource(QStringLiteral("IRRIGABIS")));
    m_chbPdf->setChecked(false);
    m_chbPdf->show();
    m_fbIrri->setPixmap(BIrri().pixmap());
    m_fbPrec->setPixmap(BPioggia().pixmap());
    m_fbTemp->setPixmap(BTemom().pixmap());
    m_fbFalda->setPixmap(BFalda().pixmap());

    setWindowTitle(kTitolo);
    setAccessibleName(kTitolo);

    // The stored day, as it is; the server is not moved.
    const Bilancio &giorno = server();
    setIrri(giorno.Irri().toDouble());
    setPrec(giorno.Prec().toDouble());
    setMax(giorno.Max().toDouble());
    setMin(giorno.Min().toDouble());
    setKc(giorno.Kc().toDouble());
    setSleDate(giorno.Data().toDate());
    setCbPdf(giorno.Pdf().toString());
    m_sleDate->Disable();

    // The stored temperatures are offered as typed ones.
    m_rbManuali->setChecked(true);
    mostraTemperature(true);

    const ProfiloScelte::Scelte scelte = ProfiloScelte::leggiScelte(this);
    setCbAzzera(scelte.azzera);
    if (scelte.kcAutomatico) {
        m_rbAutomatico->setChecked(true);
        mostraKc(false);
    } else {
        m_rbManuale->setChecked(true);
        mostraKc(true);
        m_chbKc->setChecked(false);
        m_chbKc->show();
    }
}

void WinModifica::ButtonClick(QAbstractButton *control)
{
    // A profile that refused one choice is said once: the next is not tried.
    bool salvato = true;
    if (control == m_rbManuale) {
        if (YesNoBox(this, QStringLiteral("Attenzione!!"),
                QStringLiteral("Tutte le registrazioni successive avranno questo KC. Confermi?"))) {
            mostraKc(true);
            salvato = ProfiloScelte::scrivi(ProfiloUtente::KC, QStringLiteral("M"), this);
        } else {
            const StatoProprio ripristino(*this);
            m_rbAutomatico->setChecked(true);
        }
    } else if (control == m_rbAutomatico) {
        mostraKc(false);
        salvato = ProfiloScelte::scrivi(ProfiloUtente::KC, QStringLiteral("A"), this);
    } else if (control == m_rbManuali) {
        mostraTemperature(true);
    } else if (control == m_rbAutomatiche) {
        mostraTemperature(false);
    }
    // The reset choice follows the box after every click, without a question.
    if (salvato)
        ProfiloScelte::scrivi(ProfiloUtente::AZZERA,
            m_cbAzzera->isChecked() ? QStringLiteral("S") : QStringLiteral("N"), this);
}

void WinModifica::ListBoxSelect()
{
    setChbPdf(true);
}

void WinModifica::EditChange()
{
    setChbKc(true);
}

void WinModifica::PbCalcola()
{
    if (lCalcoloInCorso)
        return;
    ModificaGiorno modifica;
    modifica.giorno = ingresso();
    modifica.pdfSuccessivi = ChbPdf();
    modifica.kcSuccessivi = ChbKc();
    EsitoCalcolo esito;
    {
        // A close request cannot interrupt the run, nor the message boxes
        // after it.
        lCalcoloInCorso = true;
        BusyCursor busy;
        if (modifica.giorno.data.isValid())
            lBisestile = Calendario::bisestile(modifica.giorno.data.year());
        esito = ricalcola(server(), session(), modifica);
    }
    concludiCalcolo(esito);
}
