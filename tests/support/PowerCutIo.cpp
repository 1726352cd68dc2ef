#include "PowerCutIo.h"

#include "runtime/PosixIo.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct FileState
{
    bool durableExists = false; // as the folder's last sync left its entry
    QByteArray durableData; // as the file's last sync left it
    QByteArray lastData; // what it held when it was removed or renamed away
};

PowerCutIo::Mode g_mode {};
int g_cutAt = 0;
int g_calls = 0;
std::map<QString, FileState> g_files;

QString pathOfFd(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return {};
    QString path = QFile::decodeName(QByteArray(target, int(n)));
    path.remove(QStringLiteral(" (deleted)"));
    return path;
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One name per file, however the driver spelt its folder.
QString keyOf(const QString &path)
{
    const QFileInfo info(path);
    return QFileInfo(info.absolutePath()).canonicalFilePath() + QLatin1Char('/') + info.fileName();
}

// The disk's view of a file before the run's first change to it.
FileState &track(const QString &given)
{
    const QString path = keyOf(given);
    auto it = g_files.find(path);
    if (it == g_files.end()) {
        FileState s;
        s.durableExists = QFileInfo::exists(path);
        s.durableData = contentOf(path);
        s.lastData = s.durableData;
        it = g_files.emplace(path, s).first;
    }
    return it->second;
}

void count()
{
    if (++g_calls == g_cutAt)
        PowerCutIo::cutNow(PowerCutIo::kCutExit);
}

int cutOpen(const char *path, int flags, mode_t mode)
{
    if (flags & (O_CREAT | O_TRUNC)) {
        count();
        track(QFile::decodeName(path));
    }
    return ::open(path, flags, mode);
}

ssize_t cutPwrite(int fd, const void *data, size_t size, off_t offset)
{
    count();
    track(pathOfFd(fd));
    return ::pwrite(fd, data, size, offset);
}

ssize_t cutWrite(int fd, const void *data, size_t size)
{
    count();
    track(pathOfFd(fd));
    return ::write(fd, data, size);
}

int cutFtruncate(int fd, off_t size)
{
    count();
    track(pathOfFd(fd));
    return ::ftruncate(fd, size);
}

int syncOf(int fd, int (*real)(int))
{
    count();
    struct stat st
    {
    };
    const int r = real(fd);
    if (r != 0 || ::fstat(fd, &st) != 0)
        return r;
    const QString path = pathOfFd(fd);
    if (S_ISDIR(st.st_mode)) {
        for (auto &[name, state] : g_files) {
            if (QFileInfo(name).absolutePath() == path)
                state.durableExists = QFileInfo::exists(name);
        }
    } else {
        track(path).durableData = contentOf(path);
    }
    return r;
}

int cutFsync(int fd)
{
    return syncOf(fd, ::fsync);
}

int cutFdatasync(int fd)
{
    return syncOf(fd, ::fdatasync);
}

int cutUnlink(const char *path)
{
    count();
    const QString name = QFile::decodeName(path);
    track(name).lastData = contentOf(name);
    return ::unlink(path);
}

int cutRename(const char *from, const char *to)
{
    count();
    const QString source = QFile::decodeName(from);
    track(source).lastData = contentOf(source);
    track(QFile::decodeName(to));
    return PosixIo::systemRenameNoReplace(from, to);
}

} // namespace

namespace PowerCutIo {

void install(int cutAt, Mode mode)
{
    g_cutAt = cutAt;
    g_mode = mode;
    g_calls = 0;
    g_files.clear();
    PosixIo::calls() = PosixIo::Calls { cutOpen, cutPwrite, cutWrite, cutFtruncate, cutFsync,
        cutFdatasync, cutUnlink, cutRename };
}

void cutNow(int code)
{
    for (const auto &[path, state] : g_files) {
        const bool existsNow = QFileInfo::exists(path);
        const bool exists = g_mode.keepUnsyncedEntries ? existsNow : state.durableExists;
        if (!exists) {
            QFile::remove(path);
            continue;
        }
        QByteArray data = state.durableData;
        if (g_mode.keepUnsyncedData)
            data = existsNow ? contentOf(path) : state.lastData;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
            ::_exit(99);
        f.close();
    }
    ::_exit(code);
}

int callsMade()
{
    return g_calls;
}

} // namespace PowerCutIo
