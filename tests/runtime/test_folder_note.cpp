// A temporary made in a folder no start cleans (the end of a link, a
// workbook's folder) is a copy of the user's data there: its path is noted in
// the data folder first, on the disk before the temporary exists, and
// forgotten when it ends; the next start removes what a kill left in every
// noted folder, and forgets the entries whose temporaries are gone. A folder
// it cannot reach keeps its entries for the next start; a folder that does
// not answer holds nothing but that look.
#include "FileBytes.h"
#include "FolderThatDoesNotAnswer.h"
#include "FolderTree.h"
#include "LookAlikes.h"
#include "Seam.h"
#include "TempFolder.h"
#include "UnimportableFiles.h"
#include "WarningCatcher.h"
#include "Watchdog.h"
#include "WholeFileCrash.h"
#include "runtime/FolderNote.h"
#include "runtime/Temporaries.h"
#include "runtime/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QString kNote = QStringLiteral(".tervanola-cartelle-esterne");
const QString kSetAside = kNote + QLatin1String(FolderNote::kSetAsideSuffix);

using WholeFileCrash::temporariesIn;

// A data folder with its "Bilanci", both cleaned by a start, and folders
// elsewhere that no start cleans.
class NoteOutside : public ::testing::Test
{
public:
    QString data() const { return m_data.path(); }
    QString bilanci() const { return data() + "/Bilanci"; }
    QString chiavetta() const { return outside("chiavetta"); }
    QString outside(const QString &name) const { return m_outside.filePath(name); }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        ASSERT_TRUE(m_outside.isValid());
        ASSERT_TRUE(QDir(data()).mkdir("Bilanci"));
        for (const char *folder : { "chiavetta", "sincronizzata", "utente" })
            ASSERT_TRUE(QDir(m_outside.path()).mkdir(QString::fromLatin1(folder)));
        FolderNote::set(data(), { bilanci() });
    }
    void TearDown() override { FolderNote::set(QString()); }

    QString note() const { return data() + '/' + kNote; }
    QString outsideRoot() const { return m_outside.path(); }
    // The entries the note holds, in its order, as they are written.
    QStringList notedAsWritten() const
    {
        QStringList entries;
        for (const QByteArray &entry : readFileBytes(note()).split('\0')) {
            if (entry.startsWith('/'))
                entries << QFile::decodeName(entry);
        }
        return entries;
    }
    // The paths they name: without the mark of where a disk of its own
    // begins (a test folder may lie on one).
    QStringList noted() const
    {
        QStringList entries = notedAsWritten();
        for (QString &entry : entries)
            entry.replace(QStringLiteral("//"), QStringLiteral("/"));
        return entries;
    }
    // The note's bytes without those marks.
    QByteArray noteBytes() const { return readFileBytes(note()).replace("//", "/"); }
    static QString real(const QString &path) { return QFileInfo(path).canonicalFilePath(); }

    // A file outside, old, and no note yet.
    QString archive() const { return outside("chiavetta/Campo1.SAV"); }
    void prepareTheOldArchive() const
    {
        QFile::remove(note());
        writeFileBytes(archive(), "old");
    }
    bool saveTheNewArchive() const
    {
        QString why;
        return saveFileWhole(archive(), "new", why);
    }
    // After the next start: the file old or new, and nothing beside it.
    void expectOldOrNewAfterTheStart(bool done) const
    {
        start();
        EXPECT_EQ(WholeFileCrash::entries(outside("chiavetta")), QStringList { "Campo1.SAV" });
        const QByteArray found = readFileBytes(archive());
        EXPECT_TRUE(found == "new" || (!done && found == "old")) << found.toStdString();
        EXPECT_EQ(temporariesIn(data()), QStringList());
    }

    // A run killed once it has made a temporary in folder: the path of the
    // temporary it left.
    QString killedWithATemporaryIn(const QString &folder) const
    {
        const QStringList before = temporariesIn(folder);
        EXPECT_TRUE(WholeFileCrash::killAt("temporary-file", [&folder] {
            Temporaries::Claim claim;
            return claim.makeFile(folder);
        }));
        QStringList left = temporariesIn(folder);
        for (const QString &name : before)
            left.removeOne(name);
        EXPECT_EQ(left.size(), 1);
        return left.isEmpty() ? QString() : real(folder) + '/' + left.first();
    }

    // What a start does with the temporaries.
    QStringList start() const
    {
        return Temporaries::removeStale(data()) + FolderNote::lookOutside({ bilanci() });
    }

private:
    TempFolder m_data;
    TempFolder m_outside;
};

TEST_F(NoteOutside, NotesEachTemporaryOutsideUntilItEndsAndNoneAStartCleans)
{
    std::vector<Temporaries::Claim> claims(5);
    const QStringList folders { data(), bilanci(), outside("chiavetta"), outside("sincronizzata"),
        outside("chiavetta") };
    QStringList expected;
    for (size_t i = 0; i < claims.size(); ++i) {
        ASSERT_TRUE(claims[i].makeFile(folders[int(i)])) << folders[int(i)].toStdString();
        if (i >= 2) // its folder as the system finds it, then its name
            expected << real(folders[int(i)]) + '/' + QFileInfo(claims[i].pathName()).fileName();
    }
    EXPECT_EQ(noted(), expected);
    // The note is no temporary: no start removes it.
    EXPECT_FALSE(Temporaries::isOurs(kNote));
    EXPECT_TRUE(start().isEmpty());
    EXPECT_EQ(noted(), expected);

    // Each ends, renamed into place or removed: its entry goes with it, and
    // the note is empty once none is left.
    claims[3].remove();
    EXPECT_EQ(noted(), (QStringList { expected[0], expected[2] }));
    ASSERT_EQ(std::rename(claims[4].path().constData(),
                  QFile::encodeName(outside("chiavetta/Campo1.SAV")).constData()),
        0);
    claims[4].release();
    // Nothing is kept past the last entry still noted.
    EXPECT_EQ(noteBytes(), QFile::encodeName(expected[0]) + '\0');
    claims[2].remove();
    EXPECT_EQ(readFileBytes(note()), QByteArray());
    EXPECT_TRUE(QFileInfo::exists(note()));
}

// A "Bilanci" that is a link is not followed to decide whether a temporary
// is made where a start cleans (its end may be a share that does not
// answer, which would hold every save): a temporary at its end is noted as
// one anywhere else, and the start's look still finds what a kill left.
TEST_F(NoteOutside, ACleanedFolderThatIsALinkIsNotFollowedToDecide)
{
    ASSERT_TRUE(QDir(bilanci()).removeRecursively());
    ASSERT_EQ(::symlink(QFile::encodeName(outside("sincronizzata")).constData(),
                  QFile::encodeName(bilanci()).constData()),
        0);
    Temporaries::Claim claim;
    ASSERT_TRUE(claim.makeFile(bilanci()));
    EXPECT_EQ(noted(),
        QStringList {
            real(outside("sincronizzata")) + '/' + QFileInfo(claim.pathName()).fileName() });
    claim.remove();
    EXPECT_EQ(noted(), QStringList());

    const QString left = killedWithATemporaryIn(bilanci());
    const QStringList removed = start();
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(QFileInfo(removed.first()).fileName(), QFileInfo(left).fileName());
    EXPECT_EQ(temporariesIn(outside("sincronizzata")), QStringList());
    EXPECT_EQ(noted(), QStringList());
}

// A replacement outside forgets its temporary in the same run, whether it
// ends done or refused: no start has to look there afterwards.
class AReplacementThatEnds : public NoteOutside, public ::testing::WithParamInterface<bool>
{
};

int refusedRename(const char *, const char *)
{
    errno = EIO;
    return -1;
}

TEST_P(AReplacementThatEnds, LeavesNothingNoted)
{
    const bool done = GetParam();
    writeFileBytes(archive(), "old");
    PosixIo::Calls calls = PosixIo::calls();
    if (!done)
        calls.rename = refusedRename;
    {
        const Seam io(setPosixIoCalls, calls);
        EXPECT_EQ(saveTheNewArchive(), done);
    }
    EXPECT_EQ(readFileBytes(archive()), done ? "new" : "old");
    EXPECT_EQ(WholeFileCrash::entries(outside("chiavetta")), QStringList { "Campo1.SAV" });
    EXPECT_EQ(readFileBytes(note()), QByteArray());
}

INSTANTIATE_TEST_SUITE_P(Ends, AReplacementThatEnds, ::testing::Bool(),
    [](const auto &info) { return std::string(info.param ? "Done" : "Refused"); });

// A save killed at each of its steps in a folder outside: the next start
// leaves the file there old or new and nothing of ours, and forgets it.
TEST_F(NoteOutside, AKillAtEveryStepLeavesNothingAfterTheNextStart)
{
    int leftThere = 0;
    WholeFileCrash::killAtEveryStep([this] { prepareTheOldArchive(); },
        [this] { return saveTheNewArchive(); },
        [&](bool finished) {
            leftThere += temporariesIn(outside("chiavetta")).size();
            expectOldOrNewAfterTheStart(finished);
            EXPECT_EQ(noted(), QStringList());
        });
    EXPECT_GT(leftThere, 0) << "no kill came with a temporary in the folder";
}

// The same cut by a power cut at each call, in each way the disk may keep
// what was not synced: the note on the disk before the temporary, or a
// disk that keeps the temporary's name and loses the note's entry would
// leave it for good.
class NoteOutsidePowerCut : public NoteOutside,
                            public ::testing::WithParamInterface<PowerCutIo::Mode>
{
};

TEST_P(NoteOutsidePowerCut, LeavesNothingAfterTheNextStart)
{
    WholeFileCrash::cutAtEveryCall(
        GetParam(), [this] { prepareTheOldArchive(); }, [this] { return saveTheNewArchive(); },
        [this](bool answered) { expectOldOrNewAfterTheStart(answered); });
}

INSTANTIATE_TEST_SUITE_P(Modes, NoteOutsidePowerCut, ::testing::ValuesIn(PowerCutIo::kModes),
    [](const auto &info) { return std::string(info.param.name); });

// Every call that changes the disk, in order, with the file it acts on.
std::vector<std::string> g_calls;

std::string pathOf(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

int recordingOpen(const char *path, int flags, mode_t mode)
{
    const int fd = ::open(path, flags, mode);
    if (flags & O_CREAT)
        g_calls.push_back("open " + pathOf(fd));
    return fd;
}

int recordingFsync(int fd)
{
    g_calls.push_back("fsync " + pathOf(fd));
    return ::fsync(fd);
}

// The note reaches the disk before the temporary is made: its entry
// synced, and, for a note just made, its folder too, where its name is.
TEST_F(NoteOutside, IsOnTheDiskBeforeTheTemporaryIsMade)
{
    PosixIo::Calls recording = PosixIo::calls();
    recording.open = recordingOpen;
    recording.fsync = recordingFsync;
    // The first stays held, so that the second finds an entry in the note.
    std::vector<Temporaries::Claim> claims(2);
    for (const bool first : { true, false }) {
        SCOPED_TRACE(first ? "a new note" : "a note with an entry");
        const QString folder = outside(first ? "chiavetta" : "sincronizzata");
        g_calls.clear();
        {
            const Seam io(setPosixIoCalls, recording);
            ASSERT_TRUE(claims[first ? 0 : 1].makeFile(folder));
        }
        const std::string note = QFile::encodeName(real(data()) + '/' + kNote).toStdString();
        std::vector<std::string> expected { "open " + note, "fsync " + note };
        if (first)
            expected.push_back("fsync " + QFile::encodeName(real(data())).toStdString());
        ASSERT_EQ(g_calls.size(), expected.size() + 1);
        EXPECT_EQ(std::vector<std::string>(g_calls.begin(), g_calls.end() - 1), expected);
        EXPECT_EQ(
            g_calls.back().rfind("open " + QFile::encodeName(real(folder)).toStdString(), 0), 0u)
            << g_calls.back();
    }
}

// The start forgets the entries whose temporaries are gone (removed now, or
// in a folder that no longer exists), and keeps those it cannot look at (a
// folder it cannot reach) and those a running program still holds; once
// every one is done the note is empty.
TEST_F(NoteOutside, TheStartForgetsOnlyWhatIsDone)
{
    for (const char *name : { "sparita", "irraggiungibile" })
        ASSERT_TRUE(QDir().mkpath(outside(QString::fromLatin1(name))));
    const QString stale = killedWithATemporaryIn(outside("chiavetta"));
    const QString inAFolderGone = killedWithATemporaryIn(outside("sparita"));
    const QString unreachable = killedWithATemporaryIn(outside("irraggiungibile"));
    Temporaries::Claim running;
    ASSERT_TRUE(running.makeFile(outside("sincronizzata")));
    const QString held = real(running.pathName());
    ASSERT_EQ(noted(), (QStringList { stale, inAFolderGone, unreachable, held }));
    ASSERT_TRUE(QDir(outside("sparita")).removeRecursively());
    // A folder whose lookup fails but for its absence: a link that leads
    // back to itself in its place.
    ASSERT_TRUE(QDir(outsideRoot()).rename("irraggiungibile", "altrove"));
    makeLink(outside("irraggiungibile"), outside("irraggiungibile"));

    EXPECT_EQ(start(), QStringList { stale });
    EXPECT_EQ(noted(), (QStringList { unreachable, held }));
    EXPECT_EQ(temporariesIn(outside("sincronizzata")), QStringList { QFileInfo(held).fileName() });

    running.remove();
    ASSERT_TRUE(QFile::remove(outside("irraggiungibile")));
    ASSERT_TRUE(QDir(outsideRoot()).rename("altrove", "irraggiungibile"));
    EXPECT_EQ(start(), QStringList { unreachable });
    EXPECT_EQ(readFileBytes(note()), QByteArray());
}

// A temporary whose folder is gone when the start looks: forgotten when
// the folder went from a disk that is there, kept while its disk is not
// there (a stick pulled out, whose folder went with it; a share not
// mounted, whose folder is an empty one), for the start after it comes
// back.
struct FolderGone
{
    const char *id;
    const char *disk; // where the disk's folders begin; "" for the disk of "/"
    bool kept;
};

void PrintTo(const FolderGone &f, std::ostream *out)
{
    *out << f.id;
}

class AnEntryWhoseFolderIsGone : public NoteOutside,
                                 public ::testing::WithParamInterface<FolderGone>
{
};

TEST_P(AnEntryWhoseFolderIsGone, IsKeptOnlyWhileItsDiskIsNotThere)
{
    ASSERT_TRUE(QDir(outsideRoot()).mkdir("punto-di-montaggio"));
    QString disk = QString::fromUtf8(GetParam().disk);
    if (disk.startsWith('.'))
        disk = real(outsideRoot()) + disk.mid(1);
    const QString path = disk.isEmpty()
        ? real(outsideRoot()) + "/sparita/.tervanola-aaaaaaaaaaaa.tmp"
        : disk + "//Bilanci/.tervanola-aaaaaaaaaaaa.tmp";
    writeFileBytes(note(), QFile::encodeName(path) + '\0');
    EXPECT_TRUE(start().isEmpty());
    EXPECT_EQ(notedAsWritten(), GetParam().kept ? QStringList { path } : QStringList());
}

INSTANTIATE_TEST_SUITE_P(Disks, AnEntryWhoseFolderIsGone,
    ::testing::Values(FolderGone { "OnTheDiskOfTheRoot", "", false },
        FolderGone { "OnADiskThatIsThere", "/proc", false },
        FolderGone { "OnADiskPulledOut", "./chiavetta-tolta", true },
        FolderGone { "OnADiskNotMounted", "./punto-di-montaggio", true }),
    [](const auto &info) { return std::string(info.param.id); });

// A temporary on a disk of its own is noted with where that disk begins.
TEST_F(NoteOutside, ATemporaryOnADiskOfItsOwnIsNotedWithWhereItsDiskBegins)
{
    const QString disk = QStringLiteral("/dev/shm");
    struct stat shm
    {
    };
    struct stat above
    {
    };
    ASSERT_EQ(::stat("/dev/shm", &shm), 0);
    ASSERT_EQ(::stat("/dev", &above), 0);
    ASSERT_NE(shm.st_dev, above.st_dev) << "no disk of its own is mounted on /dev/shm here";
    Temporaries::Claim claim;
    ASSERT_TRUE(claim.makeFile(disk));
    EXPECT_EQ(
        notedAsWritten(), QStringList { disk + "//" + QFileInfo(claim.pathName()).fileName() });
    claim.remove();
    EXPECT_EQ(readFileBytes(note()), QByteArray());
}

// Whether another program that opens the note now finds it locked, as a
// start does that comes to read it: the start waits until it is let go.
bool heldByAnotherRun(const QString &note)
{
    const int fd = ::open(QFile::encodeName(note).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// At each step of a noting, whether the note was held then.
std::vector<std::pair<std::string, bool>> g_heldAtStep;
QString g_heldNote;

void recordWhetherHeld(const char *step)
{
    g_heldAtStep.emplace_back(step, heldByAnotherRun(g_heldNote));
}

// A start that comes while a run makes a temporary it noted finds the note
// locked, from the moment the entry is on the disk until the temporary is
// made and locked, and waits for it: it never forgets the entry, nor takes
// the temporary for a stale one, in between. Afterwards it finds the
// temporary held, and leaves it and its entry.
TEST_F(NoteOutside, AStartWhileTheTemporaryIsMadeWaitsForIt)
{
    g_heldAtStep.clear();
    g_heldNote = note();
    Temporaries::Claim claim;
    {
        const Seam seam(Temporaries::setBetweenMakeAndLock, [this](const QByteArray &) {
            g_heldAtStep.emplace_back("made, not locked", heldByAnotherRun(note()));
        });
        PosixIo::setStepHook(recordWhetherHeld);
        const bool made = claim.makeFile(outside("chiavetta"));
        PosixIo::setStepHook(nullptr);
        ASSERT_TRUE(made);
    }
    const std::vector<std::pair<std::string, bool>> expected { { "temporary-noted", true },
        { "made, not locked", true }, { "temporary-file", true } };
    EXPECT_EQ(g_heldAtStep, expected);
    EXPECT_FALSE(heldByAnotherRun(note()));
    EXPECT_TRUE(start().isEmpty());
    EXPECT_EQ(noted(), QStringList { real(claim.pathName()) });
    EXPECT_EQ(temporariesIn(outside("chiavetta")),
        QStringList { QFileInfo(claim.pathName()).fileName() });
}

// A folder of parts made outside that the run cannot open once made (no
// descriptor left to open it with) goes before the claim answers, and its
// entry with it: nothing of ours stays unnoted where no start looks.
TEST_F(NoteOutside, AFolderMadeButNotOpenedGoesWithItsEntry)
{
    rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    int steps = 0;
    bool made = true;
    int failure = 0;
    {
        const Seam seam(Temporaries::setBetweenMakeAndLock, [&](const QByteArray &) {
            if (++steps > 1)
                return;
            // The lowest descriptor free now is the one the open would get.
            const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            ASSERT_GE(lowest, 0);
            ::close(lowest);
            rlimit none = before;
            none.rlim_cur = rlim_t(lowest);
            ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
        });
        Temporaries::Claim parts;
        made = parts.makeFolder(outside("chiavetta"));
        failure = errno;
    }
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
    EXPECT_FALSE(made);
    EXPECT_EQ(failure, EMFILE);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(WholeFileCrash::entries(outside("chiavetta")), QStringList());
    EXPECT_EQ(noted(), QStringList());
}

// Another run that holds the note for good: it made a temporary on a share
// that stopped answering, and waits there with the note locked.
class NoteHeldElsewhere
{
public:
    explicit NoteHeldElsewhere(const QString &note)
        : m_fd(::open(QFile::encodeName(note).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        EXPECT_GE(m_fd, 0);
        EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0) << "the note is held already";
    }
    ~NoteHeldElsewhere() { ::close(m_fd); }
    NoteHeldElsewhere(const NoteHeldElsewhere &) = delete;
    NoteHeldElsewhere &operator=(const NoteHeldElsewhere &) = delete;

private:
    const int m_fd;
};

// From the moment a save has written its temporary on, another run holds
// the note.
std::unique_ptr<NoteHeldElsewhere> g_heldFromNowOn;

void holdTheNoteOnceWritten(const char *step)
{
    if (std::string(step) == "whole-file-written" && !g_heldFromNowOn)
        g_heldFromNowOn = std::make_unique<NoteHeldElsewhere>(g_heldNote);
}

// Another run holding the note for good holds no save of this one: a save
// outside that cannot note its temporary makes it unnoted and ends, as where
// no note can be written...
TEST_F(NoteOutside, AnotherRunHoldingTheNoteForGoodHoldsNoSave)
{
    writeFileBytes(archive(), "old");
    writeFileBytes(note(), "");
    {
        const NoteHeldElsewhere held(note());
        const Watchdog watchdog("a save outside while another run holds the note");
        EXPECT_TRUE(saveTheNewArchive());
    }
    EXPECT_EQ(readFileBytes(archive()), "new");
    EXPECT_EQ(WholeFileCrash::entries(outside("chiavetta")), QStringList { "Campo1.SAV" });
    EXPECT_EQ(noted(), QStringList());
}

// ...and one that noted its temporary before the other run took the note
// ends without forgetting it: the next start finds the temporary gone, and
// forgets the entry.
TEST_F(NoteOutside, AnotherRunHoldingTheNoteForGoodLeavesTheEntryToTheNextStart)
{
    writeFileBytes(archive(), "old");
    g_heldNote = note();
    PosixIo::setStepHook(holdTheNoteOnceWritten);
    bool saved = false;
    {
        const Watchdog watchdog("the end of a save while another run holds the note");
        saved = saveTheNewArchive();
    }
    PosixIo::setStepHook(nullptr);
    ASSERT_NE(g_heldFromNowOn, nullptr);
    g_heldFromNowOn.reset();
    EXPECT_TRUE(saved);
    EXPECT_EQ(readFileBytes(archive()), "new");
    EXPECT_EQ(WholeFileCrash::entries(outside("chiavetta")), QStringList { "Campo1.SAV" });
    ASSERT_EQ(noted().size(), 1);
    EXPECT_TRUE(start().isEmpty());
    EXPECT_EQ(readFileBytes(note()), QByteArray());
}

// A start's look in the background that meets a folder that does not answer
// stops there, and only there: the entry stays noted, and a save into that
// very folder meanwhile (which removes the kill's temporary, as every save
// does) does not wait for the look. Once the folder answers, the look ends
// and forgets the entry.
TEST_F(NoteOutside, ALookAtAFolderThatDoesNotAnswerHoldsNothingElse)
{
    const QString stale = killedWithATemporaryIn(outside("chiavetta"));
    FolderThatDoesNotAnswer share(outside("chiavetta"));
    FolderNote::lookOutsideInBackground({ bilanci() });
    ASSERT_TRUE(share.waitUntilReached());
    expectALookApart(share.looks().front());
    EXPECT_EQ(noted(), QStringList { stale });
    writeFileBytes(archive(), "old");
    EXPECT_TRUE(saveTheNewArchive());
    EXPECT_EQ(readFileBytes(archive()), "new");
    EXPECT_EQ(noted(), QStringList { stale });

    share.release();
    ASSERT_TRUE(FolderNote::waitForLooks(kLookLimit));
    EXPECT_EQ(WholeFileCrash::entries(outside("chiavetta")), QStringList { "Campo1.SAV" });
    EXPECT_EQ(readFileBytes(note()), QByteArray());
}

// A program started with its input and output closed (as a launcher may
// start it) gets the look's pipe among the first descriptors: the look
// still has /dev/null for those and the pipe back for its errors.
TEST_F(NoteOutside, ALookStartedWithoutInputAndOutputStillHasItsPipeBack)
{
    killedWithATemporaryIn(outside("chiavetta"));
    FolderThatDoesNotAnswer share(outside("chiavetta"));
    const int input = ::dup(STDIN_FILENO);
    const int output = ::dup(STDOUT_FILENO);
    ASSERT_GE(input, 0);
    ASSERT_GE(output, 0);
    std::fflush(stdout);
    ::close(STDIN_FILENO);
    ::close(STDOUT_FILENO);
    FolderNote::lookOutsideInBackground({ bilanci() });
    const bool restored = ::dup2(input, STDIN_FILENO) == STDIN_FILENO
        && ::dup2(output, STDOUT_FILENO) == STDOUT_FILENO;
    ::close(input);
    ::close(output);
    ASSERT_TRUE(restored);
    ASSERT_TRUE(share.waitUntilReached());
    expectALookApart(share.looks().front());
    share.release();
    ASSERT_TRUE(FolderNote::waitForLooks(kLookLimit));
}

// A note larger than any the programs write (a file damaged, or a sparse
// one of 64 GiB) is never read: set aside with one line in the log, and the
// next temporary is noted in a new note. One just within the bound is read.
struct Oversized
{
    const char *id;
    qint64 size;
};

void PrintTo(const Oversized &o, std::ostream *out)
{
    *out << o.id;
}

class AnOversizedNote : public NoteOutside, public ::testing::WithParamInterface<Oversized>
{
};

TEST_P(AnOversizedNote, IsSetAsideAndTheNextTemporaryIsNoted)
{
    const QString stale = killedWithATemporaryIn(outside("chiavetta"));
    ASSERT_EQ(::truncate(QFile::encodeName(note()).constData(), off_t(GetParam().size)), 0);
    {
        const WarningCatcher warnings;
        EXPECT_TRUE(start().isEmpty());
        ASSERT_EQ(warnings.messages().size(), 1);
        EXPECT_TRUE(warnings.messages().first().contains(note()))
            << warnings.messages().first().toStdString();
    }
    EXPECT_EQ(QFileInfo(data() + '/' + kSetAside).size(), GetParam().size);
    EXPECT_FALSE(QFileInfo::exists(note()));
    EXPECT_EQ(temporariesIn(outside("chiavetta")), QStringList { QFileInfo(stale).fileName() });

    Temporaries::Claim next;
    ASSERT_TRUE(next.makeFile(outside("sincronizzata")));
    EXPECT_EQ(noted(), QStringList { real(next.pathName()) });
}

INSTANTIATE_TEST_SUITE_P(Sizes, AnOversizedNote,
    ::testing::Values(Oversized { "Sparse64GiB", qint64(64) << 30 },
        Oversized { "AByteOverTheBound", FolderNote::kMostBytes + 1 }),
    [](const auto &info) { return std::string(info.param.id); });

TEST_F(NoteOutside, ANoteAsLargeAsTheBoundIsRead)
{
    const QString stale = killedWithATemporaryIn(outside("chiavetta"));
    QByteArray bytes = readFileBytes(note());
    // Entries forgotten after it, up to the bound.
    while (bytes.size() < FolderNote::kMostBytes)
        bytes += QByteArray(qMin<qsizetype>(999, FolderNote::kMostBytes - bytes.size() - 1), '-')
            + '\0';
    ASSERT_EQ(bytes.size(), FolderNote::kMostBytes);
    writeFileBytes(note(), bytes);
    EXPECT_EQ(start(), QStringList { stale });
    EXPECT_EQ(readFileBytes(note()), QByteArray());
    EXPECT_FALSE(QFileInfo::exists(data() + '/' + kSetAside));
}

// A note the runs have filled to its bound (entries of folders a start could
// not reach, kept until it can) takes no more: a run never writes it past
// what a start reads, so that no start sets it aside with the entries it
// holds. The temporary is made all the same, unnoted, as where no note can
// be written; the entries already noted are still looked at.
TEST_F(NoteOutside, AFullNoteTakesNoEntryPastItsBound)
{
    const QString stale = killedWithATemporaryIn(outside("chiavetta"));
    const QByteArray entry = readFileBytes(note());
    ASSERT_EQ(noted(), QStringList { stale });
    // Entries forgotten before it, up to a byte short of the bound.
    const qsizetype forgotten = FolderNote::kMostBytes - 1 - entry.size();
    QByteArray bytes;
    while (bytes.size() < forgotten) {
        const qsizetype dashes = qMin<qsizetype>(999, forgotten - bytes.size() - 1);
        bytes += QByteArray(dashes, '-') + '\0';
    }
    bytes += entry;
    ASSERT_EQ(bytes.size(), FolderNote::kMostBytes - 1);
    writeFileBytes(note(), bytes);

    Temporaries::Claim running;
    ASSERT_TRUE(running.makeFile(outside("sincronizzata")));
    EXPECT_LE(QFileInfo(note()).size(), FolderNote::kMostBytes);
    EXPECT_EQ(noted(), QStringList { stale });

    EXPECT_EQ(start(), QStringList { stale });
    EXPECT_FALSE(QFileInfo::exists(data() + '/' + kSetAside));
    EXPECT_EQ(readFileBytes(note()), QByteArray());
    EXPECT_EQ(temporariesIn(outside("sincronizzata")),
        QStringList { QFileInfo(running.pathName()).fileName() });
}

// What holds the note's name and is no file of ours (a link, whose target
// would take the entries, a pipe, a folder) is set aside, never written
// through: the next temporary goes into a new note.
struct NotANote
{
    const char *id;
    void (*lay)(const QString &note, const QString &user);
};

void PrintTo(const NotANote &n, std::ostream *out)
{
    *out << n.id;
}

const NotANote kNotANote[] = {
    { "LinkToAFile",
        [](const QString &note, const QString &user) { makeLink(user + "/lettera.txt", note); } },
    { "LinkToNothing",
        [](const QString &note, const QString &user) { makeLink(user + "/nessuno", note); } },
    { "Pipe", [](const QString &note, const QString &) { makePipe(note); } },
    { "Folder", [](const QString &note, const QString &) { ASSERT_TRUE(QDir().mkdir(note)); } },
};

class ANoteThatIsNoFile : public NoteOutside, public ::testing::WithParamInterface<NotANote>
{
protected:
    void SetUp() override
    {
        NoteOutside::SetUp();
        writeFileBytes(outside("utente/lettera.txt"), "the user's letter");
        GetParam().lay(note(), outside("utente"));
        m_laid = whatHolds(kNote);
    }
    // The user's files as they were, and what held the note's name set
    // aside whole.
    void expectSetAside()
    {
        EXPECT_EQ(readFileBytes(outside("utente/lettera.txt")), "the user's letter");
        EXPECT_EQ(WholeFileCrash::entries(outside("utente")), QStringList { "lettera.txt" });
        EXPECT_EQ(whatHolds(kSetAside), m_laid);
    }

    // What holds name in the data folder (and under it, for a folder).
    std::string whatHolds(const QString &name) const
    {
        std::string found;
        for (const auto &[entry, what] : folderTree(data())) {
            const QString path = QString::fromStdString(entry);
            if (path == name || path.startsWith(name + '/'))
                found += path.mid(name.size()).toStdString() + ": " + what + "\n";
        }
        return found;
    }

    std::string m_laid;
};

TEST_P(ANoteThatIsNoFile, IsSetAsideByTheNextTemporary)
{
    Temporaries::Claim claim;
    {
        const WarningCatcher warnings;
        ASSERT_TRUE(claim.makeFile(outside("chiavetta")));
        EXPECT_EQ(warnings.messages().size(), 1);
    }
    expectSetAside();
    EXPECT_TRUE(QFileInfo(note()).isFile() && !QFileInfo(note()).isSymLink());
    EXPECT_EQ(noted(), QStringList { real(claim.pathName()) });
}

TEST_P(ANoteThatIsNoFile, IsSetAsideByTheStart)
{
    {
        const WarningCatcher warnings;
        EXPECT_TRUE(start().isEmpty());
        EXPECT_EQ(warnings.messages().size(), 1);
    }
    expectSetAside();
    EXPECT_FALSE(QFileInfo::exists(note()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ANoteThatIsNoFile, ::testing::ValuesIn(kNotANote),
    [](const auto &info) { return std::string(info.param.id); });

// A note an earlier build wrote, a folder per entry, names no temporary:
// nothing in those folders is known to be ours, so nothing there goes, and
// the entries are forgotten.
TEST_F(NoteOutside, ANoteOfTheEarlierFormRemovesNothingAndIsForgotten)
{
    writeFileBytes(outside("chiavetta/.tervanola-aaaaaaaaaaaa.tmp"), "a user's, or left by a kill");
    const QString chiavetta = real(outside("chiavetta"));
    const QString sincronizzata = real(outside("sincronizzata"));
    writeFileBytes(
        note(), QFile::encodeName(chiavetta) + '\0' + QFile::encodeName(sincronizzata) + '\0');
    const FolderTree before = folderTree(outsideRoot());

    EXPECT_TRUE(start().isEmpty());
    EXPECT_EQ(folderTree(outsideRoot()), before);
    EXPECT_EQ(readFileBytes(note()), QByteArray());
}

// A folder outside holds what its user keeps there, whatever its name: the
// start's look takes the temporary each entry names, and nothing else of
// that folder, not even a folder named as ours with the user's file in it,
// nor a file named as a temporary of ours that no entry names.
TEST_F(NoteOutside, InANotedFolderOnlyWhatAnEntryNamesGoes)
{
    const QString folder = outside("chiavetta");
    ASSERT_TRUE(QDir(folder).mkdir(".tervanola-abcdefghijkl.tmpdir"));
    writeFileBytes(folder + "/.tervanola-abcdefghijkl.tmpdir/lettera.txt", "the user's letter");
    writeFileBytes(folder + "/.tervanola-mnopqrstuvwx.tmp", "the user's");
    const QString killed = QFileInfo(killedWithATemporaryIn(folder)).fileName();
    const FolderTree before = folderTree(folder);

    EXPECT_EQ(start(), QStringList { real(folder) + '/' + killed });
    EXPECT_EQ(folderTree(folder), withoutEntries(before, { killed }));
    EXPECT_EQ(readFileBytes(note()), QByteArray());
}

// The start's look takes what killed runs left and nothing that only looks
// like it, in "Bilanci" as in the data folder; in a folder noted outside,
// only the temporary its entry names.
struct Where
{
    const char *id;
    QString (NoteOutside::*folder)() const;
    bool cleanedWhole; // a folder of the start's own, not a noted one
};

void PrintTo(const Where &w, std::ostream *out)
{
    *out << w.id;
}

class LookAlikesStay : public NoteOutside, public ::testing::WithParamInterface<Where>
{
};

TEST_P(LookAlikesStay, AndWhatKillsLeftGoes)
{
    const QString folder = (this->*GetParam().folder)();
    LookAlikes::lay(folder, outside("utente"));
    // A killed save's temporary beside them, noted where no start cleans.
    const QString killed = QFileInfo(killedWithATemporaryIn(folder)).fileName();
    const FolderTree before = folderTree(folder);
    start();
    const QStringList gone = GetParam().cleanedWhole ? LookAlikes::kLeftovers : QStringList();
    EXPECT_EQ(folderTree(folder), withoutEntries(before, gone + QStringList { killed }));
    LookAlikes::expectTheUsersFilesKept(outside("utente"));
    EXPECT_EQ(noted(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Folders, LookAlikesStay,
    ::testing::Values(Where { "Bilanci", &NoteOutside::bilanci, true },
        Where { "ANotedFolder", &NoteOutside::chiavetta, false }),
    [](const auto &info) { return std::string(info.param.id); });

} // namespace
