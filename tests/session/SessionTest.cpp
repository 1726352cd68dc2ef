/*
 * Gives each test a new temporary data folder with the runtime settings applied and the session
 * reset, and resets the session again at teardown before the folder is dropped. The writers create
 * tables under that folder through DBFileSpec, CreaFile or CreaBilancio and fill them record by
 * record with DBServer. The readers reopen the same paths and return a record count, a field of
 * the first profile record, or province names in index order. A failing ASSERT inside a helper
 * ends only that helper, not the calling test.
 */
#include "SessionTest.h"

#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "data/Tem.h"
#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"
#include "session/ProgramSetup.h"

#include <QDate>

void SessionTest::SetUp()
{
    m_data = std::make_unique<TempDataDir>();
    m_data->zolvena();
    ProgramSetup::applyRuntimeSettings();
    ProgramSetup::resetSession();
}

void SessionTest::TearDown()
{
    // Resetting before the folder goes keeps session values from one test out of the next.
    ProgramSetup::resetSession();
    m_data.reset();
}

void SessionTest::writeProvinces(const QStringList &names, const QStringList &deleted)
{
    DBFileSpec spec;
    ASSERT_TRUE(spec.create(path("Province.IRR"),
        { { "NOME", 'C', 20, 0 }, { "BACINO", 'C', 6, 0 }, { "LATITUD", 'C', 4, 0 } }))
        << spec.error().toStdString();
    DBServer table(path("Province.IRR"));
    ASSERT_TRUE(table.isOpen());
    // Live names come first, so deleted ones sit at the end of the record order: names {A,B} and
    // deleted {C} give records 1 and 2 live and record 3 deleted.
    const QStringList all = names + deleted;
    for (int i = 0; i < all.size(); ++i) {
        ASSERT_TRUE(table.append());
        ASSERT_TRUE(table.fieldPut(1, all.at(i)));
        ASSERT_TRUE(table.fieldPut(2, QStringLiteral("PO")));
        ASSERT_TRUE(table.fieldPut(3, QStringLiteral("45.0")));
        if (i >= names.size()) {
            ASSERT_TRUE(table.deleteRecord());
        }
    }
    table.close();
}

void SessionTest::writeTem(const QString &province, int days)
{
    const QString file = path(province + ".TEM");
    ASSERT_TRUE(CreaFile(file));
    DBServer table(file);
    ASSERT_TRUE(table.isOpen());
    // Written backwards, so only an index on NPROG finds them in day order.
    for (int day = days; day >= 1; --day) {
        ASSERT_TRUE(table.append());
        ASSERT_TRUE(table.fieldPut(Tem::NPROG, day));
        // Day 1 is 2006-01-01, so day 5 is 2006-01-05; MAX and MIN for day 3 are 13.0 and 4.0.
        ASSERT_TRUE(table.fieldPut(Tem::DATA, QDate(2006, 1, 1).addDays(day - 1)));
        ASSERT_TRUE(table.fieldPut(Tem::MAX, 10.0 + day));
        ASSERT_TRUE(table.fieldPut(Tem::MIN, 1.0 + day));
    }
    table.close();
}

void SessionTest::writeWorkBalance(int count)
{
    const QString file = path(session().cFileBilancio + ".irr");
    ASSERT_TRUE(CreaBilancio(file));
    DBServer table(file);
    ASSERT_TRUE(table.isOpen());
    for (int i = 1; i <= count; ++i) {
        ASSERT_TRUE(table.append());
        ASSERT_TRUE(table.fieldPut(1, i));
        // Record i is dated 2006-03-01 plus i-1 days, so record 3 falls on 2006-03-03.
        ASSERT_TRUE(table.fieldPut(2, QDate(2006, 3, 1).addDays(i - 1)));
    }
    table.close();
}

int SessionTest::recordCount(const QString &file) const
{
    DBServer table(file);
    // -1 tells a file that would not open apart from an empty table.
    return table.isOpen() ? table.recCount() : -1;
}

QVariant SessionTest::profileField(int pos) const
{
    DBServer profile(path(session().cFileProfilo));
    profile.goTop();
    return profile.fieldGet(pos);
}

QStringList SessionTest::provincesByIndex() const
{
    QStringList out;
    DBServer table(path("Province.IRR"));
    // Without the index an empty list comes back, the same as an empty table.
    if (!table.setIndex(path("Province.ntx")))
        return out;
    table.goTop();
    while (!table.eof()) {
        out << table.fieldGet(1).toString().trimmed();
        table.skip(1);
    }
    return out;
}
