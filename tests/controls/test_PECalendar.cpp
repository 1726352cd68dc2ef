/*
 * Drives the PECalendar widget and its dlgPECalendar popup through real Qt key presses, mouse
 * clicks and screen grabs, then checks the date each one ends on and the colours it paints.
 * ShownCalendar builds every widget shown and focused, with weeks from Monday and a fixed today,
 * so each date lands in a known cell. cellCentre turns a date into a click point, and BeepCounter
 * counts refusals. Parameterised suites cover key moves, pixel colours and typed years. The other
 * tests cover clicks, the header arrows, the month menu, the year edit and spinner, and how the
 * popup closes. The year edit exists only after a click on the year target, so every year test
 * clicks there before typing.
 */
#include "calendar_fixture.h"
#include "controls/PECalendarSLE.h"
#include "controls/YearSpinner.h"

#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// A calendar on its own, shown, weeks from Monday.
struct ShownCalendar
{
    // today defaults to 15 March 2011, so the today mark and every pixel position are the same on
    // any day the tests run.
    explicit ShownCalendar(const QDate &start, const QDate &today = QDate(2011, 3, 15))
        : calendar(nullptr, PECalendar::kDefaultSize, today)
    {
        // First day 2 is Monday (1 is Sunday, as the model tests show). This puts 1 March 2011 in
        // column 2 and 15 March in row 3, column 2.
        calendar.FirstDayOfTheWeek(2);
        calendar.CurrentDate(start);
        // The widget is shown and focused so that key clicks reach it and grab() returns a painted
        // picture.
        calendar.show();
        calendar.setFocus();
    }
    // The calendar has no parent and takes the default size. The popup tests show that size to be
    // 223 x 139.
    PECalendar calendar;
};

// A plain left click at a point in the widget's own coordinates. It is used for the calendar and
// for the spinner's buttons.
void click(QWidget *widget, const QPoint &at)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}
} // namespace

// One keyboard case: the highlighted day before the key, the key, and the day expected after it.
// what labels the case in failure output.
struct KeyCase
{
    const char *what;
    QDate from;
    Qt::Key key;
    QDate to;
};

// Google Test calls this to print a parameter, so a failing case shows its label instead of a dump
// of bytes.
void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.what;
}

class PECalendarKeys : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(PECalendarKeys, MoveTheHighlightedDay)
{
    const KeyCase c = GetParam();
    ShownCalendar shown(c.from);
    QTest::keyClick(&shown.calendar, c.key);
    EXPECT_EQ(shown.calendar.CurrentDate(), c.to) << c.what;
    // No key in the table, Tab included, may hide the calendar or move focus out of it.
    EXPECT_TRUE(shown.calendar.isVisible()) << c.what;
}

// Up and Down move by seven days: 28 Dec 2009 plus 7 is 4 Jan 2010. PageUp and PageDown move by
// one month and clamp the day to the month's end: 31 Jan 2009 gives 28 Feb 2009, and 31 Jan 2008
// gives 29 Feb 2008. Home and End go to the 1st and the last day.
INSTANTIATE_TEST_SUITE_P(Keys, PECalendarKeys,
    ::testing::Values(
        KeyCase { "right inside the month", QDate(2010, 3, 10), Qt::Key_Right, QDate(2010, 3, 11) },
        KeyCase { "right on the last day", QDate(2010, 3, 31), Qt::Key_Right, QDate(2010, 4, 1) },
        KeyCase { "left on the first day", QDate(2010, 3, 1), Qt::Key_Left, QDate(2010, 2, 28) },
        KeyCase { "down across the year", QDate(2009, 12, 28), Qt::Key_Down, QDate(2010, 1, 4) },
        KeyCase { "up across the month", QDate(2010, 3, 3), Qt::Key_Up, QDate(2010, 2, 24) },
        KeyCase {
            "page up across the year", QDate(2010, 1, 15), Qt::Key_PageUp, QDate(2009, 12, 15) },
        KeyCase { "page down to a shorter month", QDate(2009, 1, 31), Qt::Key_PageDown,
            QDate(2009, 2, 28) },
        KeyCase { "page down into a leap February", QDate(2008, 1, 31), Qt::Key_PageDown,
            QDate(2008, 2, 29) },
        KeyCase { "home", QDate(2010, 3, 17), Qt::Key_Home, QDate(2010, 3, 1) },
        KeyCase { "end", QDate(2010, 2, 17), Qt::Key_End, QDate(2010, 2, 28) },
        KeyCase { "a letter does nothing", QDate(2010, 2, 17), Qt::Key_A, QDate(2010, 2, 17) },
        KeyCase {
            "tab stays in the calendar", QDate(2010, 2, 17), Qt::Key_Tab, QDate(2010, 2, 17) }));

TEST(PECalendarWidget, HighlightFollowsTheCurrentDayOnScreen)
{
    ShownCalendar shown(QDate(2011, 3, 15));
    const QColor highlight = shown.calendar.palette().color(QPalette::Highlight);
    const QColor face = shown.calendar.palette().color(QPalette::Button);
    const QPoint oldCell = cellCentre(shown.calendar, QDate(2011, 3, 15));
    QTest::keyClick(&shown.calendar, Qt::Key_Right);
    const QPoint newCell = cellCentre(shown.calendar, QDate(2011, 3, 16));
    // With 31-pixel cells, 31 / 2 - 3 = 12. The sample point is therefore 12 pixels left of the
    // cell's centre: inside the cell, but clear of the day number's glyphs.
    const int inset = shown.calendar.model().cellWidth() / 2 - 3; // left of the day number
    const QImage picture = shown.calendar.grab().toImage();
    // After Right, the 16th must be painted as highlighted, and the 15th must go back to the
    // button face, not keep a stale highlight.
    EXPECT_EQ(picture.pixelColor(newCell - QPoint(inset, 0)), highlight);
    EXPECT_EQ(picture.pixelColor(oldCell - QPoint(inset, 0)), face);
}

// One pixel check: a point in the grabbed picture and the colour class it must have there.
struct PixelCase
{
    const char *what;
    QPoint at;
    enum Colour { Face, White, Grey, Black, Highlight } colour;
};

void PrintTo(const PixelCase &c, std::ostream *os)
{
    *os << c.what;
}

class PECalendarPicture : public ::testing::TestWithParam<PixelCase>
{
};

// March 2011 from Monday, 15 March highlighted (row 3, column 2), in the
// popup's 223 x 139 pixels: cells 31 wide, bands 16 high, the grid 217 wide.
TEST_P(PECalendarPicture, LinesFrameAndHighlightStandWhereTheyAreDrawn)
{
    const PixelCase c = GetParam();
    ShownCalendar shown(QDate(2011, 3, 15));
    const QPalette &pal = shown.calendar.palette();
    const QImage picture = shown.calendar.grab().toImage();
    QColor expected;
    // Face and Highlight come from the widget's palette, so they follow the style. White, black
    // and the 128 grey are fixed colours.
    switch (c.colour) {
    case PixelCase::Face:
        expected = pal.color(QPalette::Button);
        break;
    case PixelCase::White:
        expected = Qt::white;
        break;
    case PixelCase::Grey:
        expected = QColor(128, 128, 128);
        break;
    case PixelCase::Black:
        expected = Qt::black;
        break;
    case PixelCase::Highlight:
        expected = pal.color(QPalette::Highlight);
        break;
    }
    EXPECT_EQ(picture.pixelColor(c.at), expected) << c.what;
}

using P = PixelCase;
// Column boundaries fall at multiples of 31 and band boundaries every 16 from y 25, so y 41 is the
// first one. Each boundary is a white line with a grey line after it. The grid ends at x 217 (7 x
// 31), and y 137..139 is the spare strip below row 6. The highlighted cell, row 3 column 2, spans
// x 31..62 and y 73..89, so (34, 76) and (32, 80) lie inside it, while x 31 is its white boundary.
INSTANTIATE_TEST_SUITE_P(Pixels, PECalendarPicture,
    ::testing::Values(P { "title strip covers the frame's top edge", { 60, 0 }, P::Face },
        P { "title strip covers the frame's left edge", { 0, 10 }, P::Face },
        P { "title strip covers the frame's right edge", { 217, 10 }, P::Face },
        P { "frame's left edge under the title strip", { 0, 23 }, P::White },
        P { "frame's right edge under the title strip", { 217, 23 }, P::Grey },
        P { "frame's bottom edge", { 100, 24 }, P::Grey },
        P { "frame's bottom left corner", { 0, 24 }, P::White },
        P { "first column boundary", { 31, 50 }, P::White },
        P { "grey beside it", { 32, 50 }, P::Grey },
        P { "first band boundary", { 10, 41 }, P::White },
        P { "grey under it", { 10, 42 }, P::Grey },
        P { "band boundary ends inside the grid", { 216, 41 }, P::White },
        P { "nothing right of the grid", { 217, 41 }, P::Face },
        P { "column boundary through the spare strip", { 31, 138 }, P::White },
        P { "highlight inside the current cell", { 34, 76 }, P::Highlight },
        P { "highlight over the grey beside the cell", { 32, 80 }, P::Highlight },
        P { "cell's own boundary stays white", { 31, 80 }, P::White },
        P { "left arrow", { 12, 13 }, P::Black }, P { "right arrow", { 205, 13 }, P::Black }));

TEST(PECalendarWidget, WeekendNamesAreRedAndTheOthersBlack)
{
    ShownCalendar shown(QDate(2011, 3, 15));
    const QImage picture = shown.calendar.grab().toImage();
    // Scans one weekday name's rectangle for a strongly red pixel. The thresholds accept
    // antialiased red text but reject black, grey and white.
    const auto hasRed = [&](int col) {
        const CalRect r = shown.calendar.model().weekdayNameRect(col);
        // The scan starts two pixels in from the left, so the column's white boundary and the grey
        // line beside it are never sampled.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left + 2; x < r.right - 1; ++x) {
                const QColor p = picture.pixelColor(x, y);
                if (p.red() > 200 && p.green() < 90 && p.blue() < 90)
                    return true;
            }
        return false;
    };
    // From Monday, columns 6 and 7 are Saturday and Sunday, so only those names may contain red.
    for (int col = 1; col <= 7; ++col)
        EXPECT_EQ(hasRed(col), col >= 6) << col;
}

TEST(PECalendarWidget, ClicksSelectDaysOfTheShownMonthOnly)
{
    ShownCalendar shown(QDate(2011, 3, 15));
    PECalendar &cal = shown.calendar;
    // A click on a day of the shown month selects it at once; no double click is needed.
    click(&cal, cellCentre(cal, QDate(2011, 3, 24)));
    EXPECT_EQ(cal.CurrentDate(), QDate(2011, 3, 24));
    // Row 1, column 1 (28 February) stands before the 1st: an empty cell.
    click(&cal, QPoint(cal.model().cellCenterX(1), cal.model().cellCenterY(1)));
    EXPECT_EQ(cal.CurrentDate(), QDate(2011, 3, 24));
    // The weekday names.
    click(&cal, QPoint(cal.model().cellCenterX(3), cal.model().cellCenterY(0)));
    EXPECT_EQ(cal.CurrentDate(), QDate(2011, 3, 24));
}

TEST(PECalendarWidget, HeaderArrowsMoveByOneMonth)
{
    ShownCalendar shown(QDate(2011, 1, 31));
    PECalendar &cal = shown.calendar;
    // gridRight() - 12 is x 205, the right arrow's position. From 31 Jan 2011 it gives 28 Feb
    // 2011, with the day clamped.
    click(&cal, QPoint(cal.model().gridRight() - 12, 13));
    EXPECT_EQ(cal.CurrentDate(), QDate(2011, 2, 28));
    click(&cal, QPoint(12, 13));
    // Two left clicks carry the clamped 28 back to 28 Jan, then to 28 Dec 2010. The 31 is not
    // restored.
    click(&cal, QPoint(12, 13));
    EXPECT_EQ(cal.CurrentDate(), QDate(2010, 12, 28));
}

TEST(PECalendarWidget, MonthMenuOnTheMonthNameMovesToTheChosenMonth)
{
    ShownCalendar shown(QDate(2010, 1, 31));
    PECalendar &cal = shown.calendar;
    // A click on the month name opens the month menu. The menu is then read back through
    // monthMenu() and driven with trigger(), so no real click on an entry is needed.
    click(&cal, cal.monthTargetRect().center());
    QMenu *menu = cal.monthMenu();
    ASSERT_NE(menu, nullptr);
    // The menu holds one action per month, January first, with Italian names.
    ASSERT_EQ(menu->actions().size(), 12);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Gennaio"));
    // Index 2 is March: 31 Jan gives 31 Mar, since March has a 31st. Index 1 then gives February,
    // and 31 Mar clamps to 28 Feb 2010.
    menu->actions().at(2)->trigger();
    EXPECT_EQ(cal.CurrentDate(), QDate(2010, 3, 31));

    click(&cal, cal.monthTargetRect().center());
    ASSERT_NE(cal.monthMenu(), nullptr);
    cal.monthMenu()->actions().at(1)->trigger();
    EXPECT_EQ(cal.CurrentDate(), QDate(2010, 2, 28));
}

TEST(PECalendarWidget, MonthMenuClosedWithoutChoiceChangesNothing)
{
    ShownCalendar shown(QDate(2010, 1, 31));
    PECalendar &cal = shown.calendar;
    click(&cal, cal.monthTargetRect().center());
    ASSERT_NE(cal.monthMenu(), nullptr);
    cal.monthMenu()->close();
    // Lets any event queued by the close run before the date is checked.
    QTest::qWait(10);
    EXPECT_EQ(cal.CurrentDate(), QDate(2010, 1, 31));
}

// One typed-year case: the start date, the text typed over the selected year, the date expected
// after Return, and the number of beeps expected.
struct YearCase
{
    QDate from;
    const char *typed;
    QDate to;
    int beeps;
};

void PrintTo(const YearCase &c, std::ostream *os)
{
    *os << "typed '" << c.typed << "'";
}

class PECalendarYearEdit : public ::testing::TestWithParam<YearCase>
{
};

TEST_P(PECalendarYearEdit, TypedYearAppliesOnEnter)
{
    const YearCase c = GetParam();
    BeepCounter beeps;
    ShownCalendar shown(c.from);
    PECalendar &cal = shown.calendar;
    // The click on the year target must create both the year edit and its spinner. They are read
    // back as pointers and are null once Return has applied the year.
    click(&cal, cal.yearTargetRect().center());
    PECalendarSLE *edit = cal.yearEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), QString::number(c.from.year()));
    EXPECT_EQ(edit->selectedText(), edit->text()); // typing replaces the year
    QTest::keyClicks(edit, c.typed);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(cal.CurrentDate(), c.to) << c.typed;
    EXPECT_EQ(cal.yearEdit(), nullptr);
    EXPECT_EQ(cal.yearSpinner(), nullptr);
    // A refused entry beeps once and leaves the date alone. An accepted one beeps never.
    EXPECT_EQ(beeps.count(), c.beeps) << c.typed;
}

// The accepted range is 1752..2999, inclusive at both ends. Moving 29 Feb 2008 to 2011 clamps the
// day to 28 Feb, while 2012 keeps the 29th.
INSTANTIATE_TEST_SUITE_P(Years, PECalendarYearEdit,
    ::testing::Values(YearCase { QDate(2008, 2, 29), "2012", QDate(2012, 2, 29), 0 },
        YearCase { QDate(2008, 2, 29), "2011", QDate(2011, 2, 28), 0 },
        YearCase { QDate(2010, 6, 15), "1752", QDate(1752, 6, 15), 0 },
        YearCase { QDate(2010, 6, 15), "2999", QDate(2999, 6, 15), 0 },
        YearCase { QDate(2010, 6, 15), "1751", QDate(2010, 6, 15), 1 },
        YearCase { QDate(2010, 6, 15), "3000", QDate(2010, 6, 15), 1 },
        YearCase { QDate(2010, 6, 15), "abc", QDate(2010, 6, 15), 1 },
        YearCase { QDate(2010, 6, 15), " ", QDate(2010, 6, 15), 1 }));

TEST(PECalendarWidget, YearSpinnerStepsTheYearInTheEdit)
{
    ShownCalendar shown(QDate(2010, 1, 20));
    PECalendar &cal = shown.calendar;
    // PageUp first moves 20 Jan 2010 to 20 Dec 2009. The edit therefore has to show the year of
    // the date currently shown, 2009, and not 2010.
    QTest::keyClick(&cal, Qt::Key_PageUp);
    click(&cal, cal.yearTargetRect().center());
    ASSERT_NE(cal.yearSpinner(), nullptr);
    EXPECT_EQ(cal.yearEdit()->text(), QStringLiteral("2009"));
    EXPECT_EQ(cal.yearSpinner()->position(), 2009);
    // The point (5, 3) lies near the top left of the arrow button, well inside it.
    click(cal.yearSpinner()->upButton(), QPoint(5, 3));
    EXPECT_EQ(cal.yearEdit()->text(), QStringLiteral("2010"));
    QTest::keyClick(cal.yearEdit(), Qt::Key_Up); // the arrow keys step it too
    EXPECT_EQ(cal.yearEdit()->text(), QStringLiteral("2011"));
    QTest::keyClick(cal.yearEdit(), Qt::Key_Return);
    // Only the year changes on Return. The month and day stay at 20 December, which gives 20 Dec
    // 2011.
    EXPECT_EQ(cal.CurrentDate(), QDate(2011, 12, 20));
}

TEST(PECalendarWidget, YearSpinnerStopsAtTheEndsOfTheRange)
{
    ShownCalendar shown(QDate(2999, 5, 5));
    PECalendar &cal = shown.calendar;
    click(&cal, cal.yearTargetRect().center());
    ASSERT_NE(cal.yearSpinner(), nullptr);
    // At 2999, the top of the accepted range, the up button leaves the year as it is. The down
    // button still steps it.
    click(cal.yearSpinner()->upButton(), QPoint(5, 3));
    EXPECT_EQ(cal.yearEdit()->text(), QStringLiteral("2999"));
    click(cal.yearSpinner()->downButton(), QPoint(5, 3));
    EXPECT_EQ(cal.yearEdit()->text(), QStringLiteral("2998"));
}

TEST(PECalendarWidget, ClickOnTheCalendarFirstAppliesAnOpenYearEdit)
{
    ShownCalendar shown(QDate(2010, 3, 10));
    PECalendar &cal = shown.calendar;
    click(&cal, cal.yearTargetRect().center());
    ASSERT_NE(cal.yearEdit(), nullptr);
    QTest::keyClicks(cal.yearEdit(), "2011");
    // 20 March 2011 sits where 20 March 2010 does not: the click acts on the
    // month the year edit has just put in place.
    click(&cal, cellCentre(cal, QDate(2010, 3, 20)));
    // The same click also closes the year edit. Only the year and month are checked here, not the
    // day the click chose.
    EXPECT_EQ(cal.yearEdit(), nullptr);
    EXPECT_EQ(cal.CurrentDate().year(), 2011);
    EXPECT_EQ(cal.CurrentDate().month(), 3);
}

TEST(PECalendarWidget, FocusWithoutYearEditChangesNothing)
{
    ShownCalendar shown(QDate(2010, 3, 10));
    // Called with no year edit open, HandleYearSLE leaves the date untouched.
    shown.calendar.HandleYearSLE();
    EXPECT_EQ(shown.calendar.CurrentDate(), QDate(2010, 3, 10));
}

class PECalendarPopup : public ::testing::Test
{
protected:
    // The popup has no parent and its today is 15 March 2011. Its inner calendar is set to start
    // on Monday before the popup is shown, so cell positions match the other tests.
    PECalendarPopup()
        : popup(nullptr, nullptr, QDate(2011, 3, 15))
    {
        popup.oCalendar->FirstDayOfTheWeek(2);
        popup.show();
    }
    dlgPECalendar popup;
};

TEST_F(PECalendarPopup, IsTheCaptionedCalendarDialog)
{
    EXPECT_EQ(popup.objectName(), QStringLiteral("dlgPECalendar"));
    EXPECT_EQ(popup.windowTitle(), QStringLiteral("Calendar"));
    EXPECT_EQ(popup.oCalendar->objectName(), QStringLiteral("Calendar"));
    // 223 x 139 is the size that the model layout tests compute their grid from.
    EXPECT_EQ(popup.oCalendar->size(), QSize(223, 139));
    EXPECT_EQ(popup.oCalendar->CurrentDate(), QDate(2011, 3, 15));
}

TEST_F(PECalendarPopup, EnterPicksTheHighlightedDayAndCloses)
{
    // Down moves 15 March to 22 March. Return then picks the highlighted day.
    QTest::keyClick(popup.oCalendar, Qt::Key_Down);
    QTest::keyClick(popup.oCalendar, Qt::Key_Return);
    EXPECT_TRUE(popup.isVisible()); // the close is posted
    // qWaitFor keeps the event loop running until the posted close has hidden the popup. Only then
    // is dSelected checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup.isVisible(); }));
    EXPECT_EQ(popup.dSelected, QDate(2011, 3, 22));
}

TEST_F(PECalendarPopup, DoubleClickOnADayPicksItAndCloses)
{
    QTest::mouseDClick(popup.oCalendar, Qt::LeftButton, Qt::NoModifier,
        cellCentre(*popup.oCalendar, QDate(2011, 3, 9)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup.isVisible(); }));
    EXPECT_EQ(popup.dSelected, QDate(2011, 3, 9));
}

TEST_F(PECalendarPopup, DoubleClickOnAnEmptyCellOrTheNamesKeepsItOpen)
{
    // Row 5, column 5: 1 April, after the shown month.
    QTest::mouseDClick(popup.oCalendar, Qt::LeftButton, Qt::NoModifier,
        QPoint(popup.oCalendar->model().cellCenterX(5), popup.oCalendar->model().cellCenterY(5)));
    // The second double click lands on the weekday names band, row 0.
    QTest::mouseDClick(popup.oCalendar, Qt::LeftButton, Qt::NoModifier,
        QPoint(popup.oCalendar->model().cellCenterX(2), popup.oCalendar->model().cellCenterY(0)));
    QTest::qWait(20);
    EXPECT_TRUE(popup.isVisible());
    // With nothing picked, dSelected stays a null, invalid QDate.
    EXPECT_FALSE(popup.dSelected.isValid());
}

TEST_F(PECalendarPopup, EscapeClosesOnReleaseWithoutAChoice)
{
    // Pressing Escape alone must not close the popup; only the release closes it, as the next
    // steps check.
    QTest::keyPress(popup.oCalendar, Qt::Key_Escape);
    QTest::qWait(20);
    EXPECT_TRUE(popup.isVisible());
    QTest::keyRelease(popup.oCalendar, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup.isVisible(); }));
    EXPECT_FALSE(popup.dSelected.isValid());
}
