// A temporary made in a folder no start cleans (the end of a link, a
// workbook's folder) is a copy of the user's data there: its folder is noted
// in the data folder first, on the disk before the temporary exists, and the
// next start removes what a kill left in every noted folder, then forgets
// the folders left clean. A folder it cannot look at, or one a running
// program still works in, stays noted for the next start.
#include "FileBytes.h"
#include "Seam.h"
#include "TempFolder.h"
#include "WholeFileCrash.h"
#include "runtime/Temporaries.h"
#include "runtime/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const QString kNote = QStringLiteral(".tervanola-cartelle-esterne");

using WholeFileCrash::temporariesIn;

// A data folder with its "Bilanci", both cleaned by a start, and folders
// elsewhere that no start cleans.
class FolderNote : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        ASSERT_TRUE(m_outside.isValid());
        ASSERT_TRUE(QDir(data()).mkdir("Bilanci"));
        for (const char *folder : { "chiavetta", "sincronizzata" })
            ASSERT_TRUE(QDir(m_outside.path()).mkdir(QString::fromLatin1(folder)));
        Temporaries::setFolderNote(data(), { data() + "/Bilanci" });
    }
    void TearDown() override { Temporaries::setFolderNote(QString()); }

    QString data() const { return m_data.path(); }
    QString outside(const QString &name) const { return m_outside.filePath(name); }
    // The folders the note names, in its order.
    QStringList noted() const
    {
        QStringList folders;
        for (const QByteArray &entry : readFileBytes(data() + '/' + kNote).split('\0')) {
            if (entry.startsWith('/'))
                folders << QFile::decodeName(entry);
        }
        return folders;
    }
    static QString real(const QString &folder) { return QFileInfo(folder).canonicalFilePath(); }

    // A file outside, old, and no note yet.
    QString archive() const { return outside("chiavetta/Campo1.SAV"); }
    void prepareTheOldArchive() const
    {
        QFile::remove(data() + '/' + kNote);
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

    // What a start does with the temporaries.
    QStringList start() const
    {
        return Temporaries::removeStale(data()) + Temporaries::removeStale(data() + "/Bilanci")
            + Temporaries::removeStaleInNotedFolders();
    }

private:
    TempFolder m_data;
    TempFolder m_outside;
};

TEST_F(FolderNote, NamesEachFolderOutsideOnceAndNoneAStartCleans)
{
    for (const QString &folder : { data(), data() + "/Bilanci", outside("chiavetta"),
             outside("sincronizzata"), outside("chiavetta") }) {
        Temporaries::Claim claim;
        ASSERT_TRUE(claim.makeFile(folder)) << folder.toStdString();
    }
    // Its folder as the system finds it, as the replacement writes there.
    EXPECT_EQ(
        noted(), (QStringList { real(outside("chiavetta")), real(outside("sincronizzata")) }));
    // The note is no temporary: no start removes it.
    EXPECT_FALSE(Temporaries::isOurs(kNote));
    EXPECT_TRUE(start().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(data() + '/' + kNote));
}

// A save killed at each of its steps in a folder outside: the next start
// leaves the file there old or new and nothing of ours, and forgets the
// folder.
TEST_F(FolderNote, AKillAtEveryStepLeavesNothingAfterTheNextStart)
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
class FolderNotePowerCut : public FolderNote, public ::testing::WithParamInterface<PowerCutIo::Mode>
{
};

TEST_P(FolderNotePowerCut, LeavesNothingAfterTheNextStart)
{
    WholeFileCrash::cutAtEveryCall(
        GetParam(), [this] { prepareTheOldArchive(); }, [this] { return saveTheNewArchive(); },
        [this](bool answered) { expectOldOrNewAfterTheStart(answered); });
}

INSTANTIATE_TEST_SUITE_P(Modes, FolderNotePowerCut, ::testing::ValuesIn(PowerCutIo::kModes),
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
TEST_F(FolderNote, IsOnTheDiskBeforeTheTemporaryIsMade)
{
    PosixIo::Calls recording = PosixIo::calls();
    recording.open = recordingOpen;
    recording.fsync = recordingFsync;
    for (const bool first : { true, false }) {
        SCOPED_TRACE(first ? "a new note" : "a note with an entry");
        const QString folder = outside(first ? "chiavetta" : "sincronizzata");
        g_calls.clear();
        {
            const Seam io(setPosixIoCalls, recording);
            Temporaries::Claim claim;
            ASSERT_TRUE(claim.makeFile(folder));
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

// The start forgets a folder left clean, and keeps one it cannot look at
// (gone, or a stick taken out) or one where a running program holds a
// temporary; once every folder is clean the note is empty.
TEST_F(FolderNote, TheStartForgetsOnlyTheFoldersLeftClean)
{
    ASSERT_TRUE(QDir().mkpath(outside("sparita")));
    for (const char *name : { "chiavetta", "sincronizzata", "sparita" }) {
        Temporaries::Claim claim;
        ASSERT_TRUE(claim.makeFile(outside(QString::fromLatin1(name))));
    }
    const QStringList all = noted();
    ASSERT_EQ(all.size(), 3);
    writeFileBytes(outside("chiavetta/.tervanola-aaaaaaaaaaaa.tmp"), "left by a kill");
    Temporaries::Claim running;
    ASSERT_TRUE(running.makeFile(outside("sincronizzata")));
    ASSERT_TRUE(QDir(outside("sparita")).removeRecursively());

    EXPECT_EQ(start(), QStringList { real(outside("chiavetta")) + "/.tervanola-aaaaaaaaaaaa.tmp" });
    EXPECT_EQ(noted(), (QStringList { all[1], all[2] }));
    EXPECT_EQ(temporariesIn(outside("sincronizzata")).size(), 1);

    running.remove();
    ASSERT_TRUE(QDir().mkpath(outside("sparita")));
    EXPECT_TRUE(start().isEmpty());
    EXPECT_EQ(noted(), QStringList());
    EXPECT_EQ(readFileBytes(data() + '/' + kNote), QByteArray());
    // Noted again when the next temporary is made there.
    Temporaries::Claim again;
    ASSERT_TRUE(again.makeFile(outside("chiavetta")));
    EXPECT_EQ(noted(), QStringList { real(outside("chiavetta")) });
}

// A start (here another thread, with a note of its own open, as another
// program has) that comes while a run makes a temporary in a folder it
// noted waits for the temporary: it never forgets the folder, nor takes the
// temporary for a stale one, in between.
TEST_F(FolderNote, AStartWhileTheTemporaryIsMadeWaitsForIt)
{
    std::future<QStringList> start;
    bool waited = false;
    Temporaries::Claim claim;
    {
        const Seam seam(Temporaries::setBetweenMakeAndLock, [&](const QByteArray &) {
            if (start.valid())
                return;
            start = std::async(
                std::launch::async, [] { return Temporaries::removeStaleInNotedFolders(); });
            // A start that did not wait would be done well within this.
            waited = start.wait_for(std::chrono::seconds(2)) == std::future_status::timeout;
        });
        ASSERT_TRUE(claim.makeFile(outside("chiavetta")));
    }
    ASSERT_TRUE(start.valid());
    EXPECT_TRUE(waited) << "the start did not wait for the temporary";
    EXPECT_TRUE(start.get().isEmpty());
    EXPECT_EQ(noted(), QStringList { real(outside("chiavetta")) });
    EXPECT_EQ(temporariesIn(outside("chiavetta")),
        QStringList { QFileInfo(claim.pathName()).fileName() });
}

} // namespace
