// What the cleanup of temporaries must leave alone: a folder of ours that
// holds anything a writer never puts there, a pipe or a socket under a name
// of ours, and a name given to another file while a cleaner works on it. And
// what it must not take from a running program: a temporary another cleaner
// removed between its making and its locking is made again.
#include "FileBytes.h"
#include "FolderTree.h"
#include "Seam.h"
#include "TempFolder.h"
#include "UnimportableFiles.h"
#include "Watchdog.h"
#include "WholeFileCrash.h"
#include "runtime/Temporaries.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kStaleFolder = QStringLiteral(".tervanola-bbbbbbbbbbbb.tmpdir");
const QString kStaleFile = QStringLiteral(".tervanola-aaaaaaaaaaaa.tmp");

class NotOurs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // A user's file and folder beside the temporaries.
        writeFileBytes(at("BARLETTA.TEM"), "the user's table");
        ASSERT_TRUE(QDir(folder()).mkdir("Sincronizzata"));
        writeFileBytes(at("Sincronizzata/Campo1.SAV"), "the user's archive");
    }

    QString at(const QString &name) const { return m_folder.filePath(name); }
    QString folder() const { return m_folder.path(); }

private:
    TempFolder m_folder;
};

// Something in a folder of parts that no writer of the programs puts there
// (they write plain files only, and rename them away or leave them).
struct Foreign
{
    const char *id;
    void (*lay)(const QString &partsFolder, const QString &userFolder);
};

void PrintTo(const Foreign &f, std::ostream *out)
{
    *out << f.id;
}

const Foreign kForeign[] = {
    { "Subfolder",
        [](const QString &parts, const QString &) {
            ASSERT_TRUE(QDir(parts).mkdir("sync"));
            writeFileBytes(parts + "/sync/state", "a sync tool's");
        } },
    { "LinkToAFile",
        [](const QString &parts, const QString &user) {
            makeLink(user + "/BARLETTA.TEM", parts + "/tabella");
        } },
    { "LinkToAFolder",
        [](const QString &parts, const QString &user) {
            makeLink(user + "/Sincronizzata", parts + "/cartella");
        } },
    { "LinkToNothing",
        [](const QString &parts, const QString &) { makeLink("/nowhere", parts + "/perso"); } },
    { "FileWithAnotherName",
        [](const QString &parts, const QString &user) {
            ASSERT_EQ(::link(QFile::encodeName(user + "/BARLETTA.TEM").constData(),
                          QFile::encodeName(parts + "/copia").constData()),
                0);
        } },
    { "Pipe", [](const QString &parts, const QString &) { makePipe(parts + "/tubo"); } },
    { "Socket", [](const QString &parts, const QString &) { makeSocket(parts + "/presa"); } },
};

class FolderOfPartsWith : public NotOurs, public ::testing::WithParamInterface<Foreign>
{
protected:
    // A folder of ours with a writer's parts around the foreign entry, so
    // that whatever order the folder lists them in, a part comes first.
    void layParts(const QString &parts)
    {
        writeFileBytes(parts + "/0.part", "a writer's part");
        GetParam().lay(parts, folder());
        writeFileBytes(parts + "/~.part", "a writer's part");
    }
};

// A killed run's folder goes only when it holds nothing but parts:
// otherwise it stays whole, the parts in it too.
TEST_P(FolderOfPartsWith, StaysWholeWhenStale)
{
    ASSERT_TRUE(QDir(folder()).mkdir(kStaleFolder));
    layParts(at(kStaleFolder));
    const FolderTree before = folderTree(folder());
    {
        const Watchdog watchdog("the cleanup of a folder with " + std::string(GetParam().id));
        EXPECT_TRUE(Temporaries::removeStale(folder()).isEmpty());
    }
    EXPECT_EQ(folderTree(folder()), before);
}

// The same when the program that made the folder drops it.
TEST_P(FolderOfPartsWith, StaysWholeWhenItsProgramDropsIt)
{
    Temporaries::Claim parts;
    ASSERT_TRUE(parts.makeFolder(folder()));
    layParts(parts.pathName());
    const FolderTree before = folderTree(folder());
    {
        const Watchdog watchdog("the removal of a folder with " + std::string(GetParam().id));
        parts.remove();
    }
    EXPECT_EQ(folderTree(folder()), before);
}

INSTANTIATE_TEST_SUITE_P(Entries, FolderOfPartsWith, ::testing::ValuesIn(kForeign),
    [](const auto &info) { return std::string(info.param.id); });

// What the programs leave in a folder of parts (a library's parts; an
// archive copy and its temporary, as earlier builds wrote them) is all of it
// removable.
TEST_F(NotOurs, AFolderOfOnlyPartsGoes)
{
    ASSERT_TRUE(QDir(folder()).mkdir(kStaleFolder));
    writeFileBytes(at(kStaleFolder + "/libxlsxwriterAb12Cd"), "a library's part");
    writeFileBytes(at(kStaleFolder + "/copia.dbf"), "an archive copy");
    writeFileBytes(at(kStaleFolder + "/.tervanola-cccccccccccc.tmp"), "its temporary");
    const FolderTree before = folderTree(folder());
    EXPECT_EQ(Temporaries::removeStale(folder()), QStringList { kStaleFolder });
    FolderTree expected;
    for (const auto &[entry, what] : before) {
        if (!QString::fromStdString(entry).startsWith(kStaleFolder))
            expected[entry] = what;
    }
    EXPECT_EQ(folderTree(folder()), expected);
}

// A pipe or a socket under a name of ours is no temporary of ours: it
// stays, and the cleanup does not wait on it.
struct NamedLikeOurs
{
    const char *id;
    const char *name;
    QString (*make)(const QString &path);
};

void PrintTo(const NamedLikeOurs &n, std::ostream *out)
{
    *out << n.id;
}

class SpecialFileNamedLikeOurs : public NotOurs, public ::testing::WithParamInterface<NamedLikeOurs>
{
};

TEST_P(SpecialFileNamedLikeOurs, StaysAndTheCleanupGoesOn)
{
    GetParam().make(at(GetParam().name));
    // A stale temporary after it in the folder is still removed.
    writeFileBytes(at(".tervanola-zzzzzzzzzzzz.tmp"), "left by a kill");
    const FolderTree before = folderTree(folder());
    // A cleanup that waited on the pipe would never end here.
    QStringList removed;
    {
        const Watchdog watchdog(std::string("the cleanup beside a ") + GetParam().id);
        removed = Temporaries::removeStale(folder());
    }
    EXPECT_EQ(removed, QStringList { ".tervanola-zzzzzzzzzzzz.tmp" });
    FolderTree expected = before;
    expected.erase(".tervanola-zzzzzzzzzzzz.tmp");
    EXPECT_EQ(folderTree(folder()), expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFileNamedLikeOurs,
    ::testing::Values(NamedLikeOurs { "PipeAsFile", ".tervanola-pppppppppppp.tmp", makePipe },
        NamedLikeOurs { "SocketAsFile", ".tervanola-ssssssssssss.tmp", makeSocket },
        NamedLikeOurs { "PipeAsFolder", ".tervanola-pppppppppppp.tmpdir", makePipe },
        NamedLikeOurs { "SocketAsFolder", ".tervanola-ssssssssssss.tmpdir", makeSocket }),
    [](const auto &info) { return std::string(info.param.id); });

// Between the cleaner's open of a stale temporary and its lock, another
// cleaner removed it and the name was given to something else: what holds
// the name now stays as it is.
struct Swap
{
    const char *id;
    bool folderKind;
    void (*giveTheName)(const QString &name, const QString &userFolder);
};

void PrintTo(const Swap &s, std::ostream *out)
{
    *out << s.id;
}

void rename(const QString &from, const QString &to)
{
    ASSERT_EQ(
        std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0)
        << from.toStdString() << " -> " << to.toStdString();
}

const Swap kSwaps[] = {
    { "FileToAUsersFile", false,
        [](const QString &name, const QString &user) {
            writeFileBytes(user + "/Profilo1.Irr", "the user's profile");
            rename(user + "/Profilo1.Irr", name);
        } },
    { "FileToALink", false,
        [](const QString &name, const QString &user) {
            ASSERT_TRUE(QFile::remove(name));
            makeLink(user + "/BARLETTA.TEM", name);
        } },
    { "FolderToAUsersFolder", true,
        [](const QString &name, const QString &user) {
            rename(name, user + "/spostata");
            rename(user + "/Sincronizzata", name);
        } },
    { "FolderToALink", true,
        [](const QString &name, const QString &user) {
            rename(name, user + "/spostata");
            makeLink(user + "/Sincronizzata", name);
        } },
};

class NameGivenAway : public NotOurs, public ::testing::WithParamInterface<Swap>
{
};

TEST_P(NameGivenAway, BetweenTheCleanersOpenAndLock)
{
    const QString stale = at(GetParam().folderKind ? kStaleFolder : kStaleFile);
    if (GetParam().folderKind) {
        ASSERT_TRUE(QDir(folder()).mkdir(kStaleFolder));
        writeFileBytes(stale + "/0.part", "a writer's part");
    } else {
        writeFileBytes(stale, "left by a kill");
    }
    FolderTree given;
    int steps = 0;
    const Seam seam(Temporaries::setBetweenOpenAndLock, [&](const QByteArray &path) {
        ++steps;
        EXPECT_EQ(QFile::decodeName(path), stale);
        GetParam().giveTheName(stale, folder());
        given = folderTree(folder());
    });
    EXPECT_TRUE(Temporaries::removeStale(folder()).isEmpty());
    EXPECT_EQ(steps, 1);
    // Only the stale temporary's own parts, moved away with it, may go.
    given.erase("spostata/0.part");
    FolderTree left = folderTree(folder());
    left.erase("spostata/0.part");
    EXPECT_EQ(left, given);
    EXPECT_EQ(readFileBytes(at("BARLETTA.TEM")), "the user's table");
}

INSTANTIATE_TEST_SUITE_P(Swaps, NameGivenAway, ::testing::ValuesIn(kSwaps),
    [](const auto &info) { return std::string(info.param.id); });

// Between the removal of a folder of ours' parts and that of the folder
// itself, another program moved it away and gave its name to an empty
// folder of its own: that folder stays, whether the folder of ours was a
// killed run's or its own program dropped it.
class NameGivenAwayAfterTheParts : public NotOurs, public ::testing::WithParamInterface<bool>
{
};

TEST_P(NameGivenAwayAfterTheParts, TheOtherProgramsFolderStays)
{
    const bool dropped = GetParam();
    Temporaries::Claim claim;
    if (dropped) {
        ASSERT_TRUE(claim.makeFolder(folder()));
    } else {
        ASSERT_TRUE(QDir(folder()).mkdir(kStaleFolder));
    }
    const QString ours = dropped ? claim.pathName() : at(kStaleFolder);
    writeFileBytes(ours + "/0.part", "a writer's part");
    ASSERT_TRUE(QDir(folder()).mkdir("vuota"));
    int steps = 0;
    {
        const Seam seam(Temporaries::setBetweenPartsAndFolder, [&](const QByteArray &path) {
            ++steps;
            EXPECT_EQ(QFile::decodeName(path), ours);
            rename(ours, at("spostata"));
            rename(at("vuota"), ours);
        });
        if (dropped)
            claim.remove();
        else
            EXPECT_TRUE(Temporaries::removeStale(folder()).isEmpty());
    }
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(QFileInfo(ours).isDir()) << "the other program's folder went";
    EXPECT_EQ(WholeFileCrash::entries(at("spostata")), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Ways, NameGivenAwayAfterTheParts, ::testing::Bool(),
    [](const auto &info) { return std::string(info.param ? "DroppedByItsProgram" : "Stale"); });

// A cleaner of another run took the lock of a temporary just made, before
// its maker did, and removed it: the maker makes another, so what it holds
// has a name in the folder.
class CleanerBetweenMakeAndLock : public NotOurs, public ::testing::WithParamInterface<bool>
{
};

TEST_P(CleanerBetweenMakeAndLock, MakesAnother)
{
    const bool folderKind = GetParam();
    QStringList cleaned;
    const Seam seam(Temporaries::setBetweenMakeAndLock, [&](const QByteArray &) {
        if (cleaned.isEmpty())
            cleaned = Temporaries::removeStale(folder());
    });
    Temporaries::Claim claim;
    ASSERT_TRUE(folderKind ? claim.makeFolder(folder()) : claim.makeFile(folder()));
    ASSERT_EQ(cleaned.size(), 1) << "the cleaner found nothing to remove";
    const QString held = QFileInfo(claim.pathName()).fileName();
    EXPECT_NE(held, cleaned.first());
    struct stat named
    {
    };
    struct stat open
    {
    };
    ASSERT_EQ(::lstat(claim.path().constData(), &named), 0) << "what the claim holds has no name";
    ASSERT_EQ(::fstat(claim.fd(), &open), 0);
    EXPECT_EQ(named.st_ino, open.st_ino);
    EXPECT_EQ(named.st_dev, open.st_dev);
    // And no other cleaner takes it while it is held.
    EXPECT_TRUE(Temporaries::removeStale(folder()).isEmpty());
    EXPECT_TRUE(WholeFileCrash::entries(folder()).contains(held));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CleanerBetweenMakeAndLock, ::testing::Bool(),
    [](const auto &info) { return std::string(info.param ? "Folder" : "File"); });

} // namespace
