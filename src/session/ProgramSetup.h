#pragma once

#include <QString>
#include <QStringList>

// The steps that make a run ready before any window opens, in the order the
// program takes them. None needs a screen, so tests take them one by one.
namespace ProgramSetup {
// The runtime's date and table conventions of this program, and the
// folders its start cleans (the data folder and "Bilanci"): a temporary made
// anywhere else is noted first (FolderNote::set).
void applyRuntimeSettings();
// The session values of a new run.
void resetSession();
// Data folder made and filled with the shipped tables it lacks; only made
// when shareFolder is empty (no shipped tables were found). Empty, or the
// one sentence the user is to read about what could not be copied.
[[nodiscard]] QString prepareDataFolder(const QString &shareFolder);
// Settles the journals that a program stopped while it wrote a table left
// in the data folder (see WorkFiles::settleJournals); before any table is
// opened. Returns the message the user is to see once, or an empty text: a
// line per journal, and past the first few a count and the folder, so that
// the box stays within the screen however many there were.
[[nodiscard]] QString settleJournals();
// Removes what killed runs left in the data folder itself: the temporaries
// of whole-file saves that no running program holds
// (Temporaries::removeStale) and, when no other run works in the data
// folder, the imports' staging tables. Marks the data folder as this run's
// for the others' starts. Returns the names removed (for the log).
QStringList removeLeftovers();
// Removes what killed runs left beyond the data folder: in "Bilanci" (which
// may be a link to another disk) and in every folder where a run noted it
// made a temporary (the end of a link, an export's folder), as
// FolderNote::lookOutside does. Returns the paths removed. Waits on every
// folder it looks at: the start runs it in the background
// (startRemovingLeftoversElsewhere); tests take it as the next start.
QStringList removeLeftoversElsewhere();
// removeLeftoversElsewhere in a process of its own
// (FolderNote::lookOutsideInBackground), which neither the windows, the
// commands nor the end of the program wait for, and which holds nothing of
// the program's; each path removed is logged.
void startRemovingLeftoversElsewhere();
// Mends "Province.IRR" when its header disagrees with its size (keeping a
// copy of the damaged file aside), removes deleted provinces for good and
// rebuilds "Province.ntx" on NOME, each only when needed. True when the table
// is sound and indexed; report (when given) receives the one message the user
// is to see, or is cleared. shippedTables: where the shipped province table
// lies, for a file from which nothing can be recovered.
[[nodiscard]] bool repairProvinceTable(
    QString *report = nullptr, const QString &shippedTables = QString());
} // namespace ProgramSetup
