#include "gui/NumberValidator.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

int refusals = 0;
void countRefusal()
{
    ++refusals;
}

struct Typed
{
    int length;
    int decimals;
    bool sign;
    const char *keys;
    const char *shown;
    int refused;
};

void PrintTo(const Typed &c, std::ostream *os)
{
    *os << c.keys << " in " << c.length << "." << c.decimals;
}

class NumberValidatorKeys : public ::testing::TestWithParam<Typed>
{
};

// Key by key into a line edit: a comma is the point, and every keystroke is
// taken whole or refused with the sound.
TEST_P(NumberValidatorKeys, TakesEachKeyWholeOrRefusesItAloud)
{
    const Typed &c = GetParam();
    QLineEdit edit;
    NumberValidator::attach(&edit, c.length, c.decimals, c.sign, &countRefusal);
    edit.show();
    refusals = 0;
    for (const char *k = c.keys; *k; ++k)
        QTest::keyClick(&edit, *k);
    EXPECT_EQ(edit.text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(refusals, c.refused);
}

INSTANTIATE_TEST_SUITE_P(Tasti, NumberValidatorKeys,
    ::testing::Values(Typed { 5, 1, true, "2,5", "2.5", 0 }, Typed { 5, 1, true, "2.5", "2.5", 0 },
        Typed { 5, 1, true, ",5", ".5", 0 }, Typed { 5, 1, true, "12,", "12.", 0 },
        Typed { 5, 2, true, "0,85", "0.85", 0 }, Typed { 5, 2, true, "-4,75", "-4.75", 0 },
        Typed { 5, 1, true, "2,5,", "2.5", 1 }, Typed { 5, 1, true, "2.,5", "2.5", 1 },
        Typed { 5, 1, true, "2,55", "2.5", 1 }, Typed { 5, 1, true, "123456", "12345", 1 },
        Typed { 5, 1, true, "1-2", "12", 1 }, Typed { 5, 1, false, "-2", "2", 1 },
        Typed { 3, 0, false, "8,5", "85", 1 }, Typed { 3, 0, false, "8.5", "85", 1 },
        Typed { 3, 0, false, "1a0", "10", 1 }));

// An edit whose reader judges the whole text at the end (a grid's cell) has
// only its decimal mark looked at as it is typed.
TEST(NumberValidator, ADecimalMarkEditLeavesTheRestToItsReader)
{
    QLineEdit edit;
    NumberValidator::attachDecimalMark(&edit, &countRefusal);
    edit.show();
    refusals = 0;
    QTest::keyClicks(&edit, "x12,345,6");
    EXPECT_EQ(edit.text(), "x12.3456");
    EXPECT_EQ(refusals, 1);
}

// A paste is one keystroke: it goes in whole, its comma as the point, or not
// at all.
TEST(NumberValidator, APasteGoesInWholeOrNotAtAll)
{
    QLineEdit edit;
    NumberValidator::attach(&edit, 5, 1, true, &countRefusal);
    edit.show();
    refusals = 0;
    const struct
    {
        const char *pasted;
        const char *shown;
    } cases[] = { { "2,5", "2.5" }, { "12,5", "12.5" }, { "2,5,0", "7" }, { "2,55", "7" },
        { "123456", "7" }, { "1.234,5", "7" },
        // Blanks and line ends around the number are left out (a spreadsheet
        // cell is copied with its line end); a blank inside it is refused.
        { " 2,5 \n", "2.5" }, { "\t-4,5\r\n", "-4.5" }, { "  123.4  ", "123.4" }, { "2 ,5", "7" },
        { "1 2", "7" }, { " \n", "" } };
    int refused = 0;
    for (const auto &c : cases) {
        edit.setText(QStringLiteral("7"));
        edit.selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        edit.paste();
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.shown)) << c.pasted;
        if (QString::fromLatin1(c.shown) == QLatin1String("7"))
            ++refused;
        EXPECT_EQ(refusals, refused) << c.pasted;
    }
}

} // namespace
