#include "runtime/FolderNote.h"

#include "runtime/Descriptor.h"
#include "runtime/PosixIo.h"
#include "runtime/Temporaries.h"

#include <QDebug>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QLatin1String kNoteName(".tervanola-cartelle-esterne");

struct Setting
{
    QString folder; // where the note lies, as given
    QByteArray note; // empty: nothing is noted
    std::vector<QByteArray> cleaned; // the folders a start cleans, as given
};

Setting &setting()
{
    static Setting current;
    return current;
}

TestStep &beforeLookingAtFolder()
{
    static TestStep &step = TestStep::forProcess();
    return step;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder as the system finds it, without links or dots; empty when it
// cannot be found.
QByteArray realFolder(const QByteArray &folder)
{
    char real[PATH_MAX];
    return ::realpath(folder.constData(), real) != nullptr ? QByteArray(real) : QByteArray();
}

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// An entry of the note: a path, and where it starts in the note.
struct Noted
{
    QByteArray path;
    off_t offset;
};

// Renames the note at path out of the way, with one line in the log: what
// holds its name is no note the programs wrote, and nothing of it is read.
// False when even that fails: nothing is noted then.
bool setAside(const QByteArray &path, const char *why)
{
    const QByteArray aside = path + FolderNote::kSetAsideSuffix;
    if (PosixIo::calls().rename(path.constData(), aside.constData()) != 0) {
        qWarning().noquote() << QStringLiteral("the note %1 %2, and cannot be set aside: %3")
                                    .arg(QFile::decodeName(path), QLatin1String(why),
                                        qt_error_string(errno));
        return false;
    }
    qWarning().noquote() << QStringLiteral("the note %1 %2: set aside as %3")
                                .arg(QFile::decodeName(path), QLatin1String(why),
                                    QFile::decodeName(aside));
    return true;
}

// Whether the path of an entry names a temporary (its folder, then its
// name); an earlier build noted the folder alone.
bool namesATemporary(const QByteArray &path)
{
    return Temporaries::isOurs(QFile::decodeName(path.mid(path.lastIndexOf('/') + 1)));
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash > 0 ? path.left(slash) : QByteArray("/");
}

// Whether a path's lookup failed because it is not there (the name, or a
// folder on its way), rather than because the folder cannot be reached.
bool notThere(int errnum)
{
    return errnum == ENOENT || errnum == ENOTDIR;
}

// An entry of a temporary on a disk of its own (a stick, a share) marks
// where that disk's folders begin, the folder it is mounted on, with a
// second '/' after it ("/media/anna/CHIAVETTA//Bilanci/.tervanola-....tmp"),
// which no path the system finds holds. A start that finds the temporary's
// folder gone can then tell a folder removed from a disk that is there
// from a disk that is not (a stick pulled out, a share not mounted, whose
// folder goes with it until it comes back). Plain characters, not a
// QByteArray: a look in the background may still read it while the process
// ends and its statics go.
constexpr char kDiskMark[] = "//";

// real (as the system finds it) marked where its disk begins, when that is
// not the disk of "/". Looks at real's own disk, and at the folder it is
// mounted on.
QByteArray markedAtItsDisk(const QByteArray &real)
{
    struct stat at
    {
    };
    if (::stat(real.constData(), &at) != 0)
        return real;
    QByteArray top = real;
    while (top != "/") {
        const QByteArray above = folderOf(top);
        struct stat st
        {
        };
        if (::stat(above.constData(), &st) != 0)
            return real;
        if (st.st_dev != at.st_dev)
            return top + kDiskMark + real.mid(top.size() + 1);
        top = above;
    }
    return real;
}

// The path an entry names, without its disk's mark.
QByteArray unmarked(QByteArray path)
{
    const qsizetype mark = path.indexOf(kDiskMark);
    return mark < 0 ? path : path.remove(mark, 1);
}

// Whether the disk an entry marks is there: the folder it was mounted on is
// a disk's again. True for an entry with no mark, on the disk of "/".
bool diskThere(const QByteArray &path)
{
    const qsizetype mark = path.indexOf(kDiskMark);
    if (mark < 0)
        return true;
    const QByteArray top = path.left(mark);
    struct stat disk
    {
    };
    struct stat above
    {
    };
    return ::stat(top.constData(), &disk) == 0 && ::stat(folderOf(top).constData(), &above) == 0
        && disk.st_dev != above.st_dev;
}

// Whether the look is done with an entry: its temporary is gone, or its
// folder no longer exists on a disk that is there. An entry an earlier build
// wrote names a folder and no temporary: nothing in that folder is known to
// be ours, so nothing is removed for it, and it is done.
bool done(const Noted &entry)
{
    if (!namesATemporary(entry.path))
        return true;
    struct stat st
    {
    };
    if (::lstat(unmarked(entry.path).constData(), &st) == 0 || !notThere(errno))
        return false;
    return diskThere(entry.path);
}

} // namespace

namespace FolderNote {

// The note, open and locked while the object lives, its entries read.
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

    // How long a holder waits for the lock another run has on the note. A
    // run holds it a moment to note or to forget, but a run that makes its
    // temporary on a share that stopped answering holds it until that share
    // answers: a start's look in the background waits for it, a command only
    // briefly, and goes on as where no note can be written.
    enum class Wait { ForTheLock, Briefly };

    // Opens and locks the note at path, made when create says so; false
    // when there is none, it cannot be opened, or another run holds it
    // longer than wait allows. Never through a link (a link there would
    // have the entries written into the file it points to), never waiting
    // on a pipe, never reading more than kMostBytes: what holds the note's
    // name and is not a note is set aside.
    bool hold(const QByteArray &path, bool create, Wait wait)
    {
        const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const int fd = create ? PosixIo::calls().open(path.constData(), flags | O_CREAT, 0600)
                                  : ::open(path.constData(), flags);
            if (fd < 0) {
                // A link (ELOOP under O_NOFOLLOW), a socket (ENXIO), a folder.
                if ((errno == ELOOP || errno == ENXIO || errno == EISDIR)
                    && setAside(path, "is no file"))
                    continue;
                return false;
            }
            const Found found = take(fd, path, wait);
            if (found == Found::Note)
                return true;
            ::close(fd);
            if (found == Found::Nothing)
                return false;
        }
        return false;
    }

    const std::vector<Noted> &entries() const { return m_entries; }

    // Adds path at the end, on the disk before it answers; where its entry
    // starts, or -1 when it could not be written. Never past kMostBytes: a
    // note larger than that is set aside by the next run that holds it,
    // with every entry in it, so a full note takes no more, as a note that
    // cannot be written.
    off_t add(const QByteArray &path)
    {
        const QByteArray entry = path + '\0';
        const bool first = m_size == 0;
        const off_t offset = m_end;
        if (offset + entry.size() > FolderNote::kMostBytes)
            return -1;
        if (!PosixIo::pwriteAll(m_fd, entry.constData(), entry.size(), offset))
            return -1;
        m_end += entry.size();
        m_size = std::max(m_size, m_end);
        m_entries.push_back({ path, offset });
        if (PosixIo::calls().fsync(m_fd) != 0)
            return -1;
        // A note just made is in its folder on the disk once the folder is
        // synced.
        if (first && !PosixIo::syncFolderOf(QFile::decodeName(m_path)))
            return -1;
        return offset;
    }

    // Forgets each of forgotten that the note still holds where it was
    // written (a note emptied and written again since holds other entries
    // there), then drops what follows the last entry still noted: the
    // whole note when none is left. Not synced: an entry that comes back
    // after a power cut names a temporary that is gone, which the next
    // start's look forgets.
    void forget(const std::vector<Noted> &forgotten)
    {
        for (const Noted &gone : forgotten) {
            const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                [&gone](const Noted &e) { return e.offset == gone.offset && e.path == gone.path; });
            if (it == m_entries.end())
                continue;
            if (!PosixIo::pwriteAll(m_fd, "-", 1, it->offset))
                return;
            m_entries.erase(it);
        }
        off_t end = 0;
        for (const Noted &entry : m_entries)
            end = std::max(end, off_t(entry.offset + entry.path.size() + 1));
        if (end < m_size && PosixIo::calls().ftruncate(m_fd, end) == 0) {
            m_size = end;
            m_end = end;
        }
    }

private:
    enum class Found { Note, Again, Nothing };

    // Locks and reads the file open at fd when it is the note at path: a
    // regular file, still of that name once locked, of at most kMostBytes.
    // Again: open the name anew (the note was set aside or replaced).
    Found take(int fd, const QByteArray &path, Wait wait)
    {
        struct stat held
        {
        };
        if (::fstat(fd, &held) != 0)
            return Found::Nothing;
        if (!S_ISREG(held.st_mode))
            return setAside(path, "is no file") ? Found::Again : Found::Nothing;
        if (!lock(fd, wait))
            return Found::Nothing;
        // The file locked must still be the one of that name, or the lock
        // keeps nobody out.
        struct stat named
        {
        };
        if (::fstat(fd, &held) != 0 || ::lstat(path.constData(), &named) != 0
            || !sameFile(held, named))
            return Found::Again;
        if (held.st_size > FolderNote::kMostBytes)
            return setAside(path, "is larger than any note") ? Found::Again : Found::Nothing;
        if (!read(fd, held.st_size))
            return Found::Nothing;
        m_fd = fd;
        m_path = path;
        return Found::Note;
    }

    // Takes the lock of the note open at fd, as wait allows; false when
    // another run still holds it then. Without locks (some network shares)
    // the note is used all the same: two runs then rarely meet there.
    static bool lock(int fd, Wait wait)
    {
        // Far longer than a run holds the note to note or forget on its own
        // disk, even a slow one, and short enough for a command to wait.
        constexpr int kBriefTries = 200;
        constexpr std::chrono::milliseconds kBetweenTries(10);
        const int how = wait == Wait::Briefly ? LOCK_EX | LOCK_NB : LOCK_EX;
        for (int tries = 1;; ++tries) {
            if (::flock(fd, how) == 0)
                return true;
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK)
                return true;
            if (tries == kBriefTries)
                return false;
            std::this_thread::sleep_for(kBetweenTries);
        }
    }

    bool read(int fd, off_t size)
    {
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        if (size > 0 && !PosixIo::preadAll(fd, bytes.data(), size, 0))
            return false;
        m_size = size;
        qsizetype start = 0;
        for (qsizetype end = bytes.indexOf('\0'); end >= 0; end = bytes.indexOf('\0', start)) {
            if (end > start && bytes.at(start) == '/')
                m_entries.push_back({ bytes.mid(start, end - start), off_t(start) });
            start = end + 1;
        }
        m_end = off_t(start);
        return true;
    }

    int m_fd = -1;
    QByteArray m_path;
    std::vector<Noted> m_entries;
    off_t m_end = 0; // after the last whole entry
    off_t m_size = 0;
};

} // namespace FolderNote

namespace {

// The look of lookOutside, with the note it reads.
QStringList look(const QByteArray &notePath, const QStringList &folders)
{
    QStringList removed;
    // The start's own folders: every temporary of ours there goes.
    std::set<QByteArray> cleaned;
    for (const QString &name : folders) {
        const QByteArray folder = QFile::encodeName(name);
        if (!cleaned.insert(folder).second)
            continue;
        beforeLookingAtFolder().run(folder);
        for (const QString &gone : Temporaries::removeStale(name))
            removed << QFile::decodeName(joined(folder, QFile::encodeName(gone)));
    }
    if (notePath.isEmpty())
        return removed;

    // Read under the lock, looked at without it: a run that makes a
    // temporary in a noted folder meanwhile must not wait on that folder.
    std::vector<Noted> entries;
    {
        FolderNote::HeldNote note;
        if (!note.hold(notePath, false, FolderNote::HeldNote::Wait::ForTheLock))
            return removed;
        entries = note.entries();
    }
    // A folder outside holds what its user keeps there, whatever its name
    // (a folder named as one of ours with the user's files in it): only the
    // temporary an entry names goes.
    std::vector<Noted> gone;
    for (const Noted &entry : entries) {
        if (namesATemporary(entry.path)) {
            const QByteArray path = unmarked(entry.path);
            const QByteArray folder = folderOf(path);
            beforeLookingAtFolder().run(folder);
            const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
            if (Temporaries::removeStaleNamed(QFile::decodeName(folder), QFile::decodeName(name)))
                removed << QFile::decodeName(path);
        }
        if (done(entry))
            gone.push_back(entry);
    }
    if (!gone.empty()) {
        FolderNote::HeldNote note;
        if (note.hold(notePath, false, FolderNote::HeldNote::Wait::ForTheLock))
            note.forget(gone);
    }
    return removed;
}

} // namespace

namespace FolderNote {

void set(const QString &folder, const QStringList &alsoCleaned)
{
    Setting &current = setting();
    if (folder.isEmpty()) {
        current = Setting();
        return;
    }
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    current.folder = folder;
    current.note = QFile::encodeName(base + kNoteName);
    current.cleaned = { QFile::encodeName(folder) };
    for (const QString &cleaned : alsoCleaned)
        current.cleaned.push_back(QFile::encodeName(cleaned));
}

void forget(const Entry &entry)
{
    if (entry.offset < 0)
        return;
    HeldNote note;
    if (note.hold(entry.note, false, HeldNote::Wait::Briefly))
        note.forget({ { entry.path, off_t(entry.offset) } });
}

Noting::Noting(const QString &folder)
{
    const Setting &current = setting();
    if (current.note.isEmpty())
        return;
    const QByteArray real = realFolder(QFile::encodeName(folder));
    if (real.isEmpty())
        return;
    for (const QByteArray &cleaned : current.cleaned) {
        // A cleaned folder that is a link ("Bilanci" made a link to a share)
        // is not followed here: its end may be a disk that does not answer,
        // which would hold a save anywhere else. A temporary made at its end
        // is noted then, as in any other folder.
        struct stat st
        {
        };
        if (::lstat(cleaned.constData(), &st) == 0 && S_ISLNK(st.st_mode))
            continue;
        if (realFolder(cleaned) == real)
            return;
    }
    m_folder = markedAtItsDisk(real);
    m_note = current.note;
}

Noting::~Noting() = default;

void Noting::note(const QByteArray &name)
{
    drop();
    if (m_folder.isEmpty())
        return;
    if (!m_held) {
        auto held = std::make_unique<HeldNote>();
        if (!held->hold(m_note, true, HeldNote::Wait::Briefly)) {
            m_folder.clear();
            return;
        }
        m_held = std::move(held);
    }
    const QByteArray path = joined(m_folder, name);
    const off_t offset = m_held->add(path);
    if (offset < 0)
        return;
    m_last = { m_note, path, qint64(offset) };
    // A step the crash tests may kill at (PosixIo::setStepHook).
    PosixIo::step("temporary-noted");
}

void Noting::drop()
{
    if (m_last.offset >= 0 && m_held)
        m_held->forget({ { m_last.path, off_t(m_last.offset) } });
    m_last = Entry();
}

Entry Noting::keep()
{
    return std::exchange(m_last, Entry());
}

QString noteFolder()
{
    return setting().folder;
}

QStringList lookOutside(const QStringList &folders)
{
    return look(setting().note, folders);
}

TestStep::Step setBeforeLookingAtFolder(TestStep::Step step)
{
    return beforeLookingAtFolder().exchange(std::move(step));
}

} // namespace FolderNote
