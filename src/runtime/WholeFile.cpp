#include "runtime/WholeFile.h"

#include "runtime/PosixIo.h"
#include "runtime/SystemErrorText.h"

#include <QFile>
#include <QFileInfo>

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

// The steps a whole-file replacement reaches, for the crash tests' kills
// (PosixIo::setStepHook), named as they end.
void reached(const char *step)
{
    PosixIo::step(step);
}

// The last steps every replacement shares: the new file's data on the disk
// before it takes the target's name, so that a power cut cannot leave an
// empty or partial file there; the folder synced after, so that a power cut
// cannot bring the old file back once the user was told it was saved.
bool commitFile(int fd, const QByteArray &from, const QByteArray &target, QString &why)
{
    reached("whole-file-written");
    if (PosixIo::calls().fsync(fd) != 0)
        return failWith(errno, why);
    reached("whole-file-synced");
    if (PosixIo::calls().rename(from.constData(), target.constData()) != 0)
        return failWith(errno, why);
    reached("whole-file-renamed");
    if (!PosixIo::syncFolderOf(QFile::decodeName(target)))
        return failWith(errno, why);
    reached("whole-file-done");
    return true;
}

} // namespace

WholeFileReplacement::WholeFileReplacement(const QString &path)
{
    const QFileInfo asked(path);
    m_target = QFile::encodeName(asked.isSymLink() ? asked.symLinkTarget() : path);
}

bool WholeFileReplacement::begin(QString &why)
{
    const QString folder = QFileInfo(QFile::decodeName(m_target)).absolutePath();
    // A file replaced keeps its permissions; a new one has the user's default.
    struct stat old
    {
    };
    const bool replacing = ::stat(m_target.constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        return failWith(EISDIR, why);
    // What a killed save left in this folder goes now: a table or an index
    // outside the data folder (Pravello opens tables anywhere) is never
    // cleaned by a start.
    Temporaries::removeStale(folder);
    if (!m_temporary.makeFile(folder))
        return failWith(errno, why);
    if (replacing && ::fchmod(m_temporary.fd(), old.st_mode & 07777) != 0) {
        const int failure = errno;
        m_temporary.remove();
        return failWith(failure, why);
    }
    reached("whole-file-temporary");
    return true;
}

bool WholeFileReplacement::write(const QByteArray &bytes, QString &why)
{
    if (!PosixIo::writeAll(m_temporary.fd(), bytes.constData(), bytes.size())) {
        const int failure = errno;
        m_temporary.remove();
        return failWith(failure, why);
    }
    return true;
}

bool WholeFileReplacement::commit(QString &why)
{
    if (!m_temporary.isHeld())
        return failWith(EBADF, why);
    const QByteArray temporary = m_temporary.path();
    const int fd = m_temporary.fd();
    QString failure;
    if (!commitFile(fd, temporary, m_target, failure)) {
        // After the rename the temporary's name is the target's: it stays.
        if (QFileInfo::exists(QFile::decodeName(temporary)))
            m_temporary.remove();
        else
            m_temporary.release();
        why = failure;
        return false;
    }
    m_temporary.release();
    return true;
}

bool saveFileWhole(const QString &path, const QByteArray &bytes, QString &why)
{
    WholeFileReplacement replacement(path);
    return replacement.begin(why) && replacement.write(bytes, why) && replacement.commit(why);
}

bool moveFileInto(const QString &from, const QString &target, QString &why)
{
    const QByteArray source = QFile::encodeName(from);
    const int fd = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failWith(errno, why);
    const bool moved = commitFile(fd, source, QFile::encodeName(target), why);
    ::close(fd);
    return moved;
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
