#include "runtime/DbfFormat.h"

#include <QDate>
#include <gtest/gtest.h>

// D fields are decoded with the driver's own calendar arithmetic; every
// year, month and day a D text can spell must give the date QDate gives,
// and no date where QDate has none (year 0, month 13, 31 April, 29 February
// of a common year).
namespace {

TEST(DbfDates, EveryYearMonthAndDayGivesTheDateQDateGives)
{
    for (int year = 0; year <= 9999; ++year) {
        for (int month = 0; month <= 13; ++month) {
            for (int day = 0; day <= 32; ++day) {
                const QDate expected(year, month, day);
                const QDate got = DbfFormat::calendarDate(year, month, day);
                ASSERT_EQ(got.isValid(), expected.isValid()) << year << "-" << month << "-" << day;
                if (expected.isValid()) {
                    ASSERT_EQ(got.toJulianDay(), expected.toJulianDay())
                        << year << "-" << month << "-" << day;
                }
            }
        }
    }
}

struct DateText
{
    const char *text;
    bool accepted;
    QDate date;
};

class DateTextTest : public ::testing::TestWithParam<DateText>
{
};

TEST_P(DateTextTest, ReadsAsTheCalendarSaysAndRefusesWhatIsNoDate)
{
    const DateText &c = GetParam();
    QDate date(1999, 9, 9); // overwritten either way
    EXPECT_EQ(DbfFormat::readDate(c.text, 8, date), c.accepted) << c.text;
    EXPECT_EQ(date, c.date) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Texts, DateTextTest,
    ::testing::Values(DateText { "20240229", true, QDate(2024, 2, 29) },
        DateText { "20000229", true, QDate(2000, 2, 29) }, DateText { "19000229", false, QDate() },
        DateText { "20230229", false, QDate() }, DateText { "00010101", true, QDate(1, 1, 1) },
        DateText { "99991231", true, QDate(9999, 12, 31) }, DateText { "00000101", false, QDate() },
        DateText { "20241301", false, QDate() }, DateText { "20240431", false, QDate() },
        DateText { "20240100", false, QDate() }, DateText { "        ", true, QDate() },
        DateText { "2024 101", false, QDate() }));

} // namespace
