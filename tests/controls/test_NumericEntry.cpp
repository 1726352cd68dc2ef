#include "calendar_fixture.h"
#include "controls/rightSLE.h"
#include "data/FieldSpec.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
std::shared_ptr<FieldSpec> numberRule(int length, int decimals)
{
    return std::make_shared<FieldSpec>(
        HyperLabel { QStringLiteral("NUMERO"), {}, {}, {} }, 'N', length, decimals);
}

// A number edit of width 7 with 2 decimals between two other edits.
class NumericEntryTest : public ::testing::Test
{
protected:
    NumericEntryTest()
    {
        auto *layout = new QVBoxLayout(&window);
        before = new rightSLE(&window);
        number = new rightSLE(&window);
        number->setObjectName(QStringLiteral("SleNumero"));
        number->setFieldSpec(numberRule(7, 2));
        after = new rightSLE(&window);
        layout->addWidget(before);
        layout->addWidget(number);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        number->setFocus();
        QTest::qWait(5); // the focus's caret placement is posted
    }

    void start(const QString &text, int caret)
    {
        number->setTextValue(text);
        number->setCursorPosition(caret);
    }

    QWidget window;
    rightSLE *before;
    rightSLE *number;
    rightSLE *after;
    BeepCounter beeps;
};

// A key: a typed character, or (with ch 0) an editing key.
struct Key
{
    char ch;
    Qt::Key key;
};
constexpr Key typed(char c)
{
    return { c, Qt::Key_unknown };
}
constexpr Key pressed(Qt::Key k)
{
    return { 0, k };
}

void click(QWidget *w, Key k)
{
    if (k.ch)
        QTest::keyClick(w, k.ch);
    else
        QTest::keyClick(w, k.key);
}

struct EntryCase
{
    const char *start;
    int caret;
    Key key;
    const char *text;
    int caretAfter;
    int beeps;
};

class NumericEntryKeys : public NumericEntryTest, public ::testing::WithParamInterface<EntryCase>
{
};

TEST_P(NumericEntryKeys, KeyRebuildsTheRightAlignedNumber)
{
    const EntryCase c = GetParam();
    start(QString::fromLatin1(c.start), c.caret);
    click(number, c.key);
    EXPECT_EQ(number->TextValue(), QString::fromLatin1(c.text));
    EXPECT_EQ(number->cursorPosition(), c.caretAfter);
    EXPECT_EQ(beeps.count(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(TwoDecimalsWidthSeven, NumericEntryKeys,
    ::testing::Values(
        // Digits in the whole part push it left; the caret stays before the separator.
        EntryCase { "   0.00", 4, typed('5'), "   5.00", 4, 0 },
        EntryCase { "   5.00", 4, typed('2'), "  52.00", 4, 0 },
        EntryCase { "   0.00", 0, typed('7'), "   7.00", 4, 0 },
        // The decimal key jumps behind the separator; decimals fill from the left.
        EntryCase { "  52.00", 4, typed('.'), "  52.00", 5, 0 },
        EntryCase { "  52.00", 4, typed(','), "  52.00", 5, 0 },
        EntryCase { "  52.00", 5, typed('7'), "  52.70", 6, 0 },
        EntryCase { "  52.70", 6, typed('5'), "  52.75", 7, 0 },
        // The last decimal falls off; a digit behind the last one is dropped.
        EntryCase { "  52.75", 6, typed('9'), "  52.79", 7, 0 },
        EntryCase { "  52.75", 7, typed('9'), "  52.75", 7, 0 },
        // Backspace and Delete close the gap.
        EntryCase { "  52.75", 4, pressed(Qt::Key_Backspace), "   5.75", 4, 0 },
        EntryCase { "   5.75", 4, pressed(Qt::Key_Backspace), "   0.75", 4, 0 },
        EntryCase { "  52.75", 3, pressed(Qt::Key_Delete), "   5.75", 4, 0 },
        EntryCase { "  52.75", 7, pressed(Qt::Key_Backspace), "  52.70", 6, 0 },
        EntryCase { "  52.75", 6, pressed(Qt::Key_Delete), "  52.70", 6, 0 },
        // Signs.
        EntryCase { "  52.75", 4, typed('-'), " -52.75", 4, 0 },
        EntryCase { "5252.75", 4, typed('-'), "5252.75", 4, 1 },
        EntryCase { " -52.75", 4, typed('+'), "  52.75", 4, 0 },
        EntryCase { "  52.75", 4, typed('+'), "  52.75", 4, 0 },
        EntryCase { " -52.75", 4, typed('-'), " -52.75", 4, 0 },
        EntryCase { " -52.75", 4, typed('1'), "-521.75", 4, 0 },
        // A full number refuses another digit; a letter changes nothing, silently.
        EntryCase { "5252.75", 4, typed('1'), "5252.75", 4, 1 },
        EntryCase { "  52.75", 4, typed('a'), "  52.75", 4, 0 },
        // End lets the caret pass the separator, Home brings it back.
        EntryCase { "  52.75", 4, pressed(Qt::Key_End), "  52.75", 7, 0 },
        EntryCase { "  52.75", 7, pressed(Qt::Key_Home), "  52.75", 0, 0 },
        EntryCase { "  52.75", 7, pressed(Qt::Key_Left), "  52.75", 6, 0 },
        // Backspace right behind the separator has no decimal to take: nothing
        // changes; Delete there takes the first decimal.
        EntryCase { "  52.75", 5, pressed(Qt::Key_Backspace), "  52.75", 5, 0 },
        EntryCase { "  52.75", 5, pressed(Qt::Key_Delete), "  52.50", 5, 0 },
        // A digit on a negative zero whole part keeps the minus.
        EntryCase { " -0.50", 3, typed('5'), "  -5.50", 4, 0 }));

// The minus on a zero waits for the next digit.
TEST_F(NumericEntryTest, MinusOnZeroMakesTheNextDigitNegative)
{
    start(QStringLiteral("   0.00"), 4);
    QTest::keyClick(number, '-');
    EXPECT_EQ(number->TextValue(), QStringLiteral("   0.00"));
    QTest::keyClick(number, '3');
    EXPECT_EQ(number->TextValue(), QStringLiteral("  -3.00"));
    QTest::keyClick(number, '1');
    EXPECT_EQ(number->TextValue(), QStringLiteral(" -31.00"));
    EXPECT_DOUBLE_EQ(number->Value().toDouble(), -31.0);
    EXPECT_TRUE(number->isModified());
}

struct SelectAllCase
{
    Key key;
    const char *text;
    int caret;
};

class NumericEntrySelectAll : public NumericEntryTest,
                              public ::testing::WithParamInterface<SelectAllCase>
{
};

// After a double click the whole value is selected and the next key replaces it.
TEST_P(NumericEntrySelectAll, NextKeyReplacesTheWholeValue)
{
    start(QStringLiteral("  52.75"), 4);
    QTest::mouseDClick(number, Qt::LeftButton);
    ASSERT_EQ(number->selectedText(), QStringLiteral("  52.75"));
    click(number, GetParam().key);
    EXPECT_EQ(number->TextValue(), QString::fromLatin1(GetParam().text));
    EXPECT_EQ(number->cursorPosition(), GetParam().caret);
    EXPECT_FALSE(number->hasSelectedText());
    EXPECT_EQ(beeps.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, NumericEntrySelectAll,
    ::testing::Values(SelectAllCase { typed('8'), "   8.00", 4 },
        SelectAllCase { pressed(Qt::Key_Backspace), "   0.00", 4 },
        SelectAllCase { pressed(Qt::Key_Delete), "   0.00", 4 },
        SelectAllCase { typed(','), "   0.00", 5 }, SelectAllCase { typed('.'), "   0.00", 5 },
        SelectAllCase { typed('x'), "   0.00", 4 }, SelectAllCase { typed('-'), "   0.00", 4 }));

TEST_F(NumericEntryTest, MinusOverTheWholeValueWaitsForTheDigit)
{
    start(QStringLiteral("  52.75"), 4);
    QTest::mouseDClick(number, Qt::LeftButton);
    QTest::keyClick(number, '-');
    QTest::keyClick(number, '4');
    EXPECT_EQ(number->TextValue(), QStringLiteral("  -4.00"));
}

TEST_F(NumericEntryTest, TypingOverAPartOfTheNumberRemovesItFirst)
{
    start(QStringLiteral("  52.75"), 0);
    number->setSelection(2, 1); // the "5"
    QTest::keyClick(number, '9');
    EXPECT_EQ(number->TextValue(), QStringLiteral("  92.75"));
    number->setSelection(3, 3); // "2.7"
    QTest::keyClick(number, Qt::Key_Delete);
    EXPECT_EQ(number->TextValue(), QStringLiteral("   9.50"));
}

TEST_F(NumericEntryTest, ShiftArrowsExtendTheSelection)
{
    start(QStringLiteral("  52.75"), 4);
    QTest::keyClick(number, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(number->selectedText(), QStringLiteral("2"));
}

TEST_F(NumericEntryTest, PasteIsTypedKeyByKeyAfterTheKey)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("$ 1234.5"));
    start(QStringLiteral("   0.00"), 4);
    QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(number->TextValue(), QStringLiteral("   0.00")); // replayed once the key is handled
    EXPECT_TRUE(QTest::qWaitFor([&] { return number->TextValue() == QStringLiteral("1234.50"); }))
        << number->TextValue().toStdString();
    EXPECT_EQ(beeps.count(), 0);

    // Over a selection the selection goes first, through Delete; then the
    // characters are typed as keys are, inserting at the caret: the 9 takes
    // the place of the 1, and 8, 7, 6 and 5 no longer fit and beep.
    QGuiApplication::clipboard()->setText(QStringLiteral("$(98765)"));
    number->setSelection(0, 1); // the "1"
    QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(number->TextValue(), QStringLiteral("1234.50"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return beeps.count() == 4; })) << beeps.count();
    EXPECT_EQ(number->TextValue(), QStringLiteral("9234.50"));

    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(number->RSLEPaste());
}

// Both decimal marks are the decimal key, typed or pasted: "2,5" is two and a
// half. A pasted text with two marks has no one reading: it beeps and changes
// nothing, rather than losing a mark between its digits.
TEST_F(NumericEntryTest, ACommaTypedOrPastedIsTheDecimalMark)
{
    for (const char *typed : { "2,5", "2.5" }) {
        start(QStringLiteral("   0.00"), 4);
        number->selectAll();
        QTest::keyClicks(number, typed);
        EXPECT_EQ(number->TextValue(), QStringLiteral("   2.50")) << typed;
        EXPECT_DOUBLE_EQ(number->Value().toDouble(), 2.5) << typed;
    }
    start(QStringLiteral("   0.00"), 4);
    number->selectAll();
    QTest::keyClicks(number, "2,5,7"); // the second mark is no key of the number
    EXPECT_EQ(number->TextValue(), QStringLiteral("   2.57"));

    for (const char *pasted : { "2,5", "2.5" }) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(pasted));
        start(QStringLiteral("   0.00"), 4);
        number->selectAll();
        QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return number->TextValue() == QStringLiteral("   2.50");
        })) << pasted
            << ": " << number->TextValue().toStdString();
    }
    EXPECT_EQ(beeps.count(), 0);
    for (const char *pasted : { "1,234.5", "2,5,", "2.,5" }) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(pasted));
        start(QStringLiteral("   7.00"), 4);
        number->selectAll();
        const int before = beeps.count();
        QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(number->TextValue(), QStringLiteral("   7.00")) << pasted;
        EXPECT_EQ(beeps.count(), before + 1) << pasted;
    }
}

// Text dropped on a number goes through the entry as a paste does, in place
// of the number: "2,5" is two and a half, and a text with two marks beeps and
// changes nothing. It never goes straight into the text, where "2,5" after
// "   0.00" would read as 0.0025.
TEST_F(NumericEntryTest, ADroppedTextIsPastedThroughTheEntry)
{
    const auto drop = [this](const char *text) {
        QMimeData data;
        data.setText(QString::fromLatin1(text));
        const QPointF at(number->width() - 2, number->height() / 2);
        QDragEnterEvent enter(
            at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(number, &enter);
        EXPECT_TRUE(enter.isAccepted()) << text;
        QDropEvent dropped(
            at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(number, &dropped);
        EXPECT_TRUE(dropped.isAccepted()) << text;
        EXPECT_EQ(dropped.dropAction(), Qt::CopyAction) << text;
    };
    start(QStringLiteral("   0.00"), 7);
    drop("2,5");
    EXPECT_TRUE(QTest::qWaitFor([&] { return number->TextValue() == QStringLiteral("   2.50"); }))
        << number->TextValue().toStdString();
    EXPECT_EQ(number->Value(), QVariant(2.5));
    EXPECT_EQ(beeps.count(), 0);

    start(QStringLiteral("   7.00"), 7);
    drop("2,5,0");
    QCoreApplication::processEvents();
    EXPECT_EQ(number->TextValue(), QStringLiteral("   7.00"));
    EXPECT_EQ(beeps.count(), 1);
}

// A comma the program finds in a number's text is read as the decimal mark it
// stands for, never skipped as a thousands separator; beside a point it makes
// no number at all.
TEST_F(NumericEntryTest, ACommaInTheTextIsNoThousandsSeparatorHere)
{
    number->setTextValue(QStringLiteral("    2,5"));
    EXPECT_EQ(number->Value(), QVariant(2.5));
    number->setTextValue(QStringLiteral("   0.002,5"));
    EXPECT_FALSE(number->Value().isValid());
    number->setTextValue(QStringLiteral("  1,2,5"));
    EXPECT_FALSE(number->Value().isValid());
    number->setTextValue(QStringLiteral("   2.50"));
    EXPECT_EQ(number->Value(), QVariant(2.5));
}

// Where the picture shows thousands separators, a comma before the point is
// one of them.
TEST(NumericEntryPicture, ACommaOfThePictureSeparatesThousands)
{
    rightSLE edit;
    edit.setFieldSpec(numberRule(9, 2));
    edit.setPicture(QStringLiteral("99,999.99"));
    edit.setTextValue(QStringLiteral("12,345.50"));
    EXPECT_EQ(edit.Value(), QVariant(12345.5));
    edit.setTextValue(QStringLiteral("   12.3,5"));
    EXPECT_FALSE(edit.Value().isValid());
}

// The context menu's paste, cut and delete act as their keys do, so no text
// that is no number gets into the edit.
TEST_F(NumericEntryTest, ContextMenuCommandsGoThroughTheEntry)
{
    const auto command = [this](const char *name) {
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, QPoint(5, 5), number->mapToGlobal(QPoint(5, 5)));
        const int caret = number->cursorPosition();
        const int start = number->selectionStart();
        const int length = int(number->selectedText().size());
        QApplication::sendEvent(number, &event);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return;
        // The right click leaves the caret or selection where it was.
        if (length > 0)
            number->setSelection(start, length);
        else
            number->setCursorPosition(caret);
        QAction *action = menu->findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        if (action)
            action->trigger();
        menu->close();
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("abc12"));
    start(QStringLiteral("   0.00"), 4);
    command("edit-paste");
    EXPECT_TRUE(QTest::qWaitFor([&] { return number->TextValue() == QStringLiteral("  12.00"); }))
        << number->TextValue().toStdString();
    number->setSelection(2, 1);
    command("edit-cut");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1"));
    EXPECT_EQ(number->TextValue(), QStringLiteral("   2.00"));
    number->setCursorPosition(6);
    number->setSelection(5, 2);
    command("edit-delete");
    EXPECT_EQ(number->TextValue(), QStringLiteral("   2.00"));
    EXPECT_EQ(beeps.count(), 0);
}

TEST_F(NumericEntryTest, TypedDigitIsOneUndoableStep)
{
    start(QStringLiteral("  52.75"), 4);
    QTest::keyClick(number, '1');
    EXPECT_EQ(number->TextValue(), QStringLiteral(" 521.75"));
    QTest::keyClick(number, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(number->TextValue(), QStringLiteral("  52.75"));
}

TEST_F(NumericEntryTest, ReadOnlyNumberIsNeverChangedByAKey)
{
    start(QStringLiteral("  52.75"), 4);
    number->ReadOnly(true);
    QTest::keyClicks(number, QStringLiteral("1-."));
    QTest::keyClick(number, Qt::Key_Backspace);
    QTest::keyClick(number, Qt::Key_Delete);
    QTest::mouseDClick(number, Qt::LeftButton);
    QTest::keyClick(number, '8');
    EXPECT_EQ(number->TextValue(), QStringLiteral("  52.75"));
    EXPECT_FALSE(number->isModified());
}

TEST_F(NumericEntryTest, EscapeReachesTheDialog)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(number, &escape);
    EXPECT_FALSE(escape.isAccepted());
}

TEST(NumericEntry, NewNumberEditShowsZeroInItsWholeWidth)
{
    rightSLE edit;
    edit.setFieldSpec(numberRule(7, 2));
    EXPECT_EQ(edit.TextValue(), QStringLiteral("   0.00"));
    edit.setValue(-123.456);
    EXPECT_EQ(edit.TextValue(), QStringLiteral("-123.46"));
    EXPECT_EQ(edit.SetField(QStringLiteral("1,23.5"), -1), QStringLiteral("-123.50"));
    EXPECT_EQ(edit.SetField(QStringLiteral("$ 12"), 1), QStringLiteral("  12.00"));
    EXPECT_EQ(edit.SetField(QStringLiteral("123456"), 1), QStringLiteral("*******"));
}

TEST(NumericEntry, PictureWithoutPointTakesWholeNumbers)
{
    BeepCounter beeps;
    rightSLE edit;
    edit.setFieldSpec(numberRule(7, 2));
    edit.setPicture(QStringLiteral("9999999"));
    EXPECT_EQ(edit.TextValue(), QStringLiteral("      0"));
    edit.setCursorPosition(7);
    QTest::keyClicks(&edit, QStringLiteral("12.3"));
    EXPECT_EQ(edit.TextValue(), QStringLiteral("    123"));
    EXPECT_EQ(beeps.count(), 0);
}

TEST(NumericEntry, ThousandsSeparatorsOfThePictureFollowTheNumber)
{
    rightSLE edit;
    edit.setFieldSpec(numberRule(10, 2));
    edit.setPicture(QStringLiteral("999,999.99"));
    edit.setValue(1234.5);
    EXPECT_EQ(edit.TextValue(), QStringLiteral("  1,234.50"));
    EXPECT_DOUBLE_EQ(edit.Value().toDouble(), 1234.5);
    edit.setCursorPosition(7);
    QTest::keyClick(&edit, '6');
    EXPECT_EQ(edit.TextValue(), QStringLiteral(" 12,346.50"));
    // Backspace on a separator takes the digit before it too.
    edit.setCursorPosition(4);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.TextValue(), QStringLiteral("  1,346.50"));
    edit.setValue(-234);
    EXPECT_EQ(edit.TextValue(), QStringLiteral("   -234.00"));
}

TEST(NumericEntry, TimeTypedAsDigitsFillsFromTheRightAndBeepsWhenFull)
{
    BeepCounter beeps;
    rightSLE edit;
    edit.setFieldSpec(
        std::make_shared<FieldSpec>(HyperLabel { QStringLiteral("ORA"), {}, {}, {} }, 'C', 5, 0));
    edit.setPicture(QStringLiteral("99:99"));
    ASSERT_TRUE(edit.isNumericEdit());
    EXPECT_EQ(edit.TextValue(), QStringLiteral("  : 0"));
    edit.setCursorPosition(5);
    QTest::keyClicks(&edit, QStringLiteral("123"));
    EXPECT_EQ(edit.TextValue(), QStringLiteral(" 1:23"));
    QTest::keyClicks(&edit, QStringLiteral("0"));
    EXPECT_EQ(edit.TextValue(), QStringLiteral("12:30"));
    EXPECT_EQ(edit.SetField(QStringLiteral("12:30"), -1), QStringLiteral("12:30"));
    QTest::keyClick(&edit, '5');
    EXPECT_EQ(edit.TextValue(), QStringLiteral("12:30"));
    EXPECT_EQ(beeps.count(), 1);
}
} // namespace
