#pragma once

#include "controls/PECalendarModel.h"

#include <QPointer>
#include <QWidget>

class PECalendarSLE;
class QMenu;
class YearSpinner;

// The month calendar: a header with the month name, the year and two arrows
// over a grid of weekday names and six week rows, painted by the control
// itself. The highlighted day moves with the arrow keys, Page Up/Down, Home,
// End and the mouse; a click on the month name opens a menu of the months, a
// click on the year a small year edit with a spinner. Enter or a double click
// on a day picks it (daySelected, then the window holding the calendar is
// closed); Escape closes that window on release without picking.
class PECalendar : public QWidget
{
    Q_OBJECT

public:
    // The size the calendar has in its popup: the whole layout follows it.
    static constexpr QSize kDefaultSize { 223, 139 };

    explicit PECalendar(QWidget *owner = nullptr, const QSize &size = kDefaultSize,
        const QDate &today = QDate::currentDate());
    ~PECalendar() override;

    const PECalendarModel &model() const { return m_model; }

    QDate CurrentDate() const { return m_model.CurrentDate(); }
    // Shows date: nothing when it is already current, the two cells when it
    // lies in the shown month, the whole picture otherwise.
    QDate CurrentDate(const QDate &date);
    // 1 Sunday, 2 Monday; any other value takes the locale's choice.
    unsigned FirstDayOfTheWeek(unsigned value);
    unsigned FirstDayOfWeek() const { return m_model.FirstDayOfWeek(); }

    void MoveDays(int days);
    void MoveMonths(int months);
    void MoveYears(int years);
    void MoveFirstOfMonth();
    void MoveLastOfMonth();

    // Opens the month menu under the month name (it does not block; its
    // choice moves the calendar to that month).
    void EditMonth();
    // Opens the year edit with its spinner over the year.
    void EditYear();
    // Applies the year typed in the year edit and closes it; a year that is
    // not a number from 1752 to 2999 is refused with a beep.
    void HandleYearSLE();

    // The open month menu, year edit and spinner, when open.
    QMenu *monthMenu() const;
    PECalendarSLE *yearEdit() const;
    YearSpinner *yearSpinner() const;

    // Month and year click targets in the header, as last laid out.
    QRect monthTargetRect() const;
    QRect yearTargetRect() const;

signals:
    // The user picked a day (Enter, or a double click on a day).
    void daySelected(const QDate &date);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void repaint(CalendarRepaint what, const QDate &previous);
    void layoutTitle();
    void pick();
    void closeHost();
    QFont titleFont() const;
    QFont gridFont() const;

    PECalendarModel m_model;
    QPointer<QMenu> m_monthMenu;
    QPointer<PECalendarSLE> m_yearEdit;
    QPointer<YearSpinner> m_yearSpinner;
};
