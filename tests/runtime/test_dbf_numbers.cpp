#include "runtime/DbfFormat.h"

#include "InLocale.h"

#include <QByteArray>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <locale.h>
#include <random>
#include <string>

// Numbers are read from N fields with a short path for the plain decimal
// texts every writer leaves there; whatever the path, a text reads as the
// general reader reads it, to the last bit, and a damaged text is refused by
// the strict read exactly as before.
namespace {

const DBField kNumber { "VALORE", 'N', 20, 0 };

// The value the general reader (strtod in the C locale, on the text without
// its blanks) gives, as the driver always read numbers. Its own locale, so
// that it reads the point whatever locale the process is in.
double generalReader(const QByteArray &text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const std::string trimmed = text.trimmed().toStdString();
    return strtod_l(trimmed.c_str(), nullptr, cLocale);
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct NumberCase
{
    const char *text;
    bool plain; // what an N field may hold
};

void PrintTo(const NumberCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class NumberTextTest : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(NumberTextTest, ReadsAsTheGeneralReaderAndIsRefusedOnlyWhenDamaged)
{
    const NumberCase &c = GetParam();
    const QByteArray text = QByteArray(c.text).rightJustified(kNumber.length, ' ');
    QVariant strict;
    EXPECT_EQ(DbfFormat::decodeStrict(kNumber, text.constData(), strict), c.plain);
    EXPECT_EQ(DbfFormat::isNumberText(text.constData(), kNumber.length), c.plain);
    if (!c.plain) {
        EXPECT_FALSE(strict.isValid());
        return;
    }
    const double expected = generalReader(text);
    const double read = DbfFormat::parseNumber(text.constData(), kNumber.length);
    EXPECT_TRUE(sameBits(read, expected)) << read << " vs " << expected;
    EXPECT_TRUE(sameBits(strict.toDouble(), expected)) << strict.toDouble() << " vs " << expected;
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberTextTest,
    ::testing::Values(NumberCase { "12.50", true }, NumberCase { "-3", true },
        NumberCase { "+7.25", true }, NumberCase { "0.1", true }, NumberCase { "-0", true },
        NumberCase { "-0.00", true }, NumberCase { "-.5", true }, NumberCase { "5.", true },
        NumberCase { "0000000000012.5", true }, NumberCase { "123456789012345", true },
        NumberCase { "1234567890123456", true }, NumberCase { "9007199254740993", true },
        NumberCase { "0.1234567890123456", true }, NumberCase { ".000000000000000001", true },
        NumberCase { "99999999999999999999", true }, NumberCase { "", true },
        NumberCase { "-", false }, NumberCase { ".", false }, NumberCase { "-.", false },
        NumberCase { "1.2.3", false }, NumberCase { "--5", false }, NumberCase { "+-5", false },
        NumberCase { "1 2", false }, NumberCase { "1e5", false }, NumberCase { "0x10", false },
        NumberCase { "inf", false }, NumberCase { "nan", false },
        NumberCase { "\x1a"
                     "12.5",
            false }));

// The end-of-file mark a short last record leaves after a number is padding.
TEST(NumberText, AnEndMarkAfterTheDigitsIsPadding)
{
    const char text[8] = { ' ', ' ', '1', '2', '.', '5', DbfFormat::kFileEnd, ' ' };
    QVariant v;
    ASSERT_TRUE(DbfFormat::decodeStrict({ "V", 'N', 8, 1 }, text, v));
    EXPECT_EQ(v.toDouble(), 12.5);
    EXPECT_EQ(DbfFormat::parseNumber(text, 8), 12.5);
}

// A field declares at most 18 decimals: a text of 19 (which fits a field of
// 20 without its leading 0) is no field's number, to the double reader as to
// the digits, while the same text kept as text (a formula row's number, a
// typed cell) is read whole.
TEST(NumberText, NineteenDecimalsAreNoFieldsNumberButATextsNumber)
{
    const QByteArray text = ".1234567890123456789";
    ASSERT_EQ(text.size(), kNumber.length);
    QVariant strict;
    EXPECT_FALSE(DbfFormat::decodeStrict(kNumber, text.constData(), strict));
    double value = 0;
    EXPECT_FALSE(DbfFormat::readNumber(text.constData(), kNumber.length, value));
    DbfFormat::NumberDigits digits;
    EXPECT_FALSE(DbfFormat::readDigits(text.constData(), kNumber.length, digits));
    EXPECT_TRUE(DbfFormat::isNumberText(text.constData(), kNumber.length));
    ASSERT_TRUE(DbfFormat::readNumberText(text.constData(), kNumber.length, value));
    EXPECT_TRUE(sameBits(value, generalReader(text)));
    const QByteArray limit = "0.123456789012345678";
    ASSERT_TRUE(DbfFormat::readNumber(limit.constData(), kNumber.length, value));
    EXPECT_TRUE(sameBits(value, generalReader(limit)));
    ASSERT_TRUE(DbfFormat::readDigits(limit.constData(), kNumber.length, digits));
    EXPECT_EQ(digits.decimals, 18);
}

// Every value the driver writes, in every width and number of decimals the
// tables use, reads back as the general reader reads its text.
TEST(NumberText, WrittenNumbersReadBackAsTheGeneralReaderReadsThem)
{
    std::mt19937 random(2409);
    std::uniform_real_distribution<double> magnitude(-7, 7);
    std::uniform_int_distribution<int> decimals(0, 6);
    char text[20];
    for (int i = 0; i < 20000; ++i) {
        const double value = std::pow(10.0, magnitude(random)) * (i % 2 ? -1 : 1);
        const int d = decimals(random);
        if (!DbfFormat::formatNumber(value, 20, d, text))
            continue;
        const QByteArray bytes(text, 20);
        const double read = DbfFormat::parseNumber(text, 20);
        ASSERT_TRUE(sameBits(read, generalReader(bytes))) << bytes.constData();
        QVariant strict;
        ASSERT_TRUE(DbfFormat::decodeStrict(kNumber, text, strict)) << bytes.constData();
        ASSERT_TRUE(sameBits(strict.toDouble(), read)) << bytes.constData();
    }
}

// The driver writes and reads the same bytes in any locale the process may
// be in, even one whose C library writes "12,5": it never asks the C
// library's locale, so no caller has to have put numbers back in C first.
TEST(NumberText, TheSameBytesInEveryLocale)
{
    struct Written
    {
        double value;
        int length, decimals;
    };
    const Written values[] = { { 12.5, 5, 1 }, { -3.25, 8, 2 }, { 0.19, 5, 2 }, { 999.5, 5, 1 },
        { 1e15, 20, 2 }, { -2.5e17, 24, 3 }, { 123456789012345678.0, 20, 0 }, { 1e20, 30, 4 } };
    std::vector<QByteArray> inC;
    for (const Written &w : values) {
        char text[40];
        ASSERT_TRUE(DbfFormat::formatNumber(w.value, w.length, w.decimals, text)) << w.value;
        inC.emplace_back(text, w.length);
    }
    EXPECT_EQ(inC[4], QByteArray(" 1000000000000000.00"));
    for (const char *name : kUsersLocales) {
        SCOPED_TRACE(name);
        const InLocale locale(name);
        ASSERT_TRUE(locale.ok());
        for (size_t i = 0; i < std::size(values); ++i) {
            const Written &w = values[i];
            char text[40];
            ASSERT_TRUE(DbfFormat::formatNumber(w.value, w.length, w.decimals, text));
            EXPECT_EQ(QByteArray(text, w.length), inC[i]);
            EXPECT_TRUE(sameBits(
                DbfFormat::parseNumber(inC[i].constData(), w.length), generalReader(inC[i])))
                << inC[i].constData();
        }
    }
}

} // namespace
