#pragma once

#include "runtime/DbfFormat.h"

#include <QDate>
#include <cstring>

// The month of the last date read from a D field. Tables are mostly in date
// order, so the next date is nearly always in the same month: its day is
// then read from its last two digits, without the calendar arithmetic of a
// whole date. Anything else is read the general way, which sets the month.
struct RecentMonth
{
    char yearMonth[6] = {}; // "yyyymm" as the field spells it
    qint64 dayZero = 0; // the day number of the month's day 0
    int days = 0; // 0 until a date has been read

    bool read(const char *text, int length, QDate &out)
    {
        if (length == 8 && days > 0 && std::memcmp(text, yearMonth, sizeof yearMonth) == 0) {
            const unsigned tens = unsigned(text[6] - '0');
            const unsigned units = unsigned(text[7] - '0');
            const int day = int(tens * 10 + units);
            if (tens < 10 && units < 10 && day >= 1 && day <= days) {
                out = QDate::fromJulianDay(dayZero + day);
                return true;
            }
        }
        if (!DbfFormat::readDate(text, length, out))
            return false;
        if (out.isValid()) {
            std::memcpy(yearMonth, text, sizeof yearMonth);
            dayZero = out.toJulianDay() - out.day();
            days = out.daysInMonth();
        }
        return true;
    }
};
