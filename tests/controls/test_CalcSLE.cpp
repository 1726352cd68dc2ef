/*
 * Exercises the calculator edits the way a user would, on a numeric field of width 7 with 2
 * decimals inside an active window. ScriptedPopupCalc stands in for the popup's loop, so scripted
 * keys are clicked and the test goes on without blocking, and BeepCounter counts beeps instead of
 * sounding them. The CalcSLE tests check each way the popup opens (double click, context menu,
 * Ctrl+Enter, the button) and which results the edit takes back. The InlineCalcSLE tests type
 * operator keys straight into the edit, then read the formatted text, the focus and the engine
 * state. Each test builds its ScriptedPopupCalc before the action that opens the popup, because
 * the runner is installed only while that object lives.
 */
#include "calc_fixture.h"
#include "calendar_fixture.h"
#include "controls/CalcSLE.h"
#include "controls/CalcSLEContextMenu.h"
#include "controls/CalculatorEngine.h"
#include "controls/InlineCalcSLE.h"
#include "controls/SLEButton.h"
#include "data/FieldSpec.h"
#include "data/Formule.h"

#include <QContextMenuEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
std::shared_ptr<FieldSpec> numberRule(int length, int decimals)
{
    // Builds a numeric rule of the given total width and number of decimals; with 7 and 2, the
    // value 55.75 appears right-aligned as "  55.75", seven characters in all.
    return std::make_shared<FieldSpec>(
        HyperLabel { QStringLiteral("NUMERO"), {}, {}, {} }, 'N', length, decimals);
}

// Keys as a user types them, one message after another: what the edit posts
// for itself runs between two keys.
void type(QWidget *edit, const QString &keys)
{
    for (const QChar c : keys) {
        // In the key string, '\r' stands for Return and '\b' for Backspace; every other character
        // is sent as its Latin-1 key.
        if (c == QLatin1Char('\r'))
            QTest::keyClick(edit, Qt::Key_Return);
        else if (c == QLatin1Char('\b'))
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClick(edit, c.toLatin1());
        // Processing posted events after each key lets work the edit posts for itself finish
        // before the next key arrives, as it would between a user's keystrokes.
        QCoreApplication::processEvents();
    }
}

QMenu *openContextMenu(QWidget *edit)
{
    // The event is sent synchronously at (5,5); the result is whichever popup is active
    // afterwards, cast to QMenu, so it is null if no menu opened.
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &event);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// A dialog with an edit of width 7 and 2 decimals between two others.
template <typename Edit> class EditWindow : public ::testing::Test
{
protected:
    EditWindow()
    {
        // The edit under test sits between two plain edits, so a test can tell whether focus moved
        // on to the next widget or stayed put.
        auto *layout = new QVBoxLayout(&window);
        before = new rightSLE(&window);
        edit = new Edit(&window);
        // Every expected text below, such as "  12.00", follows from this width of 7 and these 2
        // decimals.
        edit->setFieldSpec(numberRule(7, 2));
        after = new rightSLE(&window);
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Focus is given only once the window is active; the short wait lets events posted on
        // focus-in run before the test body starts.
        edit->setFocus();
        QTest::qWait(5);
    }

    QWidget window;
    rightSLE *before;
    Edit *edit;
    rightSLE *after;
    // Belongs to the fixture, so each test starts counting beeps from zero.
    BeepCounter beeps;
};

using CalcSLETest = EditWindow<CalcSLE>;

TEST_F(CalcSLETest, DoubleClickOpensTheCalculatorOnTheValueAndTakesItsResult)
{
    edit->setValue(52.75);
    edit->setModified(false);
    // Counts valueEdited, so the test can show that taking the popup's result emits the signal
    // exactly once.
    QSignalSpy edited(edit, &rightSLE::valueEdited);
    ScriptedPopupCalc popup(
        [](PopupCalc &calc) { clickKeys(calc, QStringLiteral("+ 3 SAVE/EXIT")); });
    // The popup runs inside the double-click handling, so its counters and the edit's new value
    // can be checked as soon as mouseDClick returns.
    QTest::mouseDClick(edit, Qt::LeftButton);
    EXPECT_EQ(popup.opened, 1);
    // The popup starts from the plain value "52.75", not the padded field text; adding 3 gives
    // 55.75, which the field then pads back out to seven characters.
    EXPECT_EQ(popup.startText, QStringLiteral("52.75"));
    EXPECT_EQ(popup.exported, QStringLiteral("55.75"));
    EXPECT_EQ(edit->TextValue(), QStringLiteral("  55.75"));
    EXPECT_DOUBLE_EQ(edit->Value().toDouble(), 55.75);
    EXPECT_TRUE(edit->isModified());
    EXPECT_TRUE(edit->ValueChanged());
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(beeps.count(), 0);
}

struct KeptCase
{
    // Popup keys as blank-separated captions, and the number of beeps expected when the edit
    // refuses the result.
    const char *keys;
    int beeps;
};

class CalcSLEKeeps : public CalcSLETest, public ::testing::WithParamInterface<KeptCase>
{
};

// QUIT leaves the value alone; "Error" and a result the field cannot show
// are refused with a beep and the value stays too.
TEST_P(CalcSLEKeeps, ValueStaysWhenTheCalculatorGivesNothingTheFieldCanShow)
{
    edit->setValue(52.75);
    edit->setModified(false);
    ScriptedPopupCalc popup(
        [keys = QString::fromLatin1(GetParam().keys)](PopupCalc &calc) { clickKeys(calc, keys); });
    QTest::mouseDClick(edit, Qt::LeftButton);
    EXPECT_EQ(popup.opened, 1);
    EXPECT_EQ(edit->TextValue(), QStringLiteral("  52.75"));
    EXPECT_FALSE(edit->isModified());
    EXPECT_FALSE(edit->ValueChanged());
    EXPECT_EQ(beeps.count(), GetParam().beeps);
}

// Worked results: "8 / 0 =" ends in "Error"; 99999 would need "99999.00", eight characters, and 5
// x 20000 = 100000 would need "100000.00", so neither fits the 7-wide field. Each of these three
// beeps once, and QUIT hands back nothing and does not beep.
INSTANTIATE_TEST_SUITE_P(Results, CalcSLEKeeps,
    ::testing::Values(KeptCase { "+ 3 QUIT", 0 }, KeptCase { "C 8 / 0 = SAVE/EXIT", 1 },
        KeptCase { "C 99999 SAVE/EXIT", 1 }, KeptCase { "C 5 x 20000 SAVE/EXIT", 1 }));

TEST_F(CalcSLETest, ContextMenuAndCtrlEnterOpenTheCalculatorOnce)
{
    ScriptedPopupCalc popup(
        [](PopupCalc &calc) { clickKeys(calc, QStringLiteral("C 7 SAVE/EXIT")); });
    // The menu is checked to be the edit's own ContextMenu(), so the action found below belongs to
    // this edit.
    QMenu *menu = openContextMenu(edit);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, edit->ContextMenu());
    QAction *calculator = menu->findChild<QAction *>(QStringLiteral("File_Calculator"));
    ASSERT_NE(calculator, nullptr);
    EXPECT_EQ(calculator->text(), QStringLiteral("&Calculator"));
    EXPECT_TRUE(calculator->isEnabled());
    calculator->trigger();
    menu->close();
    // The action's effect is awaited rather than checked right away, because the popup is allowed
    // to run from a posted event after the menu closes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.opened == 1; }));
    // The script clears and then types 7, so the field shows exactly 7 with two decimals.
    EXPECT_EQ(edit->TextValue(), QStringLiteral("   7.00"));

    // Ctrl+Return is a second way to open the same popup; opened must reach 2, not 3.
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.opened == 2; }));
    // The extra wait gives a second posted open time to run, so a duplicate opening would show up
    // as a third count.
    QTest::qWait(20);
    EXPECT_EQ(popup.opened, 2);
}

// The calculator edit types a number as every number edit does: the comma is
// the decimal key, as the point is.
TEST_F(CalcSLETest, EitherDecimalMarkTypesTheSameNumber)
{
    const struct
    {
        const char *keys;
        const char *text;
    } cases[] = { { "2,5", "   2.50" }, { "2.5", "   2.50" }, { "0,85", "   0.85" },
        { "12,", "  12.00" } };
    for (const auto &c : cases) {
        // Selecting all first makes each case replace the previous number instead of adding to it;
        // "12," shows that a trailing decimal mark still gives two zero decimals.
        edit->selectAll();
        type(edit, QString::fromLatin1(c.keys));
        EXPECT_EQ(edit->TextValue(), QString::fromLatin1(c.text)) << c.keys;
    }
    EXPECT_EQ(beeps.count(), 0);
}

TEST_F(CalcSLETest, ReadOnlyEditOpensNoCalculator)
{
    ScriptedPopupCalc popup({});
    edit->ReadOnly(true);
    QTest::mouseDClick(edit, Qt::LeftButton);
    // ContextCommand returns false for the calculator command on a read-only edit, so every route
    // to the popup is tried here and none may open it.
    EXPECT_FALSE(edit->ContextCommand(CalcSLEContextMenu::kCommandCalculator));
    // Even a direct call to ShowCalc must not open the popup while the edit is read-only.
    edit->ShowCalc();
    QMenu *menu = openContextMenu(edit);
    ASSERT_NE(menu, nullptr);
    // The menu still lists the calculator entry, but greyed out.
    EXPECT_FALSE(menu->findChild<QAction *>(QStringLiteral("File_Calculator"))->isEnabled());
    menu->close();
    EXPECT_EQ(popup.opened, 0);
}

TEST_F(CalcSLETest, MethodNameThatNamesNothingLeavesTheDoubleClickToTheNumber)
{
    ScriptedPopupCalc popup({});
    // With a method name the edit cannot resolve, the double click falls back to the line edit's
    // own behaviour and selects the whole text, so the next digit replaces it: 4 becomes "
    // 4.00".
    edit->symMethod = "NoSuchMethod";
    QTest::mouseDClick(edit, Qt::LeftButton);
    EXPECT_EQ(popup.opened, 0);
    EXPECT_EQ(edit->selectedText(), edit->TextValue());
    QTest::keyClick(edit, '4');
    EXPECT_EQ(edit->TextValue(), QStringLiteral("   4.00"));
}

TEST(CalcSLE, OnATextRuleItIsAPlainEdit)
{
    ScriptedPopupCalc popup({});
    QWidget window;
    CalcSLE formula(&window);
    // A formula rule is a text rule, so the double click only selects the text and the calculator
    // command is refused.
    formula.setFieldSpec(std::make_shared<Formule_FORMULA>());
    window.show();
    QTest::keyClicks(&formula, QStringLiteral("MAXI+1"));
    QTest::mouseDClick(&formula, Qt::LeftButton);
    EXPECT_EQ(formula.TextValue(), QStringLiteral("MAXI+1"));
    EXPECT_FALSE(formula.ContextCommand(CalcSLEContextMenu::kCommandCalculator));
    EXPECT_EQ(popup.opened, 0);
    // symMethod still names ShowCalc, which shows that the text rule alone is what keeps the
    // calculator shut.
    EXPECT_EQ(formula.symMethod, QByteArray("ShowCalc"));
}

using InlineCalcTest = EditWindow<InlineCalcSLE>;

// Enter by what came before it: no calculation moves on; after one, the
// first Enter computes in place and the next moves on.
TEST_F(InlineCalcTest, EnterComputesInPlaceOnceThenMovesOn)
{
    type(edit, QStringLiteral("\r"));
    EXPECT_EQ(QApplication::focusWidget(), after);

    // Focus is brought back and posted events are processed, so the second half starts with the
    // edit focused and nothing pending.
    edit->setFocus();
    QCoreApplication::processEvents();
    type(edit, QStringLiteral("12\r"));
    EXPECT_EQ(edit->TextValue(), QStringLiteral("  12.00"));
    EXPECT_DOUBLE_EQ(edit->Value().toDouble(), 12.0);
    EXPECT_TRUE(edit->ValueChanged());
    EXPECT_EQ(QApplication::focusWidget(), edit);
    type(edit, QStringLiteral("\r"));
    EXPECT_EQ(QApplication::focusWidget(), after);
}

struct InlineCase
{
    // Keys typed into the inline edit, the text expected afterwards, and the number of beeps.
    const char *keys;
    const char *text;
    int beeps;
};

class InlineCalcKeys : public InlineCalcTest, public ::testing::WithParamInterface<InlineCase>
{
};

TEST_P(InlineCalcKeys, KeysComputeInTheEdit)
{
    type(edit, QString::fromLatin1(GetParam().keys));
    EXPECT_EQ(edit->TextValue(), QString::fromLatin1(GetParam().text)) << GetParam().keys;
    EXPECT_EQ(beeps.count(), GetParam().beeps) << GetParam().keys;
}

// Worked cases: in "9999*100\r" the product 999900 would need "999900.00", nine characters, so
// Return beeps and the typed 100 stays as " 100.00". In "8-16\r^.5\r" the base -8 raised to .5 is
// an engine error, so Return beeps and the typed .5 stays as "   0.50".
INSTANTIATE_TEST_SUITE_P(Sequences, InlineCalcKeys,
    ::testing::Values(InlineCase { "12+3\r", "  15.00", 0 },
        // A running result shows as the calculator writes it.
        InlineCase { "12+3*", "15.", 0 }, InlineCase { "12+3*2\r", "  30.00", 0 },
        InlineCase { "2^10\r", "1024.00", 0 }, InlineCase { "2+3^", "   3.00", 0 },
        // After a result from a fresh calculator, the result is the first operand.
        InlineCase { "5\r0\r", "  55.00", 0 }, InlineCase { "5\rc50\r", "  50.00", 0 },
        InlineCase { "75c", "   0.00", 0 }, InlineCase { "75C4", "   4.00", 0 },
        // Signs are never typed; after an operator any character starts the
        // new number.
        InlineCase { "75-", "  75.00", 0 }, InlineCase { "75,a", "  75.00", 0 },
        InlineCase { "75+a", "   0.00", 0 }, InlineCase { "1.25\r", "   1.25", 0 },
        // A comma is the decimal key as the point is.
        InlineCase { "1,25\r", "   1.25", 0 }, InlineCase { "2,5+1,5\r", "   4.00", 0 },
        InlineCase { "0,85*2\r", "   1.70", 0 },
        // A chained division by zero shows "Error"; the next digit starts afresh.
        InlineCase { "8/0+", "Error", 0 }, InlineCase { "8/0+3", "   3.00", 0 },
        // An "=" that ends in the error latch, or with a result the field
        // cannot show, beeps and keeps the text.
        InlineCase { "8-16\r^.5\r", "   0.50", 1 }, InlineCase { "9999*100\r", " 100.00", 1 }));

TEST_F(InlineCalcTest, DivisionByZeroLatchesUntilANewNumberIsTypedOverASelection)
{
    // A division by zero finished with Return beeps once, leaves "   0.00" in the field and sets
    // the engine's error latch.
    type(edit, QStringLiteral("8/0\r"));
    EXPECT_EQ(edit->TextValue(), QStringLiteral("   0.00"));
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_TRUE(edit->calculator().hasError());
    // A typed "C" goes through DoOperation, which only refocuses while the latch is set, so the
    // error stays.
    type(edit, QStringLiteral("C"));
    EXPECT_TRUE(edit->calculator().hasError());
    // Typing over a selection starts a fresh number, and that is what releases the latch here.
    edit->selectAll();
    type(edit, QStringLiteral("6+2\r"));
    EXPECT_FALSE(edit->calculator().hasError());
    EXPECT_EQ(edit->TextValue(), QStringLiteral("   8.00"));
}

TEST_F(InlineCalcTest, ClearSetsZeroAndOnlyCapitalCPutsTheCaretBeforeTheSeparator)
{
    type(edit, QStringLiteral("75"));
    // Position 7 is the end of the seven-character text, so the caret sits after the last decimal.
    edit->setCursorPosition(7);
    type(edit, QStringLiteral("c"));
    EXPECT_EQ(edit->TextValue(), QStringLiteral("   0.00"));
    EXPECT_DOUBLE_EQ(edit->Value().toDouble(), 0.0);
    // A lowercase "c" clears to zero and leaves the caret where it was.
    EXPECT_EQ(edit->cursorPosition(), 7);
    type(edit, QStringLiteral("75C"));
    // Position 4 lies between the "0" and the "." of "   0.00", so the next digit goes into the
    // whole part and gives "   9.00".
    EXPECT_EQ(edit->cursorPosition(), 4);
    type(edit, QStringLiteral("9"));
    EXPECT_EQ(edit->TextValue(), QStringLiteral("   9.00"));
}

TEST_F(InlineCalcTest, CharacterOverASelectionStartsANewNumber)
{
    type(edit, QStringLiteral("75"));
    // Selects two characters of "  75.00"; typing over any selection discards the old number
    // instead of editing it.
    edit->setSelection(2, 2);
    type(edit, QStringLiteral("3"));
    EXPECT_EQ(edit->TextValue(), QStringLiteral("   3.00"));
}

TEST_F(InlineCalcTest, OwnerCallsOperationsByName)
{
    type(edit, QStringLiteral("81"));
    // The call succeeds only if DoOperation is registered with the meta-object system, so an owner
    // can call an operation by its name.
    ASSERT_TRUE(
        QMetaObject::invokeMethod(edit, "DoOperation", Q_ARG(QString, QStringLiteral("S"))));
    // The result shows as the engine writes it ("9.") rather than padded, with the engine back on
    // stage 1.
    EXPECT_EQ(edit->TextValue(), QStringLiteral("9."));
    EXPECT_EQ(edit->calculator().stage(), 1);
}

TEST_F(InlineCalcTest, EveryOperationIsTraced)
{
    // Static, because the handler is a lambda without captures that must convert to a
    // QtMessageHandler function pointer, so it can reach no local variable.
    static QStringList lines;
    lines.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("vesk.controls.inlinecalc.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { lines << message; });
    type(edit, QStringLiteral("1+\b"));
    // The old handler and filter rules are restored before any assertion, so a failure cannot
    // leave logging redirected for later tests.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    // Each key, Backspace included, logs exactly one line naming the operation it passed.
    EXPECT_EQ(lines,
        QStringList({ QStringLiteral("IN DOOperation. The passed operation IS 1"),
            QStringLiteral("IN DOOperation. The passed operation IS +"),
            QStringLiteral("IN DOOperation. The passed operation IS \b") }));
}

TEST_F(InlineCalcTest, DoubleClickOpensThePopupWithoutTouchingTheInlineCalculator)
{
    type(edit, QStringLiteral("12+"));
    ScriptedPopupCalc popup(
        [](PopupCalc &calc) { clickKeys(calc, QStringLiteral("C 4 SAVE/EXIT")); });
    QTest::mouseDClick(edit, Qt::LeftButton);
    EXPECT_EQ(popup.opened, 1);
    // The popup opens on "12.", the engine's text for the first operand, while the inline engine
    // keeps stage 2 with "+" pending; the popup's 4 replaces only the edit's text.
    EXPECT_EQ(popup.startText, QStringLiteral("12."));
    EXPECT_EQ(edit->TextValue(), QStringLiteral("   4.00"));
    EXPECT_EQ(edit->calculator().stage(), 2);
    EXPECT_EQ(edit->calculator().pendingOperator(), QStringLiteral("+"));
}

TEST_F(InlineCalcTest, ReadOnlyEditIsNeverChangedByTheCalculator)
{
    type(edit, QStringLiteral("12"));
    edit->ReadOnly(true);
    // On a read-only edit neither typed keys nor a direct DoOperation may change the text "
    // 12.00".
    type(edit, QStringLiteral("+3c\r"));
    edit->DoOperation(QStringLiteral("S"));
    EXPECT_EQ(edit->TextValue(), QStringLiteral("  12.00"));
    EXPECT_EQ(edit->calculator().stage(), 1);
    EXPECT_EQ(edit->calculator().pendingOperator(), QStringLiteral("+"));
}

// The edits with a calculator button, on a numeric rule in a dialog.
template <typename Edit> class ButtonedEdit : public ::testing::Test
{
protected:
    ButtonedEdit()
    {
        // The window is resized first so the 100-wide rect given to the edit fits inside it.
        window.resize(300, 200);
        // The edit takes its rect from the constructor and then shares that width with its button.
        edit = new Edit(&window, QRect(20, 30, 100, 24));
        edit->setFieldSpec(numberRule(7, 2));
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    Edit *edit;
    BeepCounter beeps;
};

using ButtonedEditTypes = ::testing::Types<PBCalcSLE, PBInlineCalcSLE>;
template <typename Edit> class CalculatorButton : public ButtonedEdit<Edit>
{
};
// Runs every CalculatorButton test on both PBCalcSLE and PBInlineCalcSLE.
TYPED_TEST_SUITE(CalculatorButton, ButtonedEditTypes);

// 100 wide: 70 wide, with a 30-pixel button 72 pixels from its left edge.
TYPED_TEST(CalculatorButton, SitsAtTheRightEndAndOpensTheCalculatorOncePerClick)
{
    auto *edit = this->edit;
    EXPECT_EQ(edit->geometry(), QRect(20, 30, 70, 24));
    auto *button = qobject_cast<SLEButton *>(edit->PB());
    ASSERT_NE(button, nullptr);
    // The button is one pixel taller than the edit (25 against 24), and its right edge at 122 lies
    // 2 pixels past the 120 that was asked for.
    EXPECT_EQ(button->geometry(), QRect(92, 30, 30, 25));
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->accessibleName().isEmpty());

    edit->setValue(12.5);
    ScriptedPopupCalc popup(
        [](PopupCalc &calc) { clickKeys(calc, QStringLiteral("x 2 SAVE/EXIT")); });
    // The click lands at (5,5) inside the button; the opening is posted, so it is awaited rather
    // than checked at once.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(popup.opened, 0); // posted, runs after the click
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.opened == 1; }));
    // The popup starts from the plain "12.5"; times 2 gives 25, which the field shows as "
    // 25.00".
    EXPECT_EQ(popup.startText, QStringLiteral("12.5"));
    EXPECT_EQ(edit->TextValue(), QStringLiteral("  25.00"));
    // Processing events once more proves the single click posted just one opening.
    QCoreApplication::processEvents();
    EXPECT_EQ(popup.opened, 1);
}

TYPED_TEST(CalculatorButton, ReadOnlyEditGreysItsButtonAndOpensNothing)
{
    auto *edit = this->edit;
    edit->ReadOnly(true);
    // Making the edit read-only also disables its button.
    EXPECT_FALSE(edit->PB()->isEnabled());
    ScriptedPopupCalc popup({});
    edit->PB()->click(); // an assistive tool's press
    QTest::mouseDClick(edit, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(popup.opened, 0);
    // Turning read-only off enables the button again.
    edit->ReadOnly(false);
    EXPECT_TRUE(edit->PB()->isEnabled());
}
} // namespace
