/*
 * Builds the export dialog of the balance window: a red warning, a group of four version buttons
 * and the OK and Esci buttons. Each version button carries, as a property, the label kept in the
 * profile's FGEL field. PostInit reads that field to preselect a button. PbEsportaFile runs the
 * shared export, writes the pressed label back to the profile, then ends the owner window and, if
 * it still exists, the dialog. m_lEsportazioneInCorso blocks a second export and any close while
 * one runs.
 */
#include "views/Esporta.h"

#include "controls/Icons.h"
#include "data/ProfiloUtente.h"
#include "data/SessionState.h"
#include "gui/DialogStyle.h"
#include "gui/DialogUnits.h"
#include "gui/MessageBoxes.h"
#include "runtime/DBServer.h"
#include "runtime/DriverMessages.h"
#include "views/EsportazioneBilancio.h"
#include "views/ImageTextButton.h"
#include "views/Principale.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The label each version button stands for, kept in the profile's FGEL.
const char *const kEtichetta = "etichettaExcel";

// Gives a group box or radio button the dialog's teal and white text, so the controls blend into
// the dialog.
void coloriDelDialogo(QWidget *widget)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, DialogStyle::teal);
    p.setColor(QPalette::WindowText, DialogStyle::white);
    p.setColor(QPalette::ButtonText, DialogStyle::white);
    widget->setPalette(p);
    // The teal of the dialog shows through, whatever the style paints.
    widget->setAutoFillBackground(false);
    widget->setAttribute(Qt::WA_TranslucentBackground);
}

// The path of the session's profile table, which PostInit reads and PbEsportaFile writes.
QString profilo()
{
    return SessionState::dataFile(session().cFileProfilo);
}

} // namespace

Esporta::Esporta(Principale *owner)
    : DataDialog(owner)
    , m_owner(owner)
{
    using DialogStyle::Face;
    using DialogUnits::rect;
    setObjectName(QStringLiteral("Esporta"));
    setWindowTitle(QStringLiteral("Esporta in Excel"));
    setWindowIcon(IExcel().icon());
    setFont(DialogStyle::dialogFont());
    // Sizes are in dialog units, so they scale with the font. The width may still grow below to
    // fit the warning.
    setFixedSize(DialogUnits::x(236), DialogUnits::y(150));
    setBackground(DialogStyle::teal);

    QLabel *attenzione
        = testoFisso("FixedText2", QStringLiteral("ATTENZIONE:"), rect(8, 8, 70, 12));
    attenzione->setFont(DialogStyle::font(Face::MicrosoftSansSerif, 10, true));
    // The label was made with autoFill by testoFisso, so the Window colour paints a red band
    // behind the white text.
    QPalette rosso = attenzione->palette();
    rosso.setColor(QPalette::Window, DialogStyle::red);
    rosso.setColor(QPalette::WindowText, DialogStyle::white);
    attenzione->setPalette(rosso);
    QLabel *avviso = testoFisso("FixedText1",
        QStringLiteral("CHIUDERE EVENTUALI APPLICAZIONI EXCEL APERTE !!!"), rect(8, 22, 220, 12));
    avviso->setFont(DialogStyle::font(Face::MicrosoftSansSerif, 10));
    QPalette bianco = avviso->palette();
    bianco.setColor(QPalette::Window, DialogStyle::white);
    bianco.setColor(QPalette::WindowText, DialogStyle::red);
    avviso->setPalette(bianco);
    // The warning is one line: let no font cut it, and the dialog hold it.
    avviso->resize(qMax(avviso->width(), avviso->sizeHint().width()), avviso->height());
    // The dialog keeps at least its 236 units and widens to the warning's right edge plus an
    // 8-unit margin.
    setFixedSize(qMax(width(), avviso->geometry().right() + DialogUnits::x(8)), height());

    m_rbgTipoExcel = new QGroupBox(QStringLiteral("TIPO DI EXCEL"), this);
    m_rbgTipoExcel->setObjectName(QStringLiteral("RbgTipoExcel"));
    m_rbgTipoExcel->setFont(DialogStyle::font(Face::MicrosoftSansSerif, 8, true));
    coloriDelDialogo(m_rbgTipoExcel);
    m_rbgTipoExcel->setGeometry(rect(8, 42, 150, 98));
    m_rb97 = radio("Rb97", QStringLiteral("'97"), rect(16, 58, 60, 16));
    m_rb2000 = radio("Rb2000", QStringLiteral("2000"), rect(16, 78, 60, 16));
    m_rbXP = radio("RbXP", QStringLiteral("XP"), rect(16, 98, 60, 16));
    m_rb2003 = radio("Rb2003", QStringLiteral("2003"), rect(16, 118, 60, 16));
    // PostInit matches these labels against FGEL, and etichettaScelta returns the checked one.
    m_rb97->setProperty(kEtichetta, QStringLiteral("EXCEL 97"));
    m_rb2000->setProperty(kEtichetta, QStringLiteral("EXCEL 2000"));
    m_rbXP->setProperty(kEtichetta, QStringLiteral("EXCEL XP"));
    m_rb2003->setProperty(kEtichetta, QStringLiteral("EXCEL 2003"));
    // The group supplies checkedButton() for etichettaScelta and buttons() for PostInit's search.
    m_tipi = new QButtonGroup(this);
    for (QRadioButton *rb : { m_rb97, m_rb2000, m_rbXP, m_rb2003 })
        m_tipi->addButton(rb);

    m_pbEsportaFile = ImageTextButton::create(
        this, "PbEsportaFile", QStringLiteral("OK"), IEsegui().icon(), rect(176, 50, 45, 40));
    // Enter presses OK.
    m_pbEsportaFile->setDefault(true);
    m_pbEsci = ImageTextButton::create(
        this, "PbEsci", QStringLiteral("Esci"), IUscita().icon(), rect(176, 98, 45, 40));

    connect(m_pbEsportaFile, &QPushButton::clicked, this, &Esporta::PbEsportaFile);
    connect(m_pbEsci, &QPushButton::clicked, this, &Esporta::PbEsci);
    // Called last, because it checks buttons that must already exist.
    PostInit();
}

QRadioButton *Esporta::radio(const char *nome, const QString &testo, const QRect &dove)
{
    auto *rb = new QRadioButton(testo, this);
    rb->setObjectName(QLatin1String(nome));
    rb->setFont(DialogStyle::font(DialogStyle::Face::SansSerif, 12, true));
    coloriDelDialogo(rb);
    rb->setGeometry(dove);
    // Grows the button to its size hint so the bold 12-point text is not clipped. The button never
    // shrinks below the given rectangle.
    rb->resize(
        qMax(rb->width(), rb->sizeHint().width()), qMax(rb->height(), rb->sizeHint().height()));
    return rb;
}

QLabel *Esporta::testoFisso(const char *nome, const QString &testo, const QRect &dove)
{
    auto *label = new QLabel(testo, this);
    label->setObjectName(QLatin1String(nome));
    // Without autoFill the palette's Window colour would not be painted behind the text.
    label->setAutoFillBackground(true);
    label->setGeometry(dove);
    return label;
}

void Esporta::PostInit()
{
    // The profile is opened only long enough to read FGEL.
    DBServer profiloUtente(profilo());
    const QString fgel = profiloUtente.fieldGet(ProfiloUtente::FGEL).toString().trimmed();
    profiloUtente.close();
    // A profile that never held a choice preselects 2000; a label the dialog
    // does not know presses nothing.
    if (fgel.isEmpty()) {
        m_rb2000->setChecked(true);
        return;
    }
    // Buttons are compared with the trimmed field. A label nobody carries leaves every button
    // unchecked.
    for (QAbstractButton *rb : m_tipi->buttons()) {
        if (rb->property(kEtichetta).toString() == fgel)
            rb->setChecked(true);
    }
}

QString Esporta::etichettaScelta() const
{
    if (QAbstractButton *scelto = m_tipi->checkedButton())
        return scelto->property(kEtichetta).toString();
    return QString();
}

// Refuses to close while an export runs.
bool Esporta::QueryClose()
{
    return !m_lEsportazioneInCorso;
}

void Esporta::PbEsportaFile()
{
    // Guards against re-entry while the buttons are still being disabled.
    if (m_lEsportazioneInCorso)
        return;
    m_lEsportazioneInCorso = true;
    m_pbEsportaFile->setEnabled(false);
    m_pbEsci->setEnabled(false);
    const QString etichetta = etichettaScelta();

    // The result is not checked: a failure was already shown in its own box, and the profile and
    // windows are handled either way.
    esportaBilancio(*m_owner, this);

    // The choice is kept on every export, a blank one included.
    DBServer profiloUtente(profilo());
    bool salvata = profiloUtente.isOpen();
    if (salvata) {
        // The steps run in order, and the first failure skips the rest. The table is closed in
        // every case.
        salvata = profiloUtente.goTop() && profiloUtente.fieldPut(ProfiloUtente::FGEL, etichetta)
            && profiloUtente.commit();
        profiloUtente.close();
    }
    if (!salvata)
        ErrorBox(this,
            QStringLiteral("La versione scelta non è stata salvata nel profilo: %1.")
                .arg(asClause(profiloUtente.status())));

    // Cleared before the windows end, so QueryClose lets them go.
    m_lEsportazioneInCorso = false;
    // The balance window goes, and with it, later, this dialog.
    QPointer<Esporta> vivo(this);
    m_owner->EndWindow();
    // The QPointer turns null if the owner's ending destroyed this dialog. In that case, ending it
    // again would touch a deleted object.
    if (vivo)
        EndWindow(QDialog::Accepted);
}

void Esporta::PbEsci()
{
    if (m_lEsportazioneInCorso)
        return;
    // Rejected, leaving the profile as it was.
    EndWindow(QDialog::Rejected);
}
