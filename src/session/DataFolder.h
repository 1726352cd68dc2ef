#pragma once

#include <QString>
#include <QStringList>

// Where the program finds its shipped tables and how its data folder is made
// ready at every start.
namespace DataFolder {
// Where the shipped files are looked for, in order: $TV_SHARE_DIR alone when
// set; else <binary dir>/../../share/tervanola (a build tree), the share
// folder of an installation as seen from the binary's folder (so an
// installation under any prefix, or moved, finds its own), and the share
// folder of the configured installation.
QStringList shareFolders(const QString &applicationDir);
// The first of shareFolders(applicationDir) that holds shipped tables; empty
// when none does.
QString shareFolder(const QString &applicationDir);
// The first of folders whose "tables" folder holds a file; empty when none.
QString firstWithTables(const QStringList &folders);
// Makes dataDir, copies into it each shipped table of tablesDir that it lacks
// (names compared without regard to case; nothing is overwritten) and makes
// its "Bilanci" folder. Returns the names copied in; failure (when given)
// receives the one sentence that names what could not be made or copied and
// why, or is cleared.
QStringList prepare(const QString &dataDir, const QString &tablesDir, QString *failure = nullptr);
// The same for several folders of shipped files, in order, with dataDir read
// once: a name the first folder brings in is not taken from a later one.
QStringList prepare(
    const QString &dataDir, const QStringList &sourceDirs, QString *failure = nullptr);
} // namespace DataFolder
