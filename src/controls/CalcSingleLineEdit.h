#pragma once

#include <QLineEdit>

class PopupCalc;

// The popup calculator's display. Digits, the point and Backspace are typed
// into it after the calculator has had its say (a digit after a result starts
// a new number); Enter, "=", "+", "-", "*", "/", "c" and "C" are calculator
// operations and never enter the text; any other character is swallowed.
// Caret keys, Delete, selection and the clipboard work as in any edit.
class CalcSingleLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    CalcSingleLineEdit(PopupCalc *calculator, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    PopupCalc *m_calculator;
};
