// A read-only text seen by an assistive tool: it reads the text, moves the
// caret and the selection, and cannot change a character.

#include "gui/ReadOnlyText.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Four lines, the third empty; "Prima riga\n" is 11 characters, so "Seconda" spans offsets 11 to
// 18.
const QString kTesto = QStringLiteral("Prima riga\nSeconda riga, più lunga\n\nQuarta");

// Each way a tool could try to change the text.
const struct
{
    const char *caso;
    // Each attempt runs on the widget's accessible interface; the test then checks the text is
    // unchanged.
    void (*prova)(QAccessibleInterface *);
} kTentativi[] = {
    { "value", [](QAccessibleInterface *i) { i->setText(QAccessible::Value, "sostituito"); } },
    { "replace",
        [](QAccessibleInterface *i) {
            // An interface may offer no editable-text part; then the attempt does nothing and the
            // unchanged-text check still holds.
            if (auto *e = i->editableTextInterface())
                e->replaceText(0, 5, "X");
        } },
    { "insert",
        [](QAccessibleInterface *i) {
            if (auto *e = i->editableTextInterface())
                e->insertText(3, "X");
        } },
    { "delete",
        [](QAccessibleInterface *i) {
            if (auto *e = i->editableTextInterface())
                e->deleteText(0, 10);
        } },
};

} // namespace

TEST(ReadOnlyText, AnAssistiveToolReadsItAndCannotChangeIt)
{
    ReadOnlyText text;
    text.setAccessibleName("Spiegazione");
    text.setPlainText(kTesto);
    text.resize(300, 120);
    text.show();
    // The window must be exposed so layout exists and characterRect can return a valid rectangle.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&text));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&text);
    ASSERT_NE(iface, nullptr);
    EXPECT_TRUE(iface->state().readOnly);
    EXPECT_FALSE(iface->state().editable);
    EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), "Spiegazione");
    EXPECT_EQ(iface->text(QAccessible::Value).toStdString(), kTesto.toStdString());

    // SCOPED_TRACE tags any failure with the attempt's name, and each attempt is checked on its
    // own.
    for (const auto &t : kTentativi) {
        SCOPED_TRACE(t.caso);
        t.prova(iface);
        EXPECT_EQ(text.toPlainText().toStdString(), kTesto.toStdString());
    }
    // Typing does not change it either.
    text.setFocus();
    QTest::keyClicks(&text, "xyz");
    EXPECT_EQ(text.toPlainText().toStdString(), kTesto.toStdString());
}

TEST(ReadOnlyText, ItsTextInterfaceFollowsTheCaretAndTheSelection)
{
    ReadOnlyText text;
    text.setPlainText(kTesto);
    text.resize(300, 120);
    text.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&text));
    QAccessibleTextInterface *reading
        = QAccessible::queryAccessibleInterface(&text)->textInterface();
    ASSERT_NE(reading, nullptr);
    // The count is in QString units, so "più" counts as three characters.
    ASSERT_EQ(reading->characterCount(), kTesto.size());
    EXPECT_EQ(reading->text(11, 18).toStdString(), "Seconda");
    // Offsets outside the text are held to it.
    EXPECT_EQ(reading->text(-5, 5).toStdString(), "Prima");
    // Starts six characters before the end, at "Quarta", and asks ten past the end, which is held
    // to the text's length.
    EXPECT_EQ(reading->text(kTesto.size() - 6, kTesto.size() + 10).toStdString(), "Quarta");

    reading->setCursorPosition(11);
    EXPECT_EQ(text.textCursor().position(), 11);
    EXPECT_EQ(reading->cursorPosition(), 11);
    EXPECT_EQ(reading->selectionCount(), 0);
    // Selection number 0 covers offsets 11 to 18, the word "Seconda".
    reading->setSelection(0, 11, 18);
    EXPECT_EQ(text.textCursor().selectedText().toStdString(), "Seconda");
    ASSERT_EQ(reading->selectionCount(), 1);
    int start = -1, end = -1;
    reading->selection(0, &start, &end);
    EXPECT_EQ(start, 11);
    EXPECT_EQ(end, 18);
    reading->removeSelection(0);
    EXPECT_EQ(reading->selectionCount(), 0);

    // A character's place and the offset at that place agree.
    const QRect r = reading->characterRect(11);
    ASSERT_TRUE(r.isValid());
    // A point near the rectangle's left edge, at its vertical centre, must map back to offset 11.
    EXPECT_EQ(reading->offsetAtPoint(r.center() - QPoint(r.width() / 2 - 1, 0)), 11);
}
