#include "runtime/ImportFile.h"

#include "runtime/DriverErrors.h"
#include "runtime/FileSpec.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The open file, closed however the caller leaves.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Why an open or a read failed: what a user who picked a file meets said of
// that file, any other reason as the driver words it.
QString reason(int errnum)
{
    switch (errnum) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("il file non esiste");
    case ELOOP:
        return QStringLiteral("è un collegamento che non porta a nessun file");
    default:
        return systemErrorText(errnum);
    }
}

QString unreadable(const QString &path, int errnum)
{
    return QStringLiteral("Impossibile leggere \"%1\": %2.").arg(path, reason(errnum));
}

// The refusal of a file that is not a regular one, saying what it is.
QString notAFile(const QString &path, mode_t mode)
{
    const auto is = [&path](const QString &what) {
        return QStringLiteral("\"%1\" è %2, non un file da importare.").arg(path, what);
    };
    if (S_ISDIR(mode))
        return is(QStringLiteral("una cartella"));
    if (S_ISFIFO(mode))
        return is(QStringLiteral("una pipe (FIFO)"));
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return is(QStringLiteral("un dispositivo"));
    if (S_ISSOCK(mode))
        return is(QStringLiteral("un socket"));
    return QStringLiteral("\"%1\" non è un file da importare.").arg(path);
}

QString tooBig(const QString &path)
{
    return QStringLiteral("Il file \"%1\" è più grande di %2 MB: un file di importazione non lo "
                          "è mai.")
        .arg(path, QString::number(ImportFile::kMaxBytes / (1024 * 1024)));
}

// Opens the file without waiting (a pipe's open would wait for a writer)
// and asks the open file, not its name, what it is: a name looked at first
// could be given another file before the open. Empty when fd holds a
// regular file no larger than the limit.
QString openChecked(const QString &path, int &fd)
{
    fd = ::open(
        QFile::encodeName(resolveFilePath(path)).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return unreadable(path, errno);
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return unreadable(path, errno);
    if (!S_ISREG(st.st_mode))
        return notAFile(path, st.st_mode);
    if (st.st_size > ImportFile::kMaxBytes)
        return tooBig(path);
    return QString();
}

} // namespace

namespace ImportFile {

QString check(const QString &path)
{
    int fd = -1;
    const QString why = openChecked(path, fd);
    const Descriptor open(fd);
    return why;
}

QString read(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    int fd = -1;
    const QString why = openChecked(path, fd);
    const Descriptor open(fd);
    if (!why.isEmpty())
        return why;
    // One byte past the limit tells a file that grew since it was looked at.
    QByteArray content;
    char chunk[64 * 1024];
    while (content.size() <= kMaxBytes) {
        const qint64 room = kMaxBytes + 1 - content.size();
        const ssize_t n = ::read(fd, chunk, size_t(qMin<qint64>(sizeof chunk, room)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return unreadable(path, errno);
        if (n == 0)
            break;
        content.append(chunk, n);
    }
    if (content.size() > kMaxBytes)
        return tooBig(path);
    bytes = std::move(content);
    return QString();
}

} // namespace ImportFile
