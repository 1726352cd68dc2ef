#include "PowerCutIo.h"

#include "runtime/PosixIo.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A file as the disk knows it, whatever names lead to it.
using FileId = std::pair<quint64, quint64>; // device, inode

struct FileState
{
    bool madeInRun = false;
    QByteArray durableData; // as the file's last sync left it (nothing for a file never synced)
    QByteArray lastData; // what it held when its last name went (removed or replaced)
};

struct NameState
{
    std::optional<FileId> durable; // the file the folder's last sync left under the name
};

PowerCutIo::Mode g_mode {};
int g_cutAt = 0;
int g_calls = 0;
std::map<FileId, FileState> g_files;
std::map<QString, NameState> g_names;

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

// Through the descriptor's own link, so a file open for writing only, or
// already without a name, is read all the same.
QByteArray contentOfFd(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    return contentOf(QString::fromLatin1(link));
}

std::optional<FileId> idOf(const QString &path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileId { quint64(st.st_dev), quint64(st.st_ino) };
}

std::optional<FileId> idOfFd(int fd)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return FileId { quint64(st.st_dev), quint64(st.st_ino) };
}

// One name per file, however the driver spelt its folder.
QString keyOf(const QString &path)
{
    const QFileInfo info(path);
    return QFileInfo(info.absolutePath()).canonicalFilePath() + QLatin1Char('/') + info.fileName();
}

// A file first seen before the run changed it: all it holds is on the disk.
FileState &knownFile(const FileId &id, const QByteArray &content)
{
    auto it = g_files.find(id);
    if (it == g_files.end())
        it = g_files.emplace(id, FileState { false, content, content }).first;
    return it->second;
}

// The disk's view of a name before the run's first change to it.
void trackName(const QString &given)
{
    const QString path = keyOf(given);
    if (g_names.count(path))
        return;
    NameState s;
    s.durable = idOf(path);
    if (s.durable)
        knownFile(*s.durable, contentOf(path));
    g_names.emplace(path, s);
}

// The file open as fd, about to change.
void trackFd(int fd)
{
    const std::optional<FileId> id = idOfFd(fd);
    if (!id)
        return;
    // Files the run makes are known from their open; any other was there before.
    if (!g_files.count(*id))
        knownFile(*id, contentOfFd(fd));
    const QString path = pathOfFd(fd);
    if (!path.isEmpty() && idOf(path) == id)
        trackName(path);
}

void count()
{
    if (++g_calls == g_cutAt)
        PowerCutIo::cutNow(PowerCutIo::kCutExit);
}

int cutOpen(const char *path, int flags, mode_t mode)
{
    if (!(flags & (O_CREAT | O_TRUNC)))
        return ::open(path, flags, mode);
    count();
    trackName(QFile::decodeName(path));
    const int fd = ::open(path, flags, mode);
    if (fd >= 0) {
        // Unknown now: the name led to no file before, so this one is new.
        const std::optional<FileId> id = idOfFd(fd);
        if (id && !g_files.count(*id))
            g_files.emplace(*id, FileState { true, QByteArray(), QByteArray() });
    }
    return fd;
}

ssize_t cutPwrite(int fd, const void *data, size_t size, off_t offset)
{
    count();
    trackFd(fd);
    return ::pwrite(fd, data, size, offset);
}

ssize_t cutWrite(int fd, const void *data, size_t size)
{
    count();
    trackFd(fd);
    return ::write(fd, data, size);
}

int cutFtruncate(int fd, off_t size)
{
    count();
    trackFd(fd);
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
    if (S_ISDIR(st.st_mode)) {
        // Every name of the folder now leads, on the disk, where it leads now.
        const QString folder = pathOfFd(fd);
        for (auto &[name, state] : g_names) {
            if (QFileInfo(name).absolutePath() == folder)
                state.durable = idOf(name);
        }
    } else {
        trackFd(fd);
        if (const std::optional<FileId> id = idOfFd(fd))
            g_files[*id].durableData = contentOfFd(fd);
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

// The name is about to stop leading to its file: what the file holds then
// is what a disk that kept its unsynced writes has of it.
void nameGoes(const QString &path)
{
    if (const std::optional<FileId> id = idOf(path)) {
        const QByteArray content = contentOf(path);
        knownFile(*id, content).lastData = content;
    }
}

int cutUnlink(const char *path)
{
    count();
    const QString name = keyOf(QFile::decodeName(path));
    trackName(name);
    nameGoes(name);
    return ::unlink(path);
}

// A rename, as the disk sees it, whether or not it may replace a file.
int cutRenameWith(const char *from, const char *to, int (*real)(const char *, const char *))
{
    count();
    const QString source = keyOf(QFile::decodeName(from));
    const QString target = keyOf(QFile::decodeName(to));
    trackName(source);
    trackName(target);
    if (const std::optional<FileId> id = idOf(source))
        knownFile(*id, contentOf(source));
    nameGoes(target);
    return real(from, to);
}

int cutRename(const char *from, const char *to)
{
    return cutRenameWith(from, to, PosixIo::systemRenameNoReplace);
}

int cutRenameReplacing(const char *from, const char *to)
{
    return cutRenameWith(from, to, ::rename);
}

// What the file holds now: through a name that leads to it, else as its
// last name left it.
QByteArray currentData(const FileId &id, const FileState &file)
{
    for (const auto &[name, state] : g_names) {
        if (idOf(name) == id)
            return contentOf(name);
    }
    return file.lastData;
}

} // namespace

namespace PowerCutIo {

void install(int cutAt, Mode mode)
{
    g_cutAt = cutAt;
    g_mode = mode;
    g_calls = 0;
    g_files.clear();
    g_names.clear();
    // A file's mode is not what a power cut takes away, nor a read: the
    // system's own.
    PosixIo::calls() = PosixIo::Calls { cutOpen, cutPwrite, cutWrite, cutFtruncate, cutFsync,
        cutFdatasync, cutUnlink, cutRename, cutRenameReplacing, ::fchmod, ::pread };
}

void cutNow(int code)
{
    // Every name's fate is decided before any file is rewritten: a name may
    // lead on the disk to a file that another name leads to now.
    struct Outcome
    {
        QString path;
        std::optional<QByteArray> data; // none: the name is not on the disk
    };
    std::vector<Outcome> outcomes;
    for (const auto &[name, state] : g_names) {
        const std::optional<FileId> id = g_mode.keepUnsyncedEntries ? idOf(name) : state.durable;
        const auto file = id ? g_files.find(*id) : g_files.end();
        if (id && file == g_files.end())
            continue; // a file the driver never touched through the calls: as it is
        if (!id) {
            outcomes.push_back({ name, std::nullopt });
            continue;
        }
        const FileState &f = file->second;
        const bool keep
            = g_mode.keepUnsyncedData && !(g_mode.madeFilesLoseUnsyncedData && f.madeInRun);
        outcomes.push_back({ name, keep ? currentData(*id, f) : f.durableData });
    }
    for (const Outcome &o : outcomes) {
        if (!o.data) {
            QFile::remove(o.path);
            continue;
        }
        // A name the disk keeps brings its folder back with it, when the
        // run removed that folder without syncing its parent.
        QDir().mkpath(QFileInfo(o.path).absolutePath());
        QFile f(o.path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || f.write(*o.data) != o.data->size())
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
