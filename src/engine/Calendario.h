#pragma once

#include <QDate>

// Day numbers and years as the balance counts them.
namespace Calendario {

// The stored NPROG: the day of the year in the date's own calendar,
// 1 January = 1, 29 February = 60 of a leap year, 31 December = 365 or 366.
int nprog(const QDate &date);

// Leap years by the calendar's rule. For 1901-2099 this is "the year minus
// 1988 divisible by 4"; unlike that arithmetic it holds for every year.
bool bisestile(int year);

// The key of a day in a temperature table, which numbers days as in a
// non-leap year: in a leap year every day after 28 February is looked up one
// number lower (29 February reads day 59, 1 March day 60).
int chiaveTem(const QDate &date);

} // namespace Calendario
