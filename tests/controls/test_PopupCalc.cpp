/*
 * Exercises PopupCalc, the calculator dialog, by clicking its buttons with clickKeys and by typing
 * and pasting into its display, DisplayZ. Results are read from displayText, the memory label,
 * sExport and the dialog's finish code. PopupCalcTest opens each calculator with a start value,
 * then shows and activates it so that typed keys reach the display. Subclasses add parameters, a
 * BeepCounter or another start value. The cases cover start values, the decimal mark (comma or
 * point, one per number), all-or-nothing pastes, the error state and memory. They also check that
 * only SAVE/EXIT hands back the display and accepts.
 */
#include "calc_fixture.h"
#include "calendar_fixture.h"
#include "controls/CalcSingleLineEdit.h"
#include "controls/PopupCalc.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// An open popup calculator over no window, active and ready for keys.
class PopupCalcTest : public ::testing::Test
{
protected:
    // An empty start string shows "0.0". The window must be active before any test types, or the
    // key clicks would not reach the display.
    explicit PopupCalcTest(const QVariant &start = QString())
        : calc(nullptr, start)
    {
        calc.show();
        calc.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&calc));
    }

    QString display() const { return calc.displayText(); }

    PopupCalc calc;
};

TEST_F(PopupCalcTest, OpensOnZeroWithItsKeysTitleAndFocusInTheDisplay)
{
    EXPECT_EQ(calc.windowTitle(), QStringLiteral("Calculator"));
    EXPECT_EQ(calc.objectName(), QStringLiteral("_PopUpCalc"));
    EXPECT_EQ(display(), QStringLiteral("0.0"));
    EXPECT_EQ(calc.MemText()->text(), QStringLiteral("Memory Contents"));
    // All 30 buttons must be identifiable, by visible text or by an accessible name.
    EXPECT_EQ(calc.findChildren<QPushButton *>().size(), 30);
    for (QPushButton *b : calc.findChildren<QPushButton *>())
        EXPECT_FALSE(b->accessibleName().isEmpty() && b->text().isEmpty())
            << b->objectName().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), calc.DisplayZ());
    EXPECT_FALSE(calc.DisplayZ()->hasSelectedText());
}

TEST_F(PopupCalcTest, StartTextCountsAsTypedUntilClear)
{
    clickKeys(calc, QStringLiteral("5"));
    // The start "0.0" counts as typed text, so a 5 appends to it. Only after C does a digit start
    // a fresh number.
    EXPECT_EQ(display(), QStringLiteral("0.05"));
    clickKeys(calc, QStringLiteral("C 5"));
    EXPECT_EQ(display(), QStringLiteral("5"));
}

TEST_F(PopupCalcTest, AfterAnyKeyTheFocusIsBackInTheDisplay)
{
    clickKeys(calc, QStringLiteral("C 1 2 +"));
    EXPECT_EQ(QApplication::focusWidget(), calc.DisplayZ());
    QTest::keyClicks(calc.DisplayZ(), QStringLiteral("3"));
    clickKeys(calc, QStringLiteral("="));
    // A digit typed straight into the display mixes with clicked keys: 12 + 3 = gives "15.", with
    // the caret at the end (position 3).
    EXPECT_EQ(display(), QStringLiteral("15."));
    EXPECT_EQ(calc.DisplayZ()->cursorPosition(), 3);
    clickKeys(calc, QStringLiteral("CE"));
    EXPECT_EQ(QApplication::focusWidget(), calc.DisplayZ());
}

// One typing case: the characters typed after C, the display expected, and the caret position,
// where -1 means the caret is not checked.
struct DisplayCase
{
    const char *typed;
    const char *display;
    int caret;
};

class PopupCalcTyping : public PopupCalcTest, public ::testing::WithParamInterface<DisplayCase>
{
};

// Keys typed into the display, after "C".
TEST_P(PopupCalcTyping, DisplayKeepsOnePointAndNoLeadingZeros)
{
    clickKeys(calc, QStringLiteral("C"));
    QTest::keyClicks(calc.DisplayZ(), QString::fromLatin1(GetParam().typed));
    EXPECT_EQ(display(), QString::fromLatin1(GetParam().display));
    if (GetParam().caret >= 0) {
        EXPECT_EQ(calc.DisplayZ()->cursorPosition(), GetParam().caret);
    }
}

// "00" collapses to "0". A second operator shows the running result, so 9 - 4 - shows "5.". A
// typed c clears to "0.0", and a typed carriage return works as equals.
INSTANTIATE_TEST_SUITE_P(Keys, PopupCalcTyping,
    ::testing::Values(DisplayCase { ".", "0.", 2 }, DisplayCase { "00", "0", 1 },
        DisplayCase { "12*3=", "36.", -1 }, DisplayCase { "9-4-", "5.", -1 },
        DisplayCase { "8/2=", "4.", -1 }, DisplayCase { "7+1c", "0.0", -1 },
        // Typed "x", "%", "^" and letters do nothing.
        DisplayCase { "2x%^a", "2", 1 }, DisplayCase { "2+3\r", "5.", -1 }));

// One decimal mark case: the characters typed after C, the display expected, and the number of
// beeps expected.
struct MarkCase
{
    const char *typed;
    const char *display;
    int beeps;
};

class PopupCalcMarks : public PopupCalcTest, public ::testing::WithParamInterface<MarkCase>
{
protected:
    BeepCounter beeps;
};

// A comma is the point; a mark where the number has its point already beeps
// and is not typed, so no digit moves to the other side of the point.
TEST_P(PopupCalcMarks, EitherMarkIsThePointAndASecondOneIsRefused)
{
    clickKeys(calc, QStringLiteral("C"));
    QTest::keyClicks(calc.DisplayZ(), QString::fromLatin1(GetParam().typed));
    EXPECT_EQ(display(), QString::fromLatin1(GetParam().display));
    EXPECT_EQ(beeps.count(), GetParam().beeps);
}

// A mark after a number already has a point is refused with a beep, so "2.,5" stays 2.5 and does
// not become 25 or 2.5 with a second point.
INSTANTIATE_TEST_SUITE_P(Keys, PopupCalcMarks,
    ::testing::Values(MarkCase { "2,5", "2.5", 0 }, MarkCase { "2.5", "2.5", 0 },
        MarkCase { ",5", "0.5", 0 }, MarkCase { "12,", "12.", 0 }, MarkCase { "1.5.", "1.5", 1 },
        MarkCase { "2,5,", "2.5", 1 }, MarkCase { "2.,5", "2.5", 1 },
        MarkCase { "0,85*2=", "1.7", 0 },
        // After a result a mark starts the new number.
        MarkCase { "3*2=,5", "0.5", 0 }));

TEST_F(PopupCalcTest, APastedCommaIsThePoint)
{
    clickKeys(calc, QStringLiteral("C"));
    QGuiApplication::clipboard()->setText(QStringLiteral("2,5"));
    calc.DisplayZ()->selectAll(); // a paste is no calculator key: it replaces what is selected
    QTest::keyClick(calc.DisplayZ(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(display(), QStringLiteral("2.5"));
    clickKeys(calc, QStringLiteral("="));
    // With no pending operation, = leaves the pasted number as it is.
    EXPECT_EQ(display(), QStringLiteral("2.5"));
}

struct PasteCase
{
    const char *typed; // before the paste, after "C"
    bool overAll; // the paste replaces the whole display, else goes at its end
    const char *pasted;
    const char *display;
    int beeps;
};

void PrintTo(const PasteCase &c, std::ostream *os)
{
    *os << '"' << c.pasted << "\" onto \"" << c.typed << '"';
}

class PopupCalcPaste : public PopupCalcTest, public ::testing::WithParamInterface<PasteCase>
{
protected:
    BeepCounter beeps;
};

// A paste goes in whole, its comma as the point, or, when it would give the
// number a second mark, not at all and with a beep: no mark is dropped from
// between its digits.
TEST_P(PopupCalcPaste, GoesInWholeOrNotAtAll)
{
    const PasteCase &c = GetParam();
    clickKeys(calc, QStringLiteral("C"));
    QTest::keyClicks(calc.DisplayZ(), QString::fromLatin1(c.typed));
    if (c.overAll)
        calc.DisplayZ()->selectAll();
    else
        calc.DisplayZ()->end(false);
    QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
    QTest::keyClick(calc.DisplayZ(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(display(), QString::fromLatin1(c.display));
    EXPECT_EQ(beeps.count(), c.beeps);
}

// A paste that would bring a second mark is refused whole, with one beep: "2,5,0", "1.234,5", and
// "1,5" appended to "3.2". An appended "5" has no mark, so "3.2" becomes "3.25".
INSTANTIATE_TEST_SUITE_P(Clipboard, PopupCalcPaste,
    ::testing::Values(PasteCase { "7", true, "2,5", "2.5", 0 },
        PasteCase { "3", false, ",5", "3.5", 0 }, PasteCase { "7", true, "2,5,0", "7", 1 },
        PasteCase { "7", true, "1.234,5", "7", 1 }, PasteCase { "3.2", false, "1,5", "3.2", 1 },
        PasteCase { "3.2", false, "5", "3.25", 0 }));

TEST_F(PopupCalcTest, EnterIsEqualsAndBackspaceEditsTheNumber)
{
    clickKeys(calc, QStringLiteral("C"));
    QTest::keyClicks(calc.DisplayZ(), QStringLiteral("25+"));
    QTest::keyClick(calc.DisplayZ(), Qt::Key_Backspace); // a result: the display starts afresh
    QTest::keyClicks(calc.DisplayZ(), QStringLiteral("17"));
    QTest::keyClick(calc.DisplayZ(), Qt::Key_Backspace);
    QTest::keyClick(calc.DisplayZ(), Qt::Key_Return);
    // 25 + then 17, with the backspace taking off the 7, leaves 1 as the second operand; Return
    // completes 25 + 1 = "26.".
    EXPECT_EQ(display(), QStringLiteral("26."));
    // Return acts as equals; it is not an exit, so the dialog stays open.
    EXPECT_TRUE(calc.isVisible());
}

TEST_F(PopupCalcTest, TypedClearDoesNothingWhileErrorShows)
{
    clickKeys(calc, QStringLiteral("C 8 / 0 ="));
    EXPECT_EQ(display(), QStringLiteral("Error"));
    QTest::keyClick(calc.DisplayZ(), 'c');
    // While "Error" shows, a typed c is ignored; only the C button clears it back to "0.0".
    EXPECT_EQ(display(), QStringLiteral("Error"));
    clickKeys(calc, QStringLiteral("C"));
    EXPECT_EQ(display(), QStringLiteral("0.0"));
}

TEST_F(PopupCalcTest, MemoryShowsInItsLabel)
{
    clickKeys(calc, QStringLiteral("C 5 M+ C MR"));
    // M+ stores the display. After C, MR brings back the stored text with its padding, and the
    // label shows it after "M=".
    EXPECT_EQ(calc.MemText()->text(), QStringLiteral("M=          5."));
    EXPECT_EQ(display(), QStringLiteral("          5."));
}

class PopupCalcFromText : public PopupCalcTest
{
protected:
    PopupCalcFromText()
        : PopupCalcTest(QStringLiteral("   12.50"))
    {
    }
};

TEST_F(PopupCalcFromText, ShowsTheStartNumberAndAppendsToIt)
{
    EXPECT_EQ(display(), QStringLiteral("12.5"));
    clickKeys(calc, QStringLiteral("5"));
    EXPECT_EQ(display(), QStringLiteral("12.55"));
}

class PopupCalcFromNumber : public PopupCalcTest
{
protected:
    PopupCalcFromNumber()
        : PopupCalcTest(QVariant(12.5))
    {
    }
};

TEST_F(PopupCalcFromNumber, StartValueThatIsNoTextShowsError)
{
    // A start value that is not a string shows "Error", and hasError reports it.
    EXPECT_EQ(display(), QStringLiteral("Error"));
    EXPECT_TRUE(calc.hasError());
    clickKeys(calc, QStringLiteral("1 + 1 ="));
    // Keys pressed while the error shows append to it. Only C starts a working calculation again.
    EXPECT_EQ(display(), QStringLiteral("Error11"));
    clickKeys(calc, QStringLiteral("C 1 + 1 ="));
    EXPECT_EQ(display(), QStringLiteral("2."));
}

// How the popup is left, and what it hands back.
struct ExitCase
{
    const char *start;
    const char *keys;
    const char *how; // "SAVE/EXIT", "QUIT", "Esc" or "close"
    const char *exported;
    bool accepted;
};

class PopupCalcExits : public ::testing::TestWithParam<ExitCase>
{
};

TEST_P(PopupCalcExits, OnlySaveExitHandsTheDisplayBack)
{
    const ExitCase c = GetParam();
    // Each case builds its own dialog, because its start value comes from the parameter.
    PopupCalc calc(nullptr, QString::fromLatin1(c.start));
    calc.show();
    calc.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calc));
    // -1 marks that finished never fired. Any exit path must emit it with Accepted or Rejected.
    int code = -1;
    QObject::connect(&calc, &QDialog::finished, [&](int r) { code = r; });
    clickKeys(calc, QString::fromLatin1(c.keys));
    const QString how = QString::fromLatin1(c.how);
    // Escape goes to the display as a key, close() closes the window directly, and any other value
    // is clicked as a button label.
    if (how == QLatin1String("Esc"))
        QTest::keyClick(calc.DisplayZ(), Qt::Key_Escape);
    else if (how == QLatin1String("close"))
        calc.close();
    else
        clickKeys(calc, how);
    EXPECT_FALSE(calc.isVisible());
    EXPECT_EQ(calc.sExport, QString::fromLatin1(c.exported));
    EXPECT_EQ(code, c.accepted ? QDialog::Accepted : QDialog::Rejected);
}

// SAVE/EXIT completes a pending operation before exporting: 2 + 3 gives "5.", and a bare 2 + is
// expected to give 2 + 2 = "4.". An error exports the text "Error". QUIT, Escape and close() all
// reject and leave sExport empty, even after a finished sum.
INSTANTIATE_TEST_SUITE_P(Exits, PopupCalcExits,
    ::testing::Values(ExitCase { "   12.50", "", "SAVE/EXIT", "12.5", true },
        // A pending operation is completed first.
        ExitCase { "", "C 2 + 3", "SAVE/EXIT", "5.", true },
        ExitCase { "", "C 2 +", "SAVE/EXIT", "4.", true },
        ExitCase { "", "C 2 =", "SAVE/EXIT", "2.", true },
        ExitCase { "", "C 8 / 0 =", "SAVE/EXIT", "Error", true },
        ExitCase { "", "C 5 M+ MR", "SAVE/EXIT", "          5.", true },
        ExitCase { "", "C 2 + 3", "QUIT", "", false },
        ExitCase { "7", "C 2 + 3", "Esc", "", false },
        ExitCase { "7", "C 2 + 3 =", "close", "", false }));
} // namespace
