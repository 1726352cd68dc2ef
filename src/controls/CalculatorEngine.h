#pragma once

#include <QString>

// The pocket-calculator arithmetic behind the popup calculator and the
// inline calculator edit: the four operations, power, percent, square root,
// reciprocal, sign change, clear, clear entry and one memory register, worked
// on a display text. Operations chain strictly left to right, without
// precedence. The operands are doubles; the display is text, converted only
// through FloatToString and StringToFloat.
//
// A host binds the display and the memory label to its own controls by
// overriding the text accessors, and gives the display the focus in
// refocus() and focusDisplay(). The engine alone keeps both texts itself.
class CalculatorEngine
{
public:
    CalculatorEngine();
    virtual ~CalculatorEngine();

    // Operands and result 0, operator "+", stage 1, typing, no error, no
    // export text, and the display's fresh text. The memory stays.
    void InitCalc();
    // After a result (not typing): empties the display, typing again, and
    // releases the error latch.
    void AutoClear();
    // The operation dispatcher: "S" square root, "I" reciprocal, "^", "%",
    // "*", "+", "/", "-", "=", "C" or "c" clear; any other code (the empty
    // one, ".", a digit) only ends with the refocus step.
    void DoOperation(const QString &op);
    // nX / nY; a divisor of 0 sets the error latch and gives 0.
    double MyDiv(double nX, double nY);
    // The display text of a number: as many decimals as fit beside its whole
    // part in 18 characters, trailing zeros dropped, the point kept ("12.");
    // "Error" (and the latch set) beyond fifteen nines or for a value that is
    // no number.
    QString FloatToString(double nValue);
    // The number of a display text; 0 while the latch is set or when the text
    // holds no number.
    double StringToFloat(const QString &text);

    // The keys.
    void BDigit(int digit); // B0 .. B9
    void BDot();
    void BPlusMinus();
    void BPlus() { DoOperation(QStringLiteral("+")); }
    void BMinus() { DoOperation(QStringLiteral("-")); }
    void BTimes() { DoOperation(QStringLiteral("*")); }
    void BDivide() { DoOperation(QStringLiteral("/")); }
    void BPower() { DoOperation(QStringLiteral("^")); }
    void BPercent() { DoOperation(QStringLiteral("%")); }
    void BSquareRoot() { DoOperation(QStringLiteral("S")); }
    void BInvert() { DoOperation(QStringLiteral("I")); }
    void BEquals() { DoOperation(QStringLiteral("=")); }
    virtual void BClear();
    void BClearEntry();
    void BMemClear();
    void BMemPlus();
    void BMemMinus();
    void BMemTimes();
    void BMemRecall();

    virtual QString displayText() const { return m_display; }
    virtual void setDisplayText(const QString &text) { m_display = text; }
    virtual QString memoryText() const { return m_memoryText; }
    virtual void setMemoryText(const QString &text) { m_memoryText = text; }

    double operand1() const { return nOperand1; }
    double operand2() const { return nOperand2; }
    double resultValue() const { return nResult; }
    QString pendingOperator() const { return sOperator; }
    int stage() const { return nStage; }
    bool isTyping() const { return lTyping; }
    bool hasError() const { return lError; }
    double memory() const { return nMemory; }

    // The text handed back to the opener.
    QString sExport;

    // The operators that wait for a second operand.
    static bool isTwoOperandOperator(const QString &op);

protected:
    // What the host does around an operation: ran first with its code, and
    // last with whether the error latch stopped it.
    virtual void operationStarting(const QString &op);
    virtual void operationDone(const QString &op, bool stoppedByError);
    // The refocus step: the display gets the focus, the caret its end.
    virtual void refocus() { }
    // "C" and "CE": the display gets the focus, the caret where it was.
    virtual void focusDisplay() { }
    // The display's text right after InitCalc.
    virtual void resetDisplay() { setDisplayText(QStringLiteral("0.0")); }
    // AutoClear's emptying of the display.
    virtual void clearDisplay() { setDisplayText(QString()); }
    // The conversion at the end of StringToFloat.
    virtual double textToNumber(const QString &text) const;
    // The "=" step.
    virtual void equals();
    // nOperand1 and nOperand2 by sOperator.
    double twoOperandResult();
    void memoryOperation(char op);

    double nOperand1 = 0;
    double nOperand2 = 0;
    double nResult = 0;
    QString sOperator = QStringLiteral("+");
    int nStage = 1;
    bool lTyping = true;
    bool lError = false;
    double nMemory = 0;

private:
    QString m_display = QStringLiteral("0.0");
    QString m_memoryText;
};
