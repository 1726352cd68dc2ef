#pragma once

#include "runtime/DBServer.h"

#include <QString>

// The daily temperatures of one province, one record per day of its campaign
// window; readers find a day by NPROG through an index named after the
// province. Opened as a plain DBServer: the positions are the format.
namespace Tem {
enum Field : int {
    NPROG = 1, // day of the year, counted as in a non-leap year
    DATA = 2,
    MAX = 3, // °C, -9.99 to 99.99
    MIN = 4,
};

DBStructure structure();

// The temperature table of a province in the data folder: the trimmed name +
// ".TEM", matched without regard to case. Empty when the name cannot be a
// file name of that folder (empty, or holding a '/') or no such file exists,
// so that nobody opens a table that is not there.
QString existingFile(const QString &province);

// What the user reads when another program (the temperature editor) holds
// the table at file: its name, once, and where to act. Every command that
// meets the table held says it in these words.
QString inUsoAltrove(const QString &file);
} // namespace Tem

// Creates an empty temperature table at cFile (full path), replacing what is
// there; false when the driver could not make it, with its reason in error.
[[nodiscard]] bool CreaFile(const QString &cFile, QString *error = nullptr);
