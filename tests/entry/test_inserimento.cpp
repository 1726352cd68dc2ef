/*
 * Tests the Inserimento entry dialog: how it opens from the profile's AZZERA and KC fields and the
 * balance's last day, how it behaves when the profile or that day cannot be read, its captions,
 * fonts, colours and depth list, the choices that ask for confirmation and write the profile,
 * closing and help, and the keystroke limits of its number edits. Each test builds an
 * EntryFixture, writes the profile fields and days it needs, then builds the dialog over the
 * fixture's window and balance. Widgets are found by object name, and stored choices are read back
 * with leggiProfilo. Where a click asks a question, the answer is queued on the ScriptedPrompt
 * scope before the click, because the question is asked during the click; the scope's record of
 * shown messages is then checked.
 */
#include "entry_fixture.h"

#include "FailingReads.h"

#include "ScriptedPrompt.h"
#include "Seam.h"

#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "entry/Inserimento.h"
#include "entry/WinModifica.h"
#include "gui/AlertSound.h"
#include "runtime/DBServer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives false when no button has that name, so a renamed control reads as unpressed rather than
// crashing the test.
bool premuto(QWidget *d, const char *radio)
{
    auto *b = d->findChild<QAbstractButton *>(radio);
    return b && b->isChecked();
}

// The opening state follows the profile and the last stored day.
struct Apertura
{
    const char *caso;
    const char *azzera; // profile field 5
    const char *kc; // profile field 7
    bool ultimoGiorno; // the balance holds 9 June with KC 0.8 and PDF "150"
    // Expected state of the reset box at opening.
    bool cbAzzera;
    // Whether the manual Kc radio is expected pressed; the automatic one must then be its
    // opposite.
    bool kcManuale;
    const char *kcMostrato; // text of Kc when shown
    // Expected text of the depth combo at opening.
    const char *pdf;
};

void PrintTo(const Apertura &c, std::ostream *os)
{
    *os << c.caso;
}

// By these rows, KC "M" or a blank opens manual and "A" opens automatic, while AZZERA "S" ticks
// the reset and "N" or a blank leaves it off. With no stored day the manual Kc shows 0.00 and the
// depth ASS. With the two days, both come from the last day: 0.80 and 150.
const Apertura kAperture[] = {
    { "ProfiloPredefinito", "S", "A", false, true, false, "", "ASS" },
    { "KcManualeBilancioVuoto", "S", "M", false, true, true, "0.00", "ASS" },
    { "KcManualeUltimoGiorno", "S", "M", true, true, true, "0.80", "150" },
    { "KcVuotoValeManuale", "S", " ", true, true, true, "0.80", "150" },
    { "AzzeraSpento", "N", "A", true, false, false, "", "150" },
    { "AzzeraVuotoValeSpento", " ", "A", false, false, false, "", "ASS" },
};

class InserimentoApertura : public ::testing::TestWithParam<Apertura>
{
};

TEST_P(InserimentoApertura, OpensFromProfileAndLastDay)
{
    const Apertura &c = GetParam();
    EntryFixture f;
    f.scriviProfilo(ProfiloUtente::AZZERA, c.azzera);
    f.scriviProfilo(ProfiloUtente::KC, c.kc);
    // The last day carries depth "150". goTop leaves the cursor on the first record, so recNo 2
    // below shows the dialog itself moved to the last day.
    if (c.ultimoGiorno)
        f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 8), -1, "ASS"),
            EntryFixture::giorno(QDate(2025, 6, 9), -4, "150") });
    f.bilancio().goTop();

    Inserimento d(&f.finestra(), f.bilancio());
    EXPECT_EQ(d.CbAzzera(), c.cbAzzera);
    EXPECT_EQ(premuto(&d, "RbManuale"), c.kcManuale);
    EXPECT_EQ(premuto(&d, "RbAutomatico"), !c.kcManuale);
    // RbgKc answers the pressed radio's name with a lowercase first letter.
    EXPECT_EQ(d.RbgKc(), c.kcManuale ? "rbManuale" : "rbAutomatico");
    EXPECT_EQ(visibile(&d, "Kc"), c.kcManuale);
    EXPECT_EQ(visibile(&d, "FtKc"), c.kcManuale);
    if (c.kcManuale) {
        EXPECT_EQ(d.findChild<QLineEdit *>("Kc")->text(), c.kcMostrato);
    }
    EXPECT_EQ(d.CbPdf(), c.pdf);
    // The date is today's whatever the last stored day is.
    EXPECT_EQ(d.SleDate(), QDate::currentDate());
    EXPECT_EQ(d.RbgTemp(), "rbAutomatiche");
    // At opening the temperature edits and their captions, the message line and both "Successivi"
    // boxes are hidden.
    for (const char *nascosto :
        { "Max", "Min", "Sc_Max", "Sc_Min", "FtTemp", "FtMsg", "ChbPdf", "ChbKc" })
        EXPECT_FALSE(visibile(&d, nascosto)) << nascosto;
    for (const char *vuoto : { "Prec", "Irri", "Min", "Max" })
        EXPECT_TRUE(d.findChild<QLineEdit *>(vuoto)->text().isEmpty()) << vuoto;
    // The owner's server waits on the last day.
    EXPECT_EQ(f.bilancio().recNo(), c.ultimoGiorno ? 2 : 1);
    // Opening writes nothing.
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::KC).trimmed(), QString(c.kc).trimmed());
}

INSTANTIATE_TEST_SUITE_P(Profili, InserimentoApertura, ::testing::ValuesIn(kAperture),
    [](const auto &info) { return std::string(info.param.caso); });

// A last day the disk does not give proposes nothing of its own, as an
// empty balance would, and the user hears why.
TEST(Inserimento, ALastDayTheDiskCannotReadProposesNothingAndIsSaid)
{
    EntryFixture f;
    f.scriviProfilo(ProfiloUtente::KC, "M");
    f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 8), -1, "ASS"),
        EntryFixture::giorno(QDate(2025, 6, 9), -4, "150") });
    f.bilancio().goTop();
    const QString file = f.bilancio().filePath();
    ScriptedPrompt::Scope prompt;
    // The read failure is set up on the balance file with 2, 2, matching the second and last of
    // the two days. It must be in place before the dialog is built, since the dialog reads that
    // day while it is being constructed.
    const auto disco = FailingReads::ofRecords(file, 2, 2);
    Inserimento d(&f.finestra(), f.bilancio());
    EXPECT_EQ(d.CbPdf(), "ASS");
    EXPECT_EQ(d.findChild<QLineEdit *>("Kc")->text(), "0.00");
    // Exactly one error is shown, and its text ends with the clause FailingReads gives for this
    // file.
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_EQ(prompt->shown()[0].text.toStdString(),
        ("L'ultimo giorno del bilancio non si può leggere: " + FailingReads::clauseFor(file) + ".")
            .toStdString());
}

// A profile that cannot be read (here: gone from the data folder) is told by
// the table driver; the dialog then opens as a new profile would, with the
// deficit reset on and the Kc from the formulas, and a click is no crash.
TEST(Inserimento, UnreadableProfileOpensWithTheNewProfilesChoices)
{
    EntryFixture f;
    f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4, "150") });
    // The profile file is removed after the balance is written. The DBServer error hook then
    // collects the table driver's messages instead of letting them go elsewhere.
    ASSERT_TRUE(QFile::remove(SessionState::dataFile(session().cFileProfilo)));
    QStringList segnalati;
    const Seam hook(DBServer::setErrorHook, [&](const QString &m) { segnalati << m; });
    ScriptedPrompt::Scope prompt;

    Inserimento d(&f.finestra(), f.bilancio());
    EXPECT_FALSE(segnalati.isEmpty());
    EXPECT_TRUE(d.CbAzzera());
    EXPECT_EQ(d.RbgKc(), "rbAutomatico");
    EXPECT_FALSE(visibile(&d, "Kc"));
    // The depth still comes from the balance's last day although the profile is gone.
    EXPECT_EQ(d.CbPdf(), "150");

    // The choice cannot be kept: the dialog says so, once, naming the profile.
    clicca(&d, "RbAutomatico");
    ASSERT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_EQ(prompt->shown()[0].text,
        QStringLiteral("La scelta non è stata salvata nel profilo: impossibile aprire la tabella "
                       "\"%1\": il file non esiste.")
            .arg(SessionState::dataFile(session().cFileProfilo)));
    // The click that tries to store the choice does not bring the profile file back.
    EXPECT_FALSE(QFile::exists(SessionState::dataFile(session().cFileProfilo)));
}

// A profile whose record the disk does not give is not a missing one: the
// dialogs that read its choices open as a new profile would, as above, but
// say why, since the user's choices may be others.
struct DialogoConLeScelte
{
    const char *nome;
    // A plain function pointer, which captureless lambdas convert to.
    std::unique_ptr<QDialog> (*apri)(EntryFixture &f);
};

const DialogoConLeScelte kDialoghiConLeScelte[] = {
    { "Inserimento",
        [](EntryFixture &f) -> std::unique_ptr<QDialog> {
            return std::make_unique<Inserimento>(&f.finestra(), f.bilancio());
        } },
    { "WinModifica",
        [](EntryFixture &f) -> std::unique_ptr<QDialog> {
            // WinModifica needs a current day, so the balance is moved to its last record first.
            EXPECT_TRUE(f.bilancio().goBottom());
            return std::make_unique<WinModifica>(&f.finestra(), f.bilancio());
        } },
};

class ProfiloIlleggibile : public ::testing::TestWithParam<DialogoConLeScelte>
{
};

TEST_P(ProfiloIlleggibile, OpensWithTheNewProfilesChoicesAndSaysWhy)
{
    EntryFixture f;
    f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4, "150") });
    f.scriviProfilo(ProfiloUtente::AZZERA, "N");
    f.scriviProfilo(ProfiloUtente::KC, "M");
    const QString profilo = SessionState::dataFile(session().cFileProfilo);
    ScriptedPrompt::Scope prompt;
    std::unique_ptr<QDialog> d;
    {
        // The read failure lasts only as long as this block, so the dialog is built while the
        // profile's first record fails and the checks below run without it.
        const auto disco = FailingReads::ofRecords(profilo, 1, 1);
        d = GetParam().apri(f);
    }
    // The profile says "N" and "M", yet the new-profile choices show: reset ticked and Kc
    // automatic.
    EXPECT_TRUE(premuto(d.get(), "CbAzzera"));
    EXPECT_TRUE(premuto(d.get(), "RbAutomatico"));
    ASSERT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_EQ(prompt->shown()[0].text.toStdString(),
        ("Il profilo della sessione non si può leggere: " + FailingReads::clauseFor(profilo) + ".")
            .toStdString());
}

INSTANTIATE_TEST_SUITE_P(Dialoghi, ProfiloIlleggibile, ::testing::ValuesIn(kDialoghiConLeScelte),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(Inserimento, ShowsItsControlsWithTheirTextsAndNames)
{
    EntryFixture f;
    Inserimento d(&f.finestra(), f.bilancio());
    EXPECT_EQ(d.objectName(), "Inserimento");
    EXPECT_EQ(d.windowTitle(), "Inserimento e Calcolo");
    EXPECT_EQ(d.parentWidget(), &f.finestra());

    // Object name and expected caption of each label, read through the fixture's testo helper.
    const std::pair<const char *, const char *> testi[] = {
        { "Sc_Max", "MAX:" },
        { "Sc_Min", "min:" },
        { "Sc_Pdf", "PROFONDITA' DI FALDA   (cm)" },
        { "Sc_Prec", "PRECIPITAZIONI (mm):" },
        { "Sc_Irri", "IRRIGAZIONI (mm):" },
        { "FtTemp", "(-10 / +50)" },
        { "FtPrec", "(da 0 a 200)" },
        { "FtIrri", "(da 0 a 100)" },
        { "FtKc", "(da 0 a 1.5)" },
        { "FtData", "DATA:" },
    };
    for (const auto &[nome, atteso] : testi)
        EXPECT_EQ(testo(&d, nome), atteso) << nome;

    const std::pair<const char *, const char *> bottoni[] = {
        { "CbAzzera", "Azzera Deficit" },
        { "RbAutomatiche", "Automatiche" },
        { "RbManuali", "Manuali" },
        { "RbAutomatico", "Automatico" },
        { "RbManuale", "Manuale" },
        { "ChbPdf", "Successivi" },
        { "ChbKc", "Successivi" },
    };
    for (const auto &[nome, atteso] : bottoni)
        EXPECT_EQ(d.findChild<QAbstractButton *>(nome)->text(), atteso) << nome;
    EXPECT_EQ(d.findChild<QWidget *>("CbAzzera")->toolTip(),
        "azzera deficit se deficit > 0 e nei 2gg successivi");

    // These buttons show pictures, so their names are checked as accessible names, and a non-null
    // icon is required.
    const std::pair<const char *, const char *> immagini[]
        = { { "PbCalcola", "Calcola" }, { "PbEsci", "Esci" }, { "PbHelp", "Help" } };
    for (const auto &[nome, atteso] : immagini) {
        auto *b = d.findChild<QPushButton *>(nome);
        ASSERT_NE(b, nullptr) << nome;
        EXPECT_EQ(b->accessibleName(), atteso);
        EXPECT_FALSE(b->icon().isNull()) << nome;
    }
    // As the default button, Calcola is the one that Enter presses in a QDialog.
    EXPECT_TRUE(d.findChild<QPushButton *>("PbCalcola")->isDefault());
    for (const char *figura : { "FbPrec", "FbIrri", "FbTemp", "FbFalda", "FbIrriga" })
        EXPECT_FALSE(d.findChild<QLabel *>(figura)->pixmap().isNull()) << figura;
    // Every input control must carry an accessible name.
    for (const char *edit : { "SleDate", "CbPdf", "Prec", "Irri", "Min", "Max", "Kc" })
        EXPECT_FALSE(d.findChild<QWidget *>(edit)->accessibleName().isEmpty()) << edit;
}

// The dialog's look: four fonts, red figures, white words on the teal
// background, and the tips of the controls that have one.
TEST(Inserimento, ControlsCarryTheirFontsColoursAndTips)
{
    EntryFixture f;
    Inserimento d(&f.finestra(), f.bilancio());
    const QColor teal(54, 135, 152);
    const QColor bianco(255, 255, 255);
    const QColor rosso(255, 0, 0);
    EXPECT_EQ(d.palette().color(QPalette::Window), teal);
    EXPECT_FALSE(d.windowIcon().isNull());

    // Four groups: 14 point bold, 12 point bold, 12 point plain and 10 point plain, all in the
    // same family.
    const struct
    {
        int punti;
        bool grassetto;
        std::vector<const char *> controlli;
    } fonts[] = {
        { 14, true, { "SleDate", "CbPdf", "Sc_Pdf", "Sc_Prec", "Sc_Irri", "FtData" } },
        { 12, true, { "Prec", "Irri", "Min", "Max", "Kc", "FtMsg", "RbgTemp", "RbgKc" } },
        { 12, false,
            { "CbAzzera", "RbAutomatiche", "RbManuali", "RbAutomatico", "RbManuale", "Sc_Max",
                "Sc_Min", "FtTemp" } },
        { 10, false, { "FtPrec", "FtIrri", "FtKc" } },
    };
    for (const auto &gruppo : fonts) {
        for (const char *nome : gruppo.controlli) {
            auto *w = d.findChild<QWidget *>(nome);
            ASSERT_NE(w, nullptr) << nome;
            EXPECT_EQ(w->font().family(), "MS Sans Serif") << nome;
            EXPECT_EQ(w->font().pointSize(), gruppo.punti) << nome;
            EXPECT_EQ(w->font().bold(), gruppo.grassetto) << nome;
        }
    }

    // Every input control writes its figures in red.
    for (const char *nome : { "SleDate", "CbPdf", "Prec", "Irri", "Min", "Max", "Kc" })
        EXPECT_EQ(d.findChild<QWidget *>(nome)->palette().color(QPalette::Text), rosso) << nome;
    auto *msg = d.findChild<QWidget *>("FtMsg");
    EXPECT_EQ(msg->palette().color(QPalette::WindowText), rosso);
    EXPECT_EQ(msg->palette().color(QPalette::Window), bianco);
    // Every caption, option and group box is white on teal.
    for (const char *nome : { "CbAzzera", "RbAutomatiche", "RbManuali", "RbAutomatico", "RbManuale",
             "RbgTemp", "RbgKc", "Sc_Max", "Sc_Min", "Sc_Pdf", "Sc_Prec", "Sc_Irri", "FtTemp",
             "FtPrec", "FtIrri", "FtKc", "FtData" }) {
        const QPalette pal = d.findChild<QWidget *>(nome)->palette();
        EXPECT_EQ(pal.color(QPalette::WindowText), bianco) << nome;
        EXPECT_EQ(pal.color(QPalette::Window), teal) << nome;
    }
    // These carry no white text to check, only the teal background.
    for (const char *nome : { "ChbPdf", "ChbKc", "FbIrriga" })
        EXPECT_EQ(d.findChild<QWidget *>(nome)->palette().color(QPalette::Window), teal) << nome;

    // PbHelp is expected to have an empty tip.
    const std::pair<const char *, const char *> suggerimenti[] = {
        { "CbAzzera", "azzera deficit se deficit > 0 e nei 2gg successivi" },
        { "PbCalcola", "Calcola" },
        { "PbEsci", "Esci" },
        { "PbHelp", "" },
        { "ChbPdf", "Modifica tutte le PDF successive" },
        { "ChbKc", "Modifica tutti i KC successivi" },
    };
    for (const auto &[nome, atteso] : suggerimenti)
        EXPECT_EQ(d.findChild<QWidget *>(nome)->toolTip(), atteso) << nome;

    EXPECT_EQ(d.findChild<QGroupBox *>("RbgTemp")->title(), "Temperature (° C)");
    EXPECT_EQ(d.findChild<QGroupBox *>("RbgKc")->title(), "KC (Coefficiente colturale)");
}

TEST(Inserimento, DepthListHoldsAbsentThenNinetyToTwoHundredThirtyCm)
{
    // APdf is static: ASS, then 29 depths beginning 090, 095 and ending 230, 30 entries in all.
    const QStringList pdf = Inserimento::APdf();
    ASSERT_EQ(pdf.size(), 30);
    EXPECT_EQ(pdf.first(), "ASS");
    EXPECT_EQ(pdf.at(1), "090");
    EXPECT_EQ(pdf.at(2), "095");
    EXPECT_EQ(pdf.last(), "230");

    EntryFixture f;
    Inserimento d(&f.finestra(), f.bilancio());
    auto *cb = d.findChild<QComboBox *>("CbPdf");
    ASSERT_EQ(cb->count(), 30);
    EXPECT_FALSE(cb->isEditable());
    EXPECT_EQ(cb->itemText(0), "090");
    // The combo sorts its items, so the digits come first and ASS ends up at index 29.
    EXPECT_EQ(cb->itemText(29), "ASS"); // the sorted list puts the letters last
}

TEST(Inserimento, TemperatureChoiceShowsAndHidesTheEditsKeepingWhatWasTyped)
{
    EntryFixture f;
    ScriptedPrompt::Scope prompt;
    Inserimento d(&f.finestra(), f.bilancio());

    clicca(&d, "RbManuali");
    for (const char *w : { "Max", "Min", "Sc_Max", "Sc_Min", "FtTemp" })
        EXPECT_TRUE(visibile(&d, w)) << w;
    digita(&d, "Min", "12");
    digita(&d, "Max", "25");

    // Hiding the edits keeps their text, so pressing Manuali again brings back 12 and 25.
    clicca(&d, "RbAutomatiche");
    for (const char *w : { "Max", "Min", "Sc_Max", "Sc_Min", "FtTemp" })
        EXPECT_FALSE(visibile(&d, w)) << w;
    clicca(&d, "RbManuali");
    EXPECT_EQ(d.Min(), 12.0);
    EXPECT_EQ(d.Max(), 25.0);
    EXPECT_TRUE(prompt->shown().empty()); // the reset stays on: nothing asked
}

TEST(Inserimento, ManualKcConfirmedTakesTheLastDaysKcAndWritesTheProfile)
{
    EntryFixture f;
    // A single stored day, whose Kc is the 0.8 expected below.
    f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4) });
    ScriptedPrompt::Scope prompt;
    Inserimento d(&f.finestra(), f.bilancio());

    // Queued before the click, because the question is asked while the click runs.
    prompt->answerYes();
    clicca(&d, "RbManuale");
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].title, "Attenzione!!");
    EXPECT_EQ(prompt->shown()[0].text, "Il KC sarà impostato manualmente. Confermi?");
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::KC), "M");
    EXPECT_TRUE(visibile(&d, "Kc"));
    EXPECT_TRUE(visibile(&d, "FtKc"));
    // Confirming manual Kc writes "M" and fills the edit from the stored day.
    EXPECT_EQ(d.Kc(), 0.8);

    // Asked again while already pressed; Yes puts back the last day's Kc.
    digita(&d, "Kc", "1.2");
    prompt->answerYes();
    clicca(&d, "RbManuale");
    EXPECT_EQ(prompt->shown().size(), 2u);
    EXPECT_EQ(d.Kc(), 0.8);

    // Going back to automatic writes "A" and asks nothing.
    clicca(&d, "RbAutomatico");
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::KC), "A");
    EXPECT_FALSE(visibile(&d, "Kc"));
    EXPECT_EQ(prompt->shown().size(), 2u); // automatic asks nothing
}

TEST(Inserimento, ManualKcRefusedGoesBackToAutomaticWithoutWriting)
{
    EntryFixture f;
    // The profile says manual, so the dialog opens with RbManuale pressed.
    f.scriviProfilo(ProfiloUtente::KC, "M");
    ScriptedPrompt::Scope prompt;
    Inserimento d(&f.finestra(), f.bilancio());
    ASSERT_TRUE(premuto(&d, "RbManuale"));

    prompt->answerNo();
    clicca(&d, "RbManuale");
    EXPECT_TRUE(premuto(&d, "RbAutomatico"));
    EXPECT_FALSE(premuto(&d, "RbManuale"));
    EXPECT_FALSE(visibile(&d, "Kc"));
    EXPECT_FALSE(visibile(&d, "FtKc"));
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::KC), "M"); // the next opening is manual again
}

TEST(Inserimento, UntickingTheResetAsksAndWritesNOnYes)
{
    EntryFixture f;
    ScriptedPrompt::Scope prompt;
    Inserimento d(&f.finestra(), f.bilancio());
    ASSERT_TRUE(d.CbAzzera());

    // Yes to the question turns the reset off and writes "N".
    prompt->answerYes();
    clicca(&d, "CbAzzera");
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].title, "Attenzione!!");
    EXPECT_EQ(prompt->shown()[0].text, "Confermi annullamento della funzione ? ");
    EXPECT_FALSE(d.CbAzzera());
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::AZZERA), "N");

    // With the reset off every further click asks again.
    prompt->answerYes();
    // With the reset off, these two radio clicks each ask once, bringing the count of shown
    // questions to 3.
    clicca(&d, "RbManuali");
    prompt->answerYes();
    clicca(&d, "RbAutomatiche");
    EXPECT_EQ(prompt->shown().size(), 3u);
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::AZZERA), "N");

    // Ticking the reset again writes "S" without asking. allAnswersUsed then shows that no queued
    // answer was left over.
    clicca(&d, "CbAzzera");
    EXPECT_TRUE(d.CbAzzera());
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::AZZERA), "S");
    EXPECT_EQ(prompt->shown().size(), 3u);
    EXPECT_TRUE(prompt->allAnswersUsed());
}

TEST(Inserimento, UntickingTheResetRefusedTicksItAgain)
{
    EntryFixture f;
    ScriptedPrompt::Scope prompt;
    Inserimento d(&f.finestra(), f.bilancio());

    // No keeps the box ticked and the profile at "S".
    prompt->answerNo();
    clicca(&d, "CbAzzera");
    EXPECT_TRUE(d.CbAzzera());
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::AZZERA), "S");
}

TEST(Inserimento, EsciClosesWithoutComputingAndKeepsTheProfileChoices)
{
    EntryFixture f;
    f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4) });
    ScriptedPrompt::Scope prompt;
    int suoni = 0;
    // The alert sound is replaced by a counter for this test and emptied again at its end.
    AlertSound::install([&] { ++suoni; });
    Inserimento d(&f.finestra(), f.bilancio());
    d.show();
    prompt->answerYes();
    clicca(&d, "RbManuale");
    digitaData(&d, QDate(2025, 6, 10));
    digita(&d, "Prec", "12");

    // conRisultato reports whether a result dialog opened during the click. Esci opens none, ends
    // the dialog, stores no new day (still one row), keeps the manual choice already written and
    // sounds nothing.
    const RisultatoVisto v = conRisultato([&] { clicca(&d, "PbEsci"); });
    EXPECT_FALSE(v.aperto);
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(f.righe().size(), 1u);
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::KC), "M");
    EXPECT_EQ(suoni, 0);
    AlertSound::install({});
}

TEST(Inserimento, CloseRequestsAreHonouredWhenNoComputationRuns)
{
    EntryFixture f;
    Inserimento d(&f.finestra(), f.bilancio());
    d.show();
    // With no computation running, Escape ends the dialog.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isEnded());
}

TEST(Inserimento, HelpOpensTheEntryHelpOverTheDialog)
{
    EntryFixture f;
    Inserimento d(&f.finestra(), f.bilancio());
    d.show();
    QString classe;
    QWidget *owner = nullptr;
    // The help dialog is modal, so the click does not return while it is open. A 5 ms timer looks
    // for the first visible modal top-level other than d, records its class and parent, and closes
    // it so the click can return. classe.isEmpty keeps only the first one found.
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != &d && w->isVisible() && w->isModal() && classe.isEmpty()) {
                classe = QString::fromLatin1(w->metaObject()->className());
                owner = w->parentWidget();
                w->close();
            }
        }
    });
    watcher.start();
    clicca(&d, "PbHelp");
    watcher.stop();
    EXPECT_EQ(classe, "Informazioni");
    EXPECT_EQ(owner, &d);
    EXPECT_FALSE(d.isEnded());
}

TEST(Inserimento, NumberEditsTakeOnlyWhatTheirFieldHolds)
{
    EntryFixture f;
    f.scriviProfilo(ProfiloUtente::KC, "M");
    ScriptedPrompt::Scope prompt;
    Inserimento d(&f.finestra(), f.bilancio());
    clicca(&d, "RbManuali");

    int suoni = 0;
    AlertSound::install([&] { ++suoni; });
    // Each case gives the text typed, the text the edit keeps and the number of keystrokes
    // refused. For example, "1234567" in Prec keeps "12345": the sixth and seventh keys are
    // refused, giving 2 sounds. In "2x0,5" the x is refused and the comma becomes a point, giving
    // "20.5".
    const struct
    {
        const char *edit;
        const char *digitato;
        const char *tenuto;
        int rifiutati; // each refused keystroke sounds
    } casi[] = {
        { "Prec", "12.34", "12.3", 1 }, // one decimal
        { "Prec", "1234567", "12345", 2 }, // five characters
        { "Irri", "2x0,5", "20.5", 1 }, // no letters; the comma is the point
        { "Max", "-10.5", "-10.", 1 }, // four characters, sign included
        { "Min", "50.12", "50.1", 1 }, { "Kc", "0.855", "0.85", 1 }, // two decimals
    };
    for (const auto &c : casi) {
        // Reset for each case, so a count never carries over from the case before.
        suoni = 0;
        digita(&d, c.edit, c.digitato);
        EXPECT_EQ(d.findChild<QLineEdit *>(c.edit)->text(), c.tenuto)
            << c.edit << " " << c.digitato;
        EXPECT_EQ(suoni, c.rifiutati) << c.edit << " " << c.digitato;
    }
    AlertSound::install({});
}

} // namespace
