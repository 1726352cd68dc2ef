#include "runtime/WholeFile.h"

#include "runtime/DriverErrors.h"
#include "runtime/PosixIo.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

// Writes bytes into the open temporary file and makes them durable.
bool writeAndSync(int fd, const QByteArray &bytes)
{
    if (!PosixIo::writeAll(fd, bytes.constData(), bytes.size()))
        return false;
    return ::fsync(fd) == 0;
}

} // namespace

bool saveFileWhole(const QString &path, const QByteArray &bytes, QString &why)
{
    const QFileInfo asked(path);
    const QString target = asked.isSymLink() ? asked.symLinkTarget() : path;
    const QByteArray targetName = QFile::encodeName(target);

    // The new file takes the old one's permissions, or the user's default
    // (0666 less the umask) when there is none.
    struct stat old
    {
    };
    const bool replacing = ::stat(targetName.constData(), &old) == 0;
    mode_t mode = 0;
    if (!replacing) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    } else {
        mode = old.st_mode & 07777;
    }

    QByteArray temporary = targetName + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failWith(errno, why);
    int failure = 0;
    if (::fchmod(fd, mode) != 0 || !writeAndSync(fd, bytes))
        failure = errno;
    // A file system may report a delayed write error only at close.
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(temporary.constData(), targetName.constData()) != 0)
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
        why = S_ISDIR(info.st_mode) ? systemErrorText(EISDIR) : QStringLiteral("non è un file");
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
