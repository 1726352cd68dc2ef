// Compiles any text as a formula and evaluates it with every variable bound,
// with none bound and with values at the edges of a double. A formula of the
// day number alone must answer from its day table as the evaluator does.
#include "runtime/DayNumberTable.h"
#include "runtime/Expression.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
    if (const auto table = DayNumberTable::tabulate(e)) {
        for (const double day : { 1.0, 59.0, 60.0, 200.0, 366.0, 0.0, 367.0, 2.5 }) {
            const ExpressionResult direct
                = e.evaluate(FormulaVariables().bind(FormulaVariable::NPROG, day));
            const ExpressionResult tabulated = table->evaluate(day);
            if (std::memcmp(&direct.value, &tabulated.value, sizeof(double)) != 0
                || direct.error.genCode != tabulated.error.genCode
                || direct.error.position != tabulated.error.position
                || direct.error.description != tabulated.error.description)
                std::abort();
        }
    }
    return 0;
}
