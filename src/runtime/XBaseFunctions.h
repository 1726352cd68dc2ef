#pragma once

#include <QDate>
#include <QString>

// The xBase functions the program calls by their own names: date and number
// texts in the program's fixed formats (never the locale's), rounding, the
// current folder and the clock.

// Date text in the program's fixed format "dd/mm/yyyy", whatever the locale;
// a null date gives "  /  /    ".
QString DToC(const QDate &date);
// Reads "d/m/yyyy" or "d/m/yy" (epoch window); a null date when invalid.
QDate CToD(const QString &text);
// "yyyymmdd" as stored in a D field.
QString DToS(const QDate &date);
QDate SToD(const QString &text);
// The number at the start of text ("." as decimal mark, leading blanks
// skipped); 0 when there is none.
double Val(const QString &text);
// A number right-aligned in width characters with decimals decimals, rounded
// half away from zero; asterisks when it does not fit.
QString Str(double value, int width, int decimals);
// Rounds half away from zero to decimals places.
double Round(double value, int decimals);
// The current drive: always empty on this platform, where paths have none.
QString CurDrive();
// The process's current folder without its leading '/' (and without a
// trailing one), so that "/" + CurDir() names it.
QString CurDir();
// Seconds since midnight, as the session number uses them.
double Seconds();
