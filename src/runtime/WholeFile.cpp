#include "runtime/WholeFile.h"

#include "runtime/PosixIo.h"
#include "runtime/SystemErrorText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// What the user reads for a name that leads to something other than a
// regular file, which no save may put a file in place of.
QString notAFile(unsigned mode)
{
    const QString kind = kindOfNonRegularFile(mode);
    return kind.isEmpty() ? QStringLiteral("non è un file")
                          : QStringLiteral("è %1, non un file").arg(kind);
}

// A disk that keeps no permissions (FAT, a share that gives every file the
// same) refuses to set them, each in its own words: there a replaced file
// takes the disk's, as every file there does, and only a courtesy is lost.
// Any other failure is the disk's own trouble.
bool modesRefusedByDisk(int errnum)
{
    // ENOTSUP is EOPNOTSUPP on Linux.
    return errnum == ENOSYS || errnum == EPERM || errnum == EOPNOTSUPP;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// As many links as the system itself follows in one path: a longer chain
// could not be opened by any program anyway.
constexpr std::size_t kMostLinks = 40;

// What the link at path (st, its lstat) names, as written in it.
bool readLink(const QByteArray &path, const struct stat &st, QByteArray &target)
{
    QByteArray buffer(qMax<qsizetype>(qsizetype(st.st_size), 255) + 1, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink(path.constData(), buffer.data(), size_t(buffer.size()));
        if (n < 0)
            return false;
        // Filled to the brim: the link may be longer than the room given.
        if (n < buffer.size()) {
            target = buffer.left(n);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The file at the end of a chain of links.
struct ChainEnd
{
    QByteArray path; // its folder without links or dots
    bool exists = false; // a link that leads nowhere ends where it leads
    struct stat info
    {
    }; // its lstat, when it exists
};

// The file a replacement of path replaces: at the end of the chain of
// symbolic links that starts at path, each relative link read from its own
// link's folder, as the system reads it. Its folder is given as the system
// finds it (realpath), so that the temporary, the rename and the folder's
// sync all happen in the very folder the file is in.
bool followLinks(const QByteArray &path, ChainEnd &end, QString &why)
{
    std::vector<std::pair<dev_t, ino_t>> links;
    QByteArray current = path;
    for (;;) {
        struct stat st
        {
        };
        const bool exists = ::lstat(current.constData(), &st) == 0;
        if (!exists && errno != ENOENT)
            return failWith(errno, why);
        if (!exists || !S_ISLNK(st.st_mode)) {
            end.exists = exists;
            end.info = st;
            break;
        }
        for (const auto &[device, inode] : links) {
            if (device == st.st_dev && inode == st.st_ino) {
                why = QStringLiteral(
                    "i suoi collegamenti simbolici formano un ciclo e non portano a nessun file");
                return false;
            }
        }
        if (links.size() == kMostLinks)
            return failWith(ELOOP, why);
        links.emplace_back(st.st_dev, st.st_ino);
        QByteArray target;
        if (!readLink(current, st, target))
            return failWith(errno, why);
        current
            = target.startsWith('/') ? target : current.left(current.lastIndexOf('/') + 1) + target;
    }
    const qsizetype slash = current.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".")
        : slash == 0                    ? QByteArray("/")
                                        : current.left(slash);
    char real[PATH_MAX];
    if (::realpath(folder.constData(), real) == nullptr)
        return failWith(errno, why);
    QByteArray resolved(real);
    if (!resolved.endsWith('/'))
        resolved += '/';
    end.path = resolved + current.mid(slash + 1);
    return true;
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
    : m_asked(QFile::encodeName(path))
{
}

bool WholeFileReplacement::begin(QString &why)
{
    ChainEnd end;
    if (!followLinks(m_asked, end, why))
        return false;
    if (end.exists && S_ISDIR(end.info.st_mode))
        return failWith(EISDIR, why);
    // A pipe, a socket or a device is somebody's channel, never a file of
    // ours to put a file in place of.
    if (end.exists && !S_ISREG(end.info.st_mode)) {
        why = notAFile(end.info.st_mode);
        return false;
    }
    m_target = end.path;
    const QString folder = QFile::decodeName(m_target.left(m_target.lastIndexOf('/') + 1));
    // What a killed save left in this folder goes now: a folder outside the
    // ones a start cleans (Pravello opens tables anywhere; a link leads
    // anywhere) is cleaned by a start only once a run noted it there.
    Temporaries::removeStale(folder);
    if (!m_temporary.makeFile(folder))
        return failWith(errno, why);
    // A file replaced keeps its permissions, where its disk keeps any; a
    // new one has the user's default, as the temporary was made.
    if (end.exists && PosixIo::calls().fchmod(m_temporary.fd(), end.info.st_mode & 07777) != 0
        && !modesRefusedByDisk(errno)) {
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

QString replacedFile(const QString &path, QString &why)
{
    ChainEnd end;
    if (!followLinks(QFile::encodeName(path), end, why))
        return QString();
    return QFile::decodeName(end.path);
}

bool saveFileWhole(const QString &path, const QByteArray &bytes, QString &why)
{
    WholeFileReplacement replacement(path);
    return replacement.begin(why) && replacement.write(bytes, why) && replacement.commit(why);
}

bool moveFileInto(const QString &from, const QString &target, QString &why)
{
    const QByteArray source = QFile::encodeName(from);
    struct stat moved
    {
    };
    struct stat there
    {
    };
    if (::stat(source.constData(), &moved) != 0)
        return failWith(errno, why);
    // Already a name of the target's file: written over itself it would be lost.
    if (::stat(QFile::encodeName(target).constData(), &there) == 0 && sameFile(moved, there))
        return true;
    // Its bytes go through the one replacement every save takes, never a
    // rename of the file itself: it may lie on another disk than the file
    // at the end of target's links, and it has its maker's permissions, not
    // the replaced file's.
    QByteArray bytes;
    if (!readFileWhole(from, bytes, why) || !saveFileWhole(target, bytes, why))
        return false;
    // The content is target's now. A name the disk would not let go stays
    // where its maker put it, to be removed with its maker's other files.
    static_cast<void>(PosixIo::calls().unlink(source.constData()));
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
        why = notAFile(info.st_mode);
        return false;
    }
    // Through the disk calls, so that a disk that fails part-way (as a
    // test's seam makes it) fails the whole read: never a part passed off
    // as the file.
    QByteArray read;
    char buffer[65536];
    for (;;) {
        const ssize_t n = PosixIo::calls().pread(fd, buffer, sizeof buffer, off_t(read.size()));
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
