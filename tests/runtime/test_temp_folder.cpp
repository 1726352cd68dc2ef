// The tests' own temporary folders go whole, whatever a test left in them:
// the suite must leave the run's temporary folder as it found it.
#include "FileBytes.h"
#include "ObeyFilePermissions.h"
#include "TempFolder.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whether a name exists, itself: a link is looked at, not followed.
bool there(const QByteArray &path)
{
    struct stat st
    {
    };
    return ::lstat(path.constData(), &st) == 0;
}

// A file of bytes at a path given as bytes: Qt would write any name as
// UTF-8.
void makeRawFile(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

void makeRawFolder(const QByteArray &path)
{
    ASSERT_EQ(::mkdir(path.constData(), 0755), 0) << path.toStdString();
}

void makeRawLink(const QByteArray &target, const QByteArray &path)
{
    ASSERT_EQ(::symlink(target.constData(), path.constData()), 0) << path.toStdString();
}

// What a test may leave in its folder (made at folder), with what lies
// outside it (at outside, which must stay as it is).
struct LeftBehind
{
    const char *what;
    const char *id;
    void (*make)(const QByteArray &folder, const QByteArray &outside);
};

void PrintTo(const LeftBehind &c, std::ostream *os)
{
    *os << c.what;
}

const LeftBehind kLeftBehind[] = {
    { "a file whose name is not UTF-8", "NameNotUtf8",
        [](const QByteArray &folder, const QByteArray &) {
            // "Temperatureè" in Latin-1, as a file copied from an older system
            makeRawFile(folder + "/Temperature\xE8.csv", "1,01/01/2024,10,2\n");
        } },
    { "a folder whose name is not UTF-8, with a file", "FolderNotUtf8",
        [](const QByteArray &folder, const QByteArray &) {
            makeRawFolder(folder + "/Caff\xE8");
            makeRawFile(folder + "/Caff\xE8/Dati.csv", "dati");
        } },
    { "a read-only folder with a file and a folder in it", "ReadOnlyFolder",
        [](const QByteArray &folder, const QByteArray &) {
            makeRawFolder(folder + "/Bilanci");
            makeRawFolder(folder + "/Bilanci/vecchi");
            makeRawFile(folder + "/Bilanci/Campo1.SAV", "bilancio");
            ASSERT_EQ(::chmod((folder + "/Bilanci").constData(), 0555), 0);
        } },
    { "a folder its owner may neither list nor enter, with a file", "LockedFolder",
        [](const QByteArray &folder, const QByteArray &) {
            makeRawFolder(folder + "/chiusa");
            makeRawFile(folder + "/chiusa/Campo1.SAV", "bilancio");
            ASSERT_EQ(::chmod((folder + "/chiusa").constData(), 0), 0);
        } },
    { "a link to a folder outside, and one to a file there", "LinksToOutside",
        [](const QByteArray &folder, const QByteArray &outside) {
            makeRawLink(outside, folder + "/Bilanci");
            makeRawLink(outside + "/Campo1.SAV", folder + "/Campo1.SAV");
        } },
    { "a link whose name is not UTF-8 to a file outside", "LinkNotUtf8",
        [](const QByteArray &folder, const QByteArray &outside) {
            makeRawLink(outside + "/Campo1.SAV", folder + "/Caff\xE8.SAV");
        } },
    { "a hidden file deep down in folders whose names are not UTF-8", "Deep",
        [](const QByteArray &folder, const QByteArray &) {
            makeRawFolder(folder + "/\xE0");
            makeRawFolder(folder + "/\xE0/\xE8");
            makeRawFolder(folder + "/\xE0/\xE8/.nascosta");
            makeRawFile(folder + "/\xE0/\xE8/.nascosta/.tervanola-aaaaaaaaaaaa.tmp", "x");
        } },
};

class RemoveFolderTree : public ::testing::TestWithParam<LeftBehind>
{
protected:
    void SetUp() override
    {
        m_folder = QFile::encodeName(m_scratch.filePath(QStringLiteral("cartella")));
        m_outside = QFile::encodeName(m_scratch.filePath(QStringLiteral("fuori")));
        makeRawFolder(m_folder);
        makeRawFolder(m_outside);
        makeRawFile(m_outside + "/Campo1.SAV", "da tenere");
    }

    TempFolder m_scratch;
    QByteArray m_folder;
    QByteArray m_outside;
};

// Whatever the test left, the folder goes whole, also while the process
// obeys file permissions as any user's does (root's overrides left aside),
// and nothing a link leads to goes with it.
TEST_P(RemoveFolderTree, TakesTheFolderWithWhatALeftTestPutInIt)
{
    ASSERT_NO_FATAL_FAILURE(GetParam().make(m_folder, m_outside));
    const ObeyFilePermissions asAUser;

    QString why;
    EXPECT_TRUE(removeFolderTree(QFile::decodeName(m_folder), why)) << why.toStdString();

    EXPECT_FALSE(there(m_folder));
    EXPECT_TRUE(QFileInfo(QFile::decodeName(m_outside)).isDir());
    EXPECT_EQ(readFileBytes(QFile::decodeName(m_outside + "/Campo1.SAV")), "da tenere");
}

INSTANTIATE_TEST_SUITE_P(LeftBehind, RemoveFolderTree, ::testing::ValuesIn(kLeftBehind),
    [](const auto &info) { return std::string(info.param.id); });

// A folder the test removed itself leaves nothing to do.
TEST(RemoveFolderTreeOfNothing, AFolderAlreadyGoneIsNoFailure)
{
    const TempFolder scratch;
    QString why;
    EXPECT_TRUE(removeFolderTree(scratch.filePath(QStringLiteral("mai fatta")), why))
        << why.toStdString();
}

// A test's folder goes with the test, with a name in it that is not UTF-8.
TEST(TempFolderLifetime, TheFolderGoesWithItsOwnerWithWhatIsInIt)
{
    QByteArray path;
    {
        const TempFolder folder;
        ASSERT_TRUE(folder.isValid());
        path = QFile::encodeName(folder.path());
        ASSERT_NO_FATAL_FAILURE(makeRawFile(path + "/Temperature\xE8.csv", "dati"));
    }
    EXPECT_FALSE(there(path));
}

// A forked child that ends normally destroys its copy of the parent's
// folder: the folder is the parent's, and stays for the parent.
TEST(TempFolderLifetime, AForkedChildLeavesItsParentsFolderAlone)
{
    auto folder = std::make_unique<TempFolder>();
    ASSERT_TRUE(folder->isValid());
    const QByteArray path = QFile::encodeName(folder->path());
    ASSERT_NO_FATAL_FAILURE(makeRawFile(path + "/Campo1.SAV", "bilancio"));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        folder.reset();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));

    EXPECT_EQ(readFileBytes(QFile::decodeName(path + "/Campo1.SAV")), "bilancio");
    folder.reset();
    EXPECT_FALSE(there(path));
}

} // namespace
