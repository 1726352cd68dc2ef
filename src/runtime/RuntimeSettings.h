#pragma once

#include <QDate>
#include <QString>

// Process-wide settings of the table driver and of the date and number text
// conventions, fixed at start-up.
namespace RuntimeSettings {
// Tables open exclusively by default (false at start-up: shared).
void setExclusive(bool on);
bool exclusive();
// Records marked deleted are invisible to moves (true at start-up).
void setDeleted(bool hide);
bool deletedHidden();
// The default data folder, where a table named without folder is found;
// given back ending with '/'.
void setDefault(const QString &folder);
QString getDefault();
// Two-digit years are read in the century window starting at this year.
void setEpoch(int year);
int epoch();
} // namespace RuntimeSettings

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
