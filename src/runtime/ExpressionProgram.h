#pragma once

#include "runtime/Expression.h"

#include <cstdint>
#include <vector>

// The compiled form of a formula: a short program for a stack machine. Kept
// out of Expression.h because only the compiler and the evaluator use it.

enum class ExpressionOp : std::uint8_t {
    PushConst, // push constant
    PushVar, // push variable index
    Add,
    Sub,
    Mul,
    Div,
    Pow,
    // The right operand is the constant (K) or the variable (V): most formula
    // steps have a plain number or name on the right, so fusing the push into
    // the operation halves the work of the loop.
    AddK,
    SubK,
    MulK,
    DivK,
    PowK,
    AddV,
    SubV,
    MulV,
    DivV,
    PowV,
    // A plain number or name on the left of a commutative operation, or a
    // number on the left of - and /, is fused the same way (RSubK: k - top).
    RSubK,
    RDivK,
    Neg,
    // Written only by the optimiser (ExpressionOptimizer.cpp), never by the
    // parser:
    // push constant * variable, the commonest step of a formula ("0.0023*RAA")
    PushMulKV,
    // next = next + top * constant (and -): a weighted term added to a sum
    AddMulK,
    SubMulK,
    // top = top + saved value * constant (and -): the same, for a term whose
    // value was saved (the sine beside a cosine)
    AddMulSavedK,
    SubMulSavedK,
    // A sub-expression that occurs again is computed once: Store copies the
    // top into slot index, Load pushes it back where it occurs again.
    Store,
    Load,
    // Sine and cosine of the same argument in one call: SinCos leaves the
    // sine on top and puts the cosine in slot index, CosSin the other way.
    SinCos,
    CosSin,
    // push the sine (cosine) of constant * variable index, save its cosine
    // (sine) in slot: the argument and both functions of a seasonal term
    PushSinCosKV,
    PushCosSinKV,
    // top = top + sine (cosine) of constant * variable index * factor, its
    // cosine (sine) saved in slot, and the - forms: a whole seasonal term
    AddSinCosKV,
    SubSinCosKV,
    AddCosSinKV,
    SubCosSinKV,
    // top = top + sine (cosine) of constant * variable index * factor
    //           + its cosine (sine) * factor2:
    // a seasonal term and its partner on the same argument, one after the
    // other. A term taken away has its factor negated, which gives the same
    // number: x - y * f is x + y * -f exactly.
    AddSinCosPairKV,
    AddCosSinPairKV,
    // push base + the same two terms: a number and a pair that open a sum
    PushSinCosPairKV,
    PushCosSinPairKV,
    // the last step of every program
    End,
    // One-argument functions, one operation each so the loop needs no second
    // dispatch; in the order of ExpressionFunction.
    Sqrt,
    Exp,
    Log,
    Log10,
    Abs,
    Int,
    Sin,
    Cos,
    Tan,
    Asin,
    Acos,
    Atan,
};

constexpr int ExpressionOpCount = int(ExpressionOp::Atan) + 1;

// In the order of the function operations of ExpressionOp.
enum class ExpressionFunction : std::uint8_t {
    Sqrt,
    Exp,
    Log,
    Log10,
    Abs,
    Int,
    Sin,
    Cos,
    Tan,
    Asin,
    Acos,
    Atan,
};

struct ExpressionInstruction
{
    ExpressionOp op;
    std::uint8_t index = 0; // variable or function
    std::int32_t position = -1; // in the text, for error messages
    double constant = 0.0;
    std::uint8_t slot = 0; // the saved value of the sine and cosine steps
    double factor = 0.0; // of the whole seasonal terms
    double factor2 = 0.0; // of the partner in a seasonal pair
    double base = 0.0; // the number a pushed seasonal pair is added to
};

struct Expression::Program
{
    std::vector<ExpressionInstruction> code;
    int maxStack = 0;
    int savedCount = 0; // for Store, Load, SinCos and CosSin
    int frameSize = 0; // maxStack + savedCount
    FormulaVariableSet variables = 0;
    // The variables, and UnknownNameBit when the text names an unknown
    // name: the bindings must give all of it.
    FormulaVariableSet needed = 0;
    QString unknownName; // a name that is not a formula variable
    int unknownPosition = -1;

    // No binding gives it.
    static constexpr FormulaVariableSet UnknownNameBit = 0x8000;
    static_assert(FormulaVariableCount < 15);
};

constexpr ExpressionOp functionOp(ExpressionFunction function)
{
    return ExpressionOp(int(ExpressionOp::Sqrt) + int(function));
}

// Applies a one-argument function.
double applyExpressionFunction(ExpressionFunction function, double x);

// Rewrites a parsed program into a faster one that computes the same numbers
// with the same operations in the same order, so every result and every
// failure stays bit for bit what the parsed program gives, and finishes it as
// sizeExpressionProgram does.
void optimizeExpressionProgram(Expression::Program &program);
// Finishes a program left as parsed: appends End and sets maxStack,
// frameSize and needed.
void sizeExpressionProgram(Expression::Program &program);
