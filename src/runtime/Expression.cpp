/*
 * Runs compiled formula programs on a stack machine and turns their failures into coded results.
 * evaluate first rejects a program whose needed variables are not all bound. It then walks the
 * instruction array to End, keeping the top of the stack in a local and the rest, plus the slots
 * of saved sub-expressions, in one frame. A failing step returns at once with code 5 or 30 and a
 * 1-based position in its message, and a final check catches any other non-finite value.
 */
#include "runtime/Expression.h"
#include "runtime/ExpressionProgram.h"

#include <cmath>
#include <iterator>
#include <math.h> // sincos
#include <memory>

namespace {

// The failures are built out of the evaluation's way: a formula that fails
// is rare, and the loop runs faster without their code among its steps.
[[gnu::cold]] [[gnu::noinline]] ExpressionResult failure(
    int code, const QString &description, int position)
{
    // Every failure carries the value 0.0, so a caller that ignores ok() reads zero rather than a
    // partial result.
    ExpressionResult result;
    result.value = 0.0;
    result.error.genCode = code;
    result.error.description = description;
    result.error.position = position;
    return result;
}

[[gnu::cold]] [[gnu::noinline]] ExpressionResult divisionByZero(int position)
{
    // position is 0-based and the message shows it 1-based, so a fault at character 4 says
    // position 5; a negative position drops it from the message.
    return failure(ExpressionError::DivisionByZero,
        position >= 0 ? QStringLiteral("Divisione per zero in posizione %1.").arg(position + 1)
                      : QStringLiteral("Divisione per zero."),
        position);
}

[[gnu::cold]] [[gnu::noinline]] ExpressionResult notFinite(int position)
{
    return failure(ExpressionError::Argument,
        position >= 0 ? QStringLiteral("Il calcolo in posizione %1 non dà un numero "
                                       "finito.")
                            .arg(position + 1)
                      : QStringLiteral("Il risultato non è un numero finito."),
        position);
}

// The first name of the formula that the bindings do not give.
[[gnu::cold]] [[gnu::noinline]] ExpressionResult unbound(
    const Expression::Program &program, const FormulaVariables &variables)
{
    // A name outside the eleven variables is reported first, with its place; only after that is a
    // known variable left unbound reported.
    if (!program.unknownName.isEmpty())
        return failure(ExpressionError::Argument,
            QStringLiteral("Variabile non definita %1 in posizione %2.")
                .arg(program.unknownName)
                .arg(program.unknownPosition + 1),
            program.unknownPosition);
    // These are the variables the program names minus those bound; the loop reports the
    // lowest-numbered one, so NPROG comes before RAA.
    const FormulaVariableSet missing = program.variables & ~variables.bound();
    for (int i = 0; i < FormulaVariableCount; ++i) {
        if (missing & variableBit(FormulaVariable(i)))
            return failure(ExpressionError::Argument,
                QStringLiteral("Variabile non definita %1.")
                    .arg(formulaVariableName(FormulaVariable(i))),
                -1);
    }
    // Reached only when needed asks for a variable that neither check above finds, so the message
    // names none.
    return failure(ExpressionError::Argument, QStringLiteral("Variabile non definita."), -1);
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

// start + the first of the pair * factor + the other * factor2, in that
// order: a seasonal pair (the sine then its cosine, or the cosine then its
// sine) on one argument, added to the sum it belongs to.
template <bool SineFirst>
inline double withSeasonalPair(double start, const double *v, const ExpressionInstruction &in)
{
    double sine;
    double cosine;
    // Adding the first term before the second keeps the rounding of the written sum start + a + b.
    sineAndCosine(v[in.index] * in.constant, sine, cosine);
    const double sum = start + (SineFirst ? sine : cosine) * in.factor;
    return sum + (SineFirst ? cosine : sine) * in.factor2;
}

} // namespace

QString formulaVariableName(FormulaVariable variable)
{
    // The list is indexed by the enum's value, so it must keep the order of FormulaVariable.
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
    // A value outside the enum falls out of the switch and yields NaN rather than a number.
    return std::nan("");
}

Expression::Expression()
{
    // A default Expression has no program, so evaluate returns this code-7 error as it stands.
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
    // A compile failure has no program; its error is returned with the value 0.0.
    if (!m_program) {
        ExpressionResult result;
        result.error = m_error;
        return result;
    }
    const Program &program = *m_program;

    // A name nobody can bind and an unbound variable are found here, out of
    // the way, so the loop below never looks at bindings.
    if (program.needed & ~variables.bound()) [[unlikely]]
        return unbound(program, variables);

    // The top of the stack lives in a register; the values under it in
    // memory, the deepest first, and after them the saved values (repeated
    // sub-expressions).
    constexpr int LocalSize = 128;
    // A formula whose frame fits in 128 doubles runs on this stack array; a larger one gets a heap
    // frame, which large frees on every return path.
    double local[LocalSize];
    std::unique_ptr<double[]> large;
    double *stack = local;
    if (program.frameSize > LocalSize) [[unlikely]] {
        large = std::make_unique_for_overwrite<double[]>(std::size_t(program.frameSize));
        stack = large.get();
    }
    // Saved slots begin after maxStack places, so pushes never overwrite a stored sub-expression
    // as long as maxStack bounds the depth.
    double *const saved = stack + program.maxStack;
    double *under = stack; // the next free place under the top
    // The first push spills this unused 0.0 into stack[0], a place below the formula's first
    // operand.
    double top = 0.0;
    const double *v = variables.data();

    // Every program ends with End, so a step needs no test for the end.
    const ExpressionInstruction *pc = program.code.data();
    // clang-format off
#if defined(__GNUC__)
    // One jump per step straight to the next step's handler (a GNU
    // extension): each handler predicts its own successor, where a switch
    // shares one jump among all steps. In the order of ExpressionOp.
    static const void *const handlers[] = {
        &&op_PushConst, &&op_PushVar, &&op_Add, &&op_Sub, &&op_Mul,
        &&op_Div, &&op_Pow, &&op_AddK, &&op_SubK, &&op_MulK,
        &&op_DivK, &&op_PowK, &&op_AddV, &&op_SubV, &&op_MulV,
        &&op_DivV, &&op_PowV, &&op_RSubK, &&op_RDivK, &&op_Neg,
        &&op_PushMulKV, &&op_AddMulK, &&op_SubMulK, &&op_AddMulSavedK, &&op_SubMulSavedK,
        &&op_Store, &&op_Load, &&op_SinCos, &&op_CosSin, &&op_PushSinCosKV, &&op_PushCosSinKV,
        &&op_AddSinCosKV, &&op_SubSinCosKV, &&op_AddCosSinKV, &&op_SubCosSinKV,
        &&op_AddSinCosPairKV, &&op_AddCosSinPairKV, &&op_PushSinCosPairKV, &&op_PushCosSinPairKV,
        &&op_End, &&op_Sqrt,
        &&op_Exp, &&op_Log, &&op_Log10, &&op_Abs, &&op_Int,
        &&op_Sin, &&op_Cos, &&op_Tan, &&op_Asin, &&op_Acos,
        &&op_Atan,
    };
    // An op added to ExpressionOp but not to this table fails the build instead of jumping through
    // the wrong entry.
    static_assert(std::size(handlers) == std::size_t(ExpressionOpCount));
#define OP(name) op_##name
// NEXT advances pc before dispatching, so each handler finds its own instruction in pc.
#define NEXT goto *handlers[std::size_t((++pc)->op)]
    goto *handlers[std::size_t(pc->op)];
    {
#else
#define OP(name) case ExpressionOp::name
#define NEXT break
    for (;; ++pc) {
        switch (pc->op) {
#endif
        // Each push spills the old top to *under and grows the stack by one; each pop reads
        // *--under.
        OP(PushConst):
            *under++ = top;
            top = pc->constant;
            NEXT;
        OP(PushVar):
            *under++ = top;
            top = v[pc->index];
            NEXT;
        OP(PushMulKV):
            *under++ = top;
            top = v[pc->index] * pc->constant;
            NEXT;
        OP(Load):
            *under++ = top;
            top = saved[pc->index];
            NEXT;
        // Store copies top into a slot without popping it, so the next step still uses the value.
        OP(Store):
            saved[pc->index] = top;
            NEXT;
        OP(Add):
            top = *--under + top;
            NEXT;
        // The value below is the left operand: for 7-2, 7 lies under and 2 is top, giving 5.
        OP(Sub):
            top = *--under - top;
            NEXT;
        OP(Mul):
            top = *--under * top;
            NEXT;
        // The divisor is top, tested before the pop, so a zero divisor returns at once with this
        // instruction's position.
        OP(Div):
            if (top == 0.0)
                return divisionByZero(pc->position);
            top = *--under / top;
            NEXT;
        OP(Pow): {
            const double base = *--under;
            // Infinite or NaN operands and an overflowing result each return code 30, so a power
            // that overflows to infinity fails at its own position rather than at the end.
            if (!std::isfinite(base) || !std::isfinite(top))
                return notFinite(pc->position);
            top = std::pow(base, top);
            if (!std::isfinite(top))
                return notFinite(pc->position);
            NEXT;
        }
        // Pops the left operand and adds top times the constant, giving a + b*3 in one step.
        OP(AddMulK):
            top = *--under + top * pc->constant;
            NEXT;
        OP(SubMulK):
            top = *--under - top * pc->constant;
            NEXT;
        OP(AddMulSavedK):
            top = top + saved[pc->index] * pc->constant;
            NEXT;
        OP(SubMulSavedK):
            top = top - saved[pc->index] * pc->constant;
            NEXT;
        // The K and V forms take their right operand from the constant or from a variable and
        // leave the stack depth as it is.
        OP(AddK):
            top += pc->constant;
            NEXT;
        OP(SubK):
            top -= pc->constant;
            NEXT;
        OP(MulK):
            top *= pc->constant;
            NEXT;
        // The zero test runs on each evaluation and reports code 5 at this step's position.
        OP(DivK):
            if (pc->constant == 0.0)
                return divisionByZero(pc->position);
            top /= pc->constant;
            NEXT;
        OP(PowK):
            if (!std::isfinite(top))
                return notFinite(pc->position);
            // An exponent of 2 is a single multiplication, so 3^2 gives 9 without calling pow.
            top = pc->constant == 2.0 ? top * top : std::pow(top, pc->constant);
            if (!std::isfinite(top))
                return notFinite(pc->position);
            NEXT;
        OP(AddV):
            top += v[pc->index];
            NEXT;
        OP(SubV):
            top -= v[pc->index];
            NEXT;
        OP(MulV):
            top *= v[pc->index];
            NEXT;
        OP(DivV):
            if (v[pc->index] == 0.0)
                return divisionByZero(pc->position);
            top /= v[pc->index];
            NEXT;
        OP(PowV):
            if (!std::isfinite(top))
                return notFinite(pc->position);
            top = std::pow(top, v[pc->index]);
            if (!std::isfinite(top))
                return notFinite(pc->position);
            NEXT;
        // Reversed operands: the constant is the left side, so 10 - x with x = 4 gives 6.
        OP(RSubK):
            top = pc->constant - top;
            NEXT;
        OP(RDivK):
            if (top == 0.0)
                return divisionByZero(pc->position);
            top = pc->constant / top;
            NEXT;
        OP(Neg):
            top = -top;
            NEXT;
        // Sine, cosine, arc tangent, absolute value and truncation give a
        // finite number for a finite one, and anything else reaches the final
        // check; the others are checked where they fail.
        OP(Sin):
            top = std::sin(top);
            NEXT;
        OP(Cos):
            top = std::cos(top);
            NEXT;
        // Both functions of v[index]*constant come from one sincos call; the first one named goes
        // on top, and the other goes into saved[slot] for a later Load.
        OP(PushSinCosKV):
        OP(PushCosSinKV): {
            *under++ = top;
            double sine;
            double cosine;
            sineAndCosine(v[pc->index] * pc->constant, sine, cosine);
            const bool sineOnTop = pc->op == ExpressionOp::PushSinCosKV;
            top = sineOnTop ? sine : cosine;
            saved[pc->slot] = sineOnTop ? cosine : sine;
            NEXT;
        }
        OP(AddSinCosKV):
        OP(SubSinCosKV):
        OP(AddCosSinKV):
        OP(SubCosSinKV): {
            double sine;
            double cosine;
            sineAndCosine(v[pc->index] * pc->constant, sine, cosine);
            // Sine goes into the term for the SinCos forms and cosine for the CosSin forms, the
            // other is saved, and Add or Sub picks the sign: with factor 2 and sine 0.5,
            // AddSinCosKV adds 1 to top.
            const bool sineInTerm
                = pc->op == ExpressionOp::AddSinCosKV || pc->op == ExpressionOp::SubSinCosKV;
            const double term = (sineInTerm ? sine : cosine) * pc->factor;
            saved[pc->slot] = sineInTerm ? cosine : sine;
            if (pc->op == ExpressionOp::AddSinCosKV || pc->op == ExpressionOp::AddCosSinKV)
                top = top + term;
            else
                top = top - term;
            NEXT;
        }
        // Both terms of the pair are added to top in place; the Push forms instead start from the
        // instruction's base and spill the old top first.
        OP(AddSinCosPairKV):
            top = withSeasonalPair<true>(top, v, *pc);
            NEXT;
        OP(AddCosSinPairKV):
            top = withSeasonalPair<false>(top, v, *pc);
            NEXT;
        OP(PushSinCosPairKV):
            *under++ = top;
            top = withSeasonalPair<true>(pc->base, v, *pc);
            NEXT;
        OP(PushCosSinPairKV):
            *under++ = top;
            top = withSeasonalPair<false>(pc->base, v, *pc);
            NEXT;
        // Works like PushSinCosKV but on top itself: top becomes the first function named, and the
        // other goes to saved[index].
        OP(SinCos):
        OP(CosSin): {
            double sine;
            double cosine;
            sineAndCosine(top, sine, cosine);
            const bool sineOnTop = pc->op == ExpressionOp::SinCos;
            top = sineOnTop ? sine : cosine;
            saved[pc->index] = sineOnTop ? cosine : sine;
            NEXT;
        }
        OP(Atan):
            top = std::atan(top);
            NEXT;
        OP(Abs):
            top = std::fabs(top);
            NEXT;
        OP(Int):
            top = std::trunc(top);
            NEXT;
        // The square root of a negative number gives NaN, so SQRT(-1) fails here with code 30.
        OP(Sqrt):
            top = std::sqrt(top);
            if (!std::isfinite(top))
                return notFinite(pc->position);
            NEXT;
        // The ExpressionFunction is found by its offset from Sqrt, so both enums must list these
        // functions in the same order; Log, two after Sqrt, maps to the function two after Sqrt.
        OP(Exp):
        OP(Log):
        OP(Log10):
        OP(Tan):
        OP(Asin):
        OP(Acos):
            top = applyExpressionFunction(
                ExpressionFunction(int(pc->op) - int(ExpressionOp::Sqrt)), top);
            if (!std::isfinite(top))
                return notFinite(pc->position);
            NEXT;
        // End leaves the step loop with the program's last value in top.
        OP(End):
            goto finished;
#if defined(__GNUC__)
    }
#else
        }
    }
#endif
finished:
#undef OP
#undef NEXT
    // clang-format on

    ExpressionResult result;
    result.value = top;
    // Catches any non-finite result that no step checked, such as an Add that overflows to
    // infinity or SIN of infinity, and reports it with no position.
    if (!std::isfinite(result.value))
        return notFinite(-1);
    return result;
}

ExpressionResult evaluateFormula(QStringView text, const FormulaVariables &variables)
{
    // Compiles on every call; a caller that evaluates the same text repeatedly should keep the
    // Expression from compile instead.
    return Expression::compile(text).evaluate(variables);
}
