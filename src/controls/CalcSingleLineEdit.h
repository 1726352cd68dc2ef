#pragma once

#include <QLineEdit>

// The popup calculator's display. Digits, the point and Backspace are typed
// into it after the calculator has had its say (a digit after a result starts
// a new number). A typed or pasted comma is the point; a decimal mark where
// the number already has its point is refused with a beep, so that no digit
// moves to the other side of it, and a paste that would bring one is refused
// whole. Enter, "=", "+", "-", "*", "/", "c" and "C" are calculator
// operations and never enter the text; any other character is swallowed.
// Caret keys, Delete, selection and the clipboard work as in any edit. The
// calculator hears of each key through the two signals, which fire before the
// edit takes the key, so that it can start a new number first.
class CalcSingleLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CalcSingleLineEdit(QWidget *parent);

signals:
    // A digit, the point (for either mark) or Backspace ('\b') that the edit
    // is about to take.
    void characterTyped(QChar ch);
    // An operation key; Enter comes as a carriage return.
    void operationTyped(QChar ch);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
