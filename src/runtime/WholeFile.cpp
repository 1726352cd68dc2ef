#include "runtime/WholeFile.h"

#include "runtime/DriverErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Answers false with the reason of the errno the failing call left.
bool failWith(int errnum, QString &why)
{
    why = systemErrorText(errnum);
    return false;
}

// Writes all of bytes: the system may take fewer than asked, or be
// interrupted by a signal, and both mean "go on". These files are not the
// tables' journal-protected writes: they go to the system directly.
bool writeWhole(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = ENOSPC; // a write that takes nothing: no room, as far as anyone can tell
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// A new file beside target, under a name no other file has, open for
// writing: the kernel gives it the user's default permissions (0666 less the
// umask).
int createBeside(const QByteArray &target, QByteArray &temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

bool saveFileWhole(const QString &path, const QByteArray &bytes, QString &why)
{
    const QFileInfo asked(path);
    const QByteArray target = QFile::encodeName(asked.isSymLink() ? asked.symLinkTarget() : path);
    // A file replaced keeps its permissions; a new one has the user's default.
    struct stat old
    {
    };
    const bool replacing = ::stat(target.constData(), &old) == 0;

    QByteArray temporary;
    const int fd = createBeside(target, temporary);
    if (fd < 0)
        return failWith(errno, why);
    int failure = 0;
    if ((replacing && ::fchmod(fd, old.st_mode & 07777) != 0) || !writeWhole(fd, bytes)
        || ::fsync(fd) != 0)
        failure = errno;
    // A file system may report a delayed write error only at close.
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(temporary.constData());
        return failWith(failure, why);
    }
    return true;
}

bool readFileWhole(const QString &path, QByteArray &bytes, QString &why)
{
    // Not blocking: a named pipe with no writer would hold the open for good.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return failWith(errno, why);
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        const int failure = errno;
        ::close(fd);
        return failWith(failure, why);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        const QString kind = kindOfNonRegularFile(info.st_mode);
        why = kind.isEmpty() ? QStringLiteral("non è un file")
                             : QStringLiteral("è %1, non un file").arg(kind);
        return false;
    }
    QByteArray read;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int failure = errno;
            ::close(fd);
            return failWith(failure, why);
        }
        if (n == 0)
            break;
        read.append(buffer, n);
    }
    ::close(fd);
    bytes = read;
    return true;
}

bool removeFile(const QString &path, QString &why)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return true;
    return failWith(errno, why);
}

QString kindOfNonRegularFile(unsigned mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("una cartella");
    if (S_ISFIFO(mode))
        return QStringLiteral("una pipe (FIFO)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("un dispositivo");
    if (S_ISSOCK(mode))
        return QStringLiteral("un socket");
    return QString();
}
