/*
 * Each parametrised case opens the entry or modification dialog over a fixture balance and writes
 * the profile's Kc mode first. It queues the answer to at most one question, then changes one
 * radio button or check box without a click. verifica then checks how many questions were asked,
 * which temperature and Kc widgets are visible, the radio and check states, and the profile's KC
 * and AZZERA fields on disk. Further tests cover real clicks, the space key, setters and
 * caption-to-control links.
 */
#include "test_winmodifica_fixture.h"

#include "entry/Inserimento.h"
#include "entry/WinModifica.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The entry and modification dialogs as a screen reader or switch-access
// user meets them: radio buttons and check boxes chosen without a click, the
// way an assistive tool's action does it (the state changes, no click
// arrives), are followed as a click is; every caption names its control.

namespace {

using namespace modifica;

// The three ways a state change arrives without a click event.
enum class Modo {
    Toggle, // QAbstractButton::toggle(), the accessibility toggle action
    Spunta, // setChecked(true)
    Togli, // setChecked(false)
};

// One case: the starting state, the change, the scripted answer and the expected state afterwards.
struct SceltaSenzaClic
{
    const char *caso;
    const char *profiloKc; // profile field 7 when the dialog opens
    const char *prima; // a radio button chosen by a click first, or nullptr
    const char *controllo;
    Modo modo;
    // When empty, no answer is queued; allAnswersUsed then also holds when nothing is asked.
    std::optional<bool> risposta; // the answer to the one question expected
    const char *domanda; // its text; nullptr when nothing may be asked
    // The dependent state afterwards.
    bool temperatureMostrate;
    bool kcMostrato;
    bool azzera;
    const char *profiloKcDopo;
    const char *profiloAzzeraDopo;
};

// gtest prints a parameter through this, so failures name the case.
void PrintTo(const SceltaSenzaClic &c, std::ostream *os)
{
    *os << c.caso;
}

// Texts are compared exactly, including the accented letter, which is read as UTF-8.
const char *const kDomandaKcEntrata = "Il KC sarà impostato manualmente. Confermi?";
const char *const kDomandaKcModifica
    = "Tutte le registrazioni successive avranno questo KC. Confermi?";
// The space before the question mark and the trailing space are part of the expected text.
const char *const kDomandaAzzera = "Confermi annullamento della funzione ? ";

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only return from void
// functions.
QAbstractButton *bottone(QWidget *d, const char *nome)
{
    auto *b = d->findChild<QAbstractButton *>(nome);
    EXPECT_NE(b, nullptr) << nome;
    return b;
}

// The optional first click puts the dialog in a state where the change is real. For example,
// clicking RbManuali makes setting RbAutomatiche switch back.
void scegli(QWidget *d, const SceltaSenzaClic &c)
{
    if (c.prima)
        clicca(d, c.prima);
    QAbstractButton *b = bottone(d, c.controllo);
    switch (c.modo) {
    case Modo::Toggle:
        // toggle checks an unchecked radio button and flips a check box.
        b->toggle();
        break;
    case Modo::Spunta:
        b->setChecked(true);
        break;
    case Modo::Togli:
        b->setChecked(false);
        break;
    }
}

// With an expected question, exactly one prompt must be shown with the title "Attenzione!!" and
// the case's text. Otherwise none may be shown, and any texts that were shown are printed.
void verifica(QWidget *d, const SceltaSenzaClic &c, ScriptedPrompt &prompt, EntryFixture &f)
{
    if (c.domanda) {
        ASSERT_EQ(prompt.shown().size(), 1u);
        EXPECT_EQ(prompt.shown()[0].title, QStringLiteral("Attenzione!!"));
        EXPECT_EQ(prompt.shown()[0].text, QString::fromUtf8(c.domanda));
    } else {
        EXPECT_TRUE(prompt.shown().empty()) << prompt.texts().join(" | ").toStdString();
    }
    // An answer that was queued but never asked for also fails.
    EXPECT_TRUE(prompt.allAnswersUsed());
    for (const char *nome : { "Max", "Min", "Sc_Max", "Sc_Min", "FtTemp" })
        EXPECT_EQ(visibile(d, nome), c.temperatureMostrate) << nome;
    for (const char *nome : { "Kc", "FtKc" })
        EXPECT_EQ(visibile(d, nome), c.kcMostrato) << nome;
    // The Kc radio pair must agree with the visibility of the Kc edit.
    EXPECT_EQ(bottone(d, "RbManuale")->isChecked(), c.kcMostrato);
    EXPECT_EQ(bottone(d, "RbAutomatico")->isChecked(), !c.kcMostrato);
    EXPECT_EQ(bottone(d, "CbAzzera")->isChecked(), c.azzera);
    // The profile is read back from disk, so this checks what the dialog wrote, not what it shows.
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::KC), QString::fromLatin1(c.profiloKcDopo));
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::AZZERA), QString::fromLatin1(c.profiloAzzeraDopo));
}

// The entry dialog opens with the reset on, automatic temperatures and the
// profile's Kc mode.
const SceltaSenzaClic kEntrata[] = {
    { "ManualiMostraMaxMin", "A", nullptr, "RbManuali", Modo::Toggle, {}, nullptr, true, false,
        true, "A", "S" },
    { "AutomaticheNascondeMaxMin", "A", "RbManuali", "RbAutomatiche", Modo::Spunta, {}, nullptr,
        false, false, true, "A", "S" },
    { "ManualeConfermatoMostraKc", "A", nullptr, "RbManuale", Modo::Toggle, true, kDomandaKcEntrata,
        false, true, true, "M", "S" },
    { "ManualeRifiutatoTornaAutomatico", "A", nullptr, "RbManuale", Modo::Spunta, false,
        kDomandaKcEntrata, false, false, true, "A", "S" },
    { "AutomaticoNascondeKc", "M", nullptr, "RbAutomatico", Modo::Toggle, {}, nullptr, false, false,
        true, "A", "S" },
    { "AzzeraTolta", "A", nullptr, "CbAzzera", Modo::Toggle, true, kDomandaAzzera, false, false,
        false, "A", "N" },
    { "AzzeraTogliereRifiutato", "A", nullptr, "CbAzzera", Modo::Togli, false, kDomandaAzzera,
        false, false, true, "A", "S" },
};

// Empty, because each case builds its own fixture.
class InserimentoSenzaClic : public ::testing::TestWithParam<SceltaSenzaClic>
{
};

TEST_P(InserimentoSenzaClic, FollowsTheStateChange)
{
    const SceltaSenzaClic &c = GetParam();
    EntryFixture f;
    // A stored 9 June gives the dialog a previous day, and the profile's Kc mode is written before
    // the dialog opens and reads it.
    f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4) });
    f.scriviProfilo(ProfiloUtente::KC, QString::fromLatin1(c.profiloKc));
    ScriptedPrompt::Scope prompt;
    Inserimento d(&f.finestra(), f.bilancio());
    d.show();
    // Answers are queued only after opening, so a question at opening would fail here rather than
    // consume an answer.
    ASSERT_TRUE(prompt->shown().empty()); // opening asks nothing
    if (c.risposta)
        *c.risposta ? prompt->answerYes() : prompt->answerNo();
    scegli(&d, c);
    verifica(&d, c, *prompt, f);
}

// Test names take the case name, such as
// Casi/InserimentoSenzaClic.FollowsTheStateChange/ManualiMostraMaxMin.
INSTANTIATE_TEST_SUITE_P(Casi, InserimentoSenzaClic, ::testing::ValuesIn(kEntrata),
    [](const auto &info) { return std::string(info.param.caso); });

// The modification dialog opens with typed temperatures shown; its reset
// choice is written without a question.
const SceltaSenzaClic kModifica[] = {
    { "AutomaticheNascondeMaxMin", "A", nullptr, "RbAutomatiche", Modo::Toggle, {}, nullptr, false,
        false, true, "A", "S" },
    { "ManualiMostraMaxMin", "A", "RbAutomatiche", "RbManuali", Modo::Spunta, {}, nullptr, true,
        false, true, "A", "S" },
    { "ManualeConfermatoMostraKc", "A", nullptr, "RbManuale", Modo::Toggle, true,
        kDomandaKcModifica, true, true, true, "M", "S" },
    { "ManualeRifiutatoTornaAutomatico", "A", nullptr, "RbManuale", Modo::Spunta, false,
        kDomandaKcModifica, true, false, true, "A", "S" },
    { "AutomaticoNascondeKc", "M", nullptr, "RbAutomatico", Modo::Toggle, {}, nullptr, true, false,
        true, "A", "S" },
    { "AzzeraToltaSenzaDomanda", "A", nullptr, "CbAzzera", Modo::Toggle, {}, nullptr, true, false,
        false, "A", "N" },
};

// DialogoTest supplies the f, prompt, giorni and su used in the body.
class WinModificaSenzaClic : public DialogoTest,
                             public ::testing::WithParamInterface<SceltaSenzaClic>
{
};

TEST_P(WinModificaSenzaClic, FollowsTheStateChange)
{
    const SceltaSenzaClic &c = GetParam();
    f.scriviBilancio(giorni(QDate(2025, 6, 8), 3));
    f.scriviProfilo(ProfiloUtente::KC, QString::fromLatin1(c.profiloKc));
    su(QDate(2025, 6, 9));
    WinModifica d(&f.finestra(), f.bilancio());
    d.show();
    ASSERT_TRUE(prompt->shown().empty());
    // Neither change flag is set right after opening.
    EXPECT_FALSE(d.ChbPdf());
    EXPECT_FALSE(d.ChbKc());
    if (c.risposta)
        *c.risposta ? prompt->answerYes() : prompt->answerNo();
    scegli(&d, c);
    verifica(&d, c, *prompt, f);
}

INSTANTIATE_TEST_SUITE_P(Casi, WinModificaSenzaClic, ::testing::ValuesIn(kModifica),
    [](const auto &info) { return std::string(info.param.caso); });

// A change without a click asks once. A click on the pressed button asks again although no state
// changes. Switching to automatic asks nothing, and switching back asks once more, for three
// questions in all.
TEST(SceltaConClic, ManualeAlreadyPressedStillAsksOnAClick)
{
    EntryFixture f;
    ScriptedPrompt::Scope prompt;
    Inserimento d(&f.finestra(), f.bilancio());
    d.show();
    prompt->answerYes();
    bottone(&d, "RbManuale")->toggle(); // chosen without a click
    ASSERT_EQ(prompt->shown().size(), 1u);
    // A click on it, now pressed, changes no state and still asks.
    prompt->answerYes();
    clicca(&d, "RbManuale");
    EXPECT_EQ(prompt->shown().size(), 2u);
    // A click that changes the state asks once, not twice.
    clicca(&d, "RbAutomatico");
    prompt->answerYes();
    clicca(&d, "RbManuale");
    EXPECT_EQ(prompt->shown().size(), 3u);
    EXPECT_TRUE(prompt->allAnswersUsed());
}

// Space on a focused check box both toggles it and sends a click. The dialog must react once: one
// question, the box unchecked and AZZERA "N".
TEST(SceltaConClic, KeyboardSpaceActsOnceLikeAClick)
{
    EntryFixture f;
    ScriptedPrompt::Scope prompt;
    Inserimento d(&f.finestra(), f.bilancio());
    d.show();
    QAbstractButton *azzera = bottone(&d, "CbAzzera");
    prompt->answerYes();
    azzera->setFocus();
    QTest::keyClick(azzera, Qt::Key_Space);
    EXPECT_FALSE(azzera->isChecked());
    EXPECT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::AZZERA), QStringLiteral("N"));
}

// The setters the dialog uses on itself ask nothing and leave the profile's AZZERA at "S", even
// with the dialog not shown.
TEST(SceltaConClic, ValuesWrittenByTheDialogAskNothing)
{
    EntryFixture f;
    f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 8), -1),
        EntryFixture::giorno(QDate(2025, 6, 9), -1) });
    ScriptedPrompt::Scope prompt;
    f.bilancio().goTop();
    WinModifica d(&f.finestra(), f.bilancio());
    d.setCbAzzera(false);
    d.setChbPdf(true);
    d.setChbKc(true);
    EXPECT_TRUE(prompt->shown().empty());
    EXPECT_EQ(f.leggiProfilo(ProfiloUtente::AZZERA), QStringLiteral("S"));
}

// For each caption, its buddy must be its control, and the control's accessible interface must
// list the caption under the Label relation.
TEST(Etichette, EveryCaptionNamesItsControlForScreenReaders)
{
    EntryFixture f;
    ScriptedPrompt::Scope prompt;
    Inserimento d(&f.finestra(), f.bilancio());
    d.show();
    const std::pair<const char *, const char *> coppie[]
        = { { "FtData", "SleDate" }, { "Sc_Pdf", "CbPdf" }, { "Sc_Prec", "Prec" },
              { "Sc_Irri", "Irri" }, { "Sc_Min", "Min" }, { "Sc_Max", "Max" } };
    for (const auto &[etichetta, controllo] : coppie) {
        auto *l = d.findChild<QLabel *>(etichetta);
        auto *c = d.findChild<QWidget *>(controllo);
        ASSERT_TRUE(l && c) << etichetta;
        EXPECT_EQ(l->buddy(), c) << etichetta;
        QAccessibleInterface *acc = QAccessible::queryAccessibleInterface(c);
        ASSERT_NE(acc, nullptr) << controllo;
        bool trovata = false;
        // relations returns pairs of interface and relation, and the caption is matched by its
        // underlying object.
        for (const auto &[altro, relazione] : acc->relations(QAccessible::Label))
            trovata = trovata || altro->object() == l;
        EXPECT_TRUE(trovata) << controllo << " is not labelled by " << etichetta;
    }
}

} // namespace
