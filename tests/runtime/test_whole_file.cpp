// Whole-file reads and writes: a replaced file keeps its permissions and
// leaves nothing beside it, a link is followed, and every failure says the
// system's reason in the program's words.
#include "FileBytes.h"
#include "TempFolder.h"
#include "runtime/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Returns only the permission bits (07777 keeps the set-id and sticky bits, drops the file type);
// stat follows a link, and a failed stat records a test failure and yields 0 from the zeroed
// struct.
mode_t modeOf(const QString &path)
{
    struct stat info
    {
    };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

} // namespace

// Sets 0640 before the save so a replacement that took a default mode would show, then reads,
// removes and removes again.
TEST(WholeFile, AReplacedFileKeepsItsPermissionsAndNothingIsLeftBeside)
{
    TempFolder folder;
    const QString path = folder.filePath("Profilo1.Irr");
    // The old content is longer than "new", so a write that did not truncate would leave a tail
    // and fail the byte comparison below.
    writeFileBytes(path, "old content, longer than the new");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);

    QString why;
    ASSERT_TRUE(saveFileWhole(path, "new", why)) << why.toStdString();
    EXPECT_EQ(readFileBytes(path), "new");
    EXPECT_EQ(modeOf(path), mode_t(0640));
    // Hidden is listed too, so a dot-named temporary left beside the profile would make this list
    // longer than one name.
    EXPECT_EQ(
        QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "Profilo1.Irr" });

    QByteArray read;
    ASSERT_TRUE(readFileWhole(path, read, why)) << why.toStdString();
    EXPECT_EQ(read, "new");
    ASSERT_TRUE(removeFile(path, why)) << why.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    // A file already gone counts as removed.
    EXPECT_TRUE(removeFile(path, why)) << why.toStdString();
}

// Saving through a link must reach the target's bytes while the link itself stays a symlink, not a
// regular file put in its place.
TEST(WholeFile, ALinkIsFollowedAndStaysALink)
{
    TempFolder folder;
    const QString target = folder.filePath("Formule.IRR");
    const QString link = folder.filePath("collegamento.IRR");
    writeFileBytes(target, "old");
    ASSERT_TRUE(QFile::link(target, link));

    QString why;
    ASSERT_TRUE(saveFileWhole(link, "new", why)) << why.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFileBytes(target), "new");
}

// One failing case: attempt gets the test folder with a trailing slash and fills why; reason is
// the exact text why must hold.
struct WholeFileFailure
{
    const char *name;
    std::function<bool(const QString &folder, QString &why)> attempt;
    const char *reason;
};

// Lets gtest print a case by its name rather than by the bytes of the struct.
void PrintTo(const WholeFileFailure &c, std::ostream *out)
{
    *out << c.name;
}

class WholeFileFailureTest : public ::testing::TestWithParam<WholeFileFailure>
{
};

// The reasons come from errno at the failing call, never from a text, and
// read the same in every locale; nothing is left in the folder.
TEST_P(WholeFileFailureTest, SaysTheReasonAndLeavesNothing)
{
    TempFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("Bilanci"));
    // A FIFO with no writer gives the read case a pipe to refuse; opening it for reading with a
    // blocking open would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("tubo")).constData(), 0600), 0);
    // Snapshot of every entry, hidden ones included, taken after the setup so only what the
    // attempt leaves is compared.
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden);
    QString why;
    // The trailing slash lets each case append a bare name such as "manca.IRR" or "Bilanci".
    EXPECT_FALSE(GetParam().attempt(folder.path() + "/", why));
    EXPECT_EQ(why, QString::fromUtf8(GetParam().reason));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
}

// The same missing path and the same folder give different reasons for save and read, so each
// operation is checked on its own.
INSTANTIATE_TEST_SUITE_P(Cases, WholeFileFailureTest,
    ::testing::Values(WholeFileFailure { "SaveIntoAMissingFolder",
                          [](const QString &folder, QString &why) {
                              return saveFileWhole(folder + "manca/Profilo1.Irr", "x", why);
                          },
                          "il file o la cartella non esiste" },
        WholeFileFailure { "SaveOverAFolder",
            [](const QString &folder, QString &why) {
                return saveFileWhole(folder + "Bilanci", "x", why);
            },
            "è una cartella" },
        WholeFileFailure { "ReadAMissingFile",
            [](const QString &folder, QString &why) {
                QByteArray bytes;
                return readFileWhole(folder + "manca.IRR", bytes, why);
            },
            "il file o la cartella non esiste" },
        WholeFileFailure { "ReadAFolder",
            [](const QString &folder, QString &why) {
                QByteArray bytes;
                return readFileWhole(folder + "Bilanci", bytes, why);
            },
            "è una cartella, non un file" },
        // A pipe with no writer would hold a blocking open for good.
        WholeFileFailure { "ReadAPipe",
            [](const QString &folder, QString &why) {
                QByteArray bytes;
                return readFileWhole(folder + "tubo", bytes, why);
            },
            "è una pipe (FIFO), non un file" },
        WholeFileFailure { "RemoveAFolder",
            [](const QString &folder, QString &why) { return removeFile(folder + "Bilanci", why); },
            "è una cartella" }),
    [](const auto &info) { return std::string(info.param.name); });
