#include "TempFolder.h"

#include "runtime/Descriptor.h"
#include "runtime/FolderNames.h"
#include "runtime/SystemErrorText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// path and the system's reason for what failed there, for why.
bool failed(const QByteArray &path, QString &why)
{
    why = QFile::decodeName(path) + QStringLiteral(": ") + systemErrorText(errno);
    return false;
}

// Opens the folder called name in the folder open at parentFd, itself and
// never a link's end; one its owner may not list or enter (a test's
// read-only or locked folder, as anyone but root finds it) is opened up to
// the owner first. The name has been seen as a folder, so it is no link.
int openFolder(int parentFd, const char *name)
{
    const int fd = ::openat(parentFd, name, kFolderFlags);
    if (fd >= 0 || errno != EACCES)
        return fd;
    if (::fchmodat(parentFd, name, S_IRWXU, 0) != 0)
        return -1;
    return ::openat(parentFd, name, kFolderFlags);
}

// Empties the folder open at folderFd, whose path is where (for why).
bool emptyFolder(int folderFd, const QByteArray &where, QString &why)
{
    struct stat held
    {
    };
    // Its entries go only once the owner may write it.
    if (::fstat(folderFd, &held) != 0)
        return failed(where, why);
    if ((held.st_mode & S_IRWXU) != S_IRWXU && ::fchmod(folderFd, held.st_mode | S_IRWXU) != 0)
        return failed(where, why);
    // Every name is read before any goes.
    std::vector<QByteArray> names;
    if (!folderNamesAt(folderFd, names))
        return failed(where, why);
    for (const QByteArray &name : names) {
        const QByteArray path = where + '/' + name;
        struct stat st
        {
        };
        if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return failed(path, why);
        if (S_ISDIR(st.st_mode)) {
            const Descriptor inner(openFolder(folderFd, name.constData()));
            if (inner.fd() < 0)
                return failed(path, why);
            if (!emptyFolder(inner.fd(), path, why))
                return false;
        }
        if (::unlinkat(folderFd, name.constData(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0)
            return failed(path, why);
    }
    return true;
}

// The test program's name: the folders a run leaves behind say whose they
// are, also a home made before the application object that names it.
QString programName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QFile::decodeName(program_invocation_short_name) : name;
}

} // namespace

bool removeFolderTree(const QString &path, QString &why)
{
    const QByteArray raw = QFile::encodeName(path);
    const Descriptor folder(openFolder(AT_FDCWD, raw.constData()));
    // A test may have removed its folder itself: nothing stays.
    if (folder.fd() < 0 && errno == ENOENT)
        return true;
    if (folder.fd() < 0)
        return failed(raw, why);
    if (!emptyFolder(folder.fd(), raw, why))
        return false;
    if (::rmdir(raw.constData()) != 0)
        return failed(raw, why);
    return true;
}

TempFolder::TempFolder()
    : TempFolder(QDir::tempPath() + QLatin1Char('/') + programName() + QStringLiteral("-XXXXXX"))
{
}

TempFolder::TempFolder(const QString &templatePath)
    : m_dir(templatePath)
    , m_maker(::getpid())
{
    m_dir.setAutoRemove(false);
}

TempFolder::~TempFolder()
{
    if (!m_dir.isValid() || ::getpid() != m_maker)
        return;
    QString why;
    if (!removeFolderTree(m_dir.path(), why))
        ADD_FAILURE() << "The temporary folder " << m_dir.path().toStdString()
                      << " is not removed whole: " << why.toStdString();
}
