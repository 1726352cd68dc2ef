#include "dbf_fixture.h"

#include "runtime/DbfFormat.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A number field's digits are read straight from its bytes, as a whole number
// of units of its last decimal: exact for the widest field, whose 20 digits a
// double cannot keep, and refused wherever the driver's number reader
// refuses the text.
namespace {

// The units written out, sign and all: __int128 has no stream of its own.
std::string unitsText(__int128 units)
{
    const bool negative = units < 0;
    std::string digits;
    do {
        const int digit = int(units % 10);
        digits.insert(digits.begin(), char('0' + (digit < 0 ? -digit : digit)));
        units /= 10;
    } while (units != 0);
    return negative ? "-" + digits : digits;
}

struct DigitsCase
{
    QByteArray text; // the field's bytes
    bool read;
    const char *units = nullptr; // when read
    int decimals = 0;
};

void PrintTo(const DigitsCase &c, std::ostream *os)
{
    *os << '"' << c.text.toStdString() << '"';
}

class ReadDigits : public ::testing::TestWithParam<DigitsCase>
{
};

TEST_P(ReadDigits, GivesTheUnitsOfTheLastDecimalOrRefusesWhatTheReaderRefuses)
{
    const DigitsCase &c = GetParam();
    DbfFormat::NumberDigits digits;
    digits.units = 777;
    digits.decimals = 7;
    const bool read = DbfFormat::readDigits(c.text.constData(), int(c.text.size()), digits);
    ASSERT_EQ(read, c.read);
    double value = 0;
    EXPECT_EQ(DbfFormat::readNumber(c.text.constData(), int(c.text.size()), value), c.read);
    if (c.read) {
        EXPECT_EQ(unitsText(digits.units), c.units);
        EXPECT_EQ(digits.decimals, c.decimals);
    } else {
        EXPECT_EQ(unitsText(digits.units), "777"); // untouched
        EXPECT_EQ(digits.decimals, 7);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadDigits,
    ::testing::Values(DigitsCase { "   12.50", true, "1250", 2 },
        DigitsCase { "      -3", true, "-3", 0 }, DigitsCase { "        ", true, "0", 0 },
        DigitsCase { "", true, "0", 0 }, DigitsCase { "   -0.00", true, "0", 2 },
        DigitsCase { "+3.", true, "3", 0 }, DigitsCase { ".5", true, "5", 1 },
        DigitsCase { "12345678901234567890", true, "12345678901234567890", 0 },
        DigitsCase { "-1234567890123456789", true, "-1234567890123456789", 0 },
        DigitsCase { "0.000000000000000001", true, "1", 18 },
        DigitsCase { "99999999999999999999999999999999999999", true,
            "99999999999999999999999999999999999999", 0 },
        // Padding a short last record leaves.
        DigitsCase { QByteArray("4.5\0\0", 5), true, "45", 1 },
        DigitsCase { QByteArray("  7\x1a", 4), true, "7", 0 },
        DigitsCase { QByteArray("\x1a    ", 5), true, "0", 0 },
        // No short record leaves digits after its end-of-file mark.
        DigitsCase { "\x1a"
                     "24.0",
            false },
        DigitsCase { "  \x1a"
                     "7",
            false },
        DigitsCase { "2\x1a"
                     "4",
            false },
        // The text's own decimals, whatever its field declares.
        DigitsCase { "15.96", true, "1596", 2 },
        // At most 18 decimals, the most a field declares; leading zeros are
        // no digits of the number.
        DigitsCase { "0.123456789012345678", true, "123456789012345678", 18 },
        DigitsCase { ".1234567890123456789", false },
        DigitsCase { QByteArray(40, '0') + "1", true, "1", 0 }, DigitsCase { "12x.5", false },
        DigitsCase { "1,50", false }, DigitsCase { "1e5", false }, DigitsCase { "1.2.3", false },
        DigitsCase { "-", false }, DigitsCase { ".", false }, DigitsCase { "- 3", false },
        DigitsCase { "**********", false }));

// No N field is that wide: more digits than 128 bits hold are refused rather
// than wrapped round, by the double reader as well, so that the field is not
// a number one way and damage the other.
TEST(ReadDigitsLimit, MoreDigitsThanItHoldsAreRefusedByBothReaders)
{
    const QByteArray text(39, '9');
    DbfFormat::NumberDigits digits;
    EXPECT_FALSE(DbfFormat::readDigits(text.constData(), int(text.size()), digits));
    double value = 0;
    EXPECT_FALSE(DbfFormat::readNumber(text.constData(), int(text.size()), value));
}

// The two readings of a field are one: every text over an alphabet of the
// bytes that matter is a number to both or to neither, and the same number.
TEST(ReadDigitsAndNumber, AgreeOnEveryTextOfUpToFiveBytes)
{
    const std::string alphabet = std::string(" 09.-+\x1ax") + '\0';
    static constexpr double kPowers[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5 };
    for (int length = 1; length <= 5; ++length) {
        std::string text(size_t(length), alphabet[0]);
        std::vector<size_t> at(size_t(length), 0);
        while (true) {
            for (int i = 0; i < length; ++i)
                text[size_t(i)] = alphabet[at[size_t(i)]];
            DbfFormat::NumberDigits digits;
            double value = 0;
            const bool asDigits = DbfFormat::readDigits(text.data(), length, digits);
            const bool asNumber = DbfFormat::readNumber(text.data(), length, value);
            ASSERT_EQ(asDigits, asNumber) << '"' << text << '"';
            if (asDigits) {
                ASSERT_EQ(value, double(digits.units) / kPowers[digits.decimals])
                    << '"' << text << '"';
            }
            int i = 0;
            while (i < length && ++at[size_t(i)] == alphabet.size())
                at[size_t(i++)] = 0;
            if (i == length)
                break;
        }
    }
}

class FieldDigits : public DbfTest
{
protected:
    // A table of one record whose fields hold these texts, written as bytes.
    QString tableWith(const DBStructure &fields, const std::vector<QByteArray> &texts)
    {
        const QString path = createTable("Cifre.dbf", fields);
        DBServer db(path);
        EXPECT_TRUE(db.append());
        QByteArray bytes = db.recordBytes();
        int at = 1;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const QByteArray text = texts[i].rightJustified(fields[i].length, ' ');
            bytes.replace(at, fields[i].length, text);
            at += fields[i].length;
        }
        EXPECT_TRUE(db.restoreRecord(bytes));
        EXPECT_TRUE(db.commit());
        return path;
    }
};

TEST_F(FieldDigits, TheWidestFieldIsReadToItsLastDigit)
{
    const QString path = tableWith({ { "GRANDE", 'N', 20, 0 }, { "PICCOLO", 'N', 20, 18 } },
        { "12345678901234567890", "0.000000000000000001" });
    DBServer db(path);
    ASSERT_TRUE(db.goTop());
    const auto grande = db.fieldDigits(1);
    ASSERT_TRUE(grande.has_value());
    EXPECT_EQ(unitsText(grande->units), "12345678901234567890");
    EXPECT_EQ(grande->decimals, 0);
    // Where the double has already lost the last digits.
    EXPECT_EQ(db.fieldGet(1).toDouble(), 12345678901234567168.0);
    const auto piccolo = db.fieldDigits(2);
    ASSERT_TRUE(piccolo.has_value());
    EXPECT_EQ(unitsText(piccolo->units), "1");
    EXPECT_EQ(piccolo->decimals, 18);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(FieldDigits, ADamagedTextIsNothingCountedAndSaidOnce)
{
    const QString path
        = tableWith({ { "NOME", 'C', 4, 0 }, { "VALORE", 'N', 10, 2 } }, { "abcd", "12x.5" });
    DBServer db(path);
    ASSERT_TRUE(db.goTop());
    errors.clear();
    EXPECT_FALSE(db.fieldDigits(2).has_value());
    EXPECT_FALSE(db.fieldDigits(2).has_value());
    EXPECT_EQ(db.damagedReads(), 2);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().toStdString(),
        "Tabella Cifre.dbf danneggiata al record 1: il campo VALORE contiene \"12x.5\", che non "
        "è un numero.");
}

// An end-of-file mark before the digits is no padding: the field is damage
// to fieldGet as to fieldDigits, never 0 one way and 24 the other.
TEST_F(FieldDigits, AnEndMarkBeforeTheDigitsIsDamageToBothReads)
{
    const QString path = tableWith({ { "PREC", 'N', 5, 1 } },
        { "\x1a"
          "24.0" });
    DBServer db(path);
    ASSERT_TRUE(db.goTop());
    errors.clear();
    EXPECT_FALSE(db.fieldGet(1).isValid());
    EXPECT_EQ(db.damagedReads(), 1);
    EXPECT_FALSE(db.fieldDigits(1).has_value());
    EXPECT_EQ(db.damagedReads(), 2);
    EXPECT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_EQ(db.firstUnreadableRecord(), 1);
}

// A text of more decimals than its field declares, as another program may
// write it, is the number it writes to both reads.
TEST_F(FieldDigits, MoreDecimalsThanTheFieldDeclaresAreTheTextsNumberToBothReads)
{
    const QString path = tableWith({ { "PREC", 'N', 5, 1 } }, { "15.96" });
    DBServer db(path);
    ASSERT_TRUE(db.goTop());
    EXPECT_EQ(db.fieldGet(1).toDouble(), 15.96);
    const auto cifre = db.fieldDigits(1);
    ASSERT_TRUE(cifre.has_value());
    EXPECT_EQ(unitsText(cifre->units), "1596");
    EXPECT_EQ(cifre->decimals, 2);
    EXPECT_EQ(db.damagedReads(), 0);
    EXPECT_EQ(db.firstUnreadableRecord(), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(FieldDigits, APositionThatIsNoNumberFieldIsNothingAndThePhantomRecordIsZero)
{
    const QString path
        = tableWith({ { "NOME", 'C', 4, 0 }, { "VALORE", 'N', 10, 2 } }, { "12", "-21.35" });
    DBServer db(path);
    ASSERT_TRUE(db.goTop());
    EXPECT_FALSE(db.fieldDigits(1).has_value()); // a C field holding digits
    EXPECT_FALSE(db.fieldDigits(0).has_value());
    EXPECT_FALSE(db.fieldDigits(3).has_value());
    const auto valore = db.fieldDigits(2);
    ASSERT_TRUE(valore.has_value());
    EXPECT_EQ(unitsText(valore->units), "-2135");
    EXPECT_EQ(valore->decimals, 2);
    ASSERT_TRUE(db.skip(1));
    ASSERT_TRUE(db.eof());
    const auto fine = db.fieldDigits(2);
    ASSERT_TRUE(fine.has_value());
    EXPECT_EQ(unitsText(fine->units), "0");
    EXPECT_EQ(db.damagedReads(), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
