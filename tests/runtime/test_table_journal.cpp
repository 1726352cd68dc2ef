#include "FileBytes.h"
#include "LeftJournal.h"
#include "ObeyFilePermissions.h"
#include "PowerCutIo.h"
#include "Seam.h"
#include "WholeFileCrash.h"
#include "dbf_fixture.h"
#include "runtime/PosixIo.h"
#include "runtime/TableJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

// A journal beside a table is played back only onto the file it was
// written for, in a state the group could have left; any other is set
// aside, said once, and the table is left as it is. And a group survives a
// power cut at any of its calls: the table is found as before or as after.

namespace {

const DBStructure kFields = { { "NUM", 'N', 6, 0 }, { "NOTE", 'C', 90, 0 } };
constexpr int kStored = 150;
constexpr int kHeaderLength = 32 + 32 * 2 + 1;
constexpr int kRecordLength = 1 + 6 + 90;

// The file without the header's date of last update (bytes 1 to 3).
QByteArray withoutDate(QByteArray bytes)
{
    if (bytes.size() > 4)
        std::memset(bytes.data() + 1, 0, 3);
    return bytes;
}

QString fill(const QString &path, int records)
{
    DBServer db(path);
    for (int i = 1; i <= records; ++i) {
        if (!db.append() || !db.fieldPut("NUM", i)
            || !db.fieldPut("NOTE", QStringLiteral("prima %1").arg(i)))
            break; // the status says why
    }
    return db.status();
}

TableJournal::Contents journalFor(const QString &path)
{
    return journalOfAGroup(path);
}

// The journal's checksum, for a test that forges one the way only a
// deliberate or a very unlucky hand would: whole, yet lying.
void seal(QByteArray &journal)
{
    const qsizetype body = journal.size() - 16;
    quint64 h = 14695981039346656037ULL;
    for (qsizetype i = 0; i < body; ++i) {
        h ^= quint8(journal[i]);
        h *= 1099511628211ULL;
    }
    qToLittleEndian<quint64>(h, journal.data() + body);
}

// Offsets in the journal's fixed part.
constexpr int kRecordLengthAt = 8 + 8 + 8 + 8 + 4 + 4;
constexpr int kFileSizeAt = kRecordLengthAt + 4;
constexpr int kCountAt = kFileSizeAt + 8;
constexpr int kFirstRecordAt = 72 + kHeaderLength + 1;

class JournalTest : public DbfTest
{
protected:
    void SetUp() override
    {
        DbfTest::SetUp();
        path = createTable("Gruppo.dbf", kFields);
        ASSERT_TRUE(fill(path, kStored).isEmpty());
        before = fileBytes(path);
    }

    QString journal() const { return TableJournal::pathFor(path); }

    QByteArray leave(const QString &tablePath, const TableJournal::Contents &c)
    {
        return leaveJournal(tablePath, c);
    }

    // The journal c left beside the table with its second record half
    // written: opening the table plays it back, silently, and takes the
    // journal away.
    void expectPlayedBackOnOpen(const TableJournal::Contents &c)
    {
        leave(path, c);
        QByteArray half = before;
        std::memset(half.data() + kHeaderLength + kRecordLength, 'X', kRecordLength);
        writeFileBytes(path, half);
        {
            DBServer db(path);
            ASSERT_TRUE(db.isOpen()) << db.status().toStdString();
        }
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_FALSE(QFileInfo::exists(journal()));
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }

    // Opening the table sets the journal (its bytes as left) aside for that
    // reason, says so once, and leaves the table as it was.
    void expectSetAsideOnOpen(const QByteArray &journalBytes, const char *reason);

    QString path;
    QByteArray before;
};

// Why a journal is not played back, as the report says it.
const char *const kOtherFile = "è stato scritto per un altro file";
const char *const kChanged = "non corrisponde più alla tabella, cambiata dopo";
const char *const kDamaged = "è danneggiato";
const char *const kOtherVersion = "è di un'altra versione del programma";

// The report of a journal of Gruppo.dbf set aside at aside.
QString setAsideReport(const char *reason, const QString &aside)
{
    return QStringLiteral("Il giornale delle modifiche interrotte della tabella Gruppo.dbf %1: non "
                          "è stato usato ed è stato messo da parte in \"%2\", e la tabella, "
                          "lasciata com'è, può contenere una parte della modifica interrotta.")
        .arg(QString::fromUtf8(reason), aside);
}

void JournalTest::expectSetAsideOnOpen(const QByteArray &journalBytes, const char *reason)
{
    {
        DBServer db(path);
        ASSERT_TRUE(db.isOpen()) << db.status().toStdString();
    }
    const QString aside = journal() + QStringLiteral("-scartato");
    EXPECT_EQ(readFileBytes(aside), journalBytes);
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_EQ(errors[0], setAsideReport(reason, aside));
    EXPECT_EQ(fileBytes(path), before);
}

// A table copied to another folder while a group was under way, with the
// journal beside it: the journal names the first file, so it is set aside,
// and the copy may hold part of the group, which the report says rather
// than call the table untouched.
TEST_F(JournalTest, TheJournalOfACopiedTableSaysTheCopyMayHoldPartOfTheChange)
{
    const QByteArray journalBytes = leave(path, journalFor(path));
    QByteArray half = before;
    std::memset(half.data() + kHeaderLength + kRecordLength, 'X', kRecordLength);
    writeFileBytes(path, half); // the group had rewritten record 2
    const QString elsewhere = folder() + QStringLiteral("Copia/");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString copy = elsewhere + QStringLiteral("Gruppo.dbf");
    ASSERT_TRUE(QFile::copy(path, copy));
    ASSERT_TRUE(QFile::copy(journal(), TableJournal::pathFor(copy)));
    errors.clear();
    {
        DBServer db(copy);
        ASSERT_TRUE(db.isOpen()) << db.status().toStdString();
    }
    const QString aside = TableJournal::pathFor(copy) + QStringLiteral("-scartato");
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_EQ(errors[0], setAsideReport(kOtherFile, aside));
    EXPECT_EQ(readFileBytes(aside), journalBytes);
    EXPECT_EQ(fileBytes(copy), half);
    // The first table keeps its journal, and plays it back.
    errors.clear();
    {
        DBServer db(path);
        ASSERT_TRUE(db.isOpen()) << db.status().toStdString();
    }
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// How a journal that is not this table's comes to lie beside it.
struct Misplaced
{
    const char *name;
    const char *reason; // as the report words it
    // Leaves the journal beside the table at t.path and returns its bytes.
    std::function<QByteArray(JournalTest &t)> make;
};

void PrintTo(const Misplaced &m, std::ostream *os)
{
    *os << m.name;
}

class MisplacedJournalTest : public JournalTest, public ::testing::WithParamInterface<Misplaced>
{
public:
    // Exposed to the cases.
    using JournalTest::before;
    using JournalTest::folder;
    using JournalTest::journal;
    using JournalTest::leave;
    using JournalTest::path;
};

TEST_P(MisplacedJournalTest, IsSetAsideAndSaidOnceAndTheTableIsLeftAlone)
{
    const QByteArray journalBytes = GetParam().make(*this);
    ASSERT_FALSE(HasFailure());
    before = fileBytes(path); // as the case left the table
    errors.clear();
    ASSERT_TRUE(QFileInfo::exists(journal()));

    {
        DBServer db(path);
        ASSERT_TRUE(db.isOpen()) << db.status().toStdString();
        DBServer second(path); // the same open file: no second report
        EXPECT_TRUE(second.isOpen());
    }
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(journal()));
    const QString aside = journal() + QStringLiteral("-scartato");
    EXPECT_EQ(readFileBytes(aside), journalBytes);
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_EQ(errors[0], setAsideReport(GetParam().reason, aside));

    // Said once: the next start finds nothing to say.
    errors.clear();
    DBServer again(path);
    EXPECT_TRUE(again.isOpen());
    again.close();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(fileBytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, MisplacedJournalTest,
    ::testing::Values(
        // The journal of a table of another layout, copied beside this one.
        Misplaced { "of_another_table", kOtherFile,
            [](JournalTest &t) {
                MisplacedJournalTest &m = static_cast<MisplacedJournalTest &>(t);
                const QString other = m.folder() + QStringLiteral("Altra.dbf");
                DBFileSpec spec;
                EXPECT_TRUE(spec.create(other, { { "NOME", 'C', 20, 0 } }));
                DBServer db(other);
                EXPECT_TRUE(db.append());
                EXPECT_TRUE(db.fieldPut("NOME", QStringLiteral("X")));
                db.close();
                // Its one record, the only one it holds.
                const QByteArray bytes = m.leave(other, journalOfAGroup(other, { 1 }));
                QFile::rename(TableJournal::pathFor(other), m.journal());
                return bytes;
            } },
        // The journal of a twin table: the same layout and records, another file.
        Misplaced { "of_a_twin_table", kOtherFile,
            [](JournalTest &t) {
                MisplacedJournalTest &m = static_cast<MisplacedJournalTest &>(t);
                const QString twin = m.folder() + QStringLiteral("Gemella.dbf");
                EXPECT_TRUE(QFile::copy(m.path, twin));
                const QByteArray bytes = m.leave(twin, journalFor(twin));
                QFile::rename(TableJournal::pathFor(twin), m.journal());
                return bytes;
            } },
        // Left by a program that died; the file was then removed and a new
        // one of the same name and layout made, with records of its own.
        Misplaced { "of_an_earlier_file_of_the_same_name", kOtherFile,
            [](JournalTest &t) {
                MisplacedJournalTest &m = static_cast<MisplacedJournalTest &>(t);
                const QByteArray bytes = m.leave(m.path, journalFor(m.path));
                EXPECT_TRUE(QFile::rename(m.journal(), m.journal() + "-tenuto"));
                EXPECT_TRUE(QFile::remove(m.path));
                DBFileSpec spec;
                EXPECT_TRUE(spec.create(m.path, kFields)) << spec.error().toStdString();
                EXPECT_TRUE(fill(m.path, 7).isEmpty());
                EXPECT_TRUE(QFile::rename(m.journal() + "-tenuto", m.journal()));
                return bytes;
            } },
        // The same file, changed by a later action once the journal was left.
        Misplaced { "of_this_file_changed_since", kChanged,
            [](JournalTest &t) {
                MisplacedJournalTest &m = static_cast<MisplacedJournalTest &>(t);
                const QByteArray bytes = m.leave(m.path, journalFor(m.path));
                EXPECT_TRUE(QFile::rename(m.journal(), m.journal() + "-tenuto"));
                EXPECT_TRUE(fill(m.path, 2).isEmpty());
                EXPECT_TRUE(QFile::rename(m.journal() + "-tenuto", m.journal()));
                return bytes;
            } },
        // Whole and sealed, yet with lengths that fit nothing.
        Misplaced { "forged_record_length", kDamaged,
            [](JournalTest &t) {
                MisplacedJournalTest &m = static_cast<MisplacedJournalTest &>(t);
                QByteArray bytes = m.leave(m.path, journalFor(m.path));
                qToLittleEndian<quint32>(0xFFFFFFFCu, bytes.data() + kRecordLengthAt);
                seal(bytes);
                writeFileBytes(m.journal(), bytes);
                return bytes;
            } },
        Misplaced { "forged_count", kDamaged,
            [](JournalTest &t) {
                MisplacedJournalTest &m = static_cast<MisplacedJournalTest &>(t);
                QByteArray bytes = m.leave(m.path, journalFor(m.path));
                qToLittleEndian<quint32>(0xFFFFFFFFu, bytes.data() + kCountAt);
                seal(bytes);
                writeFileBytes(m.journal(), bytes);
                return bytes;
            } },
        Misplaced { "forged_file_size", kDamaged,
            [](JournalTest &t) {
                MisplacedJournalTest &m = static_cast<MisplacedJournalTest &>(t);
                QByteArray bytes = m.leave(m.path, journalFor(m.path));
                const qint64 huge = qint64(kHeaderLength) + 1 + qint64(kRecordLength) * 1000000;
                qToLittleEndian<qint64>(huge, bytes.data() + kFileSizeAt);
                seal(bytes);
                writeFileBytes(m.journal(), bytes);
                return bytes;
            } },
        Misplaced { "forged_record_number", kDamaged,
            [](JournalTest &t) {
                MisplacedJournalTest &m = static_cast<MisplacedJournalTest &>(t);
                QByteArray bytes = m.leave(m.path, journalFor(m.path));
                qToLittleEndian<quint32>(kStored + 5, bytes.data() + kFirstRecordAt);
                seal(bytes);
                writeFileBytes(m.journal(), bytes);
                return bytes;
            } },
        // Whole, of another version of the journal, which names no file.
        Misplaced { "of_another_version", kOtherVersion,
            [](JournalTest &t) {
                MisplacedJournalTest &m = static_cast<MisplacedJournalTest &>(t);
                QByteArray bytes = m.leave(m.path, journalFor(m.path));
                bytes[7] = '1';
                seal(bytes);
                writeFileBytes(m.journal(), bytes);
                return bytes;
            } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(JournalTest, ItsOwnJournalIsPlayedBackWithoutAWord)
{
    // The control for the cases above: a journal of this file, in a state
    // its group leads through (record 2 rewritten), is believed.
    expectPlayedBackOnOpen(journalFor(path));
    EXPECT_FALSE(QFileInfo::exists(journal() + QStringLiteral("-scartato")));
}

TEST_F(JournalTest, SetAsideNeverReplacesAJournalSetAsideBefore)
{
    const QString first = journal() + QStringLiteral("-scartato");
    writeFileBytes(first, QByteArrayLiteral("il primo"));
    const QString twin = folder() + QStringLiteral("Gemella.dbf");
    ASSERT_TRUE(QFile::copy(path, twin));
    const QByteArray bytes = leave(twin, journalFor(twin));
    ASSERT_TRUE(QFile::rename(TableJournal::pathFor(twin), journal()));
    {
        DBServer db(path);
        ASSERT_TRUE(db.isOpen());
    }
    EXPECT_EQ(readFileBytes(first), QByteArrayLiteral("il primo"));
    const QString second = journal() + QStringLiteral("-scartato-2");
    EXPECT_EQ(readFileBytes(second), bytes);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(second)) << errors[0].toStdString();
    EXPECT_EQ(fileBytes(path), before);
}

// The journal is aside and the table untouched even when the folder's new
// entry cannot be put on the disk: still a report, and one that says the
// journal may come back.
TEST_F(JournalTest, ASetAsideTheDiskMayNotKeepIsSaid)
{
    const QString twin = folder() + QStringLiteral("Gemella.dbf");
    ASSERT_TRUE(QFile::copy(path, twin));
    const QByteArray bytes = leave(twin, journalFor(twin));
    ASSERT_TRUE(QFile::rename(TableJournal::pathFor(twin), journal()));
    PosixIo::Calls foldersRefused = PosixIo::calls();
    foldersRefused.fsync = [](int fd) {
        struct stat st
        {
        };
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    {
        const Seam io(setPosixIoCalls, foldersRefused);
        DBServer db(path);
        EXPECT_TRUE(db.isOpen()) << db.status().toStdString();
    }
    const QString aside = journal() + QStringLiteral("-scartato");
    EXPECT_EQ(readFileBytes(aside), bytes);
    EXPECT_EQ(fileBytes(path), before);
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors[0].contains(aside)) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("potrebbe non essere rimasto sul disco")))
        << errors[0].toStdString();
}

TEST(TableJournalNames, TableOfAJournalIsTheNameItWasMadeFrom)
{
    EXPECT_EQ(TableJournal::tableFor(TableJournal::pathFor("/dati/Zolvena/Utente7.irr")),
        QStringLiteral("/dati/Zolvena/Utente7.irr"));
    for (const char *other : { "/dati/Zolvena/Utente7.irr", "/dati/Zolvena/.-journal",
             "/dati/Zolvena/.Utente7.irr-journal-scartato", "/dati/Zolvena/Utente7.irr-journal" })
        EXPECT_TRUE(TableJournal::tableFor(QString::fromLatin1(other)).isEmpty()) << other;
}

// Where the system keeps a birth time, it tells a file from an earlier one
// that had the same inode: a journal that names the inode but another
// birth time is set aside.
TEST_F(JournalTest, ABirthTimeThatDiffersSetsTheJournalAside)
{
    TableJournal::Contents c = journalFor(path);
    ASSERT_NE(c.bornSeconds, 0) << "this file system keeps no birth time";
    c.bornSeconds -= 1;
    const QByteArray bytes = leave(path, c);
    expectSetAsideOnOpen(bytes, kOtherFile);
}

// A file system that keeps no birth time: statx answers without one, or
// there is no statx and the identity comes from fstat alone.
int statxWithoutBirthTime(
    int dirfd, const char *path, int flags, unsigned int mask, struct statx *out)
{
    const int r = ::statx(dirfd, path, flags, mask & ~STATX_BTIME, out);
    if (r == 0) {
        out->stx_mask &= ~STATX_BTIME;
        out->stx_btime = {};
    }
    return r;
}

int noStatx(int, const char *, int, unsigned int, struct statx *)
{
    errno = ENOSYS;
    return -1;
}

struct NoBirthTime
{
    const char *name;
    TableJournal::StatxCall statx;
};

void PrintTo(const NoBirthTime &n, std::ostream *os)
{
    *os << n.name;
}

// There the birth time is recorded as 0, "unknown", and a journal is the
// table's by its inode and its layout alone.
class NoBirthTimeTest : public JournalTest, public ::testing::WithParamInterface<NoBirthTime>
{
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        TableJournal::setStatxCall(GetParam().statx);
    }
    void TearDown() override
    {
        TableJournal::setStatxCall(nullptr);
        JournalTest::TearDown();
    }
};

TEST_P(NoBirthTimeTest, ItsOwnJournalIsPlayedBack)
{
    const TableJournal::Contents c = journalFor(path);
    EXPECT_EQ(c.bornSeconds, 0);
    EXPECT_EQ(c.bornNanoseconds, 0u);
    expectPlayedBackOnOpen(c);
}

TEST_P(NoBirthTimeTest, TheJournalOfAnEarlierFileIsSetAsideByItsInode)
{
    const QByteArray bytes = leave(path, journalFor(path));
    // The earlier file stays under another name, so the new one cannot get its inode.
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".vecchia")));
    writeFileBytes(path, before);
    expectSetAsideOnOpen(bytes, kOtherFile);
}

// A birth time the journal recorded elsewhere cannot be compared here: the
// inode and the layout decide, and they are the table's.
TEST_P(NoBirthTimeTest, ABirthTimeRecordedElsewhereIsNotCompared)
{
    TableJournal::Contents c = journalFor(path);
    c.bornSeconds = 1700000000;
    c.bornNanoseconds = 5;
    expectPlayedBackOnOpen(c);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, NoBirthTimeTest,
    ::testing::Values(NoBirthTime { "statx_without_birth_time", statxWithoutBirthTime },
        NoBirthTime { "without_statx", noStatx }),
    [](const auto &info) { return std::string(info.param.name); });

// A journal beside a table this program may not write, or in a folder
// where it may not remove or rename a file, can be neither played back nor
// set aside: it is left as it is and said once, like a journal set aside,
// and the table opens for reading only, since a change now would meet the
// journal later. Once the table can be written, its journal is played back.
struct ReadOnlyPlace
{
    const char *name;
    bool folder; // the folder is read-only, not the file
    const char *why; // as the report words it
    const char *refusal; // how a change is refused, the start of it
};

void PrintTo(const ReadOnlyPlace &p, std::ostream *os)
{
    *os << p.name;
}

class ReadOnlyJournalTest : public JournalTest, public ::testing::WithParamInterface<ReadOnlyPlace>
{
};

TEST_P(ReadOnlyJournalTest, IsLeftAsItIsAndSaidOnce)
{
    const ObeyFilePermissions asAUser;
    if (!asAUser.enforced())
        GTEST_SKIP() << asAUser.whyNot().toStdString();
    const ReadOnlyPlace place = GetParam();
    const QByteArray journalBytes = leave(path, journalFor(path));
    QByteArray half = before;
    std::memset(half.data() + kHeaderLength + kRecordLength, 'X', kRecordLength);
    writeFileBytes(path, half);
    const QString readOnly = place.folder ? QFileInfo(path).absolutePath() : path;
    const QFileDevice::Permissions writable = QFile::permissions(readOnly);
    const auto restore = qScopeGuard([&] { QFile::setPermissions(readOnly, writable); });
    ASSERT_TRUE(QFile::setPermissions(readOnly,
        writable
            & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
                | QFileDevice::WriteOther)));
    errors.clear();

    {
        DBServer db(path);
        ASSERT_TRUE(db.isOpen()) << db.status().toStdString();
        EXPECT_TRUE(db.isReadOnly());
        DBServer second(path); // the same open file: no second report
        EXPECT_TRUE(second.isOpen());
        ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
        EXPECT_EQ(errors[0],
            QStringLiteral("Il giornale delle modifiche interrotte della tabella Gruppo.dbf non si "
                           "può usare né mettere da parte perché %1: è stato lasciato com'è in "
                           "\"%2\", e la tabella, aperta in sola lettura, può contenere una parte "
                           "della modifica interrotta.")
                .arg(QString::fromUtf8(place.why), journal()));
        // A change is refused, and why.
        ASSERT_TRUE(db.goTo(1));
        EXPECT_FALSE(db.fieldPut("NOTE", QStringLiteral("no")));
        EXPECT_TRUE(db.status().startsWith(QString::fromUtf8(place.refusal).arg(path)))
            << db.status().toStdString();
    }
    EXPECT_EQ(fileBytes(path), half);
    EXPECT_EQ(readFileBytes(journal()), journalBytes);
    EXPECT_TRUE(QDir(folder())
                    .entryList({ QStringLiteral("*scartato*") }, QDir::Hidden | QDir::Files)
                    .isEmpty());

    // Said once in the life of the program, however often the table opens.
    errors.clear();
    {
        DBServer again(path);
        EXPECT_TRUE(again.isOpen());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // Writable again: the journal puts the table back, without a word.
    ASSERT_TRUE(QFile::setPermissions(readOnly, writable));
    {
        DBServer db(path);
        ASSERT_TRUE(db.isOpen()) << db.status().toStdString();
        EXPECT_FALSE(db.isReadOnly());
    }
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(journal()));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Places, ReadOnlyJournalTest,
    ::testing::Values(
        ReadOnlyPlace { "read_only_file", false, "il file della tabella è in sola lettura",
            "Il file \"%1\" non si può modificare: è in sola lettura." },
        ReadOnlyPlace { "read_only_folder", true, "la cartella della tabella è in sola lettura",
            "La tabella \"%1\" si apre in sola lettura: accanto c'è il giornale di una modifica "
            "interrotta che non si può usare perché la cartella della tabella è in sola "
            "lettura." }),
    [](const auto &info) { return std::string(info.param.name); });

// The power cut: a group runs in a child process whose calls to the disk
// go through PowerCutIo, cut at the first call, then the second, and so on
// until the group ends before the cut; the last cut comes once the group
// has answered. The table, opened again as the next start would, holds the
// group wholly or not at all, and once the group has answered, wholly. The
// same for the other ways the driver changes the disk: an open that plays
// a journal back or sets one aside, and a save outside a group.
class PowerCutTest : public JournalTest, public ::testing::WithParamInterface<PowerCutIo::Mode>
{
protected:
    // The group: every stored record but the first rewritten, records appended.
    static bool runGroup(DBServer &db)
    {
        if (!db.beginAtomic())
            return false;
        db.goTo(2);
        while (!db.eof()) {
            if (!db.fieldPut("NOTE", QStringLiteral("dopo %1").arg(db.fieldGet("NUM").toInt())))
                return false;
            db.skip(1);
        }
        for (int i = 1; i <= 60; ++i) {
            if (!db.append() || !db.fieldPut("NUM", kStored + i)
                || !db.fieldPut("NOTE", QStringLiteral("nuovo %1").arg(i)))
                return false;
        }
        return db.endAtomic();
    }

    // body in a child with the power cut at call cutAt (0: no cut).
    int runInChild(int cutAt, const std::function<bool()> &body) const
    {
        return WholeFileCrash::powerCut(cutAt, GetParam(), body);
    }

    void cutAtEveryCall(const std::function<void()> &prepare, const std::function<bool()> &body,
        const std::function<void(bool answered)> &check)
    {
        WholeFileCrash::cutAtEveryCall(GetParam(), prepare, body, check);
    }

    QStringList setAside() const
    {
        return QDir(folder()).entryList(
            { QStringLiteral("*scartato*") }, QDir::Hidden | QDir::Files);
    }

    // The table as a group killed half way leaves it (record 2 half
    // rewritten) and the journal it left; returns the journal's bytes.
    QByteArray halfWayWithItsJournal(QByteArray &half)
    {
        const QByteArray journalBytes = leave(path, journalFor(path));
        half = before;
        std::memset(half.data() + kHeaderLength + kRecordLength, 'X', kRecordLength);
        return journalBytes;
    }
};

TEST_P(PowerCutTest, TableIsBeforeOrAfterTheGroupAtEveryCall)
{
    const auto group = [this] {
        DBServer db(path);
        return db.isOpen() && runGroup(db);
    };
    ASSERT_EQ(runInChild(0, group), 0);
    const QByteArray after = fileBytes(path);
    ASSERT_NE(withoutDate(after), withoutDate(before));

    int befores = 0, afters = 0, between = 0;
    cutAtEveryCall([&] { writeFileBytes(path, before); }, group,
        [&](bool answered) {
            const QByteArray left = withoutDate(fileBytes(path));
            if (left != withoutDate(before) && left != withoutDate(after))
                ++between; // only the journal can mend that
            {
                DBServer db(path); // the next start
                ASSERT_TRUE(db.isOpen()) << db.status().toStdString();
                EXPECT_TRUE(db.damage().isEmpty()) << db.damage().toStdString();
            }
            const QByteArray found = withoutDate(fileBytes(path));
            const bool isBefore = found == withoutDate(before);
            const bool isAfter = found == withoutDate(after);
            EXPECT_TRUE(isBefore || isAfter);
            befores += isBefore;
            afters += isAfter;
            EXPECT_FALSE(QFileInfo::exists(journal()));
            EXPECT_TRUE(setAside().isEmpty()) << setAside().join(' ').toStdString();
            EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
            if (answered) {
                EXPECT_TRUE(isAfter) << "a group that answered is on the disk";
            }
        });
    EXPECT_GT(befores, 0);
    EXPECT_GT(afters, 0);
    if (GetParam().keepUnsyncedData) {
        EXPECT_GT(between, 0) << "no cut left a half-written table: the test proves nothing";
    }
}

// An open that plays a journal back: once it has answered, the table is
// back for good and the journal gone for good; cut before, the next open
// plays the journal back again.
TEST_P(PowerCutTest, AJournalPlayedBackStaysPlayedBack)
{
    QByteArray half;
    const QByteArray journalBytes = halfWayWithItsJournal(half);
    int halves = 0;
    cutAtEveryCall(
        [&] {
            writeFileBytes(path, half);
            writeFileBytes(journal(), journalBytes);
        },
        [this] { return DBServer(path).isOpen(); },
        [&](bool) {
            halves += fileBytes(path) == half;
            {
                DBServer db(path); // the next start
                ASSERT_TRUE(db.isOpen()) << db.status().toStdString();
            }
            EXPECT_EQ(fileBytes(path), before);
            EXPECT_FALSE(QFileInfo::exists(journal()));
            EXPECT_TRUE(setAside().isEmpty()) << setAside().join(' ').toStdString();
            EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        });
    EXPECT_GT(halves, 0) << "no cut came before the play-back: the test proves nothing";
}

// An open that sets a journal aside: once it has answered, the journal is
// aside for good, under its new name with all its bytes, and the next open
// has nothing to say; cut before, the next open sets it aside and says so.
TEST_P(PowerCutTest, AJournalSetAsideStaysAside)
{
    const QString twin = folder() + QStringLiteral("Gemella.dbf");
    ASSERT_TRUE(QFile::copy(path, twin));
    const QByteArray journalBytes = leave(twin, journalFor(twin));
    ASSERT_TRUE(QFile::remove(TableJournal::pathFor(twin)));
    const QString aside = journal() + QStringLiteral("-scartato");
    cutAtEveryCall(
        [&] {
            for (const QString &name : setAside())
                QFile::remove(folder() + name);
            writeFileBytes(journal(), journalBytes);
        },
        [this] { return DBServer(path).isOpen(); },
        [&](bool answered) {
            errors.clear();
            {
                DBServer db(path); // the next start
                ASSERT_TRUE(db.isOpen()) << db.status().toStdString();
            }
            if (answered) {
                EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
            }
            EXPECT_FALSE(QFileInfo::exists(journal()));
            EXPECT_EQ(setAside(), QStringList { QFileInfo(aside).fileName() });
            EXPECT_EQ(readFileBytes(aside), journalBytes);
            EXPECT_EQ(fileBytes(path), before);
        });
}

// A change saved outside a group (DBServer::sync, once per user action) is
// on the disk once the save has answered.
TEST_P(PowerCutTest, ASavedChangeStaysSaved)
{
    const auto save = [this] {
        DBServer db(path);
        return db.goTo(5) && db.fieldPut("NOTE", QStringLiteral("salvata")) && db.sync();
    };
    ASSERT_EQ(runInChild(0, save), 0);
    const QByteArray after = fileBytes(path);
    ASSERT_NE(withoutDate(after), withoutDate(before));
    cutAtEveryCall([&] { writeFileBytes(path, before); }, save,
        [&](bool answered) {
            const QByteArray found = withoutDate(fileBytes(path));
            EXPECT_TRUE(found == withoutDate(before) || found == withoutDate(after));
            if (answered) {
                EXPECT_EQ(found, withoutDate(after)) << "a saved change is on the disk";
            }
        });
}

INSTANTIATE_TEST_SUITE_P(Modes, PowerCutTest, ::testing::ValuesIn(PowerCutIo::kModes),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
