/*
 * Gives each ReadOnlyText an accessibility interface that reports its plain text, caret and
 * selection, and ignores any attempt to set its value. The constructor installs a factory once per
 * process, which Qt's accessibility layer consults when it builds an interface for an object. The
 * factory answers only for ReadOnlyText objects and returns null otherwise, so other widgets keep
 * their usual interfaces. Every offset the interface receives is clamped to the text's length
 * before it reaches a cursor.
 */
#include "gui/ReadOnlyText.h"

#include <QAccessibleWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The text interface of a ReadOnlyText: what it holds, where its caret and
// selection are and where its characters lie, with no way to change it.
class ReadOnlyTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ReadOnlyTextAccessible(ReadOnlyText *text)
        : QAccessibleWidget(text, QAccessible::EditableText)
    {
    }

    // Only the text interface is answered here; every other kind is left to the widget base.
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return edit()->toPlainText();
        return QAccessibleWidget::text(t);
    }

    // A tool's attempt to set the value changes nothing.
    void setText(QAccessible::Text, const QString &) override { }

    // There is only one selection, index 0; any other index, or no selection at all, reports the
    // empty range 0 to 0.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        const QTextCursor cursor = edit()->textCursor();
        if (selectionIndex == 0 && cursor.hasSelection()) {
            *startOffset = cursor.selectionStart();
            *endOffset = cursor.selectionEnd();
        }
    }
    int selectionCount() const override { return edit()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = edit()->textCursor();
        cursor.clearSelection();
        edit()->setTextCursor(cursor);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = edit()->textCursor();
        cursor.setPosition(bounded(startOffset));
        cursor.setPosition(bounded(endOffset), QTextCursor::KeepAnchor);
        edit()->setTextCursor(cursor);
    }

    int cursorPosition() const override { return edit()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor cursor = edit()->textCursor();
        cursor.setPosition(bounded(position));
        edit()->setTextCursor(cursor);
    }

    QString text(int startOffset, int endOffset) const override
    {
        const int start = bounded(startOffset);
        const int end = bounded(endOffset);
        return end > start ? edit()->toPlainText().mid(start, end - start) : QString();
    }
    // The document's count includes its final paragraph separator, so subtracting one gives the
    // plain text's length: "abc" counts 4, and 4 - 1 = 3.
    int characterCount() const override { return edit()->document()->characterCount() - 1; }

    // The cursor rectangle is a thin caret line, so it is widened to an average character (at
    // least 1 pixel). It is then moved from viewport to screen coordinates, where offsetAtPoint
    // also takes its points.
    QRect characterRect(int offset) const override
    {
        QTextCursor cursor(edit()->document());
        cursor.setPosition(bounded(offset));
        QRect r = edit()->cursorRect(cursor);
        r.setWidth(qMax(1, edit()->fontMetrics().averageCharWidth()));
        r.moveTopLeft(edit()->viewport()->mapToGlobal(r.topLeft()));
        return r;
    }
    // A point outside the visible viewport reports -1, meaning no character there.
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = edit()->viewport()->mapFromGlobal(point);
        if (!edit()->viewport()->rect().contains(local))
            return -1;
        return edit()->cursorForPosition(local).position();
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        setSelection(0, startIndex, endIndex);
        edit()->ensureCursorVisible();
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        // One run of plain text: no attribute changes anywhere in it.
        Q_UNUSED(offset)
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

private:
    ReadOnlyText *edit() const { return static_cast<ReadOnlyText *>(widget()); }
    // Clamps an offset to 0..characterCount, so 10 on "abc" becomes 3 and -2 becomes 0; cursors
    // never receive an out-of-range position.
    int bounded(int offset) const { return qBound(0, offset, characterCount()); }
};

QAccessibleInterface *readOnlyTextFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(ReadOnlyText::staticMetaObject.className()))
        if (auto *text = qobject_cast<ReadOnlyText *>(object))
            return new ReadOnlyTextAccessible(text);
    return nullptr;
}

} // namespace

ReadOnlyText::ReadOnlyText(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // The static initializer runs on the first construction only, so the factory is installed once
    // however many texts are made.
    static const bool installed = [] {
        QAccessible::installFactory(readOnlyTextFactory);
        return true;
    }();
    Q_UNUSED(installed)
    setReadOnly(true);
}
