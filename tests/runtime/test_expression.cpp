/*
 * Tests compiling formula text into an Expression and evaluating it against a set of
 * FormulaVariables: plain numbers, operator precedence, variable and function names, and the
 * generic code and position each failure carries. Parameterised suites pair a text with an
 * expected value or code and evaluate every case against the one set of bindings from
 * sampleVariables. Further tests cover ExpressionCache, which keeps one compiled entry per
 * distinct text even when it fails to compile. Others check that shared or joined steps answer
 * exactly as the steps as parsed, the limits on nesting depth and sum length, and numbers too
 * large for a double.
 */
#include "runtime/Expression.h"
#include "runtime/ExpressionCache.h"

#include "FormulaReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// NPROG=10 RAA=2 MINI=3 MAXI=4 ET0CD=5 KC=6 PDFA=7 ETC=8 PREC=9 IRRI=1 ETF=0.5
FormulaVariables sampleVariables()
{
    // bind returns the object itself, so the eleven bindings chain into one statement; each case
    // below relies on these exact values, so changing one changes many expected results.
    FormulaVariables v;
    v.bind(FormulaVariable::NPROG, 10)
        .bind(FormulaVariable::RAA, 2)
        .bind(FormulaVariable::MINI, 3)
        .bind(FormulaVariable::MAXI, 4)
        .bind(FormulaVariable::ET0CD, 5)
        .bind(FormulaVariable::KC, 6)
        .bind(FormulaVariable::PDFA, 7)
        .bind(FormulaVariable::ETC, 8)
        .bind(FormulaVariable::PREC, 9)
        .bind(FormulaVariable::IRRI, 1)
        .bind(FormulaVariable::ETF, 0.5);
    return v;
}

// One text and the double it must evaluate to under sampleVariables.
struct ValueCase
{
    const char *text;
    double expected;
};

// gtest prints a parameter with this operator, so a failing case shows its formula text instead of
// raw bytes.
std::ostream &operator<<(std::ostream &os, const ValueCase &c)
{
    return os << c.text;
}

class ExpressionValue : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(ExpressionValue, EvaluatesToExpectedNumber)
{
    const ValueCase &c = GetParam();
    // Compiling and evaluating are separate steps, so a parse failure is caught here, before any
    // binding is used.
    const Expression e = Expression::compile(QString::fromUtf8(c.text));
    ASSERT_TRUE(e.isValid()) << e.error().description.toStdString();
    const ExpressionResult r = e.evaluate(sampleVariables());
    ASSERT_TRUE(r.ok()) << r.error.description.toStdString();
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so cases such as ETC*PDFA/200 =
    // 56/200 = 0.28 pass despite rounding.
    EXPECT_DOUBLE_EQ(r.value, c.expected);
}

// Blanks around a number are skipped, and a number may start or end with its decimal point, as
// ".5" and "12." show.
INSTANTIATE_TEST_SUITE_P(Numbers, ExpressionValue,
    ::testing::Values(ValueCase { "12", 12 }, ValueCase { "12.5", 12.5 }, ValueCase { ".5", 0.5 },
        ValueCase { "12.", 12 }, ValueCase { "0.0023", 0.0023 }, ValueCase { "  7  ", 7 },
        ValueCase { "7   ", 7 }));

// Power binds tighter than unary minus and associates to the right; * and /
// bind tighter than + and -, both pairs left-associative.
INSTANTIATE_TEST_SUITE_P(Precedence, ExpressionValue,
    ::testing::Values(ValueCase { "1+2*3", 7 }, ValueCase { "(1+2)*3", 9 },
        ValueCase { "10-4-3", 3 }, ValueCase { "100/10/5", 2 }, ValueCase { "2*3/4", 1.5 },
        ValueCase { "-2^2", -4 }, ValueCase { "(-2)^2", 4 }, ValueCase { "2^3^2", 512 },
        ValueCase { "2**3**2", 512 }, ValueCase { "(2^3)^2", 64 }, ValueCase { "2^-1", 0.5 },
        ValueCase { "-2**2", -4 }, ValueCase { "2*-3", -6 }, ValueCase { "--3", 3 },
        ValueCase { "+-+3", -3 }, ValueCase { "-3+5", 2 }, ValueCase { "4-+2", 2 },
        ValueCase { "2^2*3", 12 }, ValueCase { "3*2^2", 12 }, ValueCase { "-MAXI^2", -16 },
        ValueCase { "1-MAXI-MINI", -6 }, ValueCase { "MAXI/RAA/RAA", 1 },
        ValueCase { "2-MAXI", -2 }, ValueCase { "8/MAXI", 2 }, ValueCase { "2*(MAXI+1)", 10 },
        ValueCase { "3+(MAXI*2)", 11 }, ValueCase { "MAXI*(MINI+1)", 16 },
        ValueCase { "(MINI+1)*MAXI", 16 }, ValueCase { "10-(MAXI-MINI)", 9 },
        ValueCase { "12/(MAXI-MINI)/3", 4 }, ValueCase { "MAXI^(MINI-1)", 16 },
        ValueCase { "MAXI^MINI^0", 4 }));

// The eleven variables and functions, written in any case.
INSTANTIATE_TEST_SUITE_P(NamesAndFunctions, ExpressionValue,
    ::testing::Values(ValueCase { "NPROG", 10 }, ValueCase { "nprog", 10 },
        ValueCase { "Nprog/10", 1 }, ValueCase { "RAA", 2 }, ValueCase { "MINI", 3 },
        ValueCase { "MAXI", 4 }, ValueCase { "ET0CD", 5 }, ValueCase { "et0cd*kc", 30 },
        ValueCase { "PDFA", 7 }, ValueCase { "ETC", 8 }, ValueCase { "PREC", 9 },
        ValueCase { "IRRI", 1 }, ValueCase { "ETF", 0.5 }, ValueCase { "MAXI-MINI", 1 },
        ValueCase { "ETC*PDFA/200", 0.28 }, ValueCase { "SQRT(16)", 4 },
        ValueCase { "sqrt(MAXI)", 2 }, ValueCase { "Exp(0)", 1 }, ValueCase { "LOG(EXP(2))", 2 },
        ValueCase { "LOG10(1000)", 3 }, ValueCase { "ABS(-2.5)", 2.5 }, ValueCase { "INT(2.7)", 2 },
        ValueCase { "INT(-2.7)", -2 }, ValueCase { "SIN(0)", 0 }, ValueCase { "COS(0)", 1 },
        ValueCase { "TAN(0)", 0 }, ValueCase { "ASIN(1)", std::numbers::pi / 2 },
        ValueCase { "ACOS(1)", 0 }, ValueCase { "ATAN(1)*4", std::numbers::pi },
        ValueCase { "PI()", std::numbers::pi }, ValueCase { "pi()*2", 2 * std::numbers::pi },
        ValueCase { "COS(NPROG-10)", 1 }, ValueCase { "SQRT((MAXI+MINI)*2-5)", 3 },
        ValueCase { "-SQRT(4)", -2 }));

// Division by zero gives 5; malformed text 7; an unbound or unknown name, an
// unknown function or a result that is not a finite number 30.
struct ErrorCase
{
    // The formula text as the user would write it.
    const char *text;
    // The generic code the result must carry, whether the failure comes from compiling or from
    // evaluating.
    int code;
    bool atCompile; // the compile step already refuses it
};

std::ostream &operator<<(std::ostream &os, const ErrorCase &c)
{
    return os << c.text;
}

class ExpressionFailure : public ::testing::TestWithParam<ErrorCase>
{
};

// The expression is evaluated even when compiling failed, so an invalid Expression must still give
// a failed result with the compile error's code and a description.
TEST_P(ExpressionFailure, CarriesItsGenericCode)
{
    const ErrorCase &c = GetParam();
    const Expression e = Expression::compile(QString::fromUtf8(c.text));
    EXPECT_EQ(e.isValid(), !c.atCompile);
    const ExpressionResult r = e.evaluate(sampleVariables());
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error.genCode, c.code) << r.error.description.toStdString();
    EXPECT_FALSE(r.error.description.isEmpty());
    // The same verdict through the one-shot trial.
    EXPECT_EQ(evaluateFormula(QString::fromUtf8(c.text), sampleVariables()).error.genCode, c.code);
}

// "PI" without parentheses is read as a name, so it fails only at evaluation with 30, while an
// unknown function such as FOO(2) is refused at compile. "SQRT(-1)^0" must still fail, although
// std::pow of a NaN to the power 0 gives 1, so a failed operand is not hidden by a later step.
INSTANTIATE_TEST_SUITE_P(Codes, ExpressionFailure,
    ::testing::Values(ErrorCase { "1/0", 5, false }, ErrorCase { "MAXI/(MINI-3)", 5, false },
        ErrorCase { "1/(NPROG-10)", 5, false }, ErrorCase { "NPROG/0", 5, false },
        ErrorCase { "8/(MINI-3)", 5, false }, ErrorCase { "8/(1-1)", 5, false },
        ErrorCase { "", 7, true }, ErrorCase { "   ", 7, true }, ErrorCase { "1+", 7, true },
        ErrorCase { "*2", 7, true }, ErrorCase { "(1+2", 7, true }, ErrorCase { "1+2)", 7, true },
        ErrorCase { "()", 7, true }, ErrorCase { "1 2", 7, true }, ErrorCase { "12.5.3", 7, true },
        ErrorCase { "2#3", 7, true }, ErrorCase { "1,5", 7, true },
        ErrorCase { "SQRT(4,2)", 7, true }, ErrorCase { "SQRT()", 7, true },
        ErrorCase { "PI(1)", 7, true }, ErrorCase { "SQRT(4", 7, true },
        ErrorCase { "MAXI MINI", 7, true }, ErrorCase { ".", 7, true }, ErrorCase { "2^", 7, true },
        ErrorCase { "2***3", 7, true }, ErrorCase { "SQRT 4", 7, true },
        ErrorCase { "FOO", 30, false }, ErrorCase { "PI", 30, false },
        ErrorCase { "NPROG+X1", 30, false }, ErrorCase { "FOO(2)", 30, true },
        ErrorCase { "MAX(1)", 30, true }, ErrorCase { "SQRT(-1)", 30, false },
        ErrorCase { "LOG(0)", 30, false }, ErrorCase { "SQRT(MINI-MAXI)", 30, false },
        ErrorCase { "EXP(1000)", 30, false }, ErrorCase { "ACOS(MAXI)", 30, false },
        ErrorCase { "10^400", 30, false }, ErrorCase { "0^-1", 30, false },
        ErrorCase { "1-SQRT(-1)", 30, false }, ErrorCase { "SQRT(-1)^0", 30, false },
        ErrorCase { "COS(10^400)", 30, false }));

// Only NPROG is bound here, so ET0CD is the first unbound name met; the description must name it.
// The same compiled object then succeeds once all variables are bound, so a failure leaves no
// state behind.
TEST(Expression, UnboundVariableFailsWith30AndNamesIt)
{
    FormulaVariables onlyDay;
    onlyDay.bind(FormulaVariable::NPROG, 100);
    const Expression e = Expression::compile(u"ET0CD*KC");
    ASSERT_TRUE(e.isValid());
    const ExpressionResult r = e.evaluate(onlyDay);
    EXPECT_EQ(r.error.genCode, 30);
    EXPECT_TRUE(r.error.description.contains(QLatin1String("ET0CD")));
    EXPECT_TRUE(e.evaluate(FormulaVariables::all(10)).ok());
}

// variables() is a bit mask of the names the text uses, matched in any case; unknownName gives an
// unrecognised name upper-cased, so "Foo" comes back as "FOO".
TEST(Expression, ReportsTheVariablesItNames)
{
    const Expression e = Expression::compile(u"ETC*pdfa/200");
    EXPECT_EQ(
        e.variables(), variableBit(FormulaVariable::ETC) | variableBit(FormulaVariable::PDFA));
    EXPECT_TRUE(e.unknownName().isEmpty());
    EXPECT_EQ(Expression::compile(u"NPROG*Foo").unknownName(), QLatin1String("FOO"));
}

// One compiled Expression is reused for 366 fresh bindings, e.g. day 196 gives 19.6, so nothing
// from an earlier call may carry over.
TEST(Expression, CompiledOnceEvaluatesWithFreshBindingsEachCall)
{
    const Expression e = Expression::compile(u"NPROG/10");
    for (int day = 1; day <= 366; ++day) {
        FormulaVariables v;
        v.bind(FormulaVariable::NPROG, day);
        const ExpressionResult r = e.evaluate(v);
        ASSERT_TRUE(r.ok());
        EXPECT_DOUBLE_EQ(r.value, day / 10.0);
    }
}

// Both formulas use the form of the shipped ET0 and radiation formulas. The first is compared with
// the same arithmetic done in C++ to 1e-12; the second, at day 196, only to about 16.58.
TEST(Expression, ShippedStyleFormulasEvaluate)
{
    FormulaVariables v;
    v.bind(FormulaVariable::RAA, 16.579)
        .bind(FormulaVariable::MAXI, 31.8)
        .bind(FormulaVariable::MINI, 19.7);
    const ExpressionResult et0
        = evaluateFormula(u"0.0023*RAA*((MAXI+MINI)/2+17.8)*SQRT(MAXI-MINI)", v);
    ASSERT_TRUE(et0.ok());
    EXPECT_NEAR(
        et0.value, 0.0023 * 16.579 * ((31.8 + 19.7) / 2 + 17.8) * std::sqrt(31.8 - 19.7), 1e-12);

    FormulaVariables day;
    day.bind(FormulaVariable::NPROG, 196);
    const ExpressionResult ra = evaluateFormula(
        u"10.789-6.330*COS(0.01721*NPROG)+1.223*SIN(0.01721*NPROG)-0.090*COS(0.03443*NPROG)"
        u"+0.012*SIN(0.03443*NPROG)+0.041*COS(0.05164*NPROG)-0.025*SIN(0.05164*NPROG)",
        day);
    ASSERT_TRUE(ra.ok());
    EXPECT_NEAR(ra.value, 16.58, 0.01);
}

// Five thousand parentheses or five thousand unary minuses must give the syntax code 7 rather than
// exhaust the stack, while 99 levels, about what a 200-character text holds, must still compile.
TEST(Expression, DeepNestingIsRefusedNotACrash)
{
    const QString deep
        = QString(5000, QLatin1Char('(')) + QLatin1Char('1') + QString(5000, QLatin1Char(')'));
    EXPECT_EQ(Expression::compile(deep).error().genCode, 7);
    const QString minus = QString(5000, QLatin1Char('-')) + QLatin1Char('1');
    EXPECT_EQ(Expression::compile(minus).error().genCode, 7);
    // Nesting that a 200-character text can hold is fine.
    const QString fine
        = QString(99, QLatin1Char('(')) + QLatin1Char('1') + QString(99, QLatin1Char(')'));
    EXPECT_TRUE(Expression::compile(fine).isValid());
}

// Builds 1+(1+(...(1)...)) with 150 wrappings, so the value is 150 + 1 = 151; evaluation must not
// depend on a fixed-size value stack.
TEST(Expression, LongSumNeedsNoFixedStack)
{
    QString text = QStringLiteral("1");
    for (int i = 0; i < 150; ++i)
        text = QStringLiteral("1+(") + text + QLatin1Char(')');
    const ExpressionResult r = evaluateFormula(text, {});
    ASSERT_TRUE(r.ok()) << r.error.description.toStdString();
    EXPECT_DOUBLE_EQ(r.value, 151);
}

// "$" is at index 9 of "MAXI-MINI$2" (M=0 ... I=8), so position is zero-based while the
// description gives the 1-based column 10.
TEST(Expression, ErrorNamesThePosition)
{
    const Expression e = Expression::compile(u"MAXI-MINI$2");
    EXPECT_EQ(e.error().genCode, 7);
    EXPECT_EQ(e.error().position, 9);
    EXPECT_TRUE(e.error().description.contains(QLatin1String("10")));
}

// A default Expression behaves like empty text: invalid, and its evaluation fails with the syntax
// code 7.
TEST(Expression, DefaultConstructedIsEmptyFormula)
{
    const Expression e;
    EXPECT_FALSE(e.isValid());
    EXPECT_EQ(e.evaluate(FormulaVariables::all(1)).error.genCode, 7);
}

// The failed text "NPROG/" is cached as well, so size counts it; two lookups of one text share a
// single entry.
TEST(ExpressionCache, CompilesEachTextOnce)
{
    ExpressionCache cache;
    const Expression a = cache.compiled(QStringLiteral("NPROG/10"));
    const Expression b = cache.compiled(QStringLiteral("NPROG/10"));
    EXPECT_EQ(cache.size(), 1);
    const Expression bad = cache.compiled(QStringLiteral("NPROG/"));
    EXPECT_EQ(cache.size(), 2);
    EXPECT_FALSE(bad.isValid());
    EXPECT_TRUE(a.isValid());
    EXPECT_EQ(a.text(), b.text());
    cache.clear();
    EXPECT_EQ(cache.size(), 0);
}

// A sub-expression written twice is computed once and a sine and cosine of
// one argument come from one call; the numbers stay those of the operations
// as written, bit for bit, on every day.
TEST(ExpressionSharing, RepeatedTermsGiveTheWrittenOperationsExactly)
{
    // EXPECT_EQ here is exact equality, so any reordering or merging of the repeated SIN/COS and
    // SQRT terms must not change a single bit against the written C++ expression, on any of the
    // 366 days.
    const Expression ra
        = Expression::compile(u"10.789-6.330*COS(0.0172142*NPROG)+1.223*SIN(0.0172142*NPROG)"
                              u"-0.090*COS(0.0344284*NPROG)+0.012*SIN(0.0344284*NPROG)");
    const Expression twice = Expression::compile(u"SQRT(NPROG*3.7+1)/(SQRT(NPROG*3.7+1)-2.5)");
    const Expression swapped = Expression::compile(u"SIN(NPROG/7)*2-COS(NPROG/7)*SIN(NPROG/7)");
    for (int day = 1; day <= 366; ++day) {
        SCOPED_TRACE(day);
        const double d = day;
        const auto at = [d](const Expression &e) {
            return e.evaluate(FormulaVariables().bind(FormulaVariable::NPROG, d)).value;
        };
        EXPECT_EQ(at(ra),
            10.789 - 6.330 * std::cos(0.0172142 * d) + 1.223 * std::sin(0.0172142 * d)
                - 0.090 * std::cos(0.0344284 * d) + 0.012 * std::sin(0.0344284 * d));
        EXPECT_EQ(at(twice), std::sqrt(d * 3.7 + 1) / (std::sqrt(d * 3.7 + 1) - 2.5));
        EXPECT_EQ(at(swapped), std::sin(d / 7) * 2 - std::cos(d / 7) * std::sin(d / 7));
    }
}

// A repeated term that fails is reported where it is first written.
TEST(ExpressionSharing, ARepeatedTermFailsAtItsFirstPosition)
{
    struct Case
    {
        const char *text;
        int code;
        int position;
    };
    // With NPROG at 50, NPROG-100 is -50, so the first SQRT at position 0 fails; NPROG-50 is 0, so
    // the first "/" at index 3 fails with 5; EXP(750) overflows, so the EXP at index 4 inside SIN
    // fails with 30.
    for (const Case &c : { Case { "SQRT(NPROG-100)+SQRT(NPROG-100)", 30, 0 },
             Case { "2+1/(NPROG-50)*(1/(NPROG-50))", 5, 3 },
             Case { "SIN(EXP(NPROG*15))*COS(EXP(NPROG*15))", 30, 4 } }) {
        SCOPED_TRACE(c.text);
        const ExpressionResult r
            = Expression::compile(QString::fromLatin1(c.text)).evaluate(FormulaVariables::all(50));
        EXPECT_EQ(r.error.genCode, c.code);
        EXPECT_EQ(r.error.position, c.position);
    }
}

// Every joined, shared or reordered step answers what the steps as parsed
// answer: sums of seasonal terms in every order and sign, terms whose partner
// is read twice or comes later, repeated terms, and steps that fail.
TEST(ExpressionSteps, JoinedStepsAnswerAsTheParsedSteps)
{
    // Deeper than the evaluator's own frame holds, and with many saved
    // values.
    QString deep = QStringLiteral("NPROG");
    // Each step wraps the previous text as RAA-i*(...), giving 150 levels of nesting.
    for (int i = 0; i < 150; ++i)
        deep = QStringLiteral("RAA-%1*(%2)").arg(i).arg(deep);
    QString manySaved = QStringLiteral("0");
    // Sixty distinct SQRT terms, each written twice, so the evaluator must hold many shared
    // results at once.
    for (int i = 0; i < 60; ++i)
        manySaved += QStringLiteral("+SQRT(NPROG-%1)*SQRT(NPROG-%1)").arg(i);
    // The list also holds texts that fail to compile or evaluate (the unknown FOO, "1+", an empty
    // text), since joined steps must fail exactly where the parsed ones do.
    const QString texts[] = {
        QStringLiteral("10.789-6.330*COS(0.0172142*NPROG)+1.223*SIN(0.0172142*NPROG)"
                       "-0.090*COS(0.0344284*NPROG)+0.012*SIN(0.0344284*NPROG)"
                       "+0.041*COS(0.0516426*NPROG)-0.025*SIN(0.0516426*NPROG)"),
        QStringLiteral("5*COS(0.02*NPROG)+3-2*SIN(0.02*NPROG)"),
        QStringLiteral("5*SIN(0.02*NPROG)-3+2*COS(0.02*NPROG)"),
        QStringLiteral("3-5*SIN(0.02*NPROG)-2*COS(0.02*NPROG)"),
        QStringLiteral("-3-SIN(NPROG*0.3)*5+COS(NPROG*0.3)*2"),
        QStringLiteral("1-2*SIN(0.1*NPROG)-3*COS(0.1*NPROG)+4*COS(0.1*NPROG)"),
        QStringLiteral("2*SIN(0.1*NPROG)+RAA+3*COS(0.1*NPROG)"),
        QStringLiteral("RAA+SIN(MAXI*2)*3+COS(MAXI*2)*4-SIN(MINI/4)*2-COS(MINI/4)"),
        QStringLiteral("COS(0.1*NPROG)*SIN(0.1*NPROG)+2*SIN(0.1*NPROG)"),
        QStringLiteral("0-0*COS(0*NPROG)+0*SIN(0*NPROG)"),
        QStringLiteral("1/(NPROG-100)+SIN(0.01*NPROG)*2+COS(0.01*NPROG)"),
        QStringLiteral("SQRT(NPROG-200)-3*COS(0.5*NPROG)+SIN(0.5*NPROG)*2"),
        QStringLiteral("LOG(NPROG-10)*2+EXP(NPROG)-TAN(NPROG)+ASIN(NPROG/400)+ACOS(RAA)"),
        QStringLiteral("(PDFA/100)^2.205+NPROG^2+2^NPROG+RAA^MAXI-9999999999^40"),
        QStringLiteral("(ETC-6.334/(PDFA/100)^2.205+ABS(ETC-6.334/(PDFA/100)^2.205))/2"),
        QStringLiteral("INT(NPROG/7)*7-ABS(NPROG-183)/NPROG+ATAN(KC)-NPROG/RAA"),
        QStringLiteral("0.0023*RAA*((MAXI+MINI)/2+17.8)*SQRT(ABS(MAXI-MINI))"),
        QStringLiteral("2*3-NPROG*4/8+-(NPROG)-PI()*NPROG"),
        deep,
        manySaved,
        QStringLiteral("FOO+SIN(0.1*NPROG)*2+COS(0.1*NPROG)"),
        QStringLiteral("1+"),
        QString(),
    };
    for (const QString &text : texts)
        EXPECT_TRUE(FormulaReference::answersAsParsed(text));
}

// Each appended "+NPROG*2-(NPROG+1)" adds 6 - 4 = 2 when NPROG is 3, so 5000 of them give 3 +
// 10000.
TEST(ExpressionSharing, AVeryLongSumStillEvaluates)
{
    QString text = QStringLiteral("NPROG");
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("+NPROG*2-(NPROG+1)");
    const ExpressionResult r = evaluateFormula(text, FormulaVariables::all(3));
    ASSERT_TRUE(r.ok()) << r.error.description.toStdString();
    EXPECT_DOUBLE_EQ(r.value, 3 + 5000 * 2);
}

} // namespace

// Four hundred nines exceed the largest double, so the number must be refused at compile rather
// than read as infinity or zero; the message gives the 1-based column 3 where the number starts
// after "1+", and the same text alone also fails.
TEST(ExpressionOverflow, ANumberTooLargeForADoubleIsAnErrorNotZero)
{
    const QString huge = QString(400, QLatin1Char('9'));
    const Expression e = Expression::compile(QStringLiteral("1+") + huge);
    EXPECT_FALSE(e.isValid());
    EXPECT_EQ(e.error().genCode, ExpressionError::Syntax);
    EXPECT_EQ(e.error().description, QStringLiteral("Numero troppo grande in posizione 3."));
    EXPECT_FALSE(evaluateFormula(huge, FormulaVariables::all(1)).ok());
}
