/*
 * Unit-tests PECalendarModel, the part of the calendar with no widget, together with the
 * CalendarDates helpers it relies on. The tests cover the layout arithmetic at the popup's 223 x
 * 139 size, and which date fills each of the 6 x 7 cells for a Monday or a Sunday start. They also
 * cover where the current day lands, the today and current marks, and the CalendarRepaint level
 * each move returns. Further tests cover how clickAt and doubleClickAt turn a point into an action
 * or a date. calendarOn builds every model at the popup's size in the Italian locale, so names and
 * pixel positions agree with the widget tests.
 */
#include "controls/PECalendarModel.h"

#include <gtest/gtest.h>

using namespace CalendarDates;

namespace {
// Italian supplies the expected names, such as "Marzo" and "Lun". The American locale starts its
// weeks on Sunday.
const QLocale kItalian(QLocale::Italian, QLocale::Italy);
const QLocale kAmerican(QLocale::English, QLocale::UnitedStates);

// The calendar as its popup sizes it, showing date, weeks from Monday.
PECalendarModel calendarOn(const QDate &date, unsigned firstDay = 2)
{
    // firstDay follows the model's numbering: 1 is Sunday and 2 is Monday.
    PECalendarModel m(223, 139, date, kItalian);
    m.setFirstDayOfTheWeek(firstDay);
    return m;
}
} // namespace

// Seven columns of 31 fill 217 of the 223 pixels. Below the title, from y 25, seven 16-pixel bands
// (the weekday names, then six weeks) fill 112 of the 114 pixels.
TEST(PECalendarModelLayout, PopupSizeGivesSevenColumnsAndSevenBands)
{
    const PECalendarModel m(223, 139, QDate(2011, 3, 15), kItalian);
    EXPECT_EQ(m.gridWidth(), 217);
    EXPECT_EQ(m.cellWidth(), 31);
    EXPECT_EQ(m.gridRight(), 217);
    EXPECT_EQ(m.gridTop(), 25);
    EXPECT_EQ(m.gridHeight(), 114);
    EXPECT_EQ(m.bandHeight(), 16);
    EXPECT_EQ(m.gridBottom(), 139);
    // Week row 1 starts under the weekday band, week row 6 at y 121.
    EXPECT_EQ(m.cellRect(1, 1), (CalRect { 0, 41, 31, 57 }));
    EXPECT_EQ(m.cellRect(6, 7), (CalRect { 186, 121, 217, 137 }));
    EXPECT_EQ(m.cellTextRect(6, 7), (CalRect { 186, 123, 217, 139 }));
    EXPECT_EQ(m.weekdayNameRect(3), (CalRect { 62, 26, 93, 42 }));
}

TEST(PECalendarModelLayout, TitleIsCentredAndSplitIntoMonthAndYearTargets)
{
    PECalendarModel m(223, 139, QDate(2011, 3, 15), kItalian);
    const auto place = m.placeTitle(100, 60, 40, 16);
    EXPECT_EQ(place.x, 61); // 223 / 2 - 100 / 2, each halved by a shift
    EXPECT_EQ(place.y, 3); // 23 / 2 - 16 / 2
    // The month target takes the first 60 pixels of the placed title and the year target the next
    // 40. Both run from y 3 down to 23, not just the 16 of the text height.
    EXPECT_EQ(m.monthTarget(), (CalRect { 61, 3, 121, 23 }));
    EXPECT_EQ(m.yearTarget(), (CalRect { 121, 3, 161, 23 }));
    EXPECT_EQ(m.title(), QStringLiteral("Marzo 2011"));
    // The month part keeps its trailing space, so the year target starts right after it.
    EXPECT_EQ(m.monthPart(), QStringLiteral("Marzo "));
}

// One first-day case: the first day of the week, the date expected in the top-left cell, the
// weekday names in column order, and the two weekend columns.
struct GridCase
{
    unsigned firstDay;
    QDate firstCell; // the date in row 1, column 1
    QStringList names;
    int weekendA;
    int weekendB;
};

void PrintTo(const GridCase &c, std::ostream *os)
{
    *os << "first day " << c.firstDay;
}

class PECalendarModelGrid : public ::testing::TestWithParam<GridCase>
{
};

TEST_P(PECalendarModelGrid, MarchTwoThousandElevenFillsSixWeeksFromTheFirstDay)
{
    const GridCase c = GetParam();
    const PECalendarModel m = calendarOn(QDate(2011, 3, 15), c.firstDay);
    EXPECT_EQ(m.weekdayNames(), c.names);
    for (int col = 1; col <= 7; ++col)
        EXPECT_EQ(m.isWeekendColumn(col), col == c.weekendA || col == c.weekendB) << col;
    for (int row = 1; row <= 6; ++row) {
        for (int col = 1; col <= 7; ++col) {
            // Each cell is the top-left date plus (row - 1) x 7 + (col - 1) days. From Monday, row
            // 3 column 2 is 28 Feb + 15 = 15 March.
            const QDate expected = c.firstCell.addDays((row - 1) * 7 + col - 1);
            const PECalendarModel::Cell cell = m.cell(row, col);
            EXPECT_EQ(cell.date, expected) << row << "," << col;
            // Days of February or April still have a date on the grid, but inMonth is false for
            // them.
            EXPECT_EQ(cell.inMonth, expected.month() == 3) << row << "," << col;
        }
    }
}

// 1 March 2011 is a Tuesday. From Monday it stands in column 2, so the grid starts on 28 February.
// From Sunday it stands in column 3, so the grid starts on 27 February, and the weekend moves to
// columns 1 and 7.
INSTANTIATE_TEST_SUITE_P(FirstDays, PECalendarModelGrid,
    ::testing::Values(GridCase { 2, QDate(2011, 2, 28),
                          { "Lun", "Mar", "Mer", "Gio", "Ven", "Sab", "Dom" }, 6, 7 },
        GridCase {
            1, QDate(2011, 2, 27), { "Dom", "Lun", "Mar", "Mer", "Gio", "Ven", "Sab" }, 1, 7 }));

TEST(PECalendarModelGrid, ColumnsFollowTheFirstDayOfTheWeek)
{
    const QDate monday(2011, 3, 7);
    const QDate sunday(2011, 3, 13);
    const QDate saturday(2011, 3, 12);
    const PECalendarModel fromMonday = calendarOn(monday, 2);
    // 7 March 2011 is a Monday, so the column counts from the chosen first day, not from a fixed
    // Sunday.
    EXPECT_EQ(fromMonday.CastDate2Column(monday), 1);
    EXPECT_EQ(fromMonday.CastDate2Column(sunday), 7);
    const PECalendarModel fromSunday = calendarOn(monday, 1);
    EXPECT_EQ(fromSunday.CastDate2Column(sunday), 1);
    EXPECT_EQ(fromSunday.CastDate2Column(saturday), 7);
    // 1 March 2011 stands in column 3 from Sunday: row 1, column 1 is two
    // days before it.
    EXPECT_EQ(fromSunday.CastRowCol2Date(1, 1), QDate(2011, 2, 27));
}

// One placement case: a date, the first day of the week, and the row and column where that date
// must land.
struct RowCase
{
    QDate date;
    unsigned firstDay;
    int row;
    int col;
};

void PrintTo(const RowCase &c, std::ostream *os)
{
    *os << c.date.toString(Qt::ISODate).toStdString() << " from day " << c.firstDay;
}

class PECalendarModelRows : public ::testing::TestWithParam<RowCase>
{
};

TEST_P(PECalendarModelRows, CurrentDayStandsInItsRowAndColumn)
{
    const RowCase c = GetParam();
    const PECalendarModel m = calendarOn(c.date, c.firstDay);
    EXPECT_EQ(m.CurrentRowNumber(), c.row);
    EXPECT_EQ(m.CurrentColumnNumber(), c.col);
}

// The expected cells follow from the 1st's column c: the row is (c - 1 + day - 1) / 7 + 1. For 31
// May 2010 from Monday, c is 6, giving (5 + 30) / 7 + 1 = 6. For 29 Feb 2008, c is 5, giving (4 +
// 28) / 7 + 1 = 5, in column 5.
INSTANTIATE_TEST_SUITE_P(MonthShapes, PECalendarModelRows,
    ::testing::Values(
        // February 2010 starts on a Monday: four rows exactly.
        RowCase { QDate(2010, 2, 1), 2, 1, 1 }, RowCase { QDate(2010, 2, 28), 2, 4, 7 },
        // May 2010 starts on a Saturday (column 6): its 31st reaches row 6.
        RowCase { QDate(2010, 5, 1), 2, 1, 6 }, RowCase { QDate(2010, 5, 31), 2, 6, 1 },
        // January 2011 starts on a Saturday, column 7 from Sunday.
        RowCase { QDate(2011, 1, 1), 1, 1, 7 }, RowCase { QDate(2011, 1, 31), 1, 6, 2 },
        // Leap day.
        RowCase { QDate(2008, 2, 29), 2, 5, 5 }));

TEST(PECalendarModelMarks, TodayAndTheCurrentDayAreMarkedInTheirCells)
{
    PECalendarModel m = calendarOn(QDate(2011, 3, 15));
    // 15 March 2011, given at construction, is marked as both today and the current day in row 3,
    // column 2.
    EXPECT_TRUE(m.cell(3, 2).today);
    EXPECT_TRUE(m.cell(3, 2).current);
    m.setCurrentDate(QDate(2011, 3, 20));
    // setCurrentDate moves only the current mark; the today mark stays on the 15th.
    EXPECT_TRUE(m.cell(3, 2).today);
    EXPECT_FALSE(m.cell(3, 2).current);
    EXPECT_TRUE(m.cell(3, 7).current);
    EXPECT_FALSE(m.cell(3, 7).today);
    int current = 0;
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 7; ++col)
            current += m.cell(row, col).current ? 1 : 0;
    // Exactly one cell carries the current mark at a time.
    EXPECT_EQ(current, 1);
    // In another month today is not on the grid.
    m.MoveMonths(1);
    // April 2011 from Monday starts on 28 March, so 15 March is not among its 42 cells.
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 7; ++col)
            EXPECT_FALSE(m.cell(row, col).today);
}

TEST(CalendarDates, LeapYearsAndMonthEnds)
{
    // Century years are leap years only when divisible by 400: 1900 and 2100 are not, 2000 is.
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2008));
    EXPECT_FALSE(IsLeapYear(2011));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_EQ(LastDayOfMonth(QDate(2000, 2, 10)), QDate(2000, 2, 29));
    EXPECT_EQ(LastDayOfMonth(QDate(1900, 2, 10)), QDate(1900, 2, 28));
    EXPECT_EQ(LastDayOfMonth(QDate(2010, 12, 5)), QDate(2010, 12, 31));
    EXPECT_EQ(FirstDayOfMonth(QDate(2010, 12, 1)), QDate(2010, 12, 1));
    EXPECT_EQ(FirstDayOfMonth(QDate(2010, 12, 31)), QDate(2010, 12, 1));
    // DateDec steps back across the month boundary: 1 March 2011 minus one day is 28 February.
    EXPECT_EQ(DateDec(QDate(2011, 3, 1), 1), QDate(2011, 2, 28));
}

TEST(CalendarDates, MonthCommandsAndPointInside)
{
    // Menu command ids 3001..3012 map to months 1..12. Any other id gives 0.
    EXPECT_EQ(GetMonth(3001), 1);
    EXPECT_EQ(GetMonth(3012), 12);
    EXPECT_EQ(GetMonth(3000), 0);
    EXPECT_EQ(GetMonth(3013), 0);
    const CalRect r { 10, 20, 30, 40 };
    // All four edges count as inside, so a 10..30 by 20..40 rectangle accepts its corners and
    // rejects a point one pixel beyond any edge.
    for (const auto &[x, y] : std::initializer_list<std::pair<int, int>> {
             { 10, 20 }, { 30, 20 }, { 10, 40 }, { 30, 40 }, { 20, 30 } })
        EXPECT_TRUE(PointInside(r, x, y)) << x << "," << y;
    for (const auto &[x, y] : std::initializer_list<std::pair<int, int>> {
             { 9, 30 }, { 31, 30 }, { 20, 19 }, { 20, 41 } })
        EXPECT_FALSE(PointInside(r, x, y)) << x << "," << y;
}

TEST(CalendarDates, ItalianNames)
{
    EXPECT_EQ(MonthName(1), QStringLiteral("Gennaio"));
    EXPECT_EQ(MonthName(12), QStringLiteral("Dicembre"));
    // Weekday numbers start with Sunday as 1, so 4 is Wednesday ("Mer").
    EXPECT_EQ(WeekdayAbbreviation(1), QStringLiteral("Dom"));
    EXPECT_EQ(WeekdayAbbreviation(4), QStringLiteral("Mer"));
}

TEST(CalendarDates, FirstDayOfTheWeekIsAlwaysSundayOrMonday)
{
    const QLocale egyptian(QLocale::Arabic, QLocale::Egypt); // weeks start on Saturday
    EXPECT_EQ(LocaleFirstDayOfWeek(kItalian), 2u);
    EXPECT_EQ(LocaleFirstDayOfWeek(kAmerican), 1u);
    // A locale whose week starts on Saturday still yields Monday, because only Sunday (1) or
    // Monday (2) is ever returned.
    EXPECT_EQ(LocaleFirstDayOfWeek(egyptian), 2u);
    EXPECT_EQ(NormalizedFirstDayOfWeek(1, kItalian), 1u);
    EXPECT_EQ(NormalizedFirstDayOfWeek(2, kAmerican), 2u);
    // Any value other than 1 or 2 falls back to the locale's own first day.
    for (unsigned unusable : { 0u, 3u, 7u, 99u }) {
        EXPECT_EQ(NormalizedFirstDayOfWeek(unusable, kItalian), 2u) << unusable;
        EXPECT_EQ(NormalizedFirstDayOfWeek(unusable, kAmerican), 1u) << unusable;
    }
    PECalendarModel m(223, 139, QDate(2011, 3, 15), kAmerican);
    EXPECT_EQ(m.FirstDayOfWeek(), 1u);
    // Given an unusable 0, the model keeps the American Sunday.
    m.setFirstDayOfTheWeek(0);
    EXPECT_EQ(m.FirstDayOfWeek(), 1u);
    m.setFirstDayOfTheWeek(2);
    EXPECT_EQ(m.FirstDayOfWeek(), 2u);
}

TEST(CalendarDates, TypedYearsFrom1752To2999AreAccepted)
{
    EXPECT_EQ(AcceptedYear("2012"), 2012);
    EXPECT_EQ(AcceptedYear(" 2010 "), 2010);
    EXPECT_EQ(AcceptedYear("1752"), 1752);
    EXPECT_EQ(AcceptedYear("2999"), 2999);
    // Refused input gives an empty optional: out of range, empty, not digits, digits mixed with
    // letters, or a sign. Surrounding spaces alone are trimmed.
    for (const char *refused : { "1751", "3000", "0", "", "abc", "20x1", "-2010" })
        EXPECT_FALSE(AcceptedYear(refused).has_value()) << refused;
}

// One move case: the start date, the move to make, the date expected after it, and the repaint
// level the move must return.
struct MoveCase
{
    const char *what;
    QDate from;
    std::function<CalendarRepaint(PECalendarModel &)> move;
    QDate to;
    CalendarRepaint repaint;
};

void PrintTo(const MoveCase &c, std::ostream *os)
{
    *os << c.what;
}

class PECalendarModelMoves : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(PECalendarModelMoves, LandOnAnExistingDay)
{
    const MoveCase c = GetParam();
    PECalendarModel m = calendarOn(c.from);
    EXPECT_EQ(c.move(m), c.repaint) << c.what;
    EXPECT_EQ(m.CurrentDate(), c.to) << c.what;
    // year() and month() must agree with the new current date after each move.
    EXPECT_EQ(m.year(), c.to.year()) << c.what;
    EXPECT_EQ(m.month(), c.to.month()) << c.what;
}

using R = CalendarRepaint;
// Full is expected when the shown month or year changes, Cells when only the highlighted day moves
// within the month, and None when nothing changes. Moves that cross a month end are Full even when
// they go only one day, as with 30 Apr to 1 May. Menu command 3003 is March and 3002 is February,
// with the same clamping as MoveMonths.
INSTANTIATE_TEST_SUITE_P(Moves, PECalendarModelMoves,
    ::testing::Values(
        MoveCase { "month after 31 Jan 2009", QDate(2009, 1, 31),
            [](PECalendarModel &m) { return m.MoveMonths(1); }, QDate(2009, 2, 28), R::Full },
        MoveCase { "month after 31 Jan 2008", QDate(2008, 1, 31),
            [](PECalendarModel &m) { return m.MoveMonths(1); }, QDate(2008, 2, 29), R::Full },
        MoveCase { "month before 31 Mar 2010", QDate(2010, 3, 31),
            [](PECalendarModel &m) { return m.MoveMonths(-1); }, QDate(2010, 2, 28), R::Full },
        MoveCase { "month before 15 Jan 2010", QDate(2010, 1, 15),
            [](PECalendarModel &m) { return m.MoveMonths(-1); }, QDate(2009, 12, 15), R::Full },
        MoveCase { "month after 31 Dec 2009", QDate(2009, 12, 31),
            [](PECalendarModel &m) { return m.MoveMonths(1); }, QDate(2010, 1, 31), R::Full },
        MoveCase { "year after 29 Feb 2008", QDate(2008, 2, 29),
            [](PECalendarModel &m) { return m.MoveYears(1); }, QDate(2009, 2, 28), R::Full },
        MoveCase { "four years after 29 Feb 2008", QDate(2008, 2, 29),
            [](PECalendarModel &m) { return m.MoveYears(4); }, QDate(2012, 2, 29), R::Full },
        MoveCase { "week after 28 Dec 2009", QDate(2009, 12, 28),
            [](PECalendarModel &m) { return m.MoveDays(7); }, QDate(2010, 1, 4), R::Full },
        MoveCase { "week before 3 Mar 2010", QDate(2010, 3, 3),
            [](PECalendarModel &m) { return m.MoveDays(-7); }, QDate(2010, 2, 24), R::Full },
        MoveCase { "day after the last of the month", QDate(2010, 4, 30),
            [](PECalendarModel &m) { return m.MoveDays(1); }, QDate(2010, 5, 1), R::Full },
        MoveCase { "day inside the month", QDate(2010, 4, 10),
            [](PECalendarModel &m) { return m.MoveDays(1); }, QDate(2010, 4, 11), R::Cells },
        MoveCase { "first of the month", QDate(2010, 4, 10),
            [](PECalendarModel &m) { return m.MoveFirstOfMonth(); }, QDate(2010, 4, 1), R::Cells },
        MoveCase { "last of the month", QDate(2010, 4, 10),
            [](PECalendarModel &m) { return m.MoveLastOfMonth(); }, QDate(2010, 4, 30), R::Cells },
        MoveCase { "March from the menu on 31 Jan 2010", QDate(2010, 1, 31),
            [](PECalendarModel &m) { return m.chooseMonthCommand(3003); }, QDate(2010, 3, 31),
            R::Full },
        MoveCase { "February from the menu on 31 Mar 2010", QDate(2010, 3, 31),
            [](PECalendarModel &m) { return m.chooseMonthCommand(3002); }, QDate(2010, 2, 28),
            R::Full },
        MoveCase { "same day written again", QDate(2010, 3, 31),
            [](PECalendarModel &m) { return m.setCurrentDate(QDate(2010, 3, 31)); },
            QDate(2010, 3, 31), R::None },
        MoveCase { "another day of the month written", QDate(2010, 3, 31),
            [](PECalendarModel &m) { return m.setCurrentDate(QDate(2010, 3, 2)); },
            QDate(2010, 3, 2), R::Cells },
        MoveCase { "same month of another year written", QDate(2010, 3, 31),
            [](PECalendarModel &m) { return m.setCurrentDate(QDate(2011, 3, 31)); },
            QDate(2011, 3, 31), R::Full },
        MoveCase { "a null date written is ignored", QDate(2010, 3, 31),
            [](PECalendarModel &m) { return m.setCurrentDate(QDate()); }, QDate(2010, 3, 31),
            R::None }));

// One click case: the point clicked, and the kind and date expected from it.
struct ClickCase
{
    const char *what;
    int x;
    int y;
    PECalendarModel::Click::Kind kind;
    QDate date;
};

void PrintTo(const ClickCase &c, std::ostream *os)
{
    *os << c.what;
}

class PECalendarModelClicks : public ::testing::TestWithParam<ClickCase>
{
};

TEST_P(PECalendarModelClicks, MeanWhatTheUserPointsAt)
{
    const ClickCase c = GetParam();
    // March 2011 from Monday: the 1st stands in row 1, column 2.
    PECalendarModel m = calendarOn(QDate(2011, 3, 15));
    // Placing the title fixes the month and year targets that clickAt tests against.
    m.placeTitle(100, 60, 40, 16); // month target x 61..121, year 121..161
    const PECalendarModel::Click click = m.clickAt(c.x, c.y);
    EXPECT_EQ(click.kind, c.kind) << c.what;
    EXPECT_EQ(click.date, c.date) << c.what;
}

using K = PECalendarModel::Click;
// The left arrow zone ends at x 19 and the right one starts at x 198, and both still answer at y
// 25. Row 5, column 4 (x 93..124, y 105..121) is 28 Feb + 31 = 31 March, while column 5 of that
// row is 1 April and does nothing. A point right of x 217 still counts as column 7: 28 Feb + 7 = 7
// March.
INSTANTIATE_TEST_SUITE_P(Clicks, PECalendarModelClicks,
    ::testing::Values(ClickCase { "left arrow zone", 19, 10, K::PreviousMonth, {} },
        ClickCase { "just right of the left arrow zone", 20, 10, K::Nothing, {} },
        ClickCase { "right arrow zone", 198, 10, K::NextMonth, {} },
        ClickCase { "just left of the right arrow zone", 197, 10, K::Nothing, {} },
        ClickCase { "header's last line", 19, 25, K::PreviousMonth, {} },
        ClickCase { "month name", 80, 12, K::EditMonth, {} },
        ClickCase { "year", 140, 12, K::EditYear, {} },
        ClickCase { "weekday names", 50, 35, K::Nothing, {} },
        ClickCase { "empty cell before the 1st", 15, 50, K::Nothing, {} },
        ClickCase { "the 1st", 45, 50, K::Day, QDate(2011, 3, 1) },
        ClickCase { "the 31st", 100, 110, K::Day, QDate(2011, 3, 31) },
        ClickCase { "empty cell after the 31st", 140, 110, K::Nothing, {} },
        ClickCase { "strip right of the seventh column", 220, 50, K::Day, QDate(2011, 3, 7) }));

TEST(PECalendarModelClicks, DoubleClickPicksOnlyDaysOfTheShownMonth)
{
    const PECalendarModel m = calendarOn(QDate(2011, 3, 15));
    // y 42 already belongs to row 1, while y 41, the boundary line, counts as the weekday band for
    // a double click.
    EXPECT_EQ(m.doubleClickAt(45, 50), QDate(2011, 3, 1));
    EXPECT_EQ(m.doubleClickAt(45, 42), QDate(2011, 3, 1));
    EXPECT_FALSE(m.doubleClickAt(45, 41).has_value()); // the weekday band's last line
    // An out-of-month cell, a header point and the names band all return an empty optional, which
    // keeps the popup open.
    EXPECT_FALSE(m.doubleClickAt(15, 50).has_value()); // 28 February
    EXPECT_FALSE(m.doubleClickAt(45, 10).has_value()); // header
}
