#pragma once

#include <QString>
#include <QStringList>

// Where the modules loaded on first use (the alert sound's player, the print
// preview) are looked for, in order: beside the binary, the build tree's
// module folder two levels above it, the module folder of an installation as
// seen from the binary's folder, and the module folder of the configured
// installation.
namespace ModuleFolders {
QStringList folders();
// Looks only in these folders from now on; for tests.
void setFolders(const QStringList &folders);
// The first folders() entry that holds fileName, as a full path; empty when
// none does, and then *searched lists the folders looked in, for the
// caller's own sentence (the print module's is the user's, in Italian; the
// sound's goes to the log).
QString find(const QString &fileName, QString *searched);
} // namespace ModuleFolders
