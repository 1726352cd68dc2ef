// Compiles any text as a formula and evaluates it with every variable bound,
// with none bound and with values at the edges of a double. The compiled
// program must answer what the steps as parsed answer, and a formula of the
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
    const Expression asParsed = Expression::compileAsParsed(text);
    (void)e.variables();
    (void)e.unknownName();
    const auto same = [](const ExpressionResult &a, const ExpressionResult &b) {
        return std::memcmp(&a.value, &b.value, sizeof(double)) == 0
            && a.error.genCode == b.error.genCode && a.error.position == b.error.position
            && a.error.description == b.error.description;
    };
    for (const double v : { 0.0, 1.5, -7.0, std::numeric_limits<double>::max() }) {
        if (!same(
                e.evaluate(FormulaVariables::all(v)), asParsed.evaluate(FormulaVariables::all(v))))
            std::abort();
    }
    if (!same(e.evaluate(FormulaVariables()), asParsed.evaluate(FormulaVariables())))
        std::abort();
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
