// Every formula the program ships runs as a program whose steps are joined
// and shared for speed; on every day of the year and with the variables at
// their edges it answers what its steps as parsed answer, to the bit.

#include "shipped_fixture.h"

#include "FormulaReference.h"

#include <gtest/gtest.h>

using namespace ShippedFixture;

namespace {

TEST(ShippedFormulaSteps, EveryShippedFormulaAnswersAsItsParsedSteps)
{
    const std::vector<ShippedFormula> formulas = shippedFormulas();
    ASSERT_GT(formulas.size(), 100u);
    for (const ShippedFormula &f : formulas) {
        SCOPED_TRACE(f.where.toStdString());
        ASSERT_TRUE(Expression::compile(f.text).isValid());
        EXPECT_TRUE(FormulaReference::answersAsParsed(f.text));
    }
}

} // namespace
