#include "FileSizeLimit.h"
#include "dbf_fixture.h"
#include "runtime/TableJournal.h"

#include <QFileInfo>
#include <optional>

#include <gtest/gtest.h>

// A group of changes abandoned instead of ended (abortAtomic) leaves the
// table as it was before the group: the file, byte for byte, and what every
// server of the program shows of it, whatever the group had done and even
// on a disk that takes nothing more.

namespace {

const DBStructure kFields = { { "NUM", 'N', 6, 0 }, { "NOTE", 'C', 90, 0 } };
constexpr int kStored = 150;
constexpr int kStart = 7; // the record the group's server is on when it begins

// Where a group is abandoned: what it did before, and how the disk stands.
struct AbortCase
{
    const char *name;
    int rewritten; // records 2.. rewritten (their NOTE, which the index orders by)
    int appended;
    bool commitInside; // a commit in the group, which writes the index file
    bool refusal; // a change the table refuses, the reason to abandon
    bool fullDisk; // nothing more can be written when the abort comes
    bool abortSucceeds; // false: the index file the group wrote cannot be put back
};

void PrintTo(const AbortCase &c, std::ostream *os)
{
    *os << c.name;
}

// The numbers of the records in the server's active order, from the top.
std::vector<int> walk(DBServer &db)
{
    std::vector<int> numbers;
    const int at = db.recNo();
    for (db.goTop(); !db.eof(); db.skip())
        numbers.push_back(db.recNo());
    db.goTo(at);
    return numbers;
}

class GroupAbortTest : public DbfTest, public ::testing::WithParamInterface<AbortCase>
{
protected:
    void SetUp() override
    {
        DbfTest::SetUp();
        path = createTable("Gruppo.dbf", kFields);
        index = folder() + QStringLiteral("Note.ntx");
        DBServer db(path);
        for (int i = 1; i <= kStored; ++i) {
            ASSERT_TRUE(db.append());
            ASSERT_TRUE(db.fieldPut("NUM", i));
            ASSERT_TRUE(db.fieldPut("NOTE", QStringLiteral("prima %1").arg(i, 3, 10, QChar('0'))));
        }
        ASSERT_TRUE(db.createIndex(index, "NOTE"));
        db.close();
        before = fileBytes(path);
        indexBefore = fileBytes(index);
    }

    QString path;
    QString index;
    QByteArray before;
    QByteArray indexBefore;
};

TEST_P(GroupAbortTest, LeavesTheTableAsBeforeTheGroupOnTheDiskAndInEveryServer)
{
    const AbortCase c = GetParam();
    DBServer db(path);
    ASSERT_TRUE(db.setIndex(index));
    DBServer other(path); // another server of the program, in record order
    ASSERT_TRUE(other.setMemoryOrder("NUM"));
    ASSERT_TRUE(db.goTo(kStart));
    ASSERT_TRUE(other.goTo(3));
    const std::vector<int> orderBefore = walk(db);

    ASSERT_TRUE(db.beginAtomic());
    for (int r = 2; r < 2 + c.rewritten; ++r) {
        ASSERT_TRUE(db.goTo(r));
        // Keys that move every rewritten record to the top of the index.
        ASSERT_TRUE(db.fieldPut("NOTE", QStringLiteral("dopo %1").arg(r)));
    }
    for (int i = 1; i <= c.appended; ++i) {
        ASSERT_TRUE(db.append());
        ASSERT_TRUE(db.fieldPut("NUM", kStored + i));
        ASSERT_TRUE(db.fieldPut("NOTE", QStringLiteral("nuovo %1").arg(i)));
    }
    if (c.commitInside) {
        ASSERT_TRUE(db.commit());
        ASSERT_NE(fileBytes(index), indexBefore) << "the group wrote no index";
    }
    if (c.refusal) {
        ASSERT_TRUE(db.goTo(kStored));
        ASSERT_TRUE(db.fieldPut("NOTE", QStringLiteral("in sospeso")));
        EXPECT_FALSE(db.fieldPut("NUM", 1234567)); // wider than the field
    }
    // What the group holds shows in both servers, and none of it on the disk.
    ASSERT_EQ(other.recCount(), kStored + c.appended);
    ASSERT_EQ(fileBytes(path), before);
    errors.clear();

    bool aborted = false;
    {
        std::optional<FileSizeLimit> full;
        if (c.fullDisk)
            full.emplace(0);
        aborted = db.abortAtomic();
    }
    EXPECT_EQ(aborted, c.abortSucceeds) << db.status().toStdString();
    if (c.abortSucceeds) {
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_EQ(fileBytes(index), indexBefore);
    } else {
        ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
        EXPECT_EQ(errors[0], db.status());
        EXPECT_TRUE(db.status().startsWith(QStringLiteral("Le modifiche a \"%1\" sono state "
                                                          "annullate e la tabella è com'era, ma "
                                                          "impossibile scrivere l'indice \"%2\"")
                                               .arg(path, index)))
            << db.status().toStdString();
    }

    // The file, byte for byte (its header's date too), and no journal.
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(TableJournal::pathFor(path)));
    // The servers: the count, the record each is on, its buffered bytes.
    EXPECT_EQ(db.recCount(), kStored);
    EXPECT_EQ(other.recCount(), kStored);
    EXPECT_EQ(db.recNo(), kStart);
    EXPECT_EQ(db.fieldGet("NOTE").toString().trimmed(), QStringLiteral("prima 007"));
    EXPECT_EQ(db.fieldGet("NUM").toInt(), kStart);
    EXPECT_EQ(other.recNo(), 3);
    EXPECT_EQ(other.fieldGet("NOTE").toString().trimmed(), QStringLiteral("prima 003"));
    // The orders: the index walks as before; the memory order finds no appended key.
    EXPECT_EQ(walk(db), orderBefore);
    EXPECT_TRUE(db.seek(QStringLiteral("prima 002")));
    EXPECT_EQ(db.recNo(), 2);
    EXPECT_FALSE(db.seek(QStringLiteral("dopo")));
    EXPECT_FALSE(other.seek(kStored + 1));
    EXPECT_TRUE(other.seek(kStored));
    EXPECT_EQ(other.recNo(), kStored);

    // Nothing of the group comes back when the servers close.
    db.close();
    other.close();
    EXPECT_EQ(fileBytes(path), before);
    if (c.abortSucceeds) {
        EXPECT_EQ(fileBytes(index), indexBefore);
    }
    // The next open rebuilds an index left with the group's keys.
    DBServer again(path);
    ASSERT_TRUE(again.setIndex(index));
    EXPECT_EQ(walk(again), orderBefore);
}

INSTANTIATE_TEST_SUITE_P(Points, GroupAbortTest,
    ::testing::Values(AbortCase { "after_no_change", 0, 0, false, false, false, true },
        AbortCase { "after_one_change", 1, 0, false, false, false, true },
        AbortCase { "after_many_changes", kStored - 1, 0, false, false, false, true },
        AbortCase { "after_appends", 0, 60, false, false, false, true },
        AbortCase { "after_changes_and_appends", kStored - 1, 60, false, false, false, true },
        AbortCase { "after_a_refused_change", 20, 3, false, true, false, true },
        AbortCase { "after_the_index_was_written", 10, 5, true, false, false, true },
        AbortCase { "on_a_full_disk", kStored - 1, 60, false, true, true, true },
        AbortCase {
            "on_a_full_disk_after_the_index_was_written", 10, 5, true, false, true, false }),
    [](const auto &info) { return std::string(info.param.name); });

class GroupAbortRules : public GroupAbortTest
{
};

// The table goes on as any other once a group is abandoned: the next group
// reaches the file, with its journal gone.
TEST_F(GroupAbortRules, TheNextGroupIsSavedAsAnyOther)
{
    DBServer db(path);
    ASSERT_TRUE(db.beginAtomic());
    ASSERT_TRUE(db.goTo(4));
    ASSERT_TRUE(db.fieldPut("NOTE", QStringLiteral("abbandonata")));
    ASSERT_TRUE(db.abortAtomic());
    ASSERT_TRUE(db.beginAtomic());
    ASSERT_TRUE(db.goTo(5));
    ASSERT_TRUE(db.fieldPut("NOTE", QStringLiteral("salvata")));
    ASSERT_TRUE(db.endAtomic());
    db.close();

    DBServer fresh(path);
    ASSERT_TRUE(fresh.goTo(4));
    EXPECT_EQ(fresh.fieldGet("NOTE").toString().trimmed(), QStringLiteral("prima 004"));
    ASSERT_TRUE(fresh.goTo(5));
    EXPECT_EQ(fresh.fieldGet("NOTE").toString().trimmed(), QStringLiteral("salvata"));
    EXPECT_FALSE(QFileInfo::exists(TableJournal::pathFor(path)));
}

// Only the level that began a group may abandon it: an inner level that
// could would take away what the outer one still means to save. Refused,
// nothing is lost, and the outer level then decides.
TEST_F(GroupAbortRules, OnlyTheOutermostLevelAbandonsAGroup)
{
    DBServer db(path);
    EXPECT_FALSE(db.abortAtomic());
    EXPECT_EQ(db.status(),
        QStringLiteral("Impossibile annullare le modifiche a \"%1\": nessun gruppo di modifiche è "
                       "in corso.")
            .arg(path));

    ASSERT_TRUE(db.goTo(4));
    ASSERT_TRUE(db.beginAtomic());
    ASSERT_TRUE(db.fieldPut("NOTE", QStringLiteral("esterna")));
    ASSERT_TRUE(db.beginAtomic());
    ASSERT_TRUE(db.goTo(5));
    ASSERT_TRUE(db.fieldPut("NOTE", QStringLiteral("interna")));
    EXPECT_FALSE(db.abortAtomic());
    EXPECT_EQ(db.status(),
        QStringLiteral("Impossibile annullare le modifiche a \"%1\": si annulla solo dal livello "
                       "più esterno del gruppo.")
            .arg(path));
    EXPECT_EQ(db.fieldGet("NOTE").toString().trimmed(), QStringLiteral("interna"));
    ASSERT_TRUE(db.endAtomic());
    ASSERT_TRUE(db.goTo(4));
    EXPECT_EQ(db.fieldGet("NOTE").toString().trimmed(), QStringLiteral("esterna"));

    ASSERT_TRUE(db.goTo(5));
    ASSERT_TRUE(db.abortAtomic());
    EXPECT_EQ(db.recNo(), 4); // where the group began
    EXPECT_EQ(db.fieldGet("NOTE").toString().trimmed(), QStringLiteral("prima 004"));
    ASSERT_TRUE(db.goTo(5));
    EXPECT_EQ(db.fieldGet("NOTE").toString().trimmed(), QStringLiteral("prima 005"));
    db.close();
    EXPECT_EQ(fileBytes(path), before);
}

// Any server in the group may abandon it at its outermost level, the one
// that began it or another: the change that server holds unwritten goes
// with the group, and it stays on its record, shown as the file holds it,
// as does the server that began the group.
TEST_F(GroupAbortRules, AServerThatDidNotBeginTheGroupDropsItsOwnChangeToo)
{
    DBServer starter(path);
    DBServer db(path);
    ASSERT_TRUE(starter.beginAtomic());
    ASSERT_TRUE(starter.goTo(3));
    ASSERT_TRUE(starter.fieldPut("NOTE", QStringLiteral("scritta")));
    ASSERT_TRUE(starter.goTo(9)); // record 3 is in the group now
    ASSERT_TRUE(db.goTo(4));
    ASSERT_TRUE(db.fieldPut("NOTE", QStringLiteral("in sospeso")));

    ASSERT_TRUE(db.abortAtomic());
    EXPECT_EQ(db.recNo(), 4);
    EXPECT_EQ(db.fieldGet("NOTE").toString().trimmed(), QStringLiteral("prima 004"));
    EXPECT_EQ(starter.recNo(), 9);
    EXPECT_EQ(starter.fieldGet("NOTE").toString().trimmed(), QStringLiteral("prima 009"));
    ASSERT_TRUE(db.goTo(3)); // a change still held would be written now
    EXPECT_EQ(db.fieldGet("NOTE").toString().trimmed(), QStringLiteral("prima 003"));
    db.close();
    starter.close();
    EXPECT_EQ(fileBytes(path), before);
}

// A begin that cannot put the changes before it on the disk starts no
// group: the caller, told so, has nothing to end, and the table goes on
// writing as without a group.
TEST_F(GroupAbortRules, ABeginTheDiskRefusesStartsNoGroup)
{
    DBServer db(path);
    ASSERT_TRUE(db.append()); // buffered: the begin is to write it first
    ASSERT_TRUE(db.fieldPut("NUM", 999));
    {
        FileSizeLimit full(before.size());
        EXPECT_FALSE(db.beginAtomic());
    }
    EXPECT_FALSE(db.abortAtomic()); // no group to abandon
    ASSERT_TRUE(db.goTo(4));
    ASSERT_TRUE(db.fieldPut("NOTE", QStringLiteral("subito")));
    ASSERT_TRUE(db.commit());
    // On the disk now, with no group end to wait for.
    const QByteArray now = fileBytes(path);
    const int headerLength = 32 + 32 * 2 + 1;
    const int recordLength = 1 + 6 + 90;
    EXPECT_EQ(now.size(), before.size() + recordLength);
    EXPECT_TRUE(now.mid(headerLength + 3 * recordLength, recordLength).contains("subito"));
}

} // namespace
