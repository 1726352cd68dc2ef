/*
 * Runs the calculator as a state machine over a display text. Digit and dot keys append to the
 * display after AutoClear; DoOperation reads the display into nOperand1 or nOperand2 by nStage,
 * computes through twoOperandResult and writes the result back through FloatToString. In stage 1
 * no operator waits for a second operand; a two-operand key moves to stage 2, and "=" or a chained
 * operator folds the waiting one. lTyping false marks the display as a result that the next digit
 * replaces. lError latches until AutoClear or InitCalc and makes StringToFloat return 0.
 */
#include "controls/CalculatorEngine.h"

#include "runtime/XBaseFunctions.h"

#include <cmath>

namespace {
// The largest value the display shows: fifteen nines.
constexpr double kLargest = 999999999999999.0;
// The display's width for a number.
constexpr int kWidth = 18;
} // namespace

CalculatorEngine::CalculatorEngine() = default;
CalculatorEngine::~CalculatorEngine() = default;

bool CalculatorEngine::isTwoOperandOperator(const QString &op)
{
    // The size check is needed because an empty code is contained in any string, so without it the
    // empty code would count as an operator.
    return op.size() == 1 && QStringLiteral("^%*+/-").contains(op);
}

void CalculatorEngine::InitCalc()
{
    nOperand1 = 0;
    nOperand2 = 0;
    nResult = 0;
    sOperator = QStringLiteral("+");
    lTyping = true;
    nStage = 1;
    sExport.clear();
    lError = false;
    resetDisplay();
}

void CalculatorEngine::AutoClear()
{
    // While typing, a digit extends the current number instead of replacing it.
    if (lTyping)
        return;
    clearDisplay();
    lTyping = true;
    lError = false;
}

double CalculatorEngine::MyDiv(double nX, double nY)
{
    // Only an exact zero is refused; a tiny divisor gives a huge quotient, which FloatToString
    // then turns into "Error".
    if (nY == 0) {
        lError = true;
        return 0;
    }
    return nX / nY;
}

QString CalculatorEngine::FloatToString(double nValue)
{
    // A value that is no number (the root of a negative, a negative base to
    // a fractional power) is an error like one too large to show.
    if (std::isnan(nValue) || std::fabs(nValue) > kLargest)
        lError = true;
    if (lError) {
        lTyping = false;
        nStage = 1;
        return QStringLiteral("Error");
    }
    // The whole part's width sets the decimals: 1234.5 gives "1234" (4), so decimals = 18 - 5 = 13
    // and the text is 4 + 1 + 13 = 18 characters.
    const int wholeWidth = int(Str(std::trunc(nValue), 15, 0).trimmed().size());
    int decimals = kWidth - (wholeWidth + 1);
    QString s = QString::number(nValue, 'f', decimals);
    // A negative value below 1 needs its sign beside the "0", and rounding
    // may add a digit to the whole part: both give up a decimal, so that the
    // number still fits the display.
    while (s.size() > kWidth && decimals > 0)
        s = QString::number(nValue, 'f', --decimals);
    // A tiny negative that rounds to all zeros would show as a negative zero, so its sign is
    // dropped.
    if (s.startsWith(QLatin1Char('-')) && Val(s) == 0)
        s.remove(0, 1);
    // Zeros are cut only after a point, so "2.500" becomes "2.5" and "12.000" becomes "12." with
    // the point kept.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
    }
    return s;
}

double CalculatorEngine::StringToFloat(const QString &text)
{
    if (lError)
        return 0;
    return textToNumber(text);
}

double CalculatorEngine::textToNumber(const QString &text) const
{
    return Val(text);
}

double CalculatorEngine::twoOperandResult()
{
    if (sOperator == QLatin1String("+"))
        return nOperand1 + nOperand2;
    if (sOperator == QLatin1String("-"))
        return nOperand1 - nOperand2;
    if (sOperator == QLatin1String("*"))
        return nOperand1 * nOperand2;
    if (sOperator == QLatin1String("/"))
        return MyDiv(nOperand1, nOperand2);
    if (sOperator == QLatin1String("^"))
        return std::pow(nOperand1, nOperand2);
    if (sOperator == QLatin1String("%"))
        return nOperand1 / 100 * nOperand2;
    // Any other operator leaves the last result as it is.
    return nResult;
}

void CalculatorEngine::equals()
{
    // At stage 1 nOperand1 and sOperator still stand, so a second "=" after 2+3=5 computes 2+5 =
    // 7.
    nOperand2 = StringToFloat(displayText());
    nResult = twoOperandResult();
    setDisplayText(FloatToString(nResult));
    lTyping = false;
    nStage = 1;
}

void CalculatorEngine::DoOperation(const QString &op)
{
    operationStarting(op);
    // With the latch set, every operation, "C" included, is skipped until a digit or the dot runs
    // AutoClear, or InitCalc runs.
    if (lError) {
        operationDone(op, true);
        return;
    }
    // Only these four fold the waiting operation and wait again; "^" at stage 2 does nothing.
    const bool chaining = op == QLatin1String("+") || op == QLatin1String("/")
        || op == QLatin1String("-") || op == QLatin1String("*");
    if (op == QLatin1String("C") || op == QLatin1String("c")) {
        BClear();
    } else if (op == QLatin1String("S") || op == QLatin1String("I")) {
        const int stage = nStage;
        // Square root and reciprocal act on the operand of the current stage: with 9 + 16 the
        // display shows 4 and "=" then gives 13.
        double &operand = stage == 1 ? nOperand1 : nOperand2;
        operand = StringToFloat(displayText());
        nResult = op == QLatin1String("S") ? std::sqrt(operand) : MyDiv(1, operand);
        setDisplayText(FloatToString(nResult));
        lTyping = false;
        // An error in FloatToString sets stage 1; the saved stage is put back.
        nStage = stage;
    } else if (isTwoOperandOperator(op) && nStage == 1) {
        // The display becomes the first operand and the operator waits for the second.
        nStage = 2;
        lTyping = false;
        sOperator = op;
        nOperand1 = StringToFloat(displayText());
    } else if (op == QLatin1String("=")) {
        equals();
    } else if (chaining && nStage == 2) {
        nOperand2 = StringToFloat(displayText());
        nResult = twoOperandResult();
        setDisplayText(FloatToString(nResult));
        // The rounded text, as the user sees it, goes on.
        nOperand1 = StringToFloat(displayText());
        lTyping = false;
        nStage = 2;
        sOperator = op;
    } else if (op == QLatin1String("%") && nStage == 2) {
        // The display becomes that percent of nOperand1 before the waiting operator applies: 200 +
        // 10 % gives 200 + 20 = 220.
        nOperand2 = nOperand1 / 100 * StringToFloat(displayText());
        nResult = twoOperandResult();
        setDisplayText(FloatToString(nResult));
        lTyping = false;
        nStage = 1;
    }
    operationDone(op, false);
}

void CalculatorEngine::operationStarting(const QString &) { }

void CalculatorEngine::operationDone(const QString &, bool)
{
    refocus();
}

void CalculatorEngine::BDigit(int digit)
{
    AutoClear();
    // The empty code runs no operation but still calls the start and done hooks, ending in
    // refocus.
    setDisplayText(displayText() + QString::number(digit));
    DoOperation(QString());
}

void CalculatorEngine::BDot()
{
    AutoClear();
    // A second point in the same number is dropped.
    if (!displayText().contains(QLatin1Char('.')))
        setDisplayText(displayText() + QLatin1Char('.'));
    DoOperation(QStringLiteral("."));
}

void CalculatorEngine::BPlusMinus()
{
    QString t = displayText();
    // An empty display, as right after AutoClear, has no sign to change.
    if (t.isEmpty())
        return;
    if (t.startsWith(QLatin1Char('-')))
        t.remove(0, 1);
    else
        t.prepend(QLatin1Char('-'));
    setDisplayText(t);
    DoOperation(QString());
}

void CalculatorEngine::BClear()
{
    InitCalc();
    lTyping = false; // the next digit replaces the "0.0"
    focusDisplay();
}

void CalculatorEngine::BClearEntry()
{
    setDisplayText(QStringLiteral("0.0"));
    lTyping = false;
    focusDisplay();
}

void CalculatorEngine::BMemClear()
{
    nMemory = 0;
    setMemoryText(QString());
    DoOperation(QString());
}

void CalculatorEngine::BMemPlus()
{
    memoryOperation('+');
}

void CalculatorEngine::BMemMinus()
{
    memoryOperation('-');
}

void CalculatorEngine::BMemTimes()
{
    memoryOperation('*');
}

void CalculatorEngine::memoryOperation(char op)
{
    const double v = StringToFloat(displayText());
    if (op == '+')
        nMemory += v;
    else if (op == '-')
        nMemory -= v;
    else
        nMemory *= v;
    // A register back at exactly zero is cleared, which also empties the label and stops recall.
    if (nMemory == 0) {
        BMemClear();
        return;
    }
    // At most ten blanks before the number, in 18 characters.
    setMemoryText(
        QStringLiteral("M=") + (QString(10, QLatin1Char(' ')) + FloatToString(nMemory)).right(18));
    refocus();
}

void CalculatorEngine::BMemRecall()
{
    // The label's text after "M=", leading blanks included, goes to the display, not a fresh
    // format of nMemory.
    if (nMemory != 0)
        setDisplayText(memoryText().mid(2)); // without its "M="
    DoOperation(QString());
}
