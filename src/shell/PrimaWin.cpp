#include "shell/PrimaWin.h"

#include "controls/Informazioni.h"
#include "data/DialogFieldRules.h"
#include "data/Province.h"
#include "data/SessionState.h"
#include "data/Tem.h"
#include "gui/AlertSound.h"
#include "gui/DialogStyle.h"
#include "gui/DialogUnits.h"
#include "gui/MessageBoxes.h"
#include "gui/NumberValidator.h"
#include "runtime/DriverMessages.h"
#include "session/SessionStart.h"
#include "shell/MainWindow.h"
#include "shell/ShellImages.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
const QColor kGreen(91, 181, 26);

QFont font1()
{
    return DialogStyle::font(DialogStyle::Face::SansSerif, 12, true);
}
QFont font2()
{
    return DialogStyle::font(DialogStyle::Face::MicrosoftSansSerif, 8, true);
}
QFont font3()
{
    return DialogStyle::font(DialogStyle::Face::MicrosoftSansSerif, 10, false);
}
QFont font4()
{
    return DialogStyle::font(DialogStyle::Face::SansSerif, 11, true);
}
QFont font5()
{
    return DialogStyle::font(DialogStyle::Face::SansSerif, 14, false);
}

// White text straight on the dialog's green (the control paints no
// background of its own, so no style can put a light box behind the text).
void whiteOnGreen(QWidget *widget)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, kGreen);
    pal.setColor(QPalette::WindowText, DialogStyle::white);
    pal.setColor(QPalette::ButtonText, DialogStyle::white);
    widget->setPalette(pal);
    widget->setAutoFillBackground(false);
    widget->setAttribute(Qt::WA_TranslucentBackground);
}

template <typename W> W *place(W *widget, const char *name, int x, int y, int w, int h)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(DialogUnits::rect(x, y, w, h));
    return widget;
}

// A whole-number edit of at most digits digits (pictures "99" and "999"). A
// decimal mark is refused with the alert sound like any other character the
// edit cannot take: typed silently away, "8,5" would read as 85.
QLineEdit *numberEdit(QWidget *parent, int digits)
{
    QLineEdit *edit = NumberValidator::createEdit(parent, digits, 0, false, &AlertSound::play);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFont(font1());
    return edit;
}
} // namespace

PrimaWin::PrimaWin(MainWindow *owner)
    : DataDialog(owner)
    , m_owner(owner)
    , m_provinceRule(std::make_unique<Utente>())
{
    setObjectName(QStringLiteral("PrimaWin"));
    setWindowTitle(QStringLiteral("Inizializzazione"));
    setWindowIcon(ShellImages::mainIcon());
    setFixedSize(DialogUnits::x(426), DialogUnits::y(265));
    setBackground(kGreen);
    // The dialog's own font; controls without a font of their own use it.
    setFont(DialogStyle::dialogFont());
    buildControls();
    fillProvinces();
    PostInit();
}

PrimaWin::~PrimaWin() = default;

void PrimaWin::buildControls()
{
    m_cbProvincia = place(new QComboBox(this), "CbProvincia", 214, 83, 133, 16);
    m_cbProvincia->setFont(font1());
    m_cbProvincia->setAccessibleName(QStringLiteral("PROVINCIA"));
    // A short list that scrolls, rather than one as tall as the screen: the
    // list style honours the number of visible items where a style would
    // otherwise pop the whole list up as a menu.
    m_cbProvincia->setMaxVisibleItems(8);
    m_cbProvincia->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // A style that pops lists up as menus switched the list's scroll bar off
    // when the combo box was made; with eight names in view of thirty-two, the
    // bar is what tells a mouse user that more follow.
    m_cbProvincia->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_sleEff = place(numberEdit(this, 3), "SleEff", 342, 191, 26, 18);
    m_sleEff->setText(QStringLiteral("100"));
    m_sleEff->setAccessibleName(QStringLiteral("EFFICENZA IMPIANTO"));
    m_sleVi = place(numberEdit(this, 2), "SleVi", 383, 148, 27, 19);
    m_sleVi->setAccessibleName(QStringLiteral("( 0 / 100 mm )"));

    m_radioButtonGroup1 = place(
        new QGroupBox(QStringLiteral("COLTURA"), this), "RadioButtonGroup1", 142, 108, 132, 75);
    m_radioButtonGroup1->setFont(font2());
    whiteOnGreen(m_radioButtonGroup1);
    m_rbAutunnale = place(
        new QRadioButton(QStringLiteral("Autunnale"), this), "RbAutunnale", 148, 128, 64, 17);
    m_rbPrimaverile = place(
        new QRadioButton(QStringLiteral("Primaverile"), this), "RbPrimaverile", 148, 157, 64, 17);
    for (QRadioButton *radio : { m_rbAutunnale, m_rbPrimaverile }) {
        radio->setFont(font3());
        whiteOnGreen(radio);
    }

    m_rbgVi = place(
        new QGroupBox(QStringLiteral("APPLICA VOLUME IRRIGUO"), this), "RbgVi", 296, 108, 128, 75);
    m_rbgVi->setFont(font2());
    whiteOnGreen(m_rbgVi);
    m_rbIG = place(
        new QRadioButton(QStringLiteral("Impianto Goccia"), this), "RbIG", 302, 124, 80, 11);
    m_rbIG->setToolTip(QStringLiteral("Il volume irriguo sarà di 20 mm"));
    m_rbMS
        = place(new QRadioButton(QStringLiteral("MiniSprinkler"), this), "RbMS", 302, 136, 80, 11);
    m_rbMS->setToolTip(QStringLiteral("Il volume irriguo sarà di 30 mm"));
    m_rbRot = place(new QRadioButton(QStringLiteral("Rotolone"), this), "RbRot", 302, 148, 66, 11);
    m_rbRot->setToolTip(
        QStringLiteral("Il volume irriguo sarà di 30 mm fino al 20/5 quindi di 40 mm"));
    m_rbPers = place(
        new QRadioButton(QStringLiteral("Personalizzato"), this), "RbPers", 302, 161, 67, 11);
    m_rbPers->setToolTip(
        QStringLiteral("Il volume irriguo sarà quello indicato nella casella a fianco"));
    m_rbPers->setFont(font2());
    for (QRadioButton *radio : { m_rbIG, m_rbMS, m_rbRot, m_rbPers })
        whiteOnGreen(radio);
    // The captions were sized for a smaller system font: let none be cut.
    for (QRadioButton *radio :
        { m_rbAutunnale, m_rbPrimaverile, m_rbIG, m_rbMS, m_rbRot, m_rbPers })
        radio->resize(qMax(radio->width(), radio->sizeHint().width()), radio->height());

    // The radios and the volume edit sit on the dialog, not inside their
    // group boxes: the boxes go beneath them, or the one made before its box
    // would lie under it and lose its clicks to it. Each group keeps its own
    // exclusivity through a button group.
    for (QGroupBox *box : { m_radioButtonGroup1, m_rbgVi })
        box->lower();
    m_seasons = new QButtonGroup(this);
    m_seasons->addButton(m_rbAutunnale);
    m_seasons->addButton(m_rbPrimaverile);
    m_systems = new QButtonGroup(this);
    for (QRadioButton *radio : { m_rbIG, m_rbMS, m_rbRot, m_rbPers }) {
        m_systems->addButton(radio);
        // The volume follows the pressed system however it was pressed: by a
        // click, the keyboard or an assistive tool's action, which gives no
        // click. A click on the system already pressed changes nothing.
        connect(radio, &QRadioButton::toggled, this, [this, radio](bool on) {
            if (on && !m_initialising)
                systemChosen(radio);
        });
    }

    m_pbOk = place(new QPushButton(QStringLiteral("Entra"), this), "PbOk", 140, 216, 43, 40);
    m_pbOk->setDefault(true);
    m_pbOk->setEnabled(false);
    m_pbOk->setIcon(ShellImages::enterIcon());
    m_pbOk->setToolTip(QStringLiteral("Entra"));
    m_pbOk->setAccessibleName(QStringLiteral("Entra"));
    m_pbEsci = place(new QPushButton(QStringLiteral("Esci"), this), "PbEsci", 206, 216, 42, 40);
    m_pbEsci->setIcon(ShellImages::exitIcon());
    m_pbEsci->setToolTip(QStringLiteral("Esci"));
    m_pbEsci->setAccessibleName(QStringLiteral("Esci"));
    m_pbHelp = place(new QPushButton(QStringLiteral("Help"), this), "PbHelp", 380, 216, 43, 40);
    m_pbHelp->setIcon(ShellImages::helpIcon());
    m_pbHelp->setAccessibleName(QStringLiteral("Help"));
    // Picture buttons: the image alone, the caption as their accessible name.
    for (QPushButton *button : { m_pbOk, m_pbEsci, m_pbHelp }) {
        button->setAutoDefault(false);
        button->setText(QString());
        button->setIconSize(button->size() - QSize(12, 12));
    }
    m_pbOk->setDefault(true);
    connect(m_pbOk, &QPushButton::clicked, this, &PrimaWin::PbOk);
    connect(m_pbEsci, &QPushButton::clicked, this, &PrimaWin::PbEsci);
    connect(m_pbHelp, &QPushButton::clicked, this, &PrimaWin::PbHelp);

    m_ftVi = place(new QLabel(QStringLiteral("( 0 / 100 mm )"), this), "FtVi", 369, 168, 45, 8);
    m_ftProv = place(
        new QLabel(QStringLiteral("EFFICENZA IMPIANTO"), this), "FtProv", 214, 198, 120, 12);
    m_ftProv->setFont(font4());
    m_ftEff1 = place(new QLabel(QStringLiteral("%"), this), "FtEff1", 371, 197, 13, 12);
    m_ftEff1->setFont(font5());
    m_ftEff2 = place(new QLabel(QStringLiteral("PROVINCIA"), this), "FtEff2", 214, 70, 109, 11);
    m_ftEff2->setFont(font4());
    for (QLabel *label : { m_ftVi, m_ftProv, m_ftEff1, m_ftEff2 }) {
        whiteOnGreen(label);
        // As the radios: a caption wider than its place grows to the right,
        // never past the dialog's edge.
        const int room = width() - label->x();
        label->resize(qMin(room, qMax(label->width(), label->sizeHint().width())), label->height());
    }
    m_ftEff2->setBuddy(m_cbProvincia);
    m_ftProv->setBuddy(m_sleEff);
    m_ftVi->setBuddy(m_sleVi);

    m_fbIrriga = place(new QLabel(this), "FbIrriga", 0, 0, 128, 265);
    QPalette white = m_fbIrriga->palette();
    white.setColor(QPalette::Window, DialogStyle::white);
    m_fbIrriga->setPalette(white);
    m_fbIrriga->setAutoFillBackground(true);
    m_fbLogo = place(new QLabel(this), "FbLogo", 138, 4, 70, 37);
    m_fbLogoQZ = place(new QLabel(this), "FbLogoQZ", 251, 1, 173, 62);
    for (QLabel *picture : { m_fbIrriga, m_fbLogo, m_fbLogoQZ }) {
        picture->setScaledContents(true);
        picture->lower();
    }

    connect(m_cbProvincia, &QComboBox::activated, this, [this] { ListBoxSelect(); });
}

void PrimaWin::fillProvinces()
{
    QStringList names;
    Province provinces;
    if (provinces.isOpen()) {
        bool read = provinces.goTop();
        for (; read && !provinces.eof(); read = provinces.skip(1))
            names << provinces.Nome().toString().trimmed();
        // A row the file does not give would drop a province from the list unsaid.
        if (!read)
            ErrorBox(this,
                QStringLiteral("L'elenco delle province è incompleto: %1.")
                    .arg(asClause(provinces.status())));
        provinces.close();
    } else {
        // An empty list would leave the user no way on and no reason why.
        ErrorBox(this,
            QStringLiteral("Impossibile leggere l'elenco delle province: %1.")
                .arg(asClause(provinces.status())));
    }
    names.removeAll(QString());
    names.removeDuplicates();
    names.sort();
    m_cbProvincia->addItems(names);
    m_cbProvincia->setCurrentIndex(-1);
}

void PrimaWin::PostInit()
{
    m_fbLogoQZ->setPixmap(ShellImages::picture(QStringLiteral("LOGOQZ")));
    m_fbIrriga->setPixmap(ShellImages::picture(QStringLiteral("IRRIGA")));
    m_fbLogo->setPixmap(ShellImages::picture(QStringLiteral("LOGO")));

    SessionState &state = session();
    QString why;
    if (!state.lInizializzato && !SessionStart::prepareNewSession(state, &why)) {
        // Without a profile no session can start: said once, and Entra stays off.
        m_senzaProfilo = true;
        ErrorBox(this, QStringLiteral("Il profilo della sessione non si può creare:\n%1").arg(why));
    }

    ProfileValues profile;
    QString unreadable;
    const bool read = !m_senzaProfilo && SessionStart::readProfile(state, profile, &unreadable);
    // The choices then start from the dialog's own, and the user hears why.
    if (!m_senzaProfilo && !read)
        ErrorBox(this,
            QStringLiteral("Il profilo della sessione non si può leggere:\n%1").arg(unreadable));
    if (read) {
        setSleEff(profile.eff);
        setCbProvincia(profile.utente);
        if (profile.bietola == QStringLiteral("A"))
            m_rbAutunnale->setChecked(true);
        else
            m_rbPrimaverile->setChecked(true);
        QRadioButton *system = nullptr;
        if (profile.rotolone == QStringLiteral("i"))
            system = m_rbIG;
        else if (profile.rotolone == QStringLiteral("m"))
            system = m_rbMS;
        else if (profile.rotolone == QStringLiteral("r"))
            system = m_rbRot;
        else if (profile.rotolone == QStringLiteral("p")) {
            setSleVi(profile.vi);
            system = m_rbPers;
        }
        if (system) {
            m_initialising = true;
            system->setChecked(true);
            m_initialising = false;
            systemChosen(system);
        }
    }
    // At opening only a province with its temperature table lets Entra on.
    m_pbOk->setEnabled(!m_senzaProfilo && !Tem::existingFile(CbProvincia().trimmed()).isEmpty());
}

QString PrimaWin::CbProvincia() const
{
    return m_cbProvincia->currentIndex() >= 0 ? m_cbProvincia->currentText() : QString();
}

void PrimaWin::setCbProvincia(const QString &name)
{
    m_cbProvincia->setCurrentIndex(m_cbProvincia->findText(name.trimmed(), Qt::MatchExactly));
}

int PrimaWin::SleEff() const
{
    return m_sleEff->text().trimmed().toInt();
}

void PrimaWin::setSleEff(int value)
{
    m_sleEff->setText(QString::number(value));
}

int PrimaWin::SleVi() const
{
    return m_sleVi->text().trimmed().toInt();
}

void PrimaWin::setSleVi(int value)
{
    m_sleVi->setText(QString::number(value));
}

QString PrimaWin::RadioButtonGroup1() const
{
    if (m_rbAutunnale->isChecked())
        return QStringLiteral("rbAutunnale");
    if (m_rbPrimaverile->isChecked())
        return QStringLiteral("rbPrimaverile");
    return QString();
}

QString PrimaWin::RbgVi() const
{
    if (m_rbIG->isChecked())
        return QStringLiteral("rbIG");
    if (m_rbMS->isChecked())
        return QStringLiteral("rbMS");
    if (m_rbRot->isChecked())
        return QStringLiteral("rbRot");
    if (m_rbPers->isChecked())
        return QStringLiteral("rbPers");
    return QString();
}

void PrimaWin::ListBoxSelect()
{
    m_pbOk->setEnabled(!m_senzaProfilo && m_provinceRule->PerformValidations(CbProvincia()));
}

void PrimaWin::showVolume(bool shown)
{
    m_sleVi->setVisible(shown);
    m_ftVi->setVisible(shown);
}

void PrimaWin::systemChosen(QRadioButton *radio)
{
    if (radio == m_rbPers) {
        showVolume(true);
        return;
    }
    showVolume(false);
    if (radio == m_rbIG)
        setSleVi(20);
    else if (radio == m_rbMS)
        setSleVi(30);
    else if (radio == m_rbRot)
        setSleVi(40);
}

void PrimaWin::PbOk()
{
    SessionChoices choices;
    choices.provincia = CbProvincia();
    choices.primaverile = m_rbPrimaverile->isChecked();
    if (m_rbIG->isChecked())
        choices.impianto = QLatin1Char('i');
    else if (m_rbMS->isChecked())
        choices.impianto = QLatin1Char('m');
    else if (m_rbRot->isChecked())
        choices.impianto = QLatin1Char('r');
    else if (m_rbPers->isChecked())
        choices.impianto = QLatin1Char('p');
    choices.volume = SleVi();
    choices.efficienza = SleEff();

    QString error;
    const auto outcome = SessionStart::entra(
        choices, session(),
        [this] {
            return YesNoBox(this, QStringLiteral("Attenzione il bilancio attuale sarà vuotato!!"),
                QStringLiteral("Confermi ? "));
        },
        &error);
    if (outcome == SessionStart::Outcome::Refused) {
        ErrorBox(this, error);
        return;
    }
    if (outcome == SessionStart::Outcome::NotConfirmed)
        return;
    if (m_owner)
        m_owner->openBalanceWindow(true);
    EndWindow(QDialog::Accepted);
}

void PrimaWin::PbEsci()
{
    EndWindow(QDialog::Rejected);
}

void PrimaWin::PbHelp()
{
    Informazioni::showFor(this);
}
