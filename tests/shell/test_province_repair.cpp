#include "FailingReads.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "LeftJournal.h"
#include "ObeyFilePermissions.h"
#include "ScriptedPrompt.h"
#include "Seam.h"
#include "TempDataDir.h"

#include "runtime/DBServer.h"
#include "runtime/TableJournal.h"
#include "shell/App.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// The province table as the program finds it at start, damaged in the ways a
// crash, a copy cut short or another program leave it, through the real
// start-up: what the user is told, the copy of the damaged file kept aside,
// the provinces the repaired table holds, and that a sound table is not
// written at all.

namespace {

QString shareFolder()
{
    const QString fromEnv = qEnvironmentVariable("TV_SHARE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(TV_BINARY_DIR "/share/tervanola") : fromEnv;
}

int headerLength(const QByteArray &table)
{
    return qFromLittleEndian<quint16>(table.constData() + 8);
}

int recordLength(const QByteArray &table)
{
    return qFromLittleEndian<quint16>(table.constData() + 10);
}

QByteArray withCount(QByteArray table, quint32 count)
{
    qToLittleEndian(count, table.data() + 4);
    return table;
}

// The names in a table's bytes, in record order, deleted ones left out.
QStringList namesIn(const QByteArray &table)
{
    const int head = headerLength(table), rl = recordLength(table);
    const int count = qFromLittleEndian<quint32>(table.constData() + 4);
    QStringList names;
    for (int r = 0; r < count; ++r) {
        const char *rec = table.constData() + head + r * rl;
        if (rec[0] != '*')
            names << QString::fromLatin1(rec + 1, 20).trimmed();
    }
    return names;
}

const QDateTime kLongAgo(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);

struct DamageCase
{
    const char *name;
    std::function<QByteArray(const QByteArray &shipped)> damage;
    // The message, with COPY where the kept copy's path goes; empty: none.
    QString message;
    QString kind; // "warning" (the table was mended) or "error"
    std::function<QStringList(const QStringList &shipped)> provinces;
    bool tableUntouched;
    // "Province.ntx" left as it was: so it is wherever the table the start
    // leaves holds the provinces of the sound one, which the index already fits.
    bool indexUntouched;
    bool readOnly = false;
};

// Tests are listed by the case's name rather than its bytes.
void PrintTo(const DamageCase &c, std::ostream *os)
{
    *os << c.name;
}

const QString kRepairedPrefix = QStringLiteral("La tabella delle province \"Province.IRR\" era ");
const QString kKeptAs = QStringLiteral(". Il file danneggiato è stato conservato come \"COPY\".");
const QString kReplaced = QStringLiteral(": è stata sostituita con quella distribuita con il "
                                         "programma");

QStringList same(const QStringList &shipped)
{
    return shipped;
}

std::vector<DamageCase> damageCases()
{
    return {
        { "header counting fewer records than the file holds",
            [](const QByteArray &t) { return withCount(t, 3); },
            kRepairedPrefix
                + "danneggiata (l'intestazione contava 3 record, il file ne conteneva 32 "
                  "interi): è stata riparata con i record interi recuperati (32)"
                + kKeptAs,
            "warning", same, false, true },
        { "header only", [](const QByteArray &t) { return t.left(headerLength(t)); },
            kRepairedPrefix
                + "danneggiata (l'intestazione contava 32 record, il file ne conteneva 0 interi)"
                + kReplaced + kKeptAs,
            "warning", same, false, true },
        { "cut short in the eleventh record",
            [](const QByteArray &t) { return t.left(headerLength(t) + 10 * recordLength(t) + 15); },
            kRepairedPrefix
                + "danneggiata (l'intestazione contava 32 record, il file ne conteneva 10 "
                  "interi): è stata riparata con i record interi recuperati (10)"
                + kKeptAs,
            "warning", [](const QStringList &s) { return s.mid(0, 10); }, false, false },
        { "not a table at all",
            [](const QByteArray &) {
                return QByteArray("questo file non e' una tabella, e basta");
            },
            kRepairedPrefix + "illeggibile (il file non è una tabella dBASE III)" + kReplaced
                + kKeptAs,
            "warning", same, false, true },
        { "bytes of no record after the end mark",
            [](const QByteArray &t) { return t + QByteArray(recordLength(t), 'x'); },
            kRepairedPrefix
                + "danneggiata (il file conteneva dati estranei dopo i 32 record che "
                  "l'intestazione contava): è stata riparata con i record interi recuperati (32)"
                + kKeptAs,
            "warning", same, false, true },
        { "a bit flipped in a province's name",
            [](QByteArray t) {
                t[headerLength(t) + 4 * recordLength(t) + 1] ^= 0x01;
                return t;
            },
            QString(), "",
            [](QStringList s) {
                QString &fifth = s[4];
                fifth[0] = QChar(fifth.at(0).unicode() ^ 0x01);
                return s;
            },
            true, false },
        { "a province marked deleted",
            [](QByteArray t) {
                t[headerLength(t) + recordLength(t)] = '*';
                return t;
            },
            QString(), "",
            [](QStringList s) {
                s.removeAt(1);
                return s;
            },
            false, false },
        { "sound", [](const QByteArray &t) { return t; }, QString(), "", same, true, true },
        { "sound and read-only", [](const QByteArray &t) { return t; }, QString(), "", same, true,
            true, true },
        { "read-only, header counting fewer records than the file holds",
            [](const QByteArray &t) { return withCount(t, 3); },
            "La tabella delle province \"Province.IRR\" è danneggiata (l'intestazione conta 3 "
            "record, il file ne contiene 32 interi), ma il file è in sola lettura e non è stato "
            "riparato.",
            "error", nullptr, true, true, true },
    };
}

// The program's start over a data folder of its own.
class ProvinceStart : public ::testing::Test
{
protected:
    void SetUp() override { QApplication::setQuitOnLastWindowClosed(false); }

    QString table() const { return m_data.zolvena() + "Province.IRR"; }
    QString index() const { return m_data.zolvena() + "Province.ntx"; }
    QStringList keptCopies() const
    {
        return QDir(m_data.zolvena()).entryList({ "Province-danneggiata-*" }, QDir::Files);
    }

    // The program's start, as far as its main window, then its end.
    std::vector<ScriptedPrompt::Shown> start()
    {
        ScriptedPrompt::Scope prompt;
        std::unique_ptr<MainWindow> window = App::startUp(shareFolder());
        window->close();
        return prompt->shown();
    }

    void ageFiles()
    {
        for (const QString &path : { table(), index() }) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            ASSERT_TRUE(file.setFileTime(kLongAgo, QFileDevice::FileModificationTime));
        }
    }

    static bool untouched(const QString &path, const QByteArray &before)
    {
        return readFileBytes(path) == before && QFileInfo(path).lastModified() == kLongAgo;
    }

    TempDataDir m_data;
    // The start installs the programs' own reporting: the test's goes back after.
    const Seam<DBServer::ErrorHook> m_errorHook { DBServer::setErrorHook, DBServer::ErrorHook() };
};

class ProvinceRepair : public ProvinceStart, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(ProvinceRepair, AtStart)
{
    const DamageCase &c = GetParam();
    const QByteArray shipped = readFileBytes(TempDataDir::shippedDir() + "/Province.IRR");
    ASSERT_EQ(qFromLittleEndian<quint32>(shipped.constData() + 4), 32u);
    const QStringList shippedNames = namesIn(shipped);

    // A first start makes the data folder as a new user finds it.
    EXPECT_TRUE(start().empty());
    const QByteArray soundIndex = readFileBytes(index());

    const QByteArray damaged = c.damage(shipped);
    writeFileBytes(table(), damaged);
    ageFiles();
    ObeyFilePermissions asAUser;
    if (c.readOnly) {
        if (!asAUser.enforced())
            GTEST_SKIP() << asAUser.whyNot().toStdString();
        QFile::setPermissions(table(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    }

    const std::vector<ScriptedPrompt::Shown> shown = start();

    const QString copy = m_data.zolvena() + "Province-danneggiata-"
        + QDate::currentDate().toString("yyyyMMdd") + ".IRR";
    if (c.message.isEmpty()) {
        EXPECT_TRUE(shown.empty()) << shown.front().text.toStdString();
    } else {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front().kind, c.kind);
        // A mended table lost what could not be read back: a warning, with
        // the title the program's warnings carry.
        if (c.kind == "warning") {
            EXPECT_EQ(shown.front().title, "Attenzione!!");
        }
        EXPECT_EQ(shown.front().text, QString(c.message).replace("COPY", copy));
    }
    const bool copyKept = c.message.contains("COPY");
    if (copyKept) {
        EXPECT_EQ(keptCopies(), QStringList { QFileInfo(copy).fileName() });
        EXPECT_EQ(readFileBytes(copy), damaged);
    } else {
        EXPECT_TRUE(keptCopies().isEmpty());
    }
    EXPECT_EQ(untouched(table(), damaged), c.tableUntouched);
    EXPECT_EQ(untouched(index(), soundIndex), c.indexUntouched);
    if (!c.provinces)
        return; // left as it was

    // The table the start leaves is sound, holds the provinces recovered, and
    // its index is the one the program itself would write.
    const QByteArray repaired = readFileBytes(table());
    EXPECT_EQ(namesIn(repaired), c.provinces(shippedNames));
    EXPECT_EQ(repaired.size(),
        headerLength(repaired) + namesIn(repaired).size() * recordLength(repaired) + 1);
    {
        DBServer province(table());
        ASSERT_TRUE(province.isOpen());
        EXPECT_TRUE(province.damage().isEmpty()) << province.damage().toStdString();
        EXPECT_TRUE(province.indexIsCurrent(index(), "_Field->Nome"));
    }

    // The next start finds nothing to do and writes nothing.
    const QByteArray repairedIndex = readFileBytes(index());
    ageFiles();
    EXPECT_TRUE(start().empty());
    EXPECT_TRUE(untouched(table(), repaired));
    EXPECT_TRUE(untouched(index(), repairedIndex));
}

INSTANTIATE_TEST_SUITE_P(DamagedProvinceTables, ProvinceRepair, ::testing::ValuesIn(damageCases()),
    [](const ::testing::TestParamInfo<DamageCase> &info) {
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
        return name.toStdString();
    });

// A repair never writes a table built from a read the disk did not finish:
// the province table, or the shipped one that would replace it, of which
// the disk does not give every record, leaves the table as it was, and the
// start says why.
struct UnreadableCase
{
    const char *name;
    std::function<QByteArray(const QByteArray &shipped)> damage;
    // The file whose records the disk does not give, from the data folder.
    std::function<QString(const QString &dataFolder)> unreadable;
    // The message, with COPY where the kept copy's path goes and FILE where
    // the unreadable file's.
    QString message;
};

void PrintTo(const UnreadableCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProvinceRepairReads : public ProvinceStart,
                            public ::testing::WithParamInterface<UnreadableCase>
{
};

TEST_P(ProvinceRepairReads, LeaveTheTableAsItWas)
{
    const UnreadableCase &c = GetParam();
    const QByteArray shipped = readFileBytes(TempDataDir::shippedDir() + "/Province.IRR");
    EXPECT_TRUE(start().empty());
    const QByteArray soundIndex = readFileBytes(index());
    const QByteArray damaged = c.damage(shipped);
    writeFileBytes(table(), damaged);
    ageFiles();

    const QString unreadable = c.unreadable(m_data.zolvena());
    std::vector<ScriptedPrompt::Shown> shown;
    {
        const std::unique_ptr<FailingReads> failing = FailingReads::ofRecords(unreadable, 1);
        ASSERT_TRUE(failing);
        shown = start();
    }

    const QString copy = m_data.zolvena() + "Province-danneggiata-"
        + QDate::currentDate().toString("yyyyMMdd") + ".IRR";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().kind, "error");
    EXPECT_EQ(
        shown.front().text, QString(c.message).replace("COPY", copy).replace("FILE", unreadable));
    EXPECT_TRUE(untouched(table(), damaged));
    EXPECT_TRUE(untouched(index(), soundIndex));
    // A copy kept aside is the damaged file whole, or there is none.
    if (c.message.contains("COPY")) {
        EXPECT_EQ(readFileBytes(copy), damaged);
    } else {
        EXPECT_TRUE(keptCopies().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Disks, ProvinceRepairReads,
    ::testing::Values(
        UnreadableCase { "TheDamagedTable", [](const QByteArray &t) { return withCount(t, 3); },
            [](const QString &data) { return data + "Province.IRR"; },
            "La tabella delle province \"Province.IRR\" non si può leggere per intero (errore "
            "di lettura o scrittura del disco): non è stata controllata né riparata." },
        UnreadableCase { "TheShippedTable",
            [](const QByteArray &t) { return t.left(headerLength(t)); },
            [](const QString &) { return TempDataDir::shippedDir() + "/Province.IRR"; },
            "La tabella delle province \"Province.IRR\" è danneggiata (l'intestazione conta 32 "
            "record, il file ne contiene 0 interi), ma non è stato possibile ripararla "
            "(impossibile leggere \"FILE\": errore di lettura o scrittura del disco); il file "
            "danneggiato è stato conservato come \"COPY\"." }),
    [](const auto &info) { return std::string(info.param.name); });

// A second damaged file on the same day keeps the first copy and is put
// beside it under the next number.
TEST(ProvinceRepairCopies, AreNumberedWithinADay)
{
    QApplication::setQuitOnLastWindowClosed(false);
    TempDataDir data;
    const Seam silent(DBServer::setErrorHook, DBServer::ErrorHook());
    const QByteArray shipped = readFileBytes(TempDataDir::shippedDir() + "/Province.IRR");
    const QString stem
        = data.zolvena() + "Province-danneggiata-" + QDate::currentDate().toString("yyyyMMdd");
    for (quint32 count : { 3u, 5u }) {
        writeFileBytes(data.zolvena() + "Province.IRR", withCount(shipped, count));
        ScriptedPrompt::Scope prompt;
        App::startUp(shareFolder())->close();
        ASSERT_EQ(prompt->shown().size(), 1u);
    }
    EXPECT_EQ(readFileBytes(stem + ".IRR"), withCount(shipped, 3));
    EXPECT_EQ(readFileBytes(stem + "-2.IRR"), withCount(shipped, 5));
    EXPECT_EQ(readFileBytes(data.zolvena() + "Province.IRR").size(), shipped.size());
}

// A table spelt otherwise on disk is the same table: it is mended in place
// and named as it is spelt.
TEST(ProvinceRepairNames, FollowTheFileAsItIsSpelt)
{
    QApplication::setQuitOnLastWindowClosed(false);
    TempDataDir data;
    const Seam silent(DBServer::setErrorHook, DBServer::ErrorHook());
    const QByteArray shipped = readFileBytes(TempDataDir::shippedDir() + "/Province.IRR");
    writeFileBytes(data.zolvena() + "PROVINCE.IRR", withCount(shipped, 3));

    ScriptedPrompt::Scope prompt;
    App::startUp(shareFolder())->close();

    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_TRUE(prompt->shown().front().text.startsWith(
        "La tabella delle province \"PROVINCE.IRR\" era danneggiata (l'intestazione contava 3 "))
        << prompt->shown().front().text.toStdString();
    EXPECT_EQ(QDir(data.zolvena())
                  .entryList({ "*.IRR" }, QDir::Files, QDir::Name)
                  .filter("rovince", Qt::CaseInsensitive),
        (QStringList { "PROVINCE.IRR",
            "Province-danneggiata-" + QDate::currentDate().toString("yyyyMMdd") + ".IRR" }));
    EXPECT_EQ(namesIn(readFileBytes(data.zolvena() + "PROVINCE.IRR")), namesIn(shipped));
}

// Where no copy of the damaged file can be kept (a data folder the user may
// not write in), the table is not touched and the user is told why.
TEST(ProvinceRepairCopies, WithoutRoomForTheCopyNothingIsTouched)
{
    QApplication::setQuitOnLastWindowClosed(false);
    TempDataDir data;
    const ObeyFilePermissions asAUser;
    if (!asAUser.enforced())
        GTEST_SKIP() << asAUser.whyNot().toStdString();
    const Seam silent(DBServer::setErrorHook, DBServer::ErrorHook());
    {
        ScriptedPrompt::Scope prompt;
        App::startUp(shareFolder())->close(); // the data folder as a new user finds it
    }
    const QString table = data.zolvena() + "Province.IRR";
    const QByteArray damaged
        = withCount(readFileBytes(TempDataDir::shippedDir() + "/Province.IRR"), 3);
    writeFileBytes(table, damaged);
    const QFileDevice::Permissions folder = QFile::permissions(data.zolvena());
    ASSERT_TRUE(
        QFile::setPermissions(data.zolvena(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    ScriptedPrompt::Scope prompt;
    App::startUp(shareFolder())->close();
    QFile::setPermissions(data.zolvena(), folder);

    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown().front().kind, "error");
    const QString copy = data.zolvena() + "Province-danneggiata-"
        + QDate::currentDate().toString("yyyyMMdd") + ".IRR";
    EXPECT_TRUE(prompt->shown().front().text.startsWith(
        "La tabella delle province \"Province.IRR\" è danneggiata (l'intestazione conta 3 record, "
        "il file ne contiene 32 interi), ma non è stata riparata: impossibile conservarne una "
        "copia in \""
        + copy + "\" ("))
        << prompt->shown().front().text.toStdString();
    EXPECT_EQ(readFileBytes(table), damaged);
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// A journal of another table beside the province table (a work balance's,
// left by a program that died, copied or renamed there): the start sets it
// aside, says so once, and the province table stays as it is.
TEST(ProvinceTableJournal, OfAnotherTableIsSetAsideAndSaidOnceAtStart)
{
    QApplication::setQuitOnLastWindowClosed(false);
    TempDataDir data;
    const Seam silent(DBServer::setErrorHook, DBServer::ErrorHook());
    {
        ScriptedPrompt::Scope prompt;
        App::startUp(shareFolder())->close(); // the data folder as a new user finds it
    }
    const QString table = data.zolvena() + "Province.IRR";
    const QByteArray provinces = readFileBytes(table);
    const QString other = data.zolvena() + "Ra.IRR";
    const QByteArray journal = leaveJournal(other, journalOfAGroup(other));
    ASSERT_TRUE(QFile::rename(TableJournal::pathFor(other), TableJournal::pathFor(table)));

    std::vector<ScriptedPrompt::Shown> shown;
    {
        ScriptedPrompt::Scope prompt;
        App::startUp(shareFolder())->close();
        shown = prompt->shown();
    }

    const QString aside = TableJournal::pathFor(table) + "-scartato";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().kind, "warning");
    EXPECT_EQ(shown.front().text,
        QStringLiteral("Il giornale delle modifiche interrotte della tabella Province.IRR è stato "
                       "scritto per un altro file: non è stato usato ed è stato messo da parte in "
                       "\"%1\", e la tabella, lasciata com'è, può contenere una parte della "
                       "modifica interrotta.")
            .arg(aside));
    EXPECT_EQ(readFileBytes(table), provinces);
    EXPECT_EQ(readFileBytes(aside), journal);
    EXPECT_FALSE(QFileInfo::exists(TableJournal::pathFor(table)));

    ScriptedPrompt::Scope again;
    App::startUp(shareFolder())->close();
    EXPECT_TRUE(again->shown().empty());
}

} // namespace

// A first start on a full disk: the shipped tables cannot be copied into the
// new data folder. The user reads it once, over the main window, as a full
// disk naming the tables, and no empty or half table is left to be kept at
// the next start.
TEST(FirstStartOnAFullDisk, SaysOnceWhichShippedTablesAreMissing)
{
    QApplication::setQuitOnLastWindowClosed(false);
    TempDataDir data;
    const Seam silent(DBServer::setErrorHook, DBServer::ErrorHook());
    ScriptedPrompt::Scope prompt;
    {
        FileSizeLimit limit(0);
        App::startUp(shareFolder())->close();
    }

    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown().front().kind, "error");
    const QString text = prompt->shown().front().text;
    EXPECT_TRUE(text.startsWith("Non tutti i file forniti con il programma")) << text.toStdString();
    EXPECT_EQ(text.count(QString::fromUtf8("il disco è pieno")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains("Province.IRR")) << text.toStdString();
    EXPECT_EQ(QDir(data.zolvena()).entryList(QDir::Files | QDir::Hidden), QStringList {});
}
