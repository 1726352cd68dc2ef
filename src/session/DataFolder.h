#pragma once

#include <QString>
#include <QStringList>

// Where the program finds its shipped tables and how its data folder is made
// ready at every start.
namespace DataFolder {
// The share folder: $TV_SHARE_DIR when set, else <binary dir>/../../share/tervanola
// when it exists (a build tree), else the installed share folder.
QString shareFolder(const QString &applicationDir);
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
