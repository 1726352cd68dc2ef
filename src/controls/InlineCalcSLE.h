#pragma once

#include "controls/CalcSLE.h"

#include <memory>

class CalculatorEngine;

// A number edit that is a calculator in place. Digits, the decimal mark ("."
// or ",") and Backspace are typed by the right-aligned numeric entry; "+",
// "-", "*", "/" and "^" take the number shown as the first operand, the next
// digit starts the second one in the same edit, and "=" or Enter leaves the
// result as the field's value (a second Enter moves on). "c" and "C" reset the
// calculator and the value to 0. A double click, Ctrl+Enter and the context
// menu open the popup calculator instead, as in CalcSLE.
//
// The calculator state survives focus changes; each operation is traced on
// the logging category "vesk.controls.inlinecalc" (debug level).
class InlineCalcSLE : public CalcSLE
{
    Q_OBJECT

public:
    // Without a geometry the edit keeps the size it has when created.
    explicit InlineCalcSLE(QWidget *owner = nullptr, const QRect &geometry = QRect());
    ~InlineCalcSLE() override;

    // The calculator arithmetic run on the edit's own text (operands,
    // operator, stage, error latch).
    const CalculatorEngine &calculator() const;

    // Enter: "=" in place after a calculation, else the next field.
    int ProcessEnter() override;

    // The calculator's operations, also for an owner (for example "S", "I"
    // or "%", which have no key here).
    Q_INVOKABLE void DoOperation(const QString &op);
    Q_INVOKABLE void AutoClear();
    Q_INVOKABLE void BClear();
    Q_INVOKABLE QString FloatToString(double value);
    Q_INVOKABLE double MyDiv(double x, double y);
    Q_INVOKABLE double StringToFloat(const QString &text);
    Q_INVOKABLE void InitCalc();

    QString sExport() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    class Engine;
    friend class Engine;
    void focusChanged();

    std::unique_ptr<Engine> m_calc;
    bool lEnterDone = false;
    bool lCalcUsed = false;
};

// An inline calculator edit with a calculator button at its right end, which
// opens the popup calculator. The button shows, and greys for a read-only or
// disabled edit, with the edit itself.
class PBInlineCalcSLE : public InlineCalcSLE
{
    Q_OBJECT

public:
    explicit PBInlineCalcSLE(QWidget *owner = nullptr, const QRect &geometry = QRect());
};
