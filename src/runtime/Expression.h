#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The formula language of the parameter tables.
//
// A formula is arithmetic over decimal numbers ("12", "12.5", ".5") and the
// eleven formula variables, with + - * /, power ^ (also written **), unary
// minus and plus, parentheses and the one-argument functions SQRT, EXP, LOG
// (natural), LOG10, ABS, INT (truncates towards zero), SIN, COS, TAN, ASIN,
// ACOS, ATAN (radians) and PI(). Names and functions are matched without
// regard to case; blanks around tokens are skipped.
//
// Precedence, loosest first:
//   + -            binary, left-associative
//   * /            binary, left-associative
//   - +            unary
//   ^ **           power, right-associative, binds tighter than unary minus:
//                  -2^2 = -4, 2^3^2 = 512, 2^-1 = 0.5
//
// A formula is compiled once into a small program and evaluated many times
// with the variables bound per call. Nothing a formula says can reach a file
// or the program: no other functions exist.

// The variables a formula may name, in the order of the formula editor.
enum class FormulaVariable : std::uint8_t {
    NPROG,
    RAA,
    MINI,
    MAXI,
    ET0CD,
    KC,
    PDFA,
    ETC,
    PREC,
    IRRI,
    ETF,
};
constexpr int FormulaVariableCount = 11;

// The variable's name as formulas write it ("NPROG").
QString formulaVariableName(FormulaVariable variable);

// Bit set of formula variables (bit n = FormulaVariable n).
using FormulaVariableSet = std::uint16_t;
constexpr FormulaVariableSet variableBit(FormulaVariable v)
{
    return FormulaVariableSet(1u << unsigned(v));
}

// Values bound for one evaluation. Only bound variables are visible: a
// formula naming an unbound one fails with code 30.
class FormulaVariables
{
public:
    FormulaVariables &bind(FormulaVariable v, double value)
    {
        m_values[std::size_t(v)] = value;
        m_bound |= variableBit(v);
        return *this;
    }
    // Binds all eleven variables to one value (the formula editor's trial).
    static FormulaVariables all(double value);

    double value(FormulaVariable v) const { return m_values[std::size_t(v)]; }
    FormulaVariableSet bound() const { return m_bound; }
    const double *data() const { return m_values.data(); }

private:
    std::array<double, FormulaVariableCount> m_values {};
    FormulaVariableSet m_bound = 0;
};

// A failure of a formula, with the generic code the editors' error handler
// looks at.
struct ExpressionError
{
    enum Code : int {
        None = 0,
        DivisionByZero = 5, // a division by zero while evaluating
        Syntax = 7, // empty text, bad character, unbalanced parentheses,
                    // missing operand, trailing input, wrong argument count
        Argument = 30, // unbound or unknown name, unknown function, a result
                       // that is not a finite number
    };

    int genCode = None;
    QString description; // one Italian sentence, for the user
    int position = -1; // 0-based character position in the text, -1 when none

    bool isError() const { return genCode != None; }
};

// The value of one evaluation, or its failure.
struct ExpressionResult
{
    double value = 0.0;
    ExpressionError error;

    bool ok() const { return !error.isError(); }
};

// One compiled formula. Cheap to copy (the program is shared and immutable).
class Expression
{
public:
    // An empty text: not valid (code 7).
    Expression();

    // Compiles text; check isValid()/error() before evaluating.
    static Expression compile(QStringView text);
    // The text compiled as the parser writes it, without the rewriting that
    // joins steps and computes repeated terms once: slower, and the reference
    // that compile()'s programs must match bit for bit, failures included.
    static Expression compileAsParsed(QStringView text);

    bool isValid() const { return !m_error.isError(); }
    const ExpressionError &error() const { return m_error; }
    // The text as given to compile().
    const QString &text() const { return m_text; }

    // The formula variables the text names (known names only).
    FormulaVariableSet variables() const;
    // The first name the text uses that is not one of the eleven variables,
    // empty when there is none. Such a name can never be bound.
    QString unknownName() const;

    // Evaluates with these bindings. A compile failure is returned as is.
    ExpressionResult evaluate(const FormulaVariables &variables) const;

    struct Program;

private:
    static Expression compile(QStringView text, bool optimize);

    QString m_text;
    ExpressionError m_error;
    std::shared_ptr<const Program> m_program;
};

// Compiles and evaluates once (the formula editors' trial).
ExpressionResult evaluateFormula(QStringView text, const FormulaVariables &variables);
