/*
 * Runs the daily entry dialog: the user gives the date, the PROFONDITA' DI FALDA choice,
 * precipitation, irrigation and, when chosen, manual temperatures and Kc, and Calcola passes them
 * as one InserimentoGiorno to calcolaGiornaliero on the balance server given to the constructor.
 * PostInit places that server on its last day and loads the saved Azzera and Kc choices. Toggles
 * and clicks of the check boxes and radio buttons go through statoCambiato or cliccato to
 * ButtonClick, which shows or hides fields and writes choices to the profile. lCalcoloInCorso
 * blocks a second run and closing until the outcome is reported; an outcome that ends the dialog
 * opens Risultato over the owner.
 */
#include "entry/Inserimento.h"

#include "controls/Bitmaps.h"
#include "controls/Icons.h"
#include "controls/ImageResource.h"
#include "controls/Informazioni.h"
#include "controls/rightSLE.h"
#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "engine/CalcoloGiornaliero.h"
#include "engine/Calendario.h"
#include "entry/DialogControls.h"
#include "entry/FittedLabel.h"
#include "entry/NumericEntry.h"
#include "entry/ProfiloScelte.h"
#include "entry/Risultato.h"
#include "gui/AlertSound.h"
#include "gui/BusyCursor.h"
#include "gui/DialogStyle.h"
#include "gui/MessageBoxes.h"
#include "gui/ModalDialog.h"
#include "runtime/DriverMessages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <limits>

using DialogControls::colours;
using DialogControls::pictureButton;
using DialogControls::place;

namespace {

// The check boxes of the modification dialog stand out from the white labels.
const QColor kYellow(255, 255, 0);
// A disabled edit: dark grey on the light grey of a control's face.
const QColor kDisabledText(96, 96, 96);
// The background a disabled edit gets in testoRosso; only the Disabled group is given it, so
// enabled edits keep the style's own base.
const QColor kDisabledBase(224, 224, 224);

const QString kTitolo = QStringLiteral("Inserimento e Calcolo");
const QString kAttenzione = QStringLiteral("Attenzione!!");

QFont dialogFont(int points, bool bold)
{
    return DialogStyle::font(DialogStyle::Face::SansSerif, points, bold);
}
// f1 to f4 are the dialog's four faces: 14 bold, 12 bold, 12 plain and 10 plain.
QFont f1()
{
    return dialogFont(14, true);
}
QFont f2()
{
    return dialogFont(12, true);
}
QFont f3()
{
    return dialogFont(12, false);
}
QFont f4()
{
    return dialogFont(10, false);
}

// Red figures in the white of an edit or list; a disabled one greys out as
// the platform's disabled edits do, still legible.
void testoRosso(QWidget *widget)
{
    QPalette pal = widget->palette();
    // Active and Inactive both carry the red, so the figures stay red when the dialog loses focus.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        pal.setColor(group, QPalette::Text, DialogStyle::red);
        pal.setColor(group, QPalette::ButtonText, DialogStyle::red);
    }
    pal.setColor(QPalette::Disabled, QPalette::Text, kDisabledText);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, kDisabledText);
    pal.setColor(QPalette::Disabled, QPalette::Base, kDisabledBase);
    widget->setPalette(pal);
}

FittedLabel *label(QWidget *parent, const char *name, const QString &text, int x, int y, int w,
    int h, bool framed = false)
{
    auto *l = place(new FittedLabel(text, parent), name, x, y, w, h);
    // Framed captions get a plain one-line box, as the PROFONDITA', PRECIPITAZIONI, IRRIGAZIONI,
    // DATA and message labels ask.
    if (framed)
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
    return l;
}

QLabel *picture(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *l = place(new QLabel(parent), name, x, y, w, h);
    // The pixmap is stretched to the box, whatever its own size.
    l->setScaledContents(true);
    return l;
}

} // namespace

// Builds through the tagged constructor, then runs PostInit; the tagged one alone leaves PostInit
// to whoever calls it.
Inserimento::Inserimento(QWidget *owner, Bilancio &bilancio)
    : Inserimento(owner, bilancio, SenzaPostInit {})
{
    PostInit();
}

Inserimento::Inserimento(QWidget *owner, Bilancio &bilancio, SenzaPostInit)
    : DataDialog(owner)
    , m_owner(owner)
    , m_bilancio(bilancio)
{
    // The 396 by 316 dialog units are turned into pixels by DialogUnits before the size is fixed.
    setFixedSize(DialogUnits::x(396), DialogUnits::y(316));
    buildControls();
    setObjectName(QStringLiteral("Inserimento"));
    setWindowTitle(kTitolo);
    setAccessibleName(kTitolo);
    setWindowIcon(ICalcola().icon());
    setBackground(DialogStyle::teal);
    // Handlers are connected only after every control exists, since connectHandlers reads the
    // member pointers.
    connectHandlers();
}

Inserimento::~Inserimento() = default;

void Inserimento::buildControls()
{
    // Created in the order of their ids, which is also the tab order.
    m_sleDate = place(new rightSLE(this), "SleDate", 161, 9, 66, 21);
    m_sleDate->setFieldSpec(std::make_shared<Bilancio_DATA>());
    m_sleDate->setPicture(QStringLiteral("D"));
    m_sleDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sleDate->setFont(f1());
    m_sleDate->setAccessibleName(QStringLiteral("DATA:"));
    testoRosso(m_sleDate);

    m_cbPdf = place(new QComboBox(this), "CbPdf", 184, 38, 43, 90);
    m_cbPdf->setEditable(false);
    m_cbPdf->addItems(APdf());
    m_cbPdf->model()->sort(0); // the list's sorted style: "ASS" after the digits
    m_cbPdf->setFixedHeight(DialogUnits::y(21));
    m_cbPdf->setFont(f1());
    m_cbPdf->setAccessibleName(QStringLiteral("PROFONDITA' DI FALDA   (cm)"));
    testoRosso(m_cbPdf);

    struct NumberEdit
    {
        // A reference to the member pointer, so the loop below fills m_prec, m_irri, m_min, m_max
        // and m_kc directly.
        QLineEdit *&edit;
        const char *name;
        std::unique_ptr<FieldSpec> spec;
        QString accessibleName;
        int x, y, w, h;
    };
    NumberEdit edits[] = {
        { m_prec, "Prec", std::make_unique<Bilancio_PREC>(), QStringLiteral("PRECIPITAZIONI (mm):"),
            184, 86, 44, 19 },
        { m_irri, "Irri", std::make_unique<Bilancio_IRRI>(), QStringLiteral("IRRIGAZIONI (mm):"),
            184, 134, 44, 20 },
        { m_min, "Min", std::make_unique<Bilancio_MIN>(), QStringLiteral("min:"), 264, 65, 37, 19 },
        { m_max, "Max", std::make_unique<Bilancio_MAX>(), QStringLiteral("MAX:"), 338, 65, 37, 19 },
        { m_kc, "Kc", std::make_unique<Bilancio_KC>(), QStringLiteral("Kc:"), 301, 143, 46, 20 },
    };
    for (NumberEdit &e : edits) {
        // Each edit is built by NumericEntry from its field's spec, then placed, styled and named
        // like the other controls.
        e.edit = place(NumericEntry::create(this, *e.spec), e.name, e.x, e.y, e.w, e.h);
        e.edit->setFont(f2());
        e.edit->setAccessibleName(e.accessibleName);
        testoRosso(e.edit);
    }
    // min and MAX wait for Manuali; Kc is shown by PostInit or ButtonClick when the manual choice
    // holds.
    m_min->hide();
    m_max->hide();
    m_kc->hide();

    m_cbAzzera
        = place(new QCheckBox(QStringLiteral("Azzera Deficit"), this), "CbAzzera", 8, 190, 82, 18);
    m_cbAzzera->setToolTip(QStringLiteral("azzera deficit se deficit > 0 e nei 2gg successivi"));
    m_cbAzzera->setFont(f3());
    colours(m_cbAzzera, DialogStyle::white, DialogStyle::teal);
    // Shrinks the caption if the 82-unit box cannot hold indicator and text on one line.
    DialogControls::fitButtonCaption(m_cbAzzera);

    m_rbAutomatiche = place(
        new QRadioButton(QStringLiteral("Automatiche"), this), "RbAutomatiche", 287, 18, 78, 11);
    m_rbManuali
        = place(new QRadioButton(QStringLiteral("Manuali"), this), "RbManuali", 287, 32, 51, 11);
    m_rbAutomatico = place(
        new QRadioButton(QStringLiteral("Automatico"), this), "RbAutomatico", 247, 128, 74, 11);
    m_rbManuale
        = place(new QRadioButton(QStringLiteral("Manuale"), this), "RbManuale", 320, 128, 58, 11);
    // The value property is what RbgTemp and RbgKc report for the checked button.
    m_rbAutomatiche->setProperty("value", QStringLiteral("rbAutomatiche"));
    m_rbManuali->setProperty("value", QStringLiteral("rbManuali"));
    m_rbAutomatico->setProperty("value", QStringLiteral("rbAutomatico"));
    m_rbManuale->setProperty("value", QStringLiteral("rbManuale"));
    for (QRadioButton *radio : { m_rbAutomatiche, m_rbManuali, m_rbAutomatico, m_rbManuale }) {
        radio->setFont(f3());
        colours(radio, DialogStyle::white, DialogStyle::teal);
        DialogControls::fitButtonCaption(radio);
    }
    // Two exclusive groups keep the temperature and Kc choices apart, though all four radios share
    // one parent.
    m_gruppoTemp = new QButtonGroup(this);
    m_gruppoTemp->addButton(m_rbAutomatiche);
    m_gruppoTemp->addButton(m_rbManuali);
    m_gruppoKc = new QButtonGroup(this);
    m_gruppoKc->addButton(m_rbAutomatico);
    m_gruppoKc->addButton(m_rbManuale);

    m_scMax = label(this, "Sc_Max", QStringLiteral("MAX:"), 308, 72, 29, 12);
    m_scMin = label(this, "Sc_Min", QStringLiteral("min:"), 238, 72, 23, 12);
    m_scPdf = label(
        this, "Sc_Pdf", QStringLiteral("PROFONDITA' DI FALDA   (cm)"), 46, 38, 117, 38, true);
    m_scPrec
        = label(this, "Sc_Prec", QStringLiteral("PRECIPITAZIONI (mm):"), 46, 86, 117, 38, true);
    m_scIrri = label(this, "Sc_Irri", QStringLiteral("IRRIGAZIONI (mm):"), 45, 134, 117, 38, true);
    m_ftTemp = label(this, "FtTemp", QStringLiteral("(-10 / +50)"), 339, 84, 49, 12);
    m_ftPrec = label(this, "FtPrec", QStringLiteral("(da 0 a 200)"), 184, 107, 48, 13);
    m_ftIrri = label(this, "FtIrri", QStringLiteral("(da 0 a 100)"), 184, 157, 48, 12);
    m_ftKc = label(this, "FtKc", QStringLiteral("(da 0 a 1.5)"), 301, 164, 53, 12);
    m_ftMsg = label(this, "FtMsg", QStringLiteral("MSG"), 8, 208, 218, 20, true);
    m_ftData = label(this, "FtData", QStringLiteral("DATA:"), 5, 9, 107, 19, true);
    // A caption names its edit or list for screen readers.
    m_ftData->setBuddy(m_sleDate);
    m_scPdf->setBuddy(m_cbPdf);
    m_scPrec->setBuddy(m_prec);
    m_scIrri->setBuddy(m_irri);
    m_scMin->setBuddy(m_min);
    m_scMax->setBuddy(m_max);
    for (QLabel *l : { m_scPdf, m_scPrec, m_scIrri, m_ftData })
        l->setFont(f1());
    for (QLabel *l : { m_scMax, m_scMin, m_ftTemp })
        l->setFont(f3());
    for (QLabel *l : { m_ftPrec, m_ftIrri, m_ftKc })
        l->setFont(f4());
    for (QLabel *l : { m_scMax, m_scMin, m_scPdf, m_scPrec, m_scIrri, m_ftTemp, m_ftPrec, m_ftIrri,
             m_ftKc, m_ftData })
        colours(l, DialogStyle::white, DialogStyle::teal);
    m_ftMsg->setFont(f2());
    colours(m_ftMsg, DialogStyle::red, DialogStyle::white);
    m_ftMsg->setAlignment(Qt::AlignCenter);
    // Temperature captions, the Kc range and the message line start hidden; mostraTemperature,
    // mostraKc and rifiuta show them.
    for (QWidget *w : { static_cast<QWidget *>(m_scMax), static_cast<QWidget *>(m_scMin),
             static_cast<QWidget *>(m_ftTemp), static_cast<QWidget *>(m_ftKc),
             static_cast<QWidget *>(m_ftMsg) })
        w->hide();

    m_fbPrec = picture(this, "FbPrec", 6, 86, 41, 38);
    m_fbIrri = picture(this, "FbIrri", 4, 134, 42, 38);
    m_fbTemp = picture(this, "FbTemp", 240, 22, 41, 38);

    m_pbCalcola = pictureButton(
        this, "PbCalcola", QStringLiteral("Calcola"), BCalcola().icon(), 235, 187, 43, 40);
    m_pbCalcola->setToolTip(QStringLiteral("Calcola"));
    // Calcola is the default button, so Enter in the dialog starts the computation; Esci and Help
    // never take the default.
    m_pbCalcola->setDefault(true);
    m_pbCalcola->setAutoDefault(true);
    m_pbEsci
        = pictureButton(this, "PbEsci", QStringLiteral("Esci"), IUscita().icon(), 287, 187, 43, 40);
    m_pbEsci->setToolTip(QStringLiteral("Esci"));
    m_pbHelp
        = pictureButton(this, "PbHelp", QStringLiteral("Help"), BHelp64().icon(), 350, 187, 42, 40);
    for (QPushButton *b : { m_pbEsci, m_pbHelp })
        b->setAutoDefault(false);

    m_fbFalda = picture(this, "FbFalda", 6, 38, 41, 38);
    m_fbIrriga = picture(this, "FbIrriga", 0, 227, 396, 89);
    colours(m_fbIrriga, DialogStyle::white, DialogStyle::teal);

    m_chbPdf = place(new QCheckBox(QStringLiteral("Successivi"), this), "ChbPdf", 184, 60, 50, 13);
    m_chbPdf->setToolTip(QStringLiteral("Modifica tutte le PDF successive"));
    m_chbKc = place(new QCheckBox(QStringLiteral("Successivi"), this), "ChbKc", 242, 163, 53, 11);
    m_chbKc->setToolTip(QStringLiteral("Modifica tutti i KC successivi"));
    // The Successivi boxes are yellow on teal and start hidden.
    for (QCheckBox *chb : { m_chbPdf, m_chbKc }) {
        colours(chb, kYellow, DialogStyle::teal);
        DialogControls::fitButtonCaption(chb);
        chb->hide();
    }

    // The two frames come last and stay beneath the buttons they hold.
    m_rbgTemp = place(
        new QGroupBox(QStringLiteral("Temperature (° C)"), this), "RbgTemp", 235, 3, 157, 101);
    m_rbgKc = place(new QGroupBox(QStringLiteral("KC (Coefficiente colturale)"), this), "RbgKc",
        235, 107, 157, 74);
    for (QGroupBox *g : { m_rbgTemp, m_rbgKc }) {
        g->setFont(f2());
        colours(g, DialogStyle::white, DialogStyle::teal);
        // colours turns filling on; here it goes off again, so only the title and frame take the
        // colours and the dialog's teal shows through.
        g->setAutoFillBackground(false);
        g->lower();
    }
    // The message line's lower edge meets the banner: the whole frame shows.
    m_ftMsg->raise();
}

void Inserimento::connectHandlers()
{
    connect(m_pbCalcola, &QPushButton::clicked, this, [this] { PbCalcola(); });
    connect(m_pbEsci, &QPushButton::clicked, this, &Inserimento::PbEsci);
    connect(m_pbHelp, &QPushButton::clicked, this, &Inserimento::PbHelp);
    // Each button reports three ways: pressed clears m_clicCambiaStato, toggled sets it and may
    // answer, and clicked answers only when no toggle came between. Qt emits pressed first and
    // clicked last, with toggled before clicked when the state changes.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *> { m_cbAzzera,
             m_rbAutomatiche, m_rbManuali, m_rbAutomatico, m_rbManuale, m_chbPdf, m_chbKc }) {
        connect(b, &QAbstractButton::toggled, this, [this, b](bool on) { statoCambiato(b, on); });
        connect(b, &QAbstractButton::pressed, this, [this] { m_clicCambiaStato = false; });
        connect(b, &QAbstractButton::clicked, this, [this, b] { cliccato(b); });
    }
}

void Inserimento::statoCambiato(QAbstractButton *control, bool on)
{
    m_clicCambiaStato = true;
    // Changes made by the dialog itself, while m_statoProprio is above zero, are not answered as
    // choices; the flag is still set so the click that may follow stays quiet too.
    if (m_statoProprio > 0)
        return;
    // Choosing a radio button releases the other one of its group: the
    // choice is the press.
    if (!on && qobject_cast<QRadioButton *>(control))
        return;
    ButtonClick(control);
}

void Inserimento::cliccato(QAbstractButton *control)
{
    // A click that changed the state has been answered by the change. One on
    // a radio button already pressed changes nothing, yet it is still a
    // choice: "Manuale" asks again and the reset choice is checked again.
    if (m_clicCambiaStato || m_statoProprio > 0)
        return;
    ButtonClick(control);
}

// The depth list: ASS then 090 to 230 cm in steps of 5, padded to three digits, 30 entries in all;
// 95 becomes 095 so the text sort keeps the numeric order.
QStringList Inserimento::APdf()
{
    QStringList depths { QStringLiteral("ASS") };
    for (int cm = 90; cm <= 230; cm += 5)
        depths << QStringLiteral("%1").arg(cm, 3, 10, QLatin1Char('0'));
    return depths;
}

// IRRIGABIS is loaded by name from the resources; the other pictures come from their bitmap
// classes.
void Inserimento::mostraImmagini()
{
    m_fbIrriga->setPixmap(pixmapResource(QStringLiteral("IRRIGABIS")));
    m_fbIrri->setPixmap(BIrri().pixmap());
    m_fbPrec->setPixmap(BPioggia().pixmap());
    m_fbTemp->setPixmap(BTemom().pixmap());
    m_fbFalda->setPixmap(BFalda().pixmap());
}

void Inserimento::PostInit()
{
    // Held across the opening settings, as around the other setChecked calls the dialog makes
    // itself, so none of them asks a question or writes the profile.
    const StatoProprio apertura(*this);
    mostraImmagini();

    // The server stays on the last day until the computation runs. A last
    // day the file does not give proposes nothing of its own, and is said.
    const bool letto = m_bilancio.goBottom();
    // An unreadable last day, or a server at either end, counts as an empty balance: Kc then
    // starts at 0 and the depth at ASS.
    const bool vuoto = !letto || m_bilancio.bof() || m_bilancio.eof();
    if (!letto)
        ErrorBox(this,
            QStringLiteral("L'ultimo giorno del bilancio non si può leggere: %1.")
                .arg(asClause(m_bilancio.status())));

    // The saved Azzera and Kc choices are read once here; the temperature choice always starts at
    // Automatiche with its fields hidden.
    const ProfiloScelte::Scelte scelte = ProfiloScelte::leggiScelte(this);
    setCbAzzera(scelte.azzera);
    if (scelte.kcAutomatico) {
        m_rbAutomatico->setChecked(true);
        mostraKc(false);
    } else {
        m_rbManuale->setChecked(true);
        setKc(vuoto ? 0.0 : m_bilancio.Kc().toDouble());
        mostraKc(true);
    }

    setCbPdf(vuoto ? QStringLiteral("ASS") : m_bilancio.Pdf().toString());
    // The date proposed is today's, not the day after the last stored one.
    setSleDate(QDate::currentDate());
    m_rbAutomatiche->setChecked(true);
    mostraTemperature(false);
}

// Refused while lCalcoloInCorso is set, which covers the computation and the message boxes
// reporting it.
bool Inserimento::QueryClose()
{
    return !lCalcoloInCorso;
}

void Inserimento::mostraTemperature(bool shown)
{
    for (QWidget *w : std::initializer_list<QWidget *> { m_max, m_min, m_scMax, m_scMin, m_ftTemp })
        w->setVisible(shown);
}

void Inserimento::mostraKc(bool shown)
{
    m_kc->setVisible(shown);
    m_ftKc->setVisible(shown);
}

void Inserimento::ButtonClick(QAbstractButton *control)
{
    // A profile that refused one choice is said once: the next is not tried.
    bool salvato = true;
    // Manuale asks first: on Yes the Kc edit starts from the server's current record and M is
    // saved; on No Automatico is checked back quietly and nothing is saved, though salvato stays
    // true.
    if (control == m_rbManuale) {
        if (YesNoBox(
                this, kAttenzione, QStringLiteral("Il KC sarà impostato manualmente. Confermi?"))) {
            setKc(m_bilancio.Kc().toDouble());
            salvato = ProfiloScelte::scrivi(ProfiloUtente::KC, QStringLiteral("M"), this);
            mostraKc(true);
        } else {
            const StatoProprio ripristino(*this);
            m_rbAutomatico->setChecked(true);
            mostraKc(false);
        }
    } else if (control == m_rbAutomatico) {
        mostraKc(false);
        salvato = ProfiloScelte::scrivi(ProfiloUtente::KC, QStringLiteral("A"), this);
    } else if (control == m_rbManuali) {
        mostraTemperature(true);
    } else if (control == m_rbAutomatiche) {
        mostraTemperature(false);
    }
    // Every answered choice ends here, the Successivi boxes and Azzera itself included, so with
    // Azzera cleared the confirmation is asked again after any of them.
    if (salvato)
        sincronizzaAzzera();
}

// A ticked Azzera saves S at once; clearing it must be confirmed, saving N on Yes and ticking the
// box back, quietly, on No.
void Inserimento::sincronizzaAzzera()
{
    if (m_cbAzzera->isChecked()) {
        ProfiloScelte::scrivi(ProfiloUtente::AZZERA, QStringLiteral("S"), this);
    } else if (YesNoBox(
                   this, kAttenzione, QStringLiteral("Confermi annullamento della funzione ? "))) {
        ProfiloScelte::scrivi(ProfiloUtente::AZZERA, QStringLiteral("N"), this);
    } else {
        const StatoProprio ripristino(*this);
        m_cbAzzera->setChecked(true);
    }
}

InserimentoGiorno Inserimento::ingresso() const
{
    // Gathers every field, visible or not: hidden min, MAX and Kc still pass their edits' values,
    // and the two manual flags travel with them.
    InserimentoGiorno in;
    in.data = SleDate();
    in.pdf = CbPdf();
    in.prec = Prec();
    in.irri = Irri();
    in.minima = Min();
    in.massima = Max();
    in.kc = Kc();
    in.temperatureManuali = m_rbManuali->isChecked();
    in.kcManuale = m_rbManuale->isChecked();
    in.azzera = m_cbAzzera->isChecked();
    return in;
}

void Inserimento::rifiuta(const QString &messaggio)
{
    m_ftMsg->setText(messaggio);
    m_ftMsg->show();
    AlertSound::play();
}

void Inserimento::PbCalcola()
{
    // A second Calcola while one runs is ignored.
    if (lCalcoloInCorso)
        return;
    const InserimentoGiorno in = ingresso();
    EsitoCalcolo esito;
    {
        // The computation checks the inputs before it writes anything; a
        // close request cannot interrupt it, nor the message boxes after it.
        lCalcoloInCorso = true;
        // The busy cursor lasts only through this block, before concludiCalcolo reports.
        BusyCursor busy;
        // lBisestile is set from the entered year only when the date is valid; otherwise it keeps
        // its earlier value.
        if (in.data.isValid())
            lBisestile = Calendario::bisestile(in.data.year());
        esito = calcolaGiornaliero(m_bilancio, session(), in);
    }
    concludiCalcolo(esito);
}

// Reports the outcome and returns whether the dialog stays open: FormuleNonValide keeps it open;
// FuoriCampagna, Eseguito and an interrupted run that stored something close it to show Risultato;
// an interruption that stored nothing keeps it open for another try.
bool Inserimento::segnalaEsito(const EsitoCalcolo &esito)
{
    switch (esito.stato) {
    case EsitoCalcolo::Eseguito:
    case EsitoCalcolo::Rifiutato:
        return false;
    case EsitoCalcolo::FuoriCampagna:
        // The days before the first day outside the campaign stay stored.
        TextBox(this, esito.messaggio);
        return false;
    case EsitoCalcolo::FormuleNonValide:
        ErrorBox(this, esito.messaggio);
        return true;
    case EsitoCalcolo::Interrotto:
        ErrorBox(this, esito.messaggio);
        return !esito.modificato();
    }
    // Reached only for a state the switch does not list, which closes like Eseguito.
    return false;
}

// This dialog is ended first, then Risultato runs modally over the owner window, not over this
// dialog.
void Inserimento::chiudiConRisultato()
{
    EndWindow(QDialog::Accepted);
    ModalDialog<Risultato>(m_owner).run();
}

void Inserimento::PbEsci()
{
    EndWindow();
}

void Inserimento::PbHelp()
{
    Informazioni::showFor(this);
}

// An empty or unreadable edit gives minus infinity, below any finite value, rather than 0.
double Inserimento::numero(const QLineEdit *edit)
{
    return NumericEntry::value(edit).value_or(-std::numeric_limits<double>::infinity());
}

QDate Inserimento::SleDate() const
{
    return m_sleDate->dateValue();
}

void Inserimento::setSleDate(const QDate &date)
{
    m_sleDate->setDateValue(date);
}

QString Inserimento::CbPdf() const
{
    return m_cbPdf->currentText();
}

void Inserimento::setCbPdf(const QString &pdf)
{
    // A depth the list does not hold (a damaged record) reads as no water table.
    const int i = m_cbPdf->findText(pdf.trimmed());
    // For example a stored " 095" trims to 095 and is found; 100.5, not in the list, falls back to
    // ASS.
    m_cbPdf->setCurrentIndex(i >= 0 ? i : m_cbPdf->findText(QStringLiteral("ASS")));
}

double Inserimento::Prec() const
{
    return numero(m_prec);
}

void Inserimento::setPrec(double value)
{
    NumericEntry::show(m_prec, value, 1);
}

double Inserimento::Irri() const
{
    return numero(m_irri);
}

void Inserimento::setIrri(double value)
{
    NumericEntry::show(m_irri, value, 1);
}

double Inserimento::Min() const
{
    return numero(m_min);
}

void Inserimento::setMin(double value)
{
    NumericEntry::show(m_min, value, 1);
}

double Inserimento::Max() const
{
    return numero(m_max);
}

void Inserimento::setMax(double value)
{
    NumericEntry::show(m_max, value, 1);
}

double Inserimento::Kc() const
{
    return numero(m_kc);
}

// Kc shows two decimals, the other figures one.
void Inserimento::setKc(double value)
{
    NumericEntry::show(m_kc, value, 2);
}

bool Inserimento::CbAzzera() const
{
    return m_cbAzzera->isChecked();
}

// Set under the guard, like the two setters below, so the tick is not taken as the user's and no
// confirmation follows.
void Inserimento::setCbAzzera(bool ticked)
{
    const StatoProprio valore(*this);
    m_cbAzzera->setChecked(ticked);
}

bool Inserimento::ChbPdf() const
{
    return m_chbPdf->isChecked();
}

void Inserimento::setChbPdf(bool ticked)
{
    const StatoProprio valore(*this);
    m_chbPdf->setChecked(ticked);
}

bool Inserimento::ChbKc() const
{
    return m_chbKc->isChecked();
}

void Inserimento::setChbKc(bool ticked)
{
    const StatoProprio valore(*this);
    m_chbKc->setChecked(ticked);
}

// Returns the checked button's value property, rbAutomatiche or rbManuali, or an empty string when
// neither is checked.
QString Inserimento::RbgTemp() const
{
    QAbstractButton *pressed = m_gruppoTemp->checkedButton();
    return pressed ? pressed->property("value").toString() : QString();
}

QString Inserimento::RbgKc() const
{
    QAbstractButton *pressed = m_gruppoKc->checkedButton();
    return pressed ? pressed->property("value").toString() : QString();
}

// A refused input clears the running flag at once and shows the message line without a box; any
// other outcome keeps the flag set through segnalaEsito's boxes and clears it only before closing.
void Inserimento::concludiCalcolo(const EsitoCalcolo &esito)
{
    if (esito.stato == EsitoCalcolo::Rifiutato) {
        lCalcoloInCorso = false;
        rifiuta(esito.messaggio);
        return;
    }
    const bool restaAperto = segnalaEsito(esito);
    lCalcoloInCorso = false;
    if (!restaAperto)
        chiudiConRisultato();
}
