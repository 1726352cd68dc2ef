#include "dbf_fixture.h"

#include "FailingReads.h"
#include "FileBytes.h"
#include "Seam.h"
#include "runtime/DriverMessages.h"
#include "runtime/PosixIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// A table whose file disagrees with its header's count (cut in the middle of
// a record, or holding whole records beyond the count), one record of which
// the disk does not give, or one whose current record keeps a change the
// disk did not take, is never copied, packed or changed: the operation is
// refused with one sentence naming the file, and both the table and the
// copy's target keep their bytes.

namespace {

const DBStructure kFields = { { "NPROG", 'N', 4, 0 }, { "NOTA", 'C', 12, 0 } };
constexpr int kRecords = 5;

// The header's count, as the file's first bytes give it.
quint32 countIn(const QByteArray &table)
{
    return qFromLittleEndian<quint32>(table.constData() + 4);
}

struct Damage
{
    const char *label;
    // Damages the table at path; what it returns must live while the
    // operation runs (a seam), or is null.
    std::function<std::shared_ptr<void>(const QString &path)> apply;
    // The sentence the operation is refused with.
    std::function<QString(const QString &path)> sentence;
    // Done on the server the operation then runs on, if anything.
    std::function<void(DBServer &db)> onOpen = {};
};

// Cut after two and a half records: the header still counts five.
std::shared_ptr<void> cutShort(const QString &path)
{
    qint64 header = 0;
    qint64 record = 0;
    EXPECT_TRUE(FailingReads::recordLayout(path, header, record));
    QFile file(path);
    EXPECT_TRUE(file.resize(header + 2 * record + record / 2));
    return nullptr;
}

// The header counts three of the five whole records the file holds.
std::shared_ptr<void> countingFewer(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray count(4, '\0');
    qToLittleEndian<quint32>(3, count.data());
    EXPECT_TRUE(file.seek(4));
    EXPECT_EQ(file.write(count), 4);
    return nullptr;
}

// The fourth record is one the disk does not give.
std::shared_ptr<void> fourthUnreadable(const QString &path)
{
    return FailingReads::ofRecords(path, 4, 4);
}

// The file whose writes the disk refuses, as a failing disk refuses them.
struct stat refusedFile
{
};

ssize_t refusesWritesToTheFile(int fd, const void *data, size_t size, off_t offset)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) == 0 && st.st_dev == refusedFile.st_dev
        && st.st_ino == refusedFile.st_ino) {
        errno = EIO;
        return -1;
    }
    return ::pwrite(fd, data, size, offset);
}

// Every write to the table fails: a change of its first record stays with
// the server, and a copy or pack made without it would pass for the table.
std::shared_ptr<void> writesRefused(const QString &path)
{
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &refusedFile), 0);
    PosixIo::Calls calls = PosixIo::calls();
    calls.pwrite = refusesWritesToTheFile;
    return std::make_shared<Seam<PosixIo::Calls>>(setPosixIoCalls, calls);
}

void changeTheFirstRecord(DBServer &db)
{
    ASSERT_TRUE(db.goTop());
    ASSERT_TRUE(db.fieldPut("NOTA", QStringLiteral("cambiata")));
}

const Damage kCutShort { "CutInTheMiddleOfARecord", cutShort, [](const QString &) {
                            return QStringLiteral("Il file \"Fonte.dbf\" è danneggiato: registra "
                                                  "5 record ma ne contiene per intero solo 2.");
                        } };
const Damage kBeyond { "WholeRecordsBeyondTheCount", countingFewer, [](const QString &) {
                          return QStringLiteral("Il file \"Fonte.dbf\" è danneggiato: registra 3 "
                                                "record ma ne contiene per intero 5.");
                      } };
const Damage kUnreadable { "ARecordTheDiskDoesNotGive", fourthUnreadable,
    [](const QString &path) { return FailingReads::sentenceFor(path); } };
const Damage kChangeNotTaken { "AChangeTheDiskDoesNotTake", writesRefused,
    [](const QString &path) {
        return QStringLiteral("Impossibile salvare il record 1: errore di scrittura in \"%1\": "
                              "errore di lettura o scrittura del disco.")
            .arg(path);
    },
    changeTheFirstRecord };

struct Operation
{
    const char *label;
    // Runs the operation on db; target is a table already there that a
    // copy would replace.
    std::function<bool(DBServer &db, const QString &target)> run;
    // The refusal as the server says it, from the sentence of the damage.
    std::function<QString(const QString &sentence)> refusal;
};

QString asIs(const QString &sentence)
{
    return sentence;
}

const Operation kCopyDb { "CopyDb",
    [](DBServer &db, const QString &target) { return db.copyDB(target); }, asIs };
const Operation kCopyDbOfSomeFields { "CopyDbOfSomeFields",
    [](DBServer &db, const QString &target) { return db.copyDB(target, { "NOTA" }); }, asIs };
const Operation kCopyDbBytes { "CopyDbBytes",
    [](DBServer &db, const QString &) {
        QByteArray bytes("what was there");
        const bool copied = db.copyDBBytes(bytes);
        // Nothing of a refused copy reaches the caller's bytes.
        EXPECT_EQ(bytes, "what was there");
        return copied;
    },
    asIs };
// A pack rewrites the table from the records it reads, deleted or not.
const Operation kPack { "Pack", [](DBServer &db, const QString &) { return db.pack(); }, asIs };
const Operation kFieldPut { "FieldPutAndCommit",
    [](DBServer &db, const QString &) {
        return db.goTop() && db.fieldPut("NOTA", QStringLiteral("cambiata")) && db.commit();
    },
    [](const QString &sentence) {
        return QStringLiteral("Impossibile salvare il record 1: %1.").arg(asClause(sentence));
    } };
const Operation kAppend { "Append", [](DBServer &db, const QString &) { return db.append(); },
    [](const QString &sentence) {
        return QStringLiteral("Impossibile aggiungere un record: %1.").arg(asClause(sentence));
    } };
const Operation kDelete { "DeleteRecord",
    [](DBServer &db, const QString &) { return db.goTop() && db.deleteRecord(); },
    [](const QString &sentence) {
        return QStringLiteral("Impossibile salvare il record 1: %1.").arg(asClause(sentence));
    } };
// No record of the text is added: none can be said to remain.
const Operation kAppendDelimited { "AppendDelimited",
    [](DBServer &db, const QString &target) {
        const QString text = QFileInfo(target).absolutePath() + "/righe.csv";
        writeFileBytes(text, "6,giorno 6\n7,giorno 7\n");
        const int appended = db.appendDelimited(text);
        EXPECT_TRUE(QFile::remove(text));
        return appended >= 0;
    },
    asIs };

// Fonte.dbf of five records, and Copia.dbf, a table already there that a
// copy would replace.
class DamagedTableTest : public DbfTest
{
protected:
    void SetUp() override
    {
        DbfTest::SetUp();
        source = createTable("Fonte.dbf", kFields);
        DBServer db(source);
        for (int day = 1; day <= kRecords; ++day) {
            ASSERT_TRUE(db.append());
            ASSERT_TRUE(db.fieldPut("NPROG", day));
            ASSERT_TRUE(db.fieldPut("NOTA", QStringLiteral("giorno %1").arg(day)));
        }
        ASSERT_TRUE(db.commit());
        db.close();
        target = createTable("Copia.dbf", { { "X", 'C', 1, 0 } });
        DBServer other(target);
        ASSERT_TRUE(other.append());
        ASSERT_TRUE(other.fieldPut("X", QStringLiteral("y")));
    }

    QString source;
    QString target;
};

class DamagedTable : public DamagedTableTest,
                     public ::testing::WithParamInterface<std::tuple<Damage, Operation>>
{
};

TEST_P(DamagedTable, IsRefusedWithOneSentenceAndKeepsItsBytes)
{
    const auto &[damage, operation] = GetParam();
    const std::shared_ptr<void> failing = damage.apply(source);
    const QByteArray sourceBefore = fileBytes(source);
    const QByteArray targetBefore = fileBytes(target);

    {
        DBServer db(source);
        ASSERT_TRUE(db.isOpen());
        if (damage.onOpen)
            damage.onOpen(db);
        errors.clear();
        EXPECT_FALSE(operation.run(db, target));
        EXPECT_EQ(db.status(), operation.refusal(damage.sentence(source)));
        db.close();
    }
    EXPECT_EQ(fileBytes(source), sourceBefore);
    EXPECT_EQ(fileBytes(target), targetBefore);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), (QStringList { "Copia.dbf", "Fonte.dbf" }))
        << "nothing written beside";
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Damage, Operation>> &info)
{
    return std::string(std::get<0>(info.param).label) + "_" + std::get<1>(info.param).label;
}

INSTANTIATE_TEST_SUITE_P(Copies, DamagedTable,
    ::testing::Combine(::testing::Values(kCutShort, kBeyond, kUnreadable, kChangeNotTaken),
        ::testing::Values(kCopyDb, kCopyDbOfSomeFields, kCopyDbBytes, kPack)),
    caseName);

// A change would set the header's count and cut the file to it: the records
// past the count, or the part of one, would be lost.
INSTANTIATE_TEST_SUITE_P(Changes, DamagedTable,
    ::testing::Combine(::testing::Values(kCutShort, kBeyond),
        ::testing::Values(kFieldPut, kAppend, kDelete, kAppendDelimited)),
    caseName);

// Emptying keeps nothing of what was read: a damaged table may be emptied,
// a change it could not take going with its records, and then takes
// changes again.
class DamagedTableZap : public DamagedTableTest, public ::testing::WithParamInterface<Damage>
{
};

TEST_P(DamagedTableZap, EmptiesItAndTheTableTakesChangesAgain)
{
    const std::shared_ptr<void> failing = GetParam().apply(source);
    {
        DBServer db(source);
        ASSERT_TRUE(db.goTop());
        ASSERT_TRUE(db.fieldPut("NOTA", QStringLiteral("persa")));
        ASSERT_TRUE(db.zap()) << db.status().toStdString();
        EXPECT_EQ(db.recCount(), 0);
        EXPECT_TRUE(db.damage().isEmpty()) << db.damage().toStdString();
        ASSERT_TRUE(db.append()) << db.status().toStdString();
        ASSERT_TRUE(db.fieldPut("NPROG", 9));
        ASSERT_TRUE(db.commit()) << db.status().toStdString();
    }
    DBServer reopened(source);
    EXPECT_TRUE(reopened.damage().isEmpty()) << reopened.damage().toStdString();
    EXPECT_EQ(reopened.recCount(), 1);
    EXPECT_EQ(countIn(fileBytes(source)), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedTableZap, ::testing::Values(kCutShort, kBeyond),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
