#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// A rectangle given by its four edges, top-left origin, y growing down. As a
// drawing area it spans right - left by bottom - top pixels; as a click
// target every edge counts as inside (PointInside).
struct CalRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const CalRect &) const = default;
};

// Small date and text helpers of the month calendar, usable without one.
namespace CalendarDates {
// Gregorian rule.
bool IsLeapYear(int year);
QDate FirstDayOfMonth(const QDate &date);
QDate LastDayOfMonth(const QDate &date);
QDate DateDec(const QDate &date, quint16 days);
// Month number of a month-menu command id (3001 January .. 3012 December);
// 0 for any other id.
int GetMonth(int commandId);
// Every edge and corner counts as inside.
bool PointInside(const CalRect &rect, int x, int y);
// Italian month name, capitalised ("Gennaio").
QString MonthName(int month);
// First three letters of the Italian weekday name, capitalised; dayOfWeek in
// the calendar's numbering, 1 Sunday .. 7 Saturday.
QString WeekdayAbbreviation(int dayOfWeek);
// 1 when the locale's weeks start on Sunday, 2 for Monday and for any other
// day: the calendar only lays out weeks starting on Sunday or Monday.
unsigned LocaleFirstDayOfWeek(const QLocale &locale);
// The first day of the week of the user's own locale. The programs make the C
// locale their default (numbers and dates as the tables hold them), so the
// default locale cannot tell; the system locale can.
unsigned SystemFirstDayOfWeek();
// 1 and 2 are kept; anything else (0 "unset", 99 "ask the locale", another
// weekday) becomes the locale's choice.
unsigned NormalizedFirstDayOfWeek(unsigned value, const QLocale &locale = QLocale::system());
// Years the calendar accepts when the user types one.
constexpr int kFirstYear = 1752;
constexpr int kLastYear = 2999;
// The year typed in the year edit, when it is a whole number in range.
std::optional<int> AcceptedYear(const QString &text);
} // namespace CalendarDates

// What a change of the current date asks of the picture: nothing, the two
// cells of the old and new day, or everything (another month is shown).
enum class CalendarRepaint { None, Cells, Full };

// The month calendar without its widget: layout of header and grid for a
// control size, the current (highlighted) day, the first day of the week, the
// moves by days, months and years, and the mapping between dates, cells and
// pixels. Pixels count from the top-left corner of the control.
class PECalendarModel
{
public:
    static constexpr int kHeaderHeight = 25;
    static constexpr int kArrowZone = 20;
    static constexpr int kFirstMonthCommand = 3001;

    // The layout is fixed here for the control's size; today is the day the
    // calendar starts on and marks as today.
    PECalendarModel(int width, int height, const QDate &today = QDate::currentDate(),
        const QLocale &locale = QLocale::system());

    // Layout.
    int ctlWidth() const { return m_ctlWidth; }
    int ctlHeight() const { return m_ctlHeight; }
    int headerHeight() const { return kHeaderHeight; }
    int gridLeft() const { return 0; }
    int gridTop() const { return kHeaderHeight; }
    int gridRight() const { return m_gridWidth; }
    int gridBottom() const { return kHeaderHeight + m_gridHeight; }
    int gridWidth() const { return m_gridWidth; }
    int gridHeight() const { return m_gridHeight; }
    int cellWidth() const { return m_gridWidth / 7; }
    int bandHeight() const { return m_gridHeight / 7; }
    // Cell of week row 1..6 and column 1..7.
    CalRect cellRect(int row, int col) const;
    // Where a day number is written: the cell moved 2 pixels down.
    CalRect cellTextRect(int row, int col) const;
    // Where the weekday name of column 1..7 is written.
    CalRect weekdayNameRect(int col) const;
    // Middle of a cell, for clicks.
    int cellCenterX(int col) const;
    int cellCenterY(int row) const;

    // State.
    QDate CurrentDate() const { return m_current; }
    QDate today() const { return m_today; }
    int year() const { return m_year; }
    int month() const { return m_month; }
    unsigned FirstDayOfWeek() const { return m_firstDayOfWeek; }
    // Stores the first day of the week, kept to Sunday (1) or Monday (2).
    void setFirstDayOfTheWeek(unsigned value);

    // Date to cell and back.
    int CastDate2Column(const QDate &date) const;
    QDate CastRowCol2Date(int row, int col) const;
    int CurrentColumnNumber() const { return CastDate2Column(m_current); }
    int CurrentRowNumber() const;

    // Moves; each says what must be drawn again.
    CalendarRepaint setCurrentDate(const QDate &date);
    CalendarRepaint MoveDays(int days);
    CalendarRepaint MoveMonths(int months);
    CalendarRepaint MoveYears(int years);
    CalendarRepaint MoveFirstOfMonth();
    CalendarRepaint MoveLastOfMonth();
    // The month menu's command (3001..3012).
    CalendarRepaint chooseMonthCommand(int commandId);

    // One cell of the shown month's grid, row 1..6 and column 1..7.
    struct Cell
    {
        QDate date; // the date this cell stands for, also outside the month
        bool inMonth = false; // only these cells show their day number
        bool current = false; // the highlighted day
        bool today = false;
    };
    Cell cell(int row, int col) const;
    // "Marzo 2011": month name, a blank, the year in four characters.
    QString title() const;
    QString monthPart() const; // the month name and the blank after it
    QString yearPart() const;
    // Weekday names of columns 1..7, starting with the first day of the week.
    QStringList weekdayNames() const;
    // The two weekend columns, shown in red.
    bool isWeekendColumn(int col) const;

    // Places the centred title from its measured size (the month part with
    // its blank, and the year part) and remembers the month and year click
    // targets. Gives the top-left corner of the title text.
    struct TitlePlace
    {
        int x = 0;
        int y = 0;
    };
    TitlePlace placeTitle(int titleWidth, int monthPartWidth, int yearWidth, int textHeight);
    CalRect monthTarget() const { return m_rMonth; }
    CalRect yearTarget() const { return m_rYear; }

    // What a click (button release) at x, y means.
    struct Click
    {
        enum Kind { Nothing, PreviousMonth, NextMonth, EditMonth, EditYear, Day };
        Kind kind = Nothing;
        QDate date; // for Day
    };
    Click clickAt(int x, int y) const;
    // The day a double click at x, y picks, if any.
    std::optional<QDate> doubleClickAt(int x, int y) const;

private:
    CalendarRepaint showDate(const QDate &date);
    int rowAt(int y) const;
    int colAt(int x) const;

    int m_ctlWidth;
    int m_ctlHeight;
    int m_gridWidth;
    int m_gridHeight;
    QDate m_today;
    QDate m_current;
    int m_year;
    int m_month;
    unsigned m_firstDayOfWeek;
    QLocale m_locale;
    CalRect m_rMonth;
    CalRect m_rYear;
};
