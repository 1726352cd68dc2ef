/*
 * Drives CalculatorEngine on its own, with no widget: press turns key captions into calls to the
 * engine's key methods, and each parameterised case starts from InitCalc and checks the display
 * text, the stage and the error latch. Separate tests cover what still works while the error latch
 * is set, how FloatToString rounds and reads back within 18 characters, the memory keys and their
 * label, and +/- on an empty display. Subclasses that override refocus count how often the engine
 * asks for focus back.
 */
#include "controls/CalculatorEngine.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// Presses the keys of a sequence written as the key captions, separated by
// blanks; a run of digits and points is typed key by key ("10" is "1", "0").
void press(CalculatorEngine &calc, const QString &sequence)
{
    // Captions are split on blanks and empty parts are skipped, so extra spaces in a sequence do
    // no harm.
    const QStringList keys = sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &key : keys) {
        if (key == QLatin1String("+"))
            calc.BPlus();
        else if (key == QLatin1String("-"))
            calc.BMinus();
        else if (key == QLatin1String("x"))
            calc.BTimes();
        else if (key == QLatin1String("/"))
            calc.BDivide();
        else if (key == QLatin1String("^"))
            calc.BPower();
        else if (key == QLatin1String("%"))
            calc.BPercent();
        else if (key == QLatin1String("Sq"))
            calc.BSquareRoot();
        else if (key == QLatin1String("1/x"))
            calc.BInvert();
        else if (key == QLatin1String("="))
            calc.BEquals();
        else if (key == QLatin1String("+/-"))
            calc.BPlusMinus();
        else if (key == QLatin1String("C"))
            calc.BClear();
        else if (key == QLatin1String("CE"))
            calc.BClearEntry();
        else if (key == QLatin1String("MC"))
            calc.BMemClear();
        else if (key == QLatin1String("M+"))
            calc.BMemPlus();
        else if (key == QLatin1String("M-"))
            calc.BMemMinus();
        else if (key == QLatin1String("Mx"))
            calc.BMemTimes();
        else if (key == QLatin1String("MR"))
            calc.BMemRecall();
        else {
            for (const QChar c : key) {
                // A fatal assertion inside this void helper returns only from press; the calling
                // test goes on but is marked failed.
                ASSERT_TRUE(c.isDigit() || c == QLatin1Char('.')) << key.toStdString();
                if (c == QLatin1Char('.'))
                    calc.BDot();
                else
                    calc.BDigit(c.digitValue());
            }
        }
    }
}

struct KeyCase
{
    const char *keys;
    const char *display;
    // Judging by the cases, stage is 2 while a second operand is being entered after an operator,
    // and 1 otherwise, after "=" included.
    int stage;
    bool error;
};

class CalculatorKeys : public ::testing::TestWithParam<KeyCase>
{
};

// Every sequence starts on a calculator as the popup opens it: memory 0,
// display "0.0" counted as typed.
TEST_P(CalculatorKeys, SequenceEndsOnTheDisplay)
{
    const KeyCase c = GetParam();
    CalculatorEngine calc;
    // Every case starts from the state the popup opens with, so a first digit appends to the "0.0"
    // already on the display.
    calc.InitCalc();
    press(calc, QString::fromLatin1(c.keys));
    EXPECT_EQ(calc.displayText(), QString::fromLatin1(c.display)) << c.keys;
    EXPECT_EQ(calc.stage(), c.stage) << c.keys;
    EXPECT_EQ(calc.hasError(), c.error) << c.keys;
}

// Worked sequences: "C 2 + 3 = =" gives 5, then 5 + 2 = 7, re-using the first operand 2. "C 50 %
// 20 =" gives 50% of 20, which is 10, and "C 200 + 10 %" adds 10% of 200 to give 220.
// 999999999999999 + 1 is 10^15, sixteen digits, which the display cannot hold, so it gives
// "Error".
INSTANTIATE_TEST_SUITE_P(Sequences, CalculatorKeys,
    ::testing::Values(
        // The fresh "0.0" is typing: a digit appends; after C or CE it is replaced.
        KeyCase { "5", "0.05", 1, false }, KeyCase { "C 5", "5", 1, false },
        KeyCase { "CE 5", "5", 1, false },
        // A repeated "=" applies the operator and first operand again.
        KeyCase { "C 2 + 3 =", "5.", 1, false }, KeyCase { "C 2 + 3 = =", "7.", 1, false },
        KeyCase { "C 2 + 3 = = =", "9.", 1, false }, KeyCase { "C 10 - 3 =", "7.", 1, false },
        KeyCase { "C 10 - 3 = =", "3.", 1, false },
        // Left to right, no precedence.
        KeyCase { "C 2 + 3 x", "5.", 2, false }, KeyCase { "C 2 + 3 x 4 =", "20.", 1, false },
        KeyCase { "C 2 + +", "4.", 2, false }, KeyCase { "C 5 - -", "0.", 2, false },
        KeyCase { "C 50 % 20 =", "10.", 1, false }, KeyCase { "C 200 + 10 %", "220.", 1, false },
        KeyCase { "C 2 ^ 10 =", "1024.", 1, false },
        // "^" while the second operand is typed does nothing.
        KeyCase { "C 2 + 3 ^", "3", 2, false }, KeyCase { "C 9 Sq", "3.", 1, false },
        KeyCase { "C 9 + 16 Sq", "4.", 2, false }, KeyCase { "C 9 + 16 Sq =", "13.", 1, false },
        KeyCase { "C 8 / 0 =", "Error", 1, true },
        // The next digit releases the latch; the division of 8 is still pending.
        KeyCase { "C 8 / 0 = 4 =", "2.", 1, false }, KeyCase { "C 0 1/x", "Error", 1, true },
        KeyCase { "C 0 1/x C", "0.0", 1, false },
        KeyCase { "C 999999999999999 + 1 =", "Error", 1, true },
        KeyCase { "C 999999999999999 + 0 =", "999999999999999.", 1, false },
        // The engine leaves a lone point to its host.
        KeyCase { "C .", ".", 1, false }, KeyCase { "+/-", "-0.0", 1, false },
        KeyCase { "C 5 +/-", "-5", 1, false }, KeyCase { "C 5 +/- +/-", "5", 1, false },
        KeyCase { "C 1 / 3 =", "0.3333333333333333", 1, false },
        KeyCase { "C .1 + .2 =", "0.3", 1, false },
        // A negative value below 1 keeps its "0".
        KeyCase { "C 1 - 1.5 =", "-0.5", 1, false },
        // The root of a negative and a negative base to a fractional power
        // are errors, not a "nan" on the display.
        KeyCase { "C 4 +/- Sq", "Error", 1, true }, KeyCase { "C 8 +/- ^ .5 =", "Error", 1, true },
        KeyCase { "C 4 +/- Sq 9", "9", 1, false }, KeyCase { "C 2 +/- ^ 3 =", "-8.", 1, false }));

TEST(CalculatorEngine, WhileTheLatchIsSetOperationsOnlyRefocusAndTheClearKeyClears)
{
    // Overriding refocus lets the test count how often the engine asks for focus back.
    struct Counting : CalculatorEngine
    {
        int refocused = 0;
        void refocus() override { ++refocused; }
    } calc;
    calc.InitCalc();
    press(calc, QStringLiteral("C 0 1/x"));
    ASSERT_TRUE(calc.hasError());
    const int before = calc.refocused;
    // While the latch is set, each DoOperation call, even "C", only refocuses: the display stays
    // "Error" and the count rises by exactly one per call.
    calc.DoOperation(QStringLiteral("C"));
    calc.DoOperation(QStringLiteral("+"));
    EXPECT_EQ(calc.displayText(), QStringLiteral("Error"));
    EXPECT_EQ(calc.refocused, before + 2);
    // While the error latch is set, converting text gives 0 and converting a number gives "Error".
    EXPECT_EQ(calc.StringToFloat(QStringLiteral("12")), 0.0);
    EXPECT_EQ(calc.FloatToString(12), QStringLiteral("Error"));
    // "CE" leaves the latch but the next digit releases it.
    calc.BClearEntry();
    EXPECT_TRUE(calc.hasError());
    calc.BDigit(7);
    EXPECT_FALSE(calc.hasError());
    EXPECT_EQ(calc.displayText(), QStringLiteral("7"));
    // Pressing BClear, unlike DoOperation("C"), does release the latch.
    press(calc, QStringLiteral("C 0 1/x C"));
    EXPECT_FALSE(calc.hasError());
}

TEST(CalculatorEngine, DivisionByZeroWhileChainingLeavesZeroAsFirstOperand)
{
    CalculatorEngine calc;
    calc.InitCalc();
    // The "+" first works out the pending 8 / 0, which sets the latch and leaves 0 as the first
    // operand; then "+" becomes the pending operator.
    press(calc, QStringLiteral("C 8 / 0 +"));
    EXPECT_EQ(calc.displayText(), QStringLiteral("Error"));
    EXPECT_EQ(calc.operand1(), 0.0);
    EXPECT_EQ(calc.pendingOperator(), QStringLiteral("+"));
}

struct NumberText
{
    // A value and the exact text FloatToString should give for it.
    double value;
    const char *text;
};

class FloatToStringCases : public ::testing::TestWithParam<NumberText>
{
};

TEST_P(FloatToStringCases, ShowsTheDecimalsThatFitAndReadsBack)
{
    CalculatorEngine calc;
    const QString text = calc.FloatToString(GetParam().value);
    EXPECT_EQ(text, QString::fromLatin1(GetParam().text));
    // Every text must fit in 18 characters.
    EXPECT_LE(text.size(), 18);
    // FloatToString sets the latch for values it cannot show, so those cases skip the read-back
    // check.
    if (!calc.hasError()) {
        // The read-back may differ by at most about 1e-15 of the value's size, plus an absolute
        // 1e-15 near zero.
        EXPECT_NEAR(
            calc.StringToFloat(text), GetParam().value, 1e-15 * (1 + std::abs(GetParam().value)));
    }
}

// Worked widths: 1/3 shows sixteen 3s and -1/3 only fifteen, since the minus sign takes one of the
// 18 characters. 1e15 has sixteen whole digits and gives "Error". The literal 9.99999999999999999
// is already the double 10.0.
INSTANTIATE_TEST_SUITE_P(Values, FloatToStringCases,
    ::testing::Values(NumberText { 0, "0." }, NumberText { 12, "12." }, NumberText { 12.5, "12.5" },
        NumberText { -3, "-3." }, NumberText { 1234.5, "1234.5" }, NumberText { 0.1 + 0.2, "0.3" },
        NumberText { 1.0 / 3, "0.3333333333333333" },
        NumberText { 999999999999999.0, "999999999999999." },
        NumberText { 1000000000000000.0, "Error" }, NumberText { -0.5, "-0.5" },
        NumberText { -1.0 / 3, "-0.333333333333333" }, NumberText { -1e-20, "0." },
        NumberText { 9.99999999999999999, "10." },
        NumberText { -999999999999999.0, "-999999999999999." }));

TEST(CalculatorEngine, MemoryKeysKeepTheLabelAndRecallItsText)
{
    CalculatorEngine calc;
    calc.InitCalc();
    press(calc, QStringLiteral("C 5 M+"));
    // The label is "M=" followed by the value padded on the left with blanks.
    EXPECT_EQ(calc.memoryText(), QStringLiteral("M=          5."));
    EXPECT_EQ(calc.memory(), 5.0);
    press(calc, QStringLiteral("MR"));
    // MR copies the label's text without "M=", blanks included, onto the display.
    EXPECT_EQ(calc.displayText(), QStringLiteral("          5."));
    press(calc, QStringLiteral("M-"));
    // M- takes away the shown 5, so memory returns to 0, and a zero memory has an empty label.
    EXPECT_EQ(calc.memoryText(), QString());
    EXPECT_EQ(calc.memory(), 0.0);
    // Nothing to recall: the display stays.
    press(calc, QStringLiteral("C 7 MR"));
    // With memory at 0, MR leaves the typed 7 on the display.
    EXPECT_EQ(calc.displayText(), QStringLiteral("7"));
    // Multiplying a zero memory keeps it at zero, and so the label stays empty.
    press(calc, QStringLiteral("Mx"));
    EXPECT_EQ(calc.memoryText(), QString());
    // A long number leaves fewer blanks.
    press(calc, QStringLiteral("C 1 / 3 = M+"));
    EXPECT_EQ(calc.memoryText(), QStringLiteral("M=0.3333333333333333"));
    // MC sets memory back to 0 and empties the label, whatever Mx left there.
    press(calc, QStringLiteral("C 3 Mx MC"));
    EXPECT_EQ(calc.memory(), 0.0);
    EXPECT_EQ(calc.memoryText(), QString());
}

TEST(CalculatorEngine, PlusMinusOnAnEmptyDisplayDoesNothing)
{
    struct Counting : CalculatorEngine
    {
        int refocused = 0;
        void refocus() override { ++refocused; }
    } calc;
    // No InitCalc is called; the display is emptied directly so +/- has no text to work on.
    calc.setDisplayText(QString());
    calc.BPlusMinus();
    EXPECT_EQ(calc.displayText(), QString());
    EXPECT_EQ(calc.refocused, 0);
}
} // namespace
