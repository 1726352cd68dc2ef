#pragma once

#include <QString>

// The steps that make a run ready before any window opens, in the order the
// program takes them. None needs a screen, so tests take them one by one.
namespace ProgramSetup {
// The runtime's number, date and table conventions of this program.
void applyRuntimeSettings();
// The session values of a new run.
void resetSession();
// Data folder made and filled with the shipped tables it lacks.
void prepareDataFolder(const QString &shareFolder);
// Removes deleted provinces for good and rebuilds "Province.ntx" on NOME.
bool repairProvinceTable();
} // namespace ProgramSetup
