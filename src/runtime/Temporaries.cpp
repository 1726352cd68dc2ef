#include "runtime/Temporaries.h"

#include "runtime/Descriptor.h"
#include "runtime/FolderNames.h"
#include "runtime/PosixIo.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QLatin1String kPrefix(".tervanola-");
constexpr int kRandomLetters = 12;
const QLatin1String kFileSuffix(".tmp");
const QLatin1String kFolderSuffix(".tmpdir");

QString randomName(bool folderKind)
{
    static const char letters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString name = kPrefix;
    for (int i = 0; i < kRandomLetters; ++i)
        name += QLatin1Char(letters[QRandomGenerator::global()->bounded(36)]);
    return name + (folderKind ? kFolderSuffix : kFileSuffix);
}

// The names under which earlier releases wrote a temporary that a kill
// left for good; none of them is written now. The exported workbook was
// written as a hidden ".esportazione-" with six letters or digits (the
// XXXXXX of mkostemps) then ".xlsx" beside its target, and removed only
// when the export failed cleanly: a kill left a hidden copy of the user's
// balance. No user names a file so.
//
// Not here, on purpose: the same release wrote a whole-file save's
// temporary as the target's own name, a point and a few random characters
// ("BARLETTA.TEM.1700jyg"), neither hidden nor locked. That cannot be told
// from a file the user keeps beside a table ("Province.IRR.backup"), so it
// is left to the user: removing a user's file is worse than leaving debris.
const char *const kLegacyPatterns[] = {
    R"(\.esportazione-[A-Za-z0-9]{6}\.xlsx)",
};

bool isFolderName(const QString &fileName)
{
    return fileName.endsWith(kFolderSuffix);
}

// Takes the lock, waiting for a cleaner that may hold it for a moment.
bool lockExclusive(int fd, bool wait)
{
    while (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

Temporaries::Step &betweenMakeAndLock()
{
    static Temporaries::Step step;
    return step;
}

Temporaries::Step &betweenOpenAndLock()
{
    static Temporaries::Step step;
    return step;
}

Temporaries::Step &betweenPartsAndFolder()
{
    static Temporaries::Step step;
    return step;
}

// Whether the folder open at folderFd holds only what a writer puts in a
// folder of parts: files with no other name, none a link, a folder, a pipe
// or a socket. Anything else was put there by a user, a sync tool or
// another program, and it is not ours to remove.
bool holdsOnlyParts(int folderFd, std::vector<QByteArray> &parts)
{
    if (!folderNamesAt(folderFd, parts))
        return false;
    for (const QByteArray &part : parts) {
        struct stat st
        {
        };
        if (::fstatat(folderFd, part.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(st.st_mode) || st.st_nlink != 1)
            return false;
    }
    return true;
}

// Removes the folder called name in the folder open at parentFd, open
// itself at folderFd, with the parts in it: looked at whole first, and left
// whole when anything in it is not a part. The parts go through the
// descriptor looked at and the folder only while its name still leads to
// it, so a name given meanwhile to a link or another folder leads nowhere
// else. True when it is gone. path names it for the tests' step.
bool removeFolder(int parentFd, const char *name, int folderFd, const QByteArray &path)
{
    struct stat held
    {
    };
    if (::fstat(folderFd, &held) != 0 || !S_ISDIR(held.st_mode))
        return false;
    std::vector<QByteArray> parts;
    if (!holdsOnlyParts(folderFd, parts))
        return false;
    for (const QByteArray &part : parts)
        ::unlinkat(folderFd, part.constData(), 0);
    if (betweenPartsAndFolder())
        betweenPartsAndFolder()(path);
    struct stat named
    {
    };
    return ::fstatat(parentFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, named)
        && ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

// The note of the folders where temporaries are made that no start cleans
// (setFolderNote). Each entry is a folder's absolute path as the system
// finds it, then a NUL (which no path holds); an entry forgotten has its
// leading '/' overwritten with '-'. Bytes after the last NUL are an entry a
// crash cut short before it was synced, and so before any temporary was
// made in its folder: they are no entry, and the next one is written over
// them. The note is written in place, never replaced by another file, so
// that the lock every run takes on it is always on the one file.
const QLatin1String kNoteName(".tervanola-cartelle-esterne");

struct FolderNoteSetting
{
    QByteArray note; // empty: nothing is noted
    std::vector<QByteArray> cleaned; // the folders a start cleans, as given
};

FolderNoteSetting &folderNote()
{
    static FolderNoteSetting setting;
    return setting;
}

// The folder as the system finds it, without links or dots; empty when it
// cannot be found.
QByteArray realFolder(const QByteArray &folder)
{
    char real[PATH_MAX];
    return ::realpath(folder.constData(), real) != nullptr ? QByteArray(real) : QByteArray();
}

struct NotedFolder
{
    QByteArray path;
    off_t offset; // where its entry starts in the note
};

// The note, open and locked while the object lives. The lock makes a run's
// noting of a folder and its making of a temporary there one step, as a
// start sees it: a start never forgets a folder between the two.
class HeldNote
{
public:
    HeldNote() = default;
    ~HeldNote()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldNote(const HeldNote &) = delete;
    HeldNote &operator=(const HeldNote &) = delete;

    // Opens and locks the note at path, made when create says so; false
    // when it cannot be opened. Its folders are then in folders().
    bool hold(const QByteArray &path, bool create)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const int fd = create
                ? PosixIo::calls().open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)
                : ::open(path.constData(), O_RDWR | O_CLOEXEC);
            if (fd < 0)
                return false;
            // Without locks (some network shares) the note is used all the
            // same: two runs then rarely meet there.
            static_cast<void>(lockExclusive(fd, true));
            // The file locked must still be the one of that name, or the
            // lock keeps nobody out.
            struct stat held
            {
            };
            struct stat named
            {
            };
            if (::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0
                && sameFile(held, named)) {
                m_fd = fd;
                m_path = path;
                return read(held.st_size);
            }
            ::close(fd);
        }
        return false;
    }

    const std::vector<NotedFolder> &folders() const { return m_folders; }

    bool holds(const QByteArray &folder) const
    {
        return std::any_of(m_folders.begin(), m_folders.end(),
            [&folder](const NotedFolder &noted) { return noted.path == folder; });
    }

    // Adds folder, on the disk when true.
    bool add(const QByteArray &folder)
    {
        const QByteArray entry = folder + '\0';
        const bool first = m_size == 0;
        if (!PosixIo::pwriteAll(m_fd, entry.constData(), entry.size(), m_end))
            return false;
        m_end += entry.size();
        m_size = std::max(m_size, m_end);
        if (PosixIo::calls().fsync(m_fd) != 0)
            return false;
        // A note just made is in its folder on the disk once the folder is
        // synced.
        return !first || PosixIo::syncFolderOf(QFile::decodeName(m_path));
    }

    // Forgets every folder in forgotten: entry by entry, or the whole note
    // at once when none is left; on the disk when true.
    bool forget(const std::vector<NotedFolder> &forgotten)
    {
        if (forgotten.empty())
            return true;
        if (forgotten.size() == m_folders.size()) {
            if (PosixIo::calls().ftruncate(m_fd, 0) != 0)
                return false;
        } else {
            for (const NotedFolder &noted : forgotten) {
                if (!PosixIo::pwriteAll(m_fd, "-", 1, noted.offset))
                    return false;
            }
        }
        return PosixIo::calls().fsync(m_fd) == 0;
    }

private:
    bool read(off_t size)
    {
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        if (!PosixIo::preadAll(m_fd, bytes.data(), size, 0))
            return false;
        m_size = size;
        qsizetype start = 0;
        for (qsizetype end = bytes.indexOf('\0'); end >= 0; end = bytes.indexOf('\0', start)) {
            if (bytes.at(start) == '/')
                m_folders.push_back({ bytes.mid(start, end - start), off_t(start) });
            start = end + 1;
        }
        m_end = off_t(start);
        return true;
    }

    int m_fd = -1;
    QByteArray m_path;
    std::vector<NotedFolder> m_folders;
    off_t m_end = 0; // after the last whole entry
    off_t m_size = 0;
};

// Notes the folder a temporary is about to be made in, when no start cleans
// it (setFolderNote); note then stays held, so locked, until the temporary
// is made and locked too. Best effort: a note that cannot be written leaves
// the folder to the next file written whole there.
void noteBeforeMaking(const QString &folder, HeldNote &note)
{
    const FolderNoteSetting &setting = folderNote();
    if (setting.note.isEmpty())
        return;
    const QByteArray real = realFolder(QFile::encodeName(folder));
    if (real.isEmpty())
        return;
    for (const QByteArray &cleaned : setting.cleaned) {
        if (realFolder(cleaned) == real)
            return;
    }
    if (!note.hold(setting.note, true) || note.holds(real))
        return;
    if (note.add(real))
        PosixIo::step("folder-noted");
}

// Whether the folder at path could be read and holds no name of ours.
bool holdsNothingOfOurs(const QByteArray &path)
{
    const Descriptor folder(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<QByteArray> names;
    if (folder.fd() < 0 || !folderNamesAt(folder.fd(), names))
        return false;
    return std::none_of(names.begin(), names.end(),
        [](const QByteArray &name) { return Temporaries::isOurs(QFile::decodeName(name)); });
}

} // namespace

namespace Temporaries {

bool isOurs(const QString &fileName)
{
    const bool folderKind = isFolderName(fileName);
    const QLatin1String suffix = folderKind ? kFolderSuffix : kFileSuffix;
    if (!fileName.startsWith(kPrefix) || !fileName.endsWith(suffix)
        || fileName.size() != kPrefix.size() + kRandomLetters + suffix.size())
        return false;
    for (qsizetype i = kPrefix.size(); i < kPrefix.size() + kRandomLetters; ++i) {
        const QChar c = fileName.at(i);
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    }
    return true;
}

bool isLegacy(const QString &fileName)
{
    // Anchored at both ends of the text (\z, not $, which would let a
    // trailing newline by).
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> compiled;
        for (const char *pattern : kLegacyPatterns)
            compiled.emplace_back(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
        return compiled;
    }();
    for (const QRegularExpression &pattern : patterns) {
        if (pattern.match(fileName).hasMatch())
            return true;
    }
    return false;
}

Claim::~Claim()
{
    remove();
}

Claim::Claim(Claim &&other) noexcept
    : m_fd(other.m_fd)
    , m_folder(other.m_folder)
    , m_path(std::move(other.m_path))
{
    other.m_fd = -1;
}

Claim &Claim::operator=(Claim &&other) noexcept
{
    if (this != &other) {
        remove();
        m_fd = other.m_fd;
        m_folder = other.m_folder;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

QString Claim::pathName() const
{
    return QFile::decodeName(m_path);
}

bool Claim::makeFile(const QString &folder)
{
    return make(folder, false);
}

bool Claim::makeFolder(const QString &folder)
{
    return make(folder, true);
}

bool Claim::make(const QString &folder, bool folderKind)
{
    remove();
    HeldNote note;
    noteBeforeMaking(folder, note);
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray path = QFile::encodeName(base + randomName(folderKind));
        int fd = -1;
        if (folderKind) {
            if (::mkdir(path.constData(), 0700) == 0) {
                if (betweenMakeAndLock())
                    betweenMakeAndLock()(path);
                fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                // A folder is made in two steps, and a cleaner may have taken
                // the empty, unlocked folder between them: try another name.
                if (fd < 0 && errno == ENOENT)
                    continue;
            } else if (errno == EEXIST) {
                continue;
            }
        } else {
            fd = PosixIo::calls().open(
                path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno == EEXIST)
                continue;
        }
        if (fd < 0)
            return false;
        if (betweenMakeAndLock())
            betweenMakeAndLock()(path);
        // A cleaner that took the lock between the making and the locking
        // removed the name: this one is no longer anybody's, try another.
        struct stat st
        {
        };
        const bool locked = lockExclusive(fd, true);
        if (locked && ::fstat(fd, &st) == 0 && st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        // A file system without locks: the temporary is made all the same,
        // and no cleaner will ever take it for stale there.
        m_fd = fd;
        m_folder = folderKind;
        m_path = path;
        // A step the crash tests may kill at (PosixIo::setStepHook).
        PosixIo::step(folderKind ? "temporary-folder" : "temporary-file");
        return true;
    }
    errno = EEXIST;
    return false;
}

void Claim::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

void Claim::remove()
{
    if (m_fd < 0)
        return;
    // Removed while still locked, so that no cleaner meets it half removed.
    if (m_folder) {
        const qsizetype slash = m_path.lastIndexOf('/');
        const Descriptor parent(::open(
            slash > 0 ? m_path.left(slash).constData() : "/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (parent.fd() >= 0)
            removeFolder(parent.fd(), m_path.constData() + slash + 1, m_fd, m_path);
    } else
        PosixIo::calls().unlink(m_path.constData());
    release();
}

QStringList removeStale(const QString &folder)
{
    QStringList removed;
    // Every name is taken in the folder opened here, so that all that is
    // looked at and all that goes is in the same folder.
    const Descriptor parent(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<QByteArray> entries;
    if (parent.fd() < 0 || !folderNamesAt(parent.fd(), entries))
        return removed;
    std::sort(entries.begin(), entries.end());
    for (const QByteArray &entry : entries) {
        const QString name = QFile::decodeName(entry);
        const bool ours = isOurs(name);
        if (!ours && !isLegacy(name))
            continue;
        // An earlier release's temporary is always a file.
        const bool folderKind = ours && isFolderName(name);
        // Never through a link: the programs make none, and what it points
        // to is somebody else's. Not waiting either: a pipe of such a name
        // would hold the open until a writer comes.
        const Descriptor candidate(::openat(parent.fd(), entry.constData(),
            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (folderKind ? O_DIRECTORY : 0)));
        if (candidate.fd() < 0)
            continue;
        if (betweenOpenAndLock())
            betweenOpenAndLock()(QFile::encodeName(folder) + '/' + entry);
        struct stat held
        {
        };
        struct stat named
        {
        };
        // A file with a second name is somebody's: no temporary has one.
        const bool kindRight = ::fstat(candidate.fd(), &held) == 0
            && (folderKind ? S_ISDIR(held.st_mode) : S_ISREG(held.st_mode) && held.st_nlink == 1);
        // The lock taken: no running program works on it (an earlier
        // release's took none, and no build of this one writes such a name).
        // Still the file that the name leads to when it goes.
        if (!kindRight || !lockExclusive(candidate.fd(), false)
            || ::fstatat(parent.fd(), entry.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0
            || !sameFile(held, named))
            continue;
        const bool gone = folderKind ? removeFolder(parent.fd(), entry.constData(), candidate.fd(),
                              QFile::encodeName(folder) + '/' + entry)
                                     : ::unlinkat(parent.fd(), entry.constData(), 0) == 0;
        if (gone)
            removed << name;
    }
    return removed;
}

void setFolderNote(const QString &folder, const QStringList &alsoCleaned)
{
    FolderNoteSetting &setting = folderNote();
    if (folder.isEmpty()) {
        setting = FolderNoteSetting();
        return;
    }
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    setting.note = QFile::encodeName(base + kNoteName);
    setting.cleaned = { QFile::encodeName(folder) };
    for (const QString &cleaned : alsoCleaned)
        setting.cleaned.push_back(QFile::encodeName(cleaned));
}

QStringList removeStaleInNotedFolders()
{
    QStringList removed;
    HeldNote note;
    if (folderNote().note.isEmpty() || !note.hold(folderNote().note, false))
        return removed;
    std::vector<NotedFolder> clean;
    for (const NotedFolder &noted : note.folders()) {
        const QString folder = QFile::decodeName(noted.path);
        for (const QString &name : removeStale(folder))
            removed << folder + QLatin1Char('/') + name;
        if (holdsNothingOfOurs(noted.path))
            clean.push_back(noted);
    }
    // Not forgotten on the disk: looked at again by the next start.
    static_cast<void>(note.forget(clean));
    return removed;
}

bool enterFolder(const QString &folder)
{
    static int entered = -1;
    if (entered >= 0)
        ::close(entered);
    entered = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (entered < 0)
        return false;
    // Alone when the exclusive lock can be had; then kept as a shared one,
    // which every other run's exclusive attempt meets.
    const bool alone = lockExclusive(entered, false);
    while (::flock(entered, LOCK_SH) != 0 && errno == EINTR) { }
    return alone;
}

Step setBetweenMakeAndLock(Step step)
{
    return std::exchange(betweenMakeAndLock(), std::move(step));
}

Step setBetweenOpenAndLock(Step step)
{
    return std::exchange(betweenOpenAndLock(), std::move(step));
}

Step setBetweenPartsAndFolder(Step step)
{
    return std::exchange(betweenPartsAndFolder(), std::move(step));
}

} // namespace Temporaries
