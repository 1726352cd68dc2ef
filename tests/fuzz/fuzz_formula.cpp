// Compiles any text as a formula and evaluates it with every variable bound,
// with none bound and with values at the edges of a double.
#include "runtime/Expression.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const Expression e = Expression::compile(text);
    (void)e.variables();
    (void)e.unknownName();
    for (const double v : { 0.0, 1.5, -7.0, std::numeric_limits<double>::max() })
        (void)e.evaluate(FormulaVariables::all(v));
    (void)e.evaluate(FormulaVariables());
    (void)evaluateFormula(text, FormulaVariables::all(2.0));
    return 0;
}
