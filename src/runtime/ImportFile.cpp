#include "runtime/ImportFile.h"

#include "runtime/Descriptor.h"
#include "runtime/FileSpec.h"
#include "runtime/SystemErrorText.h"
#include "runtime/WholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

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

// A name the file system keeps in bytes that are not UTF-8 comes to the
// program (from the file dialog's list, say) with U+FFFD in their place, and
// encoded again names no file: the file is there, but its name cannot be
// read back.
QString unreadableName(const QString &path)
{
    if (QFileInfo(path).fileName().contains(QChar::ReplacementCharacter))
        return QStringLiteral("il nome del file contiene caratteri non scritti in UTF-8, che il "
                              "programma non può rileggere: va rinominato");
    return QStringLiteral("il nome di una delle sue cartelle contiene caratteri non scritti in "
                          "UTF-8, che il programma non può rileggere: va rinominata");
}

QString unreadable(const QString &path, int errnum)
{
    const bool nameLost
        = (errnum == ENOENT || errnum == ENOTDIR) && path.contains(QChar::ReplacementCharacter);
    return QStringLiteral("Impossibile leggere \"%1\": %2.")
        .arg(path, nameLost ? unreadableName(path) : reason(errnum));
}

// The refusal of a file that is not a regular one, saying what it is.
QString notAFile(const QString &path, mode_t mode)
{
    const QString kind = kindOfNonRegularFile(mode);
    if (kind.isEmpty())
        return QStringLiteral("\"%1\" non è un file da importare.").arg(path);
    return QStringLiteral("\"%1\" è %2, non un file da importare.").arg(path, kind);
}

QString tooBig(const QString &path)
{
    return QStringLiteral("Il file \"%1\" è più grande di %2 MB: un file di importazione non lo "
                          "è mai.")
        .arg(path, QString::number(ImportFile::kMaxBytes / (1024 * 1024)));
}

QString replaced(const QString &path)
{
    return QStringLiteral("Impossibile leggere \"%1\": il file è stato sostituito mentre veniva "
                          "aperto.")
        .arg(path);
}

ImportFile::Step &betweenLookAndOpen()
{
    static ImportFile::Step step;
    return step;
}

// Looks at what the name is before opening anything: opening a device
// can act on it (a serial line, a tape that rewinds), a pipe's open would
// wait for a writer. Then opens it without waiting and without taking a
// terminal, and asks the open file what it is: the name could be given
// another file in between. A file put there meanwhile, even a regular one,
// is not the one the user picked (another program is replacing it right
// now): refused, so the import reads only the file it looked at. Empty when
// fd holds that regular file, no larger than the limit.
QString openChecked(const QString &path, int &fd)
{
    const QByteArray name = QFile::encodeName(resolveFilePath(path));
    struct stat named
    {
    };
    if (::stat(name.constData(), &named) != 0)
        return unreadable(path, errno);
    if (!S_ISREG(named.st_mode))
        return notAFile(path, named.st_mode);
    if (betweenLookAndOpen())
        betweenLookAndOpen()(name);
    fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return unreadable(path, errno);
    struct stat opened
    {
    };
    if (::fstat(fd, &opened) != 0)
        return unreadable(path, errno);
    if (!S_ISREG(opened.st_mode))
        return notAFile(path, opened.st_mode);
    if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return replaced(path);
    if (opened.st_size > ImportFile::kMaxBytes)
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

Step setBetweenLookAndOpen(Step step)
{
    return std::exchange(betweenLookAndOpen(), std::move(step));
}

} // namespace ImportFile
