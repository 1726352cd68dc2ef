#include "controls/CalcSingleLineEdit.h"

#include "controls/PopupCalc.h"

#include <QKeyEvent>

CalcSingleLineEdit::CalcSingleLineEdit(PopupCalc *calculator, QWidget *parent)
    : QLineEdit(parent)
    , m_calculator(calculator)
{
}

void CalcSingleLineEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers commands
        = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !commands) {
        m_calculator->typedOperation(QLatin1Char('\r')); // Enter is "="
        event->accept();
        return;
    }
    if (key == Qt::Key_Backspace && !commands) {
        m_calculator->typedCharacter(QLatin1Char('\b'));
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    if (commands || text.isEmpty() || !text.at(0).isPrint()) {
        QLineEdit::keyPressEvent(event); // caret keys, Delete, clipboard; Escape goes to the dialog
        return;
    }
    const QChar ch = text.at(0);
    if ((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('.')) {
        m_calculator->typedCharacter(ch);
        QLineEdit::keyPressEvent(event);
    } else if (QStringLiteral("cC+*-/=").contains(ch)) {
        m_calculator->typedOperation(ch);
        event->accept();
    } else {
        event->accept(); // "x", "^", "%" and letters do nothing when typed
    }
}
