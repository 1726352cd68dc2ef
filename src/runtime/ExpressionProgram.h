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
};

struct Expression::Program
{
    std::vector<ExpressionInstruction> code;
    int maxStack = 0;
    FormulaVariableSet variables = 0;
    QString unknownName; // a name that is not a formula variable
    int unknownPosition = -1;
};

constexpr ExpressionOp functionOp(ExpressionFunction function)
{
    return ExpressionOp(int(ExpressionOp::Sqrt) + int(function));
}

// Applies a one-argument function.
double applyExpressionFunction(ExpressionFunction function, double x);
