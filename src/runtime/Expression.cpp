#include "runtime/Expression.h"
#include "runtime/ExpressionProgram.h"

#include <cmath>
#include <math.h> // sincos

namespace {

ExpressionResult failure(int code, const QString &description, int position)
{
    ExpressionResult result;
    result.value = 0.0;
    result.error.genCode = code;
    result.error.description = description;
    result.error.position = position;
    return result;
}

ExpressionResult divisionByZero(int position)
{
    return failure(ExpressionError::DivisionByZero,
        position >= 0 ? QStringLiteral("Divisione per zero in posizione %1.").arg(position + 1)
                      : QStringLiteral("Divisione per zero."),
        position);
}

ExpressionResult notFinite(int position)
{
    return failure(ExpressionError::Argument,
        position >= 0 ? QStringLiteral("Il calcolo in posizione %1 non dà un numero "
                                       "finito.")
                            .arg(position + 1)
                      : QStringLiteral("Il risultato non è un numero finito."),
        position);
}

// The C library's sincos runs the same code as its sin and cos, so the pair
// is bit for bit the two calls, for the price of little more than one.
inline void sineAndCosine(double x, double &sine, double &cosine)
{
#if defined(__GLIBC__)
    ::sincos(x, &sine, &cosine);
#else
    sine = std::sin(x);
    cosine = std::cos(x);
#endif
}

} // namespace

QString formulaVariableName(FormulaVariable variable)
{
    static const char *const Names[FormulaVariableCount]
        = { "NPROG", "RAA", "MINI", "MAXI", "ET0CD", "KC", "PDFA", "ETC", "PREC", "IRRI", "ETF" };
    return QLatin1String(Names[int(variable)]);
}

FormulaVariables FormulaVariables::all(double value)
{
    FormulaVariables variables;
    for (int i = 0; i < FormulaVariableCount; ++i)
        variables.bind(FormulaVariable(i), value);
    return variables;
}

double applyExpressionFunction(ExpressionFunction function, double x)
{
    switch (function) {
    case ExpressionFunction::Sqrt:
        return std::sqrt(x);
    case ExpressionFunction::Exp:
        return std::exp(x);
    case ExpressionFunction::Log:
        return std::log(x);
    case ExpressionFunction::Log10:
        return std::log10(x);
    case ExpressionFunction::Abs:
        return std::fabs(x);
    case ExpressionFunction::Int:
        return std::trunc(x);
    case ExpressionFunction::Sin:
        return std::sin(x);
    case ExpressionFunction::Cos:
        return std::cos(x);
    case ExpressionFunction::Tan:
        return std::tan(x);
    case ExpressionFunction::Asin:
        return std::asin(x);
    case ExpressionFunction::Acos:
        return std::acos(x);
    case ExpressionFunction::Atan:
        return std::atan(x);
    }
    return std::nan("");
}

Expression::Expression()
{
    m_error.genCode = ExpressionError::Syntax;
    m_error.description = QStringLiteral("La formula è vuota.");
}

FormulaVariableSet Expression::variables() const
{
    return m_program ? m_program->variables : FormulaVariableSet(0);
}

QString Expression::unknownName() const
{
    return m_program ? m_program->unknownName : QString();
}

ExpressionResult Expression::evaluate(const FormulaVariables &variables) const
{
    if (!m_program) {
        ExpressionResult result;
        result.error = m_error;
        return result;
    }
    const Program &program = *m_program;

    // Names are checked once here, so the loop below never looks at bindings.
    if (!program.unknownName.isEmpty())
        return failure(ExpressionError::Argument,
            QStringLiteral("Variabile non definita %1 in posizione %2.")
                .arg(program.unknownName)
                .arg(program.unknownPosition + 1),
            program.unknownPosition);
    if (const FormulaVariableSet missing = program.variables & ~variables.bound()) {
        for (int i = 0; i < FormulaVariableCount; ++i) {
            if (missing & variableBit(FormulaVariable(i)))
                return failure(ExpressionError::Argument,
                    QStringLiteral("Variabile non definita %1.")
                        .arg(formulaVariableName(FormulaVariable(i))),
                    -1);
        }
    }

    // The top of the stack lives in a register; the values under it in
    // memory, the deepest first. Saved values are repeated sub-expressions.
    constexpr int LocalSize = 64;
    double localStack[LocalSize];
    double localSaved[LocalSize];
    std::vector<double> large;
    double *stack = localStack;
    double *saved = localSaved;
    if (program.maxStack > LocalSize || program.savedCount > LocalSize) {
        large.resize(std::size_t(program.maxStack + program.savedCount));
        stack = large.data();
        saved = large.data() + program.maxStack;
    }
    double *under = stack; // the next free place under the top
    double top = 0.0;
    const double *v = variables.data();

    for (const ExpressionInstruction &in : program.code) {
        switch (in.op) {
        case ExpressionOp::PushConst:
            *under++ = top;
            top = in.constant;
            break;
        case ExpressionOp::PushVar:
            *under++ = top;
            top = v[in.index];
            break;
        case ExpressionOp::PushMulKV:
            *under++ = top;
            top = v[in.index] * in.constant;
            break;
        case ExpressionOp::Load:
            *under++ = top;
            top = saved[in.index];
            break;
        case ExpressionOp::Store:
            saved[in.index] = top;
            break;
        case ExpressionOp::Add:
            top = *--under + top;
            break;
        case ExpressionOp::Sub:
            top = *--under - top;
            break;
        case ExpressionOp::Mul:
            top = *--under * top;
            break;
        case ExpressionOp::Div:
            if (top == 0.0)
                return divisionByZero(in.position);
            top = *--under / top;
            break;
        case ExpressionOp::Pow: {
            const double base = *--under;
            if (!std::isfinite(base) || !std::isfinite(top))
                return notFinite(in.position);
            top = std::pow(base, top);
            if (!std::isfinite(top))
                return notFinite(in.position);
            break;
        }
        case ExpressionOp::AddMulK:
            top = *--under + top * in.constant;
            break;
        case ExpressionOp::SubMulK:
            top = *--under - top * in.constant;
            break;
        case ExpressionOp::AddMulSavedK:
            top = top + saved[in.index] * in.constant;
            break;
        case ExpressionOp::SubMulSavedK:
            top = top - saved[in.index] * in.constant;
            break;
        case ExpressionOp::AddK:
            top += in.constant;
            break;
        case ExpressionOp::SubK:
            top -= in.constant;
            break;
        case ExpressionOp::MulK:
            top *= in.constant;
            break;
        case ExpressionOp::DivK:
            if (in.constant == 0.0)
                return divisionByZero(in.position);
            top /= in.constant;
            break;
        case ExpressionOp::PowK:
            if (!std::isfinite(top))
                return notFinite(in.position);
            top = in.constant == 2.0 ? top * top : std::pow(top, in.constant);
            if (!std::isfinite(top))
                return notFinite(in.position);
            break;
        case ExpressionOp::AddV:
            top += v[in.index];
            break;
        case ExpressionOp::SubV:
            top -= v[in.index];
            break;
        case ExpressionOp::MulV:
            top *= v[in.index];
            break;
        case ExpressionOp::DivV:
            if (v[in.index] == 0.0)
                return divisionByZero(in.position);
            top /= v[in.index];
            break;
        case ExpressionOp::PowV:
            if (!std::isfinite(top))
                return notFinite(in.position);
            top = std::pow(top, v[in.index]);
            if (!std::isfinite(top))
                return notFinite(in.position);
            break;
        case ExpressionOp::RSubK:
            top = in.constant - top;
            break;
        case ExpressionOp::RDivK:
            if (top == 0.0)
                return divisionByZero(in.position);
            top = in.constant / top;
            break;
        case ExpressionOp::Neg:
            top = -top;
            break;
        // Sine, cosine, arc tangent, absolute value and truncation give a
        // finite number for a finite one, and anything else reaches the final
        // check; the others are checked where they fail.
        case ExpressionOp::Sin:
            top = std::sin(top);
            break;
        case ExpressionOp::Cos:
            top = std::cos(top);
            break;
        case ExpressionOp::SinCos:
        case ExpressionOp::CosSin: {
            double sine;
            double cosine;
            sineAndCosine(top, sine, cosine);
            const bool sineOnTop = in.op == ExpressionOp::SinCos;
            top = sineOnTop ? sine : cosine;
            saved[in.index] = sineOnTop ? cosine : sine;
            break;
        }
        case ExpressionOp::Atan:
            top = std::atan(top);
            break;
        case ExpressionOp::Abs:
            top = std::fabs(top);
            break;
        case ExpressionOp::Int:
            top = std::trunc(top);
            break;
        case ExpressionOp::Sqrt:
            top = std::sqrt(top);
            if (!std::isfinite(top))
                return notFinite(in.position);
            break;
        case ExpressionOp::Exp:
        case ExpressionOp::Log:
        case ExpressionOp::Log10:
        case ExpressionOp::Tan:
        case ExpressionOp::Asin:
        case ExpressionOp::Acos:
            top = applyExpressionFunction(
                ExpressionFunction(int(in.op) - int(ExpressionOp::Sqrt)), top);
            if (!std::isfinite(top))
                return notFinite(in.position);
            break;
        }
    }

    ExpressionResult result;
    result.value = top;
    if (!std::isfinite(result.value))
        return notFinite(-1);
    return result;
}

ExpressionResult evaluateFormula(QStringView text, const FormulaVariables &variables)
{
    return Expression::compile(text).evaluate(variables);
}
