// The temporaries of the programs: recognised by their name alone, removed
// by the next start only when no running program holds them, and nothing
// of a user's is ever taken for one.
#include "FileBytes.h"
#include "FolderTree.h"
#include "LookAlikes.h"
#include "TempFolder.h"
#include "WholeFileCrash.h"
#include "runtime/Temporaries.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Name
{
    const char *name;
    bool ours;
    // A name an earlier release gave its temporaries.
    bool legacy = false;
};

void PrintTo(const Name &n, std::ostream *out)
{
    *out << n.name;
}

class TemporaryName : public ::testing::TestWithParam<Name>
{
};

TEST_P(TemporaryName, IsOursOnlyWithTheWholePattern)
{
    EXPECT_EQ(Temporaries::isOurs(QString::fromUtf8(GetParam().name)), GetParam().ours);
    EXPECT_EQ(Temporaries::isLegacy(QString::fromUtf8(GetParam().name)), GetParam().legacy);
}

INSTANTIATE_TEST_SUITE_P(Names, TemporaryName,
    ::testing::Values(Name { ".tervanola-0a1b2c3d4e5f.tmp", true },
        Name { ".tervanola-zzzzzzzzzzzz.tmpdir", true },
        Name { "tervanola-0a1b2c3d4e5f.tmp", false }, // not hidden
        Name { ".tervanola-0a1b2c3d4e5.tmp", false }, // a letter short
        Name { ".tervanola-0a1b2c3d4e5f0.tmp", false }, // a letter more
        Name { ".tervanola-0A1B2C3D4E5F.tmp", false }, // capitals
        Name { ".tervanola-0a1b2c3d4e5f.tmp.bak", false },
        Name { ".tervanola-0a1b-c3d4e5f.tmp", false },
        Name { ".tervanola-0a1b2c3d4e5f.TMP", false }, Name { "BARLETTA.TEM", false },
        Name { "Profilo1.Irr", false },
        // The note of the folders outside where temporaries were made.
        Name { ".tervanola-cartelle-esterne", false },
        // An earlier release's exported workbook, and what only looks like it.
        Name { ".esportazione-Ab12Cd.xlsx", false, true },
        Name { ".esportazione-000000.xlsx", false, true },
        Name { ".esportazione-12345.xlsx", false }, // a character short
        Name { ".esportazione-1234567.xlsx", false }, // a character more
        Name { "esportazione-abcdef.xlsx", false }, // not hidden
        Name { ".esportazione-abcdef.xlsx.bak", false },
        Name { ".esportazione-abcdef.xlsx\n", false }, Name { ".esportazione-abcdef.XLSX", false },
        Name { ".esportazione-abc_ef.xlsx", false }, Name { ".esportazione-abcdeè.xlsx", false },
        Name { ".Esportazione-abcdef.xlsx", false }, Name { "x.esportazione-abcdef.xlsx", false },
        // The same release's save temporary: a user's backup looks the same.
        Name { "BARLETTA.TEM.1700jyg", false }, Name { "Province.IRR.backup", false }),
    [](const auto &info) { return "case_" + std::to_string(info.index); });

class StaleTemporaries : public ::testing::Test
{
protected:
    QString at(const QString &name) const { return m_folder.filePath(name); }
    QString folder() const { return m_folder.path(); }

private:
    TempFolder m_folder;
};

// What a killed run left (a file, a folder with a writer's parts in it)
// goes; what a running program holds stays, and so does every file that
// only looks like one of ours.
TEST_F(StaleTemporaries, OnlyOursThatNobodyHoldsGo)
{
    writeFileBytes(at(".tervanola-aaaaaaaaaaaa.tmp"), "left by a kill");
    ASSERT_TRUE(QDir(folder()).mkdir(".tervanola-bbbbbbbbbbbb.tmpdir"));
    writeFileBytes(at(".tervanola-bbbbbbbbbbbb.tmpdir/tmp.Xy12Ab"), "a library's part");
    // A user's: not of our pattern, of our pattern but the wrong kind, or
    // a link of our name to a user's file.
    writeFileBytes(at("BARLETTA.TEM"), "table");
    writeFileBytes(at(".tervanola-cccccccccc.tmp"), "short name");
    ASSERT_TRUE(QDir(folder()).mkdir(".tervanola-dddddddddddd.tmp"));
    writeFileBytes(at(".tervanola-eeeeeeeeeeee.tmpdir"), "a file named as a folder");
    ASSERT_TRUE(QFile::link(at("BARLETTA.TEM"), at(".tervanola-ffffffffffff.tmp")));

    // Another running program's, held as it holds it.
    Temporaries::Claim held;
    ASSERT_TRUE(held.makeFile(folder()));
    Temporaries::Claim heldFolder;
    ASSERT_TRUE(heldFolder.makeFolder(folder()));
    const QString heldName = QFileInfo(held.pathName()).fileName();
    const QString heldFolderName = QFileInfo(heldFolder.pathName()).fileName();

    const QStringList removed = Temporaries::removeStale(folder());
    EXPECT_EQ(
        removed, (QStringList { ".tervanola-aaaaaaaaaaaa.tmp", ".tervanola-bbbbbbbbbbbb.tmpdir" }));
    QStringList expected { "BARLETTA.TEM", ".tervanola-cccccccccc.tmp",
        ".tervanola-dddddddddddd.tmp", ".tervanola-eeeeeeeeeeee.tmpdir",
        ".tervanola-ffffffffffff.tmp", heldName, heldFolderName };
    expected.sort();
    EXPECT_EQ(WholeFileCrash::entries(folder()), expected);
    EXPECT_EQ(readFileBytes(at("BARLETTA.TEM")), "table");

    // Dropped by its program, a claim takes its temporary with it.
    held.remove();
    heldFolder.remove();
    expected.removeOne(heldName);
    expected.removeOne(heldFolderName);
    EXPECT_EQ(WholeFileCrash::entries(folder()), expected);
}

// The workbook an earlier release left hidden beside an export goes; a
// folder or a link of its name, and every name only like it, stay.
TEST_F(StaleTemporaries, AnEarlierReleasesWorkbookGoesAndNothingLikeIt)
{
    writeFileBytes(at("Campo1.xlsx"), "the user's workbook");
    WholeFileCrash::layEarlierReleaseLeftovers(folder());
    EXPECT_EQ(Temporaries::removeStale(folder()),
        QStringList { WholeFileCrash::kEarlierReleaseWorkbook });
    WholeFileCrash::expectOnlyTheEarlierReleasesWorkbookGone(folder());
}

// Among everything that only looks like what killed runs leave (names of
// ours a letter off, links, pipes, a socket, files with a second name,
// folders of ours holding a user's things), the cleanup takes what killed
// runs left, and only that.
TEST_F(StaleTemporaries, AmongTheLookAlikesOnlyWhatKillsLeftGoes)
{
    TempFolder user;
    LookAlikes::lay(folder(), user.path());
    const FolderTree before = folderTree(folder());
    EXPECT_EQ(Temporaries::removeStale(folder()), LookAlikes::kLeftovers);
    LookAlikes::expectOnlyTheLeftoversGone(folder(), user.path(), before);
}

// A temporary whose program was killed is free at once: the kernel drops
// the lock with the process.
TEST_F(StaleTemporaries, AKilledProgramsTemporaryIsFreeAtOnce)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        Temporaries::Claim claim;
        Temporaries::Claim parts;
        if (claim.makeFile(folder()) && parts.makeFolder(folder())) {
            writeFileBytes(parts.pathName() + "/tmp.Ab12Cd", "part");
            ::raise(SIGKILL);
        }
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WholeFileCrash::entries(folder()).size(), 2);
    EXPECT_EQ(Temporaries::removeStale(folder()).size(), 2);
    EXPECT_TRUE(WholeFileCrash::entries(folder()).isEmpty());
}

// A new temporary has the user's default permissions; a folder of parts is
// the user's alone.
TEST_F(StaleTemporaries, ANewTemporaryFollowsTheUmask)
{
    const mode_t before = ::umask(027);
    Temporaries::Claim claim;
    const bool made = claim.makeFile(folder());
    ::umask(before);
    ASSERT_TRUE(made);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(claim.path().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0640));
}

// A start alone in the folder may take what runs keep there while they run
// for left over; a start beside another run may not.
TEST_F(StaleTemporaries, AStartKnowsWhetherAnotherRunWorksInTheFolder)
{
    EXPECT_TRUE(Temporaries::enterFolder(folder()));
    // Entered again (the next start in this process): still alone.
    EXPECT_TRUE(Temporaries::enterFolder(folder()));
    const int other = ::open(QFile::encodeName(folder()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_SH | LOCK_NB), 0);
    EXPECT_FALSE(Temporaries::enterFolder(folder()));
    ::close(other);
    EXPECT_TRUE(Temporaries::enterFolder(folder()));
}

} // namespace
