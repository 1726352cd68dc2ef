#include "controls/CalcSingleLineEdit.h"

#include "gui/Beep.h"
#include "gui/NumberValidator.h"

#include <QKeyEvent>

CalcSingleLineEdit::CalcSingleLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // One rule for a typed and a pasted mark: a comma is the point, and a
    // text that would give the number a second mark is refused whole, with
    // the beep of a refused key, never taken with a mark dropped ("2,5,0" is
    // not 25.0).
    NumberValidator::attachDecimalMark(this, &Beep::play);
}

void CalcSingleLineEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers commands
        = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !commands) {
        emit operationTyped(QLatin1Char('\r')); // Enter is "="
        event->accept();
        return;
    }
    if (key == Qt::Key_Backspace && !commands) {
        emit characterTyped(QLatin1Char('\b'));
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    if (commands || text.isEmpty() || !text.at(0).isPrint()) {
        QLineEdit::keyPressEvent(event); // caret keys, Delete, clipboard; Escape goes to the dialog
        return;
    }
    const QChar ch = text.at(0);
    if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
        emit characterTyped(ch);
        QLineEdit::keyPressEvent(event);
    } else if (ch == QLatin1Char('.') || ch == QLatin1Char(',')) {
        emit characterTyped(QLatin1Char('.')); // after a result the display is now empty
        QKeyEvent point(QEvent::KeyPress, Qt::Key_Period, event->modifiers(), QStringLiteral("."));
        QLineEdit::keyPressEvent(&point);
        event->setAccepted(point.isAccepted());
    } else if (QStringLiteral("cC+*-/=").contains(ch)) {
        emit operationTyped(ch);
        event->accept();
    } else {
        event->accept(); // "x", "^", "%" and letters do nothing when typed
    }
}
