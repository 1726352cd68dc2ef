#include "runtime/Temporaries.h"

#include "runtime/Descriptor.h"
#include "runtime/FolderNames.h"
#include "runtime/PosixIo.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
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

TestStep &betweenMakeAndLock()
{
    static TestStep &step = TestStep::forProcess();
    return step;
}

// Also run by a start's look in the background: never destroyed.
TestStep &betweenOpenAndLock()
{
    static TestStep &step = TestStep::forProcess();
    return step;
}

TestStep &betweenPartsAndFolder()
{
    static TestStep &step = TestStep::forProcess();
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
    betweenPartsAndFolder().run(path);
    struct stat named
    {
    };
    return ::fstatat(parentFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, named)
        && ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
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
    // Never destroyed: a start's look may still be at work in the
    // background while the process ends.
    static const std::vector<QRegularExpression> &patterns = *[] {
        auto *compiled = new std::vector<QRegularExpression>;
        for (const char *pattern : kLegacyPatterns)
            compiled->emplace_back(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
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
    , m_noted(std::exchange(other.m_noted, FolderNote::Entry()))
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
        m_noted = std::exchange(other.m_noted, FolderNote::Entry());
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
    // Held until the temporary is made and locked: to a start, noting and
    // making are one step.
    FolderNote::Noting noting(folder);
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = randomName(folderKind);
        const QByteArray path = QFile::encodeName(base + name);
        noting.note(QFile::encodeName(name));
        int fd = -1;
        if (folderKind) {
            if (::mkdir(path.constData(), 0700) == 0) {
                betweenMakeAndLock().run(path);
                fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                // A folder is made in two steps, and a cleaner may have taken
                // the empty, unlocked folder between them: try another name.
                if (fd < 0 && errno == ENOENT)
                    continue;
                // Made, but not to be opened (no descriptor left): it goes
                // before its entry does, or it would stay unnoted where no
                // start looks.
                if (fd < 0) {
                    const int failure = errno;
                    ::rmdir(path.constData());
                    errno = failure;
                }
            } else if (errno == EEXIST) {
                continue;
            }
        } else {
            fd = PosixIo::calls().open(
                path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno == EEXIST)
                continue;
        }
        if (fd < 0) {
            const int failure = errno;
            noting.drop();
            errno = failure;
            return false;
        }
        betweenMakeAndLock().run(path);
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
        m_noted = noting.keep();
        // A step the crash tests may kill at (PosixIo::setStepHook).
        PosixIo::step(folderKind ? "temporary-folder" : "temporary-file");
        return true;
    }
    noting.drop();
    errno = EEXIST;
    return false;
}

void Claim::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
    // Nothing of ours is left under its name: the next start need not look.
    FolderNote::forget(std::exchange(m_noted, FolderNote::Entry()));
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

namespace {

    // Removes the entry of folder (open at parentFd, its path folder) when it
    // is a temporary of ours no running program holds, or an earlier
    // release's (legacy); true when it went.
    bool removeIfStale(int parentFd, const QByteArray &folder, const QByteArray &entry, bool legacy)
    {
        const QString name = QFile::decodeName(entry);
        const bool ours = isOurs(name);
        if (!ours && !(legacy && isLegacy(name)))
            return false;
        // An earlier release's temporary is always a file.
        const bool folderKind = ours && isFolderName(name);
        // Never through a link: the programs make none, and what it points
        // to is somebody else's. Not waiting either: a pipe of such a name
        // would hold the open until a writer comes.
        const Descriptor candidate(::openat(parentFd, entry.constData(),
            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (folderKind ? O_DIRECTORY : 0)));
        if (candidate.fd() < 0)
            return false;
        const QByteArray path = folder + '/' + entry;
        betweenOpenAndLock().run(path);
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
            || ::fstatat(parentFd, entry.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0
            || !sameFile(held, named))
            return false;
        return folderKind ? removeFolder(parentFd, entry.constData(), candidate.fd(), path)
                          : ::unlinkat(parentFd, entry.constData(), 0) == 0;
    }

} // namespace

QStringList removeStale(const QString &folder)
{
    QStringList removed;
    // Every name is taken in the folder opened here, so that all that is
    // looked at and all that goes is in the same folder.
    const QByteArray path = QFile::encodeName(folder);
    const Descriptor parent(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<QByteArray> entries;
    if (parent.fd() < 0 || !folderNamesAt(parent.fd(), entries))
        return removed;
    std::sort(entries.begin(), entries.end());
    for (const QByteArray &entry : entries) {
        if (removeIfStale(parent.fd(), path, entry, true))
            removed << QFile::decodeName(entry);
    }
    return removed;
}

bool removeStaleNamed(const QString &folder, const QString &name)
{
    const QByteArray path = QFile::encodeName(folder);
    const Descriptor parent(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return parent.fd() >= 0 && name.indexOf(QLatin1Char('/')) < 0
        && removeIfStale(parent.fd(), path, QFile::encodeName(name), false);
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
    return betweenMakeAndLock().exchange(std::move(step));
}

Step setBetweenOpenAndLock(Step step)
{
    return betweenOpenAndLock().exchange(std::move(step));
}

Step setBetweenPartsAndFolder(Step step)
{
    return betweenPartsAndFolder().exchange(std::move(step));
}

} // namespace Temporaries
