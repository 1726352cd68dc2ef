/*
 * Tests of the password dialog and of the about box, driven through real key presses and mouse
 * clicks. PasswordTest starts from a reset session and shows a Password dialog over a shown owner
 * widget. It then finds the entry and its two buttons by object name, and each test checks the
 * session's cAbilitazione, the enableItem and disableItem signals and the prompts that
 * ScriptedPrompt captures. WrongPassword repeats one failure check for several entries. The
 * AboutBox tests build About with no parent and check its text, its read-only box that must show
 * every line, and its link buttons through a replaceable link opener.
 */
#include "ScriptedPrompt.h"
#include "data/SessionState.h"
#include "shell/About.h"
#include "shell/Contacts.h"
#include "shell/Password.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

class PasswordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The level is reset first so that one test's Amministratore or Operatore never carries
        // into the next.
        session().reset();
        owner.show();
        // The dialog's parent is owner, so Qt deletes it when the fixture's owner is destroyed;
        // the raw pointer is never freed by hand.
        dialog = new Password(&owner);
        dialog->show();
        edit = dialog->findChild<QLineEdit *>("SlePass");
        ok = dialog->findChild<QPushButton *>("PbOk");
        esci = dialog->findChild<QPushButton *>("PbEsci");
        // ASSERT in SetUp stops the test before any step dereferences a missing child.
        ASSERT_TRUE(edit && ok && esci);
    }

    QWidget owner;
    Password *dialog = nullptr;
    QLineEdit *edit = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *esci = nullptr;
    // The scope captures every prompt shown for the life of the test, so the tests can count and
    // read them.
    ScriptedPrompt::Scope prompt;
};

TEST_F(PasswordTest, ShowsItsCaptionAndPictureButtons)
{
    EXPECT_EQ(dialog->windowTitle(), "Inserisci la Password");
    EXPECT_EQ(ok->accessibleName(), "Ok");
    EXPECT_EQ(ok->toolTip(), "Conferma");
    EXPECT_EQ(esci->accessibleName(), "eSCI");
    EXPECT_FALSE(ok->icon().isNull());
    EXPECT_FALSE(esci->icon().isNull());
    // As the default button, Ok is the one that Enter activates in the dialog.
    EXPECT_TRUE(ok->isDefault());
}

// Ok starts off, turns on at the first key and stays on after the text is erased. WrongPassword
// turns it on by hand to get the same state for its empty entry.
TEST_F(PasswordTest, OkIsOffUntilSomethingIsTypedAndStaysOnAfterErasing)
{
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(edit, "a");
    EXPECT_TRUE(ok->isEnabled());
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "");
    EXPECT_TRUE(ok->isEnabled());
}

TEST_F(PasswordTest, TheRightPasswordMakesAnAdministratorAndEnablesTheParameterItems)
{
    // The spy records each enableItem emission with its int argument. The three ids arrive one per
    // item, in this order.
    QSignalSpy enabled(dialog, &Password::enableItem);
    QTest::keyClicks(edit, "lucciola");
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(session().cAbilitazione, "Amministratore");
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(enabled.size(), 3);
    EXPECT_EQ(enabled[0][0].toInt(), 22038);
    EXPECT_EQ(enabled[1][0].toInt(), 22039);
    EXPECT_EQ(enabled[2][0].toInt(), 22040);
    // A correct entry shows no prompt at all, not even a confirmation.
    EXPECT_TRUE(prompt->shown().empty());
}

// One wrong entry for the parameterised suite. The empty string is among the cases.
struct WrongEntry
{
    const char *typed;
};

class WrongPassword : public PasswordTest, public ::testing::WithParamInterface<WrongEntry>
{
};

TEST_P(WrongPassword, SaysSoAndFallsBackToOperator)
{
    session().cAbilitazione = "Amministratore";
    QSignalSpy disabled(dialog, &Password::disableItem);
    QTest::keyClicks(edit, GetParam().typed);
    // Nothing typed would turn Ok on for the empty entry, so it is enabled directly.
    ok->setEnabled(true); // also an entry typed and erased
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_EQ(prompt->shown()[0].text, "Password non corretta");
    EXPECT_EQ(prompt->shown()[0].title, "Errore"); // the program's usual error box
    // A wrong entry always lowers the level to Operatore, even from Amministratore, and emits
    // disableItem once for each of the three items.
    EXPECT_EQ(session().cAbilitazione, "Operatore");
    EXPECT_EQ(disabled.size(), 3);
    EXPECT_FALSE(dialog->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Entries, WrongPassword,
    ::testing::Values(WrongEntry { "LUCCIOLA" }, WrongEntry { "lucciol" }, WrongEntry { "" },
        WrongEntry { "farfalla" }));

TEST_F(PasswordTest, TheEntryTakesEightLettersOrDigitsOnly)
{
    // The entry drops the blank, the dot and the dash and stops at eight characters. From "ab
    // c.d-e12345" it keeps a, b, c, d, e, then 1, 2, 3, giving "abcde123".
    QTest::keyClicks(edit, "ab c.d-e12345");
    EXPECT_EQ(edit->text(), "abcde123");
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
}

TEST_F(PasswordTest, EsciLeavesTheLevelAsItWas)
{
    session().cAbilitazione = "Amministratore";
    QTest::keyClicks(edit, "xx");
    // Esci closes without checking what was typed, so the level stays as it was and no prompt
    // appears.
    QTest::mouseClick(esci, Qt::LeftButton);
    EXPECT_EQ(session().cAbilitazione, "Amministratore");
    EXPECT_TRUE(prompt->shown().empty());
    EXPECT_FALSE(dialog->isVisible());
}

TEST(AboutBox, ShowsTheProductLineAndFourContactLinesReadOnly)
{
    About about(nullptr);
    EXPECT_EQ(about.windowTitle(), "Informazioni su Irrigazione");
    // The text is split on "\r\n" into five lines: the product line first, then the four contact
    // lines.
    const QStringList lines = about.MleInfo().split("\r\n");
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "Tervanola+ 1.8 ");
    // MleInfo() returns exactly the static informationText(), so the box holds nothing more than
    // that text.
    EXPECT_EQ(about.MleInfo(), About::informationText());
    auto *box = about.findChild<QPlainTextEdit *>("MleInfo");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isReadOnly());
    auto *logo = about.findChild<QLabel *>("FbVesk");
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->pixmap().isNull());
    for (const char *name : { "PbEsci", "PbInvia", "PbInvia2", "PbNaviga" }) {
        auto *button = about.findChild<QPushButton *>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->icon().isNull()) << name;
        EXPECT_FALSE(button->accessibleName().isEmpty()) << name;
    }
}

// The box has no scroll bar: whatever the desktop's fonts, every line of
// the text shows inside it, also after a longer text is written into it.
TEST(AboutBox, EveryLineOfTheInformationShowsInsideTheBox)
{
    About about(nullptr);
    about.show();
    auto *box = about.findChild<QPlainTextEdit *>("MleInfo");
    ASSERT_NE(box, nullptr);
    // The check runs after pending events so that layout is done. It requires the cursor rectangle
    // at the end of the text to lie within the viewport's height, the vertical scroll bar to have
    // no range, and the font to stay at 6 points or more.
    const auto tuttoVisibile = [&] {
        QApplication::processEvents();
        QTextCursor fine(box->document());
        fine.movePosition(QTextCursor::End);
        EXPECT_EQ(box->verticalScrollBar()->maximum(), 0);
        EXPECT_LE(box->cursorRect(fine).bottom(), box->viewport()->height());
        EXPECT_GE(box->font().pointSizeF(), 6.0);
    };
    tuttoVisibile();
    // The same three checks must hold with one line more than the standard text.
    about.setMleInfo(About::informationText() + QStringLiteral("\r\nUna riga in piu' da leggere"));
    tuttoVisibile();
    EXPECT_TRUE(about.MleInfo().endsWith(QStringLiteral("da leggere")));
}

TEST(AboutBox, LinkButtonsOpenTheirTargetsAndLeaveTheBoxOpen)
{
    QList<QUrl> opened;
    // setLinkOpener returns the opener in place, which is put back after the clicks so later code
    // opens links normally. Returning false reports that the link could not be opened.
    const About::LinkOpener previous = About::setLinkOpener([&](const QUrl &url) {
        opened << url;
        return false; // no mail program: nothing visible happens
    });
    About about(nullptr);
    about.show();
    QTest::mouseClick(about.findChild<QPushButton *>("PbInvia"), Qt::LeftButton);
    QTest::mouseClick(about.findChild<QPushButton *>("PbInvia2"), Qt::LeftButton);
    QTest::mouseClick(about.findChild<QPushButton *>("PbNaviga"), Qt::LeftButton);
    // A second click on PbNaviga calls the opener again with the same page; clicks are not
    // collapsed.
    QTest::mouseClick(about.findChild<QPushButton *>("PbNaviga"), Qt::LeftButton);
    About::setLinkOpener(previous);

    ASSERT_EQ(opened.size(), 4);
    // The button beside "SETTORE IRRIGAZIONE" writes to the first contact,
    // the one beside the IT service to the second.
    EXPECT_EQ(opened[0], QUrl(QString("mailto:") + Contacts::kIrrigationMail));
    EXPECT_EQ(opened[1], QUrl(QString("mailto:") + Contacts::kItServiceMail));
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_EQ(opened[2], QUrl(QString::fromUtf8(Contacts::kDownloadPage)));
    EXPECT_EQ(opened[2], opened[3]);
    // The box stays open after every link, even though each open reported failure.
    EXPECT_TRUE(about.isVisible());

    QTest::mouseClick(about.findChild<QPushButton *>("PbEsci"), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

} // namespace
