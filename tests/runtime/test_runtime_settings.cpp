/*
 * Checks the runtime's shared settings (exclusive mode, hidden deleted records, the epoch for
 * two-digit years, the default data folder) and the xBase-style date, number and folder functions
 * around them. The settings are shared by every test in the binary, so each test that changes one
 * sets it back before it ends, and StartUpValues still sees the start-up values. Date texts are
 * checked under a month-first locale to show they stay day/month/year. Val is compared bit for bit
 * with Qt's parser on random digits, and Str and Round on halfway values.
 */
#include "runtime/RuntimeSettings.h"
#include "runtime/XBaseFunctions.h"

#include <QDir>
#include <QStandardPaths>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

// The values before any setter runs; the tests below that change them restore these, so test order
// does not matter.
TEST(RuntimeSettingsTest, StartUpValues)
{
    EXPECT_FALSE(RuntimeSettings::exclusive());
    EXPECT_TRUE(RuntimeSettings::deletedHidden());
    EXPECT_EQ(RuntimeSettings::epoch(), 1960);
    EXPECT_EQ(RuntimeSettings::getDefault(),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Vesk/Zolvena/");
}

TEST(RuntimeSettingsTest, DefaultFolderIsGivenBackWithATrailingSlash)
{
    // A missing trailing slash is added, and backslashes become forward slashes, as the second
    // case shows.
    RuntimeSettings::setDefault("/tmp/dati");
    EXPECT_EQ(RuntimeSettings::getDefault(), "/tmp/dati/");
    RuntimeSettings::setDefault("C:\\Vesk\\Zolvena");
    EXPECT_EQ(RuntimeSettings::getDefault(), "C:/Vesk/Zolvena/");
    // An empty folder is set so that later tests are not left with /tmp/dati as the default.
    RuntimeSettings::setDefault(QString());
}

struct DateTextCase
{
    const char *text;
    QDate date;
};

class CToDTest : public ::testing::TestWithParam<DateTextCase>
{
};

TEST_P(CToDTest, ReadsDayMonthYear)
{
    EXPECT_EQ(CToD(QString::fromLatin1(GetParam().text)), GetParam().date);
}

// With epoch 1960 a two-digit year lands in 1960..2059: "60" gives 1960, "59" gives 2059, "24"
// gives 2024. An impossible day such as 29/02/2023, a blank date or trailing text gives a null
// QDate.
INSTANTIATE_TEST_SUITE_P(Cases, CToDTest,
    ::testing::Values(DateTextCase { "01/03/2024", QDate(2024, 3, 1) },
        DateTextCase { "1/3/2024", QDate(2024, 3, 1) },
        DateTextCase { " 29/02/2024 ", QDate(2024, 2, 29) },
        DateTextCase { "01/03/24", QDate(2024, 3, 1) },
        DateTextCase { "01/03/60", QDate(1960, 3, 1) },
        DateTextCase { "01/03/59", QDate(2059, 3, 1) }, DateTextCase { "29/02/2023", QDate() },
        DateTextCase { "31/13/2024", QDate() }, DateTextCase { "  /  /    ", QDate() },
        DateTextCase { "", QDate() }, DateTextCase { "2024-03-01", QDate() },
        DateTextCase { "01/03/202", QDate() }, DateTextCase { "1/3/2024x", QDate() }));

TEST(RuntimeSettingsTest, EpochMovesTheTwoDigitWindow)
{
    // Moving the epoch to 1990 moves the window to 1990..2089: "89" now gives 2089 and "90" gives
    // 1990.
    RuntimeSettings::setEpoch(1990);
    EXPECT_EQ(CToD("01/01/89"), QDate(2089, 1, 1));
    EXPECT_EQ(CToD("01/01/90"), QDate(1990, 1, 1));
    // Puts back the start-up epoch that StartUpValues and the CToD cases rely on.
    RuntimeSettings::setEpoch(1960);
}

TEST(RuntimeSettingsTest, DateTextsAreFixedWhateverTheLocale)
{
    // A US locale would write month first; the texts must stay 01/03/2024 and 20240301 regardless.
    // The blank forms keep the full width.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(DToC(QDate(2024, 3, 1)), "01/03/2024");
    EXPECT_EQ(DToC(QDate()), "  /  /    ");
    EXPECT_EQ(DToS(QDate(2024, 3, 1)), "20240301");
    EXPECT_EQ(DToS(QDate()), "        ");
    EXPECT_EQ(SToD("20240301"), QDate(2024, 3, 1));
    EXPECT_TRUE(SToD("        ").isNull());
    EXPECT_TRUE(SToD("2024031").isNull());
    // Resets the default locale so later tests run under C.
    QLocale::setDefault(QLocale::c());
}

struct ValCase
{
    const char *text;
    double value;
};

class ValTest : public ::testing::TestWithParam<ValCase>
{
};

TEST_P(ValTest, ReadsTheLeadingNumber)
{
    EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(GetParam().text)), GetParam().value);
}

// Only the leading number counts: "7abc" gives 7 and "1,5" gives 1 since a comma is no decimal
// point. Text with no digits gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, ValTest,
    ::testing::Values(ValCase { "12.5", 12.5 }, ValCase { "  -3.25", -3.25 }, ValCase { "+4", 4 },
        ValCase { "7abc", 7 }, ValCase { ".5", 0.5 }, ValCase { "5.", 5 }, ValCase { "", 0 },
        ValCase { "abc", 0 }, ValCase { "-", 0 }, ValCase { "1,5", 1 }, ValCase { "090", 90 }));

// Whatever its digits, the leading number reads as the correctly rounded
// value Qt's own parser gives it, to the last bit.
TEST(ValDigits, ReadAsQtReadsThem)
{
    // A fixed seed makes a failing digit string come back on every run.
    std::mt19937 random(1512);
    for (int n = 0; n < 20000; ++n) {
        QString number = random() % 2 ? QStringLiteral("-") : QString();
        const int whole = int(random() % 22);
        for (int i = 0; i < whole; ++i)
            number += QChar(u'0' + char16_t(random() % 10));
        if (random() % 2) {
            number += QLatin1Char('.');
            const int decimals = int(random() % 22);
            for (int i = 0; i < decimals; ++i)
                number += QChar(u'0' + char16_t(random() % 10));
        }
        bool ok = false;
        double expected = number.toDouble(&ok);
        if (!ok)
            expected = 0.0; // a sign or a point alone
        // Leading blanks and the trailing "*Tmed" check that Val skips spaces and stops where the
        // number ends.
        const double read = Val(QStringLiteral("  ") + number + QStringLiteral("*Tmed"));
        ASSERT_EQ(std::memcmp(&read, &expected, sizeof read), 0)
            << number.toStdString() << ": " << read << " vs " << expected;
    }
}

struct StrCase
{
    double value;
    int width;
    int decimals;
    const char *text;
};

class StrTest : public ::testing::TestWithParam<StrCase>
{
};

TEST_P(StrTest, RightAlignsAndRoundsHalfAwayFromZero)
{
    const StrCase c = GetParam();
    EXPECT_EQ(Str(c.value, c.width, c.decimals), QString::fromLatin1(c.text));
}

// 1.005 and 2.675 lie just below their halves in binary yet still round up; 1000 does not fit in
// width 3 and shows as asterisks; -0.001 at two decimals shows no minus sign.
INSTANTIATE_TEST_SUITE_P(Cases, StrTest,
    ::testing::Values(StrCase { 2.5, 3, 0, "  3" }, StrCase { -2.5, 3, 0, " -3" },
        StrCase { 1.005, 6, 2, "  1.01" }, StrCase { 2.675, 6, 2, "  2.68" },
        StrCase { -0.001, 5, 2, " 0.00" }, StrCase { 123.456, 7, 2, " 123.46" },
        StrCase { 1000, 3, 0, "***" }, StrCase { 0, 4, 1, " 0.0" }));

TEST(RuntimeSettingsTest, RoundIsHalfAwayFromZero)
{
    EXPECT_DOUBLE_EQ(Round(0.125, 2), 0.13);
    EXPECT_DOUBLE_EQ(Round(-0.125, 2), -0.13);
    EXPECT_DOUBLE_EQ(Round(1.2345, 0), 1.0);
    EXPECT_DOUBLE_EQ(Round(12.5, 0), 13.0);
}

// A value that is whole at the scale asked for stays itself: the nudge that
// rounds 1.005 up must not move it (1e15 became 1000000000000001.75).
TEST(RuntimeSettingsTest, RoundLeavesAWholeValueAsItIs)
{
    for (const double value : { 1e15, -2.5e17, 123456789012345678.0, 1e20, 4503599627370497.0 })
        for (const int decimals : { 0, 2, 6 })
            EXPECT_EQ(Round(value, decimals), value) << value << " at " << decimals;
    EXPECT_EQ(Round(4503599627370.4951, 3), 4503599627370.495);
    // Below that, a large value is rounded by its own digits, not carried up.
    EXPECT_EQ(Round(281474976710.4375, 2), 281474976710.44);
    EXPECT_EQ(Round(10000000000000.004, 2), 10000000000000.0); // was ...000.02
}

TEST(RuntimeSettingsTest, SecondsAreSinceMidnight)
{
    const double s = Seconds();
    EXPECT_GE(s, 0.0);
    EXPECT_LT(s, 86400.0);
}

TEST(RuntimeSettingsTest, CurrentDriveAndFolder)
{
    // The drive is always empty here, since the paths carry no drive letters.
    EXPECT_TRUE(CurDrive().isEmpty());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    // CurDir gives the current folder without its leading slash, so the root gives an empty text.
    EXPECT_EQ("/" + CurDir(), QDir::tempPath());
    QDir::setCurrent("/");
    EXPECT_EQ(CurDir(), "");
    QDir::setCurrent(previous);
}
