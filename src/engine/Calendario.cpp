/*
 * Converts dates through QDate; chiaveTem lowers leap-year days after 59 by one, so 1 March 2024
 * (61) reads key 60.
 */
#include "engine/Calendario.h"

int Calendario::nprog(const QDate &date)
{
    return date.dayOfYear();
}

bool Calendario::bisestile(int year)
{
    return QDate::isLeapYear(year);
}

int Calendario::chiaveTem(const QDate &date)
{
    const int d = nprog(date);
    return bisestile(date.year()) && d > 59 ? d - 1 : d;
}
