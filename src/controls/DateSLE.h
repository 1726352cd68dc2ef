#pragma once

#include "controls/rightSLE.h"

#include <QLocale>

// The ready-made date field: a date edit from construction, with a calendar
// button at its right end, the "&Today" and "&Calendar..." commands of a date
// edit's context menu, and the first day of the week of the user's locale.
// Two keys of its own act when they are released: Space puts today's date
// in, F4 opens the calendar popup. A read-only edit is never filled, by
// these keys or otherwise.
class DateSLE : public rightSLE
{
    Q_OBJECT

public:
    // Without a geometry the edit keeps the size it has when created.
    explicit DateSLE(QWidget *owner = nullptr, const QRect &geometry = QRect());
    ~DateSLE() override;

    // The calendar's first day for a locale: 2 when its week starts on
    // Monday, 1 on Sunday; any other start leaves current as it is.
    static unsigned firstDayOfWeekFor(const QLocale &locale, unsigned current);

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
};
