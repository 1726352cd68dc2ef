#pragma once

#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// The way every file the programs change reaches the disk: the calls that
// change it (replaceable by the power-cut tests), whole reads and writes on
// a descriptor (the system may move fewer bytes than asked, or be
// interrupted by a signal, and both mean "go on"), the folder's sync that
// makes a name last, and the steps where the crash tests may stop a process.
namespace PosixIo {

// The calls that change what the disk holds, as the table files, their
// journals and the whole-file replacements (runtime/WholeFile) make them,
// and the one that reads a part of a file back (preadAll). A
// test replaces them with a layer that records what was written and synced,
// and at a chosen call acts as a power cut does: it drops everything not yet
// synced. The programs keep the system's own.
struct Calls
{
    int (*open)(const char *path, int flags, mode_t mode);
    ssize_t (*pwrite)(int fd, const void *data, size_t size, off_t offset);
    ssize_t (*write)(int fd, const void *data, size_t size);
    int (*ftruncate)(int fd, off_t size);
    int (*fsync)(int fd);
    int (*fdatasync)(int fd);
    int (*unlink)(const char *path);
    // Gives the file a new name in the same folder, never over an existing file.
    int (*renameNoReplace)(const char *from, const char *to);
    // Gives the file a name that may be another file's, which it replaces
    // in one step (a whole-file replacement's last move).
    int (*rename)(const char *from, const char *to);
    // Gives a file the permissions of the one it is to replace; some disks
    // have none to give (FAT, some network shares) and refuse.
    int (*fchmod)(int fd, mode_t mode);
    // Reads a part of a file; here so that a test can make it fail as a
    // failing disk does, which no file on a sound one can be made to do.
    ssize_t (*pread)(int fd, void *out, size_t size, off_t offset);
};

inline int systemOpen(const char *path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

inline int systemRenameNoReplace(const char *from, const char *to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without that rename: a second name, then the first one
    // goes, so an existing file is never replaced either.
    if (::link(from, to) != 0)
        return -1;
    return ::unlink(from);
}

// The calls in use: the system's, unless a test put its own.
inline Calls &calls()
{
    static Calls current { systemOpen, ::pwrite, ::write, ::ftruncate, ::fsync, ::fdatasync,
        ::unlink, systemRenameNoReplace, ::rename, ::fchmod, ::pread };
    return current;
}

// Asks the system to put the entries of the folder that holds filePath
// (files made, renamed or removed) on the disk; false only when the disk
// refused, with errno set.
bool syncFolderOf(const QString &filePath);

// A seam for the crash tests: called with the name of each step a write
// takes on its way to the disk, so a test can stop the process at any of
// them and check what the disk holds. A table's group of changes reaches
// "record" for every record it changes in memory, then "journal-body",
// "journal", "data" per block of records written, "header", "synced",
// "done"; a temporary (Temporaries) "temporary-noted" (made where no start
// cleans: FolderNote), then "temporary-file" or "temporary-folder";
// a whole-file replacement (WholeFile) "whole-file-temporary",
// "whole-file-written", "whole-file-synced", "whole-file-renamed",
// "whole-file-done". Unset in the programs.
using StepHook = void (*)(const char *step);
void setStepHook(StepHook hook);
void step(const char *name);

inline bool preadAll(int fd, char *out, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = calls().pread(fd, out, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // The file ends before the bytes asked for: no errno says so, and a
        // caller's message must not read "Success".
        if (n == 0) {
            errno = EIO;
            return false;
        }
        out += n;
        size -= n;
        offset += n;
    }
    return true;
}

inline bool pwriteAll(int fd, const char *data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = calls().pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // A write that takes nothing leaves errno as it was: the disk has
        // no room for it, as far as a message can tell.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

inline bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = calls().write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // A write that takes nothing leaves errno as it was: the disk has
        // no room for it, as far as a message can tell.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace PosixIo
