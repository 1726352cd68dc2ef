/*
 * Lists a folder's entry names as raw bytes through POSIX directory calls, skipping "." and "..".
 * folderNames opens the folder by path and can keep only regular files. folderNamesAt reads from a
 * new descriptor on "." relative to folderFd, so the caller's descriptor keeps its position, and
 * it reports read errors through errno.
 */
#include "runtime/FolderNames.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

QList<QByteArray> folderNames(const QString &folder, bool onlyFiles)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // Some filesystems report DT_UNKNOWN, and a link may point to a regular file, so these
        // entries are checked with QFileInfo instead of being dropped.
        const bool mayBeFile = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
        if (onlyFiles && entry->d_type != DT_REG
            && !(mayBeFile
                && QFileInfo(folder + QLatin1Char('/') + QFile::decodeName(name)).isFile()))
            continue;
        names << name;
    }
    ::closedir(dir);
    return names;
}

bool folderNamesAt(int folderFd, std::vector<QByteArray> &names)
{
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return false;
    DIR *dir = ::fdopendir(listFd);
    if (!dir) {
        const int openErrno = errno;
        ::close(listFd);
        errno = openErrno;
        return false;
    }
    for (;;) {
        // readdir returns null both at the end of the folder and on error, so errno is cleared
        // first to tell the two apart.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    // closedir may overwrite errno, so the read error is saved and restored for the caller.
    const int readErrno = errno;
    ::closedir(dir);
    errno = readErrno;
    return readErrno == 0;
}
