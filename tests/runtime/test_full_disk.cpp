#include "dbf_fixture.h"

#include "FileSizeLimit.h"
#include "InLocale.h"
#include "runtime/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <utility>

// A write the disk refuses is told as a full disk, once, naming the table;
// and it leaves the file as it was: no empty or cut table, no stray file.

namespace {

const DBStructure kFields = { { "NPROG", 'N', 3, 0 }, { "NOTE", 'C', 40, 0 } };

int timesSaid(const QString &text, const QString &what)
{
    return int(text.count(what));
}

} // namespace

class FullDiskTest : public DbfTest
{
protected:
    // A table of count records, committed.
    QString filledTable(const QString &name, int count)
    {
        const QString path = createTable(name, kFields);
        DBServer db(path);
        for (int i = 1; i <= count; ++i) {
            EXPECT_TRUE(db.append());
            EXPECT_TRUE(db.fieldPut(1, i));
            EXPECT_TRUE(db.fieldPut(2, QStringLiteral("riga %1").arg(i)));
        }
        EXPECT_TRUE(db.commit());
        return path;
    }
    QStringList filesInFolder() const
    {
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

struct CreateCase
{
    const char *name;
    qint64 limit; // bytes a file may reach
};

class FullDiskCreateTest : public FullDiskTest, public ::testing::WithParamInterface<CreateCase>
{
};

TEST_P(FullDiskCreateTest, ANewTableIsRefusedAsADiskFullAndLeavesNoFile)
{
    const QString path = folder() + "Profilo1.Irr";
    DBFileSpec spec;
    bool made = true;
    {
        FileSizeLimit limit(GetParam().limit);
        made = spec.create(path, kFields);
    }
    EXPECT_FALSE(made);
    EXPECT_EQ(timesSaid(spec.error(), kDiskFullText), 1) << spec.error().toStdString();
    EXPECT_TRUE(spec.error().contains("Profilo1.Irr")) << spec.error().toStdString();
    EXPECT_EQ(errors, QStringList { spec.error() });
    EXPECT_EQ(filesInFolder(), QStringList {});
}

INSTANTIATE_TEST_SUITE_P(Limits, FullDiskCreateTest,
    ::testing::Values(CreateCase { "NothingFits", 0 }, // the first byte is refused
        CreateCase { "HeaderCutShort", 40 }, // part of the header is written, then refused
        CreateCase { "EndMarkerRefused", 32 + 2 * 32 + 1 }), // header whole, its end marker not
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FullDiskTest, AReplacedTableStaysWholeWhenTheNewOneDoesNotFit)
{
    const QString path = filledTable("Bilancio.irr", 3);
    const QByteArray before = fileBytes(path);
    DBFileSpec spec;
    bool made = true;
    {
        FileSizeLimit limit(40);
        made = spec.create(path, kFields);
    }
    EXPECT_FALSE(made);
    EXPECT_EQ(timesSaid(spec.error(), kDiskFullText), 1) << spec.error().toStdString();
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(filesInFolder(), QStringList { "Bilancio.irr" });
}

// Each operation that writes, run with no room for what it adds: refused
// with the disk named full once in its status, and the table as it was.
struct WriteCase
{
    const char *name;
    std::function<bool(DBServer &, const QString &folder)> write;
    const char *named; // the file the status names
    const char *leftOut; // a file the write must not leave, or empty
    // The status, one sentence that names the file once; %1 stands for the folder.
    const char *said;
};

class FullDiskWriteTest : public FullDiskTest, public ::testing::WithParamInterface<WriteCase>
{
};

TEST_P(FullDiskWriteTest, TheWriteIsRefusedAsADiskFullAndTheTableKept)
{
    const QString path = filledTable("Dati.dbf", 30);
    {
        DBServer marker(path);
        ASSERT_TRUE(marker.goTo(2));
        ASSERT_TRUE(marker.deleteRecord()); // so that a pack has something to do
        ASSERT_TRUE(marker.commit());
    }
    const QByteArray before = fileBytes(path);
    errors.clear();

    DBServer db(path);
    ASSERT_TRUE(db.isOpen());
    bool written = true;
    {
        // Less than the table holds: no whole rewrite or copy of it fits.
        FileSizeLimit limit(before.size() / 2);
        written = GetParam().write(db, folder());
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(timesSaid(db.status(), kDiskFullText), 1) << db.status().toStdString();
    EXPECT_TRUE(db.status().contains(GetParam().named)) << db.status().toStdString();
    EXPECT_EQ(
        db.status().toStdString(), QString::fromUtf8(GetParam().said).arg(folder()).toStdString());
    EXPECT_EQ(errors, QStringList { db.status() });
    // On the disk, before anything else is tried: the day of the last change aside.
    EXPECT_EQ(fileBytes(path).mid(4), before.mid(4));
    if (*GetParam().leftOut) {
        EXPECT_FALSE(QFileInfo::exists(folder() + GetParam().leftOut));
    }
    db.close();
    DBServer reopened(path);
    EXPECT_TRUE(reopened.damage().isEmpty()) << reopened.damage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Writes, FullDiskWriteTest,
    ::testing::Values(
        WriteCase { "AppendCommitted",
            [](DBServer &db, const QString &) {
                return db.append() && db.fieldPut(1, 31) && db.commit();
            },
            "Dati.dbf", "", "Errore di scrittura in \"%1Dati.dbf\": il disco è pieno." },
        // Appends go to the file a buffer at a time: the one that fills it
        // is refused.
        WriteCase { "AppendPastTheBuffer",
            [](DBServer &db, const QString &) {
                for (int i = 0; i < 20000; ++i)
                    if (!db.append())
                        return false;
                return true;
            },
            "Dati.dbf", "",
            "Impossibile aggiungere un record: errore di scrittura in \"%1Dati.dbf\": il disco è "
            "pieno." },
        WriteCase { "Pack", [](DBServer &db, const QString &) { return db.pack(); }, "Dati.dbf", "",
            "Impossibile riscrivere \"%1Dati.dbf\": il disco è pieno." },
        WriteCase { "NewIndex",
            [](DBServer &db, const QString &folder) {
                return db.createIndex(folder + "Dati.ntx", "NPROG");
            },
            "Dati.ntx", "Dati.ntx",
            "Impossibile creare l'indice \"%1Dati.ntx\": il disco è pieno." },
        WriteCase { "CopyBeside",
            [](DBServer &db, const QString &folder) {
                // The copy is as big as the table: it cannot fit either.
                return db.copyDB(folder + "Copia.dbf");
            },
            "Copia.dbf", "Copia.dbf",
            "Impossibile copiare la tabella: impossibile scrivere \"%1Copia.dbf\": il disco è "
            "pieno." }),
    [](const auto &info) { return std::string(info.param.name); });

// A disk that is really full (ENOSPC) reads as the same sentence as a file
// that may grow no more (EFBIG, as above).
TEST(FullDiskText, AFullDeviceReadsAsAFullDisk)
{
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << "no /dev/full here";
    errno = 0;
    EXPECT_EQ(::write(fd, "x", 1), -1);
    const int reason = errno;
    ::close(fd);
    EXPECT_EQ(reason, ENOSPC);
    EXPECT_EQ(systemErrorText(reason), kDiskFullText);
}

// A reason is chosen from its errno and reads in Italian whatever the
// language of the user's desktop, whose system texts differ ("Spazio
// esaurito sul device", "No space left on device").
TEST(FullDiskText, ReasonsReadTheSameInEveryLocale)
{
    const std::pair<int, const char *> reasons[] = { { ENOSPC, "il disco è pieno" },
        { EFBIG, "il disco è pieno" }, { EDQUOT, "il disco è pieno" },
        { EACCES, "permesso negato" }, { ENOENT, "il file o la cartella non esiste" },
        { EROFS, "il disco è in sola lettura" }, { EISDIR, "è una cartella" },
        { EIO, "errore di lettura o scrittura del disco" } };
    for (const char *name : kUsersLocales) {
        SCOPED_TRACE(name);
        const InLocale locale(name);
        ASSERT_TRUE(locale.ok());
        for (const auto &[errnum, text] : reasons)
            EXPECT_EQ(systemErrorText(errnum), QString::fromUtf8(text)) << errnum;
        // A rare reason is said by its number.
        EXPECT_EQ(
            systemErrorText(ETIMEDOUT), QStringLiteral("errore di sistema n. %1").arg(ETIMEDOUT));
    }
}

// Every reason the calls on the program's files can give (open, read, pread,
// lseek, stat, readlink, realpath, write, the syncs, ftruncate, rename, link,
// mkdir, unlink, fchmod, flock: their Linux manual pages; ESPIPE as pread
// answers on a pipe, ENOSYS as a disk through FUSE answers fchmod) reads as
// a sentence, never as a number.
struct FileCallReason
{
    const char *name;
    int errnum;
};

void PrintTo(const FileCallReason &r, std::ostream *out)
{
    *out << r.name;
}

class FileCallReasonText : public ::testing::TestWithParam<FileCallReason>
{
};

TEST_P(FileCallReasonText, IsASentence)
{
    const QString text = systemErrorText(GetParam().errnum);
    EXPECT_FALSE(text.startsWith("errore di sistema n.")) << text.toStdString();
    EXPECT_NE(text, systemErrorText(0));
    EXPECT_FALSE(text.isEmpty());
}

#define TV_REASON(e) (FileCallReason { #e, e })
INSTANTIATE_TEST_SUITE_P(Reasons, FileCallReasonText,
    ::testing::Values(TV_REASON(EACCES), TV_REASON(EAGAIN), TV_REASON(EBADF), TV_REASON(EBUSY),
        TV_REASON(EDESTADDRREQ), TV_REASON(EDQUOT), TV_REASON(EEXIST), TV_REASON(EFAULT),
        TV_REASON(EFBIG), TV_REASON(EINTR), TV_REASON(EINVAL), TV_REASON(EIO), TV_REASON(EISDIR),
        TV_REASON(ELOOP), TV_REASON(EMFILE), TV_REASON(EMLINK), TV_REASON(ENAMETOOLONG),
        TV_REASON(ENFILE), TV_REASON(ENODEV), TV_REASON(ENOENT), TV_REASON(ENOLCK),
        TV_REASON(ENOMEM), TV_REASON(ENOSPC), TV_REASON(ENOSYS), TV_REASON(ENOTDIR),
        TV_REASON(ENOTEMPTY), TV_REASON(ENOTSUP), TV_REASON(ENXIO), TV_REASON(EOPNOTSUPP),
        TV_REASON(EOVERFLOW), TV_REASON(EPERM), TV_REASON(EPIPE), TV_REASON(EROFS),
        TV_REASON(ESPIPE), TV_REASON(ESTALE), TV_REASON(ETXTBSY), TV_REASON(EWOULDBLOCK),
        TV_REASON(EXDEV)),
    [](const auto &info) { return std::string(info.param.name); });
#undef TV_REASON

// A read at an offset of a pipe (a name the user gave may lead to one) is
// refused with its own reason, which reads as a sentence.
TEST(FileCallReasonText, AReadAtAnOffsetOfAPipeIsASentence)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    char byte = 0;
    errno = 0;
    EXPECT_EQ(::pread(ends[0], &byte, 1, 0), -1);
    const int reason = errno;
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_EQ(reason, ESPIPE);
    EXPECT_EQ(systemErrorText(reason), "non è un file su disco ma una pipe o un flusso");
}
