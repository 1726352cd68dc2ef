#pragma once

#include "runtime/Temporaries.h"

#include <QByteArray>
#include <QString>

// Whole-file reads and writes for files that are not open tables: the
// session profile, an index, a table rewritten in one go, the shipped tables
// copied into the data folder. Each failure answers the system's reason,
// taken from errno at the failing call and worded in Italian
// (systemErrorText), in why.

// The one way a file is replaced whole, so that a crash, a power cut or a
// full disk leaves the old file or the new one, never a part of it, and the
// new one stays once the replacement said it was done: the new content goes
// to a temporary beside the target (a name of Temporaries, locked, so that a
// kill leaves nothing the next start does not remove), each write checked;
// then the temporary is synced, renamed over the target and the folder
// synced. Every call that changes the disk goes through PosixIo, so the
// power-cut tests see each of them.
//
// The new file takes what the user set on the old one. A symbolic link is
// followed to the end of its chain (each relative link read from its own
// link's folder, as the system reads it): the file there is replaced, the
// temporary made in its folder (a rename never leaves its folder, nor so
// its disk), that folder synced and cleaned of what a killed save left, and
// every link stays as it was. A link that leads nowhere makes the file
// where it leads, when that folder exists; links that come back to one
// another are refused, with a sentence that says so; so is a name that
// leads to a folder, a pipe, a socket or a device, which no file may take
// the place of. A replaced file keeps its permissions where its disk keeps
// any: a disk that has none to set (FAT, some network shares) refuses, and
// there the new file has what the disk gives every file. A new one has the
// user's default (0666 less the umask).
//
// Filled by write(), or by a writer of its own through temporaryPath() (one
// that opens the file by name, truncating it, and closes it); commit() is
// the same for both. Dropped without commit(), the temporary is removed.
class WholeFileReplacement
{
public:
    explicit WholeFileReplacement(const QString &path);
    ~WholeFileReplacement() = default;
    WholeFileReplacement(const WholeFileReplacement &) = delete;
    WholeFileReplacement &operator=(const WholeFileReplacement &) = delete;

    // Finds the file to replace and makes the temporary; false with the
    // reason in why.
    [[nodiscard]] bool begin(QString &why);
    // Where a writer of its own puts the content (after begin).
    QString temporaryPath() const { return m_temporary.pathName(); }
    // Appends bytes to the temporary.
    [[nodiscard]] bool write(const QByteArray &bytes, QString &why);
    // The temporary on the disk, in place of the target, and the folder
    // synced: from then on the new content is the target's.
    [[nodiscard]] bool commit(QString &why);

private:
    QByteArray m_asked;
    // The file at the end of the links, from begin() on.
    QByteArray m_target;
    Temporaries::Claim m_temporary;
};

// The file a WholeFileReplacement of path writes: the end of the chain of
// links that starts at path (path need not exist), in its folder as the
// system finds it. Empty, with the reason in why, when the chain cannot be
// followed. Two names whose ends are one file are one file to a save.
[[nodiscard]] QString replacedFile(const QString &path, QString &why);

// Puts bytes at path through a WholeFileReplacement.
[[nodiscard]] bool saveFileWhole(const QString &path, const QByteArray &bytes, QString &why);

// Puts the finished file at from (written and closed, anywhere: another
// folder, another disk; an import's staging table) in place of target, then
// removes it: its bytes go through a WholeFileReplacement of target, so the
// links, the permissions and the steps to the disk are those of every save.
// A from that is already target's file (the same name, another name of it,
// a link to it) stays as it is: written over itself and then removed, it
// would be lost.
[[nodiscard]] bool moveFileInto(const QString &from, const QString &target, QString &why);

// The whole content of the regular file at path, or false with why when any
// part of it cannot be read.
[[nodiscard]] bool readFileWhole(const QString &path, QByteArray &bytes, QString &why);

// Removes the file at path; a file already gone counts as removed.
[[nodiscard]] bool removeFile(const QString &path, QString &why);

// What a file of that mode (stat's st_mode) is when it is no regular file,
// said as a user knows it: "una cartella", "una pipe (FIFO)", "un
// dispositivo", "un socket"; empty for a regular file or a kind without a
// common name.
QString kindOfNonRegularFile(unsigned mode);
