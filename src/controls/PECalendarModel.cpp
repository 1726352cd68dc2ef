/*
 * Holds the month calendar's logic apart from any widget: free date and text helpers, then a model
 * that fixes a pixel layout from the control size, keeps the highlighted date and the first day of
 * the week, and maps between dates, grid cells and click positions. Every move goes through
 * showDate, which updates the date, year and month together and reports what must be drawn again.
 * clickAt can only report month or year clicks after placeTitle has stored the header targets.
 */
#include "controls/PECalendarModel.h"

namespace CalendarDates {

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

QDate FirstDayOfMonth(const QDate &date)
{
    return date.addDays(1 - date.day());
}

QDate LastDayOfMonth(const QDate &date)
{
    // Takes the first of the next month and steps back one day; December wraps to January of the
    // next year, so 10 December 2011 gives 31 December 2011.
    int month = date.month() + 1;
    int year = date.year();
    if (month == 13) {
        month = 1;
        year += 1;
    }
    return DateDec(QDate(year, month, 1), 1);
}

QDate DateDec(const QDate &date, quint16 days)
{
    return date.addDays(-qint64(days));
}

int GetMonth(int commandId)
{
    // 3001 maps to 1 and 3012 to 12; anything else gives 0, which chooseMonthCommand treats as no
    // month.
    const int month = commandId - (PECalendarModel::kFirstMonthCommand - 1);
    return month >= 1 && month <= 12 ? month : 0;
}

bool PointInside(const CalRect &rect, int x, int y)
{
    return !(x < rect.left || y < rect.top || x > rect.right || y > rect.bottom);
}

static QString capitalised(const QString &text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

QString MonthName(int month)
{
    static const QLocale italian(QLocale::Italian, QLocale::Italy);
    return capitalised(italian.monthName(month, QLocale::LongFormat));
}

QString WeekdayAbbreviation(int dayOfWeek)
{
    static const QLocale italian(QLocale::Italian, QLocale::Italy);
    // QLocale counts 1 Monday .. 7 Sunday.
    const int qtDay = dayOfWeek == 1 ? 7 : dayOfWeek - 1;
    return capitalised(italian.dayName(qtDay, QLocale::LongFormat).left(3));
}

unsigned LocaleFirstDayOfWeek(const QLocale &locale)
{
    return locale.firstDayOfWeek() == Qt::Sunday ? 1 : 2;
}

unsigned SystemFirstDayOfWeek()
{
    return LocaleFirstDayOfWeek(QLocale::system());
}

unsigned NormalizedFirstDayOfWeek(unsigned value, const QLocale &locale)
{
    return value == 1 || value == 2 ? value : LocaleFirstDayOfWeek(locale);
}

std::optional<int> AcceptedYear(const QString &text)
{
    bool ok = false;
    // Blanks around the year are trimmed first; text that is not a whole number, such as "20a1" or
    // an empty text, fails toInt like an out-of-range year.
    const int year = text.trimmed().toInt(&ok);
    if (!ok || year < kFirstYear || year > kLastYear)
        return std::nullopt;
    return year;
}

} // namespace CalendarDates

using namespace CalendarDates;

// Rounds the grid down to whole cells: with the default 223 by 139, the width becomes 217 (31 per
// column) and the 114 pixels below the 25-pixel header stay 114 (six rows of 19).
PECalendarModel::PECalendarModel(int width, int height, const QDate &today, const QLocale &locale)
    : m_ctlWidth(width)
    , m_ctlHeight(height)
    , m_gridWidth((width / 7) * 7)
    , m_gridHeight(((height - kHeaderHeight) / 6) * 6)
    , m_today(today)
    , m_current(today)
    , m_year(today.year())
    , m_month(today.month())
    , m_firstDayOfWeek(LocaleFirstDayOfWeek(locale))
    , m_locale(locale)
{
    // A control shorter than the header gives a negative height (10 pixels high: (-15 / 6) * 6 =
    // -12), held at 0 so bandHeight stays 0 rather than negative.
    if (m_gridHeight < 0)
        m_gridHeight = 0;
}

void PECalendarModel::setFirstDayOfTheWeek(unsigned value)
{
    m_firstDayOfWeek = NormalizedFirstDayOfWeek(value, m_locale);
}

CalRect PECalendarModel::cellRect(int row, int col) const
{
    // Row 0 is the weekday-name band and week rows start at 1; with the default size each of the
    // seven bands is 114 / 7 = 16 pixels, so row 1 starts at 25 + 16 = 41.
    const int left = gridLeft() + (col - 1) * cellWidth();
    const int top = gridTop() + row * bandHeight();
    return { left, top, left + cellWidth(), top + bandHeight() };
}

CalRect PECalendarModel::cellTextRect(int row, int col) const
{
    CalRect r = cellRect(row, col);
    r.top += 2;
    r.bottom += 2;
    return r;
}

CalRect PECalendarModel::weekdayNameRect(int col) const
{
    const int left = gridLeft() + ((col - 1) * gridWidth()) / 7;
    const int top = gridTop() + 1;
    return { left, top, left + cellWidth(), top + bandHeight() };
}

int PECalendarModel::cellCenterX(int col) const
{
    return gridLeft() + (col - 1) * cellWidth() + cellWidth() / 2;
}

int PECalendarModel::cellCenterY(int row) const
{
    return gridTop() + row * bandHeight() + bandHeight() / 2;
}

int PECalendarModel::CastDate2Column(const QDate &date) const
{
    // QDate counts 1 Monday .. 7 Sunday, so % 7 + 1 makes Sunday 1 and Monday 2; with Monday-first
    // weeks (2), Monday lands in column 1 and Sunday gives 0, wrapped to 7.
    const int dow = date.dayOfWeek() % 7 + 1; // 1 Sunday .. 7 Saturday
    int col = dow - (int(m_firstDayOfWeek) - 1);
    if (col < 1)
        col += 7;
    return col;
}

QDate PECalendarModel::CastRowCol2Date(int row, int col) const
{
    const QDate first(m_current.year(), m_current.month(), 1);
    // Offsets from the first of the shown month: if the first falls in column 3, row 1 column 1 is
    // two days earlier, in the month before, and row 2 column 1 is the 6th.
    return first.addDays((row - 1) * 7 + (col - CastDate2Column(first)));
}

int PECalendarModel::CurrentRowNumber() const
{
    // With the first in column 3, the 5th gives (5 + 3 - 2) / 7 + 1 = 1 and the 6th gives 7 / 7 +
    // 1 = 2, the start of the next row.
    return (m_current.day() + CastDate2Column(FirstDayOfMonth(m_current)) - 2) / 7 + 1;
}

CalendarRepaint PECalendarModel::showDate(const QDate &date)
{
    // Invalid dates are ignored; a valid date in the shown month asks only for the cells, even
    // when it equals the current date.
    if (!date.isValid())
        return CalendarRepaint::None;
    const bool otherMonth = date.year() != m_current.year() || date.month() != m_current.month();
    m_current = date;
    m_year = date.year();
    m_month = date.month();
    return otherMonth ? CalendarRepaint::Full : CalendarRepaint::Cells;
}

CalendarRepaint PECalendarModel::setCurrentDate(const QDate &date)
{
    if (!date.isValid() || date == m_current)
        return CalendarRepaint::None;
    return showDate(date);
}

CalendarRepaint PECalendarModel::MoveDays(int days)
{
    return showDate(m_current.addDays(days));
}

CalendarRepaint PECalendarModel::MoveFirstOfMonth()
{
    return showDate(FirstDayOfMonth(m_current));
}

CalendarRepaint PECalendarModel::MoveLastOfMonth()
{
    return showDate(LastDayOfMonth(m_current));
}

CalendarRepaint PECalendarModel::MoveMonths(int months)
{
    const int y = m_current.year();
    const int m = m_current.month();
    const int d = m_current.day();
    QDate target;
    // A move before January lands on December of the year before and one past December on January
    // of the next, both keeping the day; inside the year a day past the new month's end becomes
    // its last day, so 31 March moved back one month gives the end of February.
    if (m + months < 1) {
        target = QDate(y - 1, 12, d);
    } else if (m + months > 12) {
        target = QDate(y + 1, 1, d);
    } else {
        const QDate first(y, m + months, 1);
        target = d <= first.daysInMonth() ? QDate(y, m + months, d) : LastDayOfMonth(first);
    }
    if (!target.isValid())
        return CalendarRepaint::None;
    // Full replaces showDate's answer, so even a move by zero months redraws everything.
    showDate(target);
    return CalendarRepaint::Full;
}

CalendarRepaint PECalendarModel::MoveYears(int years)
{
    const int y = m_current.year() + years;
    const int m = m_current.month();
    int d = m_current.day();
    if (!IsLeapYear(y) && m == 2 && d == 29)
        d = 28;
    const QDate target(y, m, d);
    if (!target.isValid())
        return CalendarRepaint::None;
    showDate(target);
    return CalendarRepaint::Full;
}

CalendarRepaint PECalendarModel::chooseMonthCommand(int commandId)
{
    const int month = GetMonth(commandId);
    if (month == 0)
        return CalendarRepaint::None;
    // The difference between chosen and current month keeps m + months within 1..12, so a menu
    // choice stays in the shown year and only clamps the day.
    return MoveMonths(month - m_current.month());
}

PECalendarModel::Cell PECalendarModel::cell(int row, int col) const
{
    Cell c;
    c.date = CastRowCol2Date(row, col);
    c.inMonth = c.date.year() == m_current.year() && c.date.month() == m_current.month();
    c.current = c.date == m_current;
    c.today = c.date == m_today;
    return c;
}

QString PECalendarModel::monthPart() const
{
    return MonthName(m_current.month()) + QLatin1Char(' ');
}

QString PECalendarModel::yearPart() const
{
    return QStringLiteral("%1").arg(m_current.year(), 4);
}

QString PECalendarModel::title() const
{
    return monthPart() + yearPart();
}

QStringList PECalendarModel::weekdayNames() const
{
    QStringList names;
    for (int i = 0; i < 7; ++i)
        names << WeekdayAbbreviation((int(m_firstDayOfWeek) - 1 + i) % 7 + 1);
    return names;
}

bool PECalendarModel::isWeekendColumn(int col) const
{
    if (m_firstDayOfWeek == 1)
        return col == 1 || col == 7;
    return col == 6 || col == 7;
}

PECalendarModel::TitlePlace PECalendarModel::placeTitle(
    int titleWidth, int monthPartWidth, int yearWidth, int textHeight)
{
    const int titleRight = m_ctlWidth;
    const int titleBottom = kHeaderHeight - 2;
    TitlePlace place;
    // Centres by halving with shifts: a 223-pixel control and a 100-pixel title give x = 111 - 50
    // = 61; the month target runs from there over the month part, and the year target starts where
    // it ends.
    place.x = (titleRight >> 1) - (titleWidth >> 1);
    place.y = (titleBottom >> 1) - (textHeight >> 1);
    m_rMonth = { place.x, place.y, place.x + monthPartWidth, titleBottom };
    m_rYear = { m_rMonth.right, m_rMonth.top, m_rMonth.right + yearWidth, m_rMonth.bottom };
    return place;
}

int PECalendarModel::rowAt(int y) const
{
    return bandHeight() > 0 ? (y - kHeaderHeight) / bandHeight() : 0;
}

int PECalendarModel::colAt(int x) const
{
    return cellWidth() > 0 ? x / cellWidth() + 1 : 0;
}

PECalendarModel::Click PECalendarModel::clickAt(int x, int y) const
{
    Click click;
    // The header includes y = 25 itself; the arrow zones are tested before the month and year
    // targets, so they win where a title reaches into them.
    if (y <= kHeaderHeight) {
        if (x < kArrowZone)
            click.kind = Click::PreviousMonth;
        else if (x > gridRight() - kArrowZone)
            click.kind = Click::NextMonth;
        else if (PointInside(m_rMonth, x, y))
            click.kind = Click::EditMonth;
        else if (PointInside(m_rYear, x, y))
            click.kind = Click::EditYear;
        return click;
    }
    const int row = rowAt(y);
    const int col = colAt(x);
    if (row > 0 && col > 0) {
        const QDate date = CastRowCol2Date(row, col);
        if (date >= FirstDayOfMonth(m_current) && date <= LastDayOfMonth(m_current)) {
            click.kind = Click::Day;
            click.date = date;
        }
    }
    return click;
}

std::optional<QDate> PECalendarModel::doubleClickAt(int x, int y) const
{
    // With the default size this refuses any y up to 25 + 16 = 41, the header and the weekday
    // band, before the same cell and month tests as clickAt.
    if (y <= kHeaderHeight + bandHeight())
        return std::nullopt;
    const int row = rowAt(y);
    const int col = colAt(x);
    if (row <= 0 || col <= 0)
        return std::nullopt;
    const QDate date = CastRowCol2Date(row, col);
    if (date < FirstDayOfMonth(m_current) || date > LastDayOfMonth(m_current))
        return std::nullopt;
    return date;
}
