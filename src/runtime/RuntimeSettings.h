#pragma once

#include <QString>

// Process-wide settings of the table driver and of the date texts, fixed at
// start-up.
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
