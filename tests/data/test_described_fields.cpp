/*
 * Builds balance tables whose fields are reversed or lack one, drives a Bilancio through them, and
 * checks the stored values with a plain DBServer that reads by field name. Each test names its
 * table in session().cFileBilancio before it creates the file and the Bilancio. A Seam holds the
 * DBServer error hook for the fixture's life and appends every reported message to errors. A test
 * can then assert that nothing was reported, or count exactly the reports it expects.
 */
#include "Seam.h"
#include "data/Bilancio.h"
#include "data_fixture.h"
#include "runtime/DBFileSpec.h"

#include <QDate>
#include <algorithm>

// The accessors of a table class reach each field at the position found when
// the table opened, whatever the order of the fields in the file; a field the
// file lacks is reported as a misspelt name is, and a server bound to another
// table since reaches the fields of that table.
namespace {

class DescribedFields : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // The hook is already installed while the base SetUp runs, so anything reported there is
        // dropped here and each test starts from an empty list.
        errors.clear();
    }

    // A balance file whose fields stand in reverse order, without `lacking`.
    QString reversedBalance(const QString &base, const QString &lacking = QString())
    {
        DBStructure fields = bilancioStructure();
        std::reverse(fields.begin(), fields.end());
        fields.erase(std::remove_if(fields.begin(), fields.end(),
                         [&](const DBField &f) { return f.name == lacking; }),
            fields.end());
        const QString file = dataFile(base + QStringLiteral(".irr"));
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a void function and
        // this one returns the path.
        EXPECT_TRUE(DBFileSpec().create(file, fields));
        return file;
    }

    QStringList errors;
    // Declared after errors, so the list exists before the hook that appends to it.
    const Seam<DBServer::ErrorHook> m_errorHook { DBServer::setErrorHook,
        [this](const QString &m) { errors << m; } };
};

TEST_F(DescribedFields, FieldsInAnotherOrderAreReachedByTheirNames)
{
    session().cFileBilancio = QStringLiteral("Rovescio");
    reversedBalance(QStringLiteral("Rovescio"));
    {
        Bilancio b;
        ASSERT_TRUE(b.append());
        EXPECT_TRUE(b.Nprog(61));
        EXPECT_TRUE(b.Data(QDate(2025, 3, 2)));
        EXPECT_TRUE(b.Deficit(-12.5));
        EXPECT_TRUE(b.Risultato(QStringLiteral("*   ASPETTA")));
    }
    DBServer raw(dataFile(QStringLiteral("Rovescio.irr")));
    // Shows the file really is reversed, so the reads by name below cannot pass just because
    // positions happen to match.
    EXPECT_EQ(raw.fieldName(1), QStringLiteral("RISULTATO"));
    EXPECT_EQ(raw.fieldGet(QStringLiteral("NPROG")).toInt(), 61);
    EXPECT_EQ(raw.fieldGet(QStringLiteral("DATA")).toDate(), QDate(2025, 3, 2));
    EXPECT_DOUBLE_EQ(raw.fieldGet(QStringLiteral("DEFICIT")).toDouble(), -12.5);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(DescribedFields, AFieldTheFileLacksIsReportedNotReadAsEmpty)
{
    session().cFileBilancio = QStringLiteral("Monco");
    reversedBalance(QStringLiteral("Monco"), QStringLiteral("DEFICIT"));
    Bilancio b;
    ASSERT_TRUE(b.append());
    EXPECT_TRUE(b.Prec(4.5));
    // Drops earlier reports, so the count below covers only the read and the write of DEFICIT, one
    // report each.
    errors.clear();
    EXPECT_FALSE(b.Deficit().isValid());
    EXPECT_FALSE(b.Deficit(-3.0));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors.first(), QStringLiteral("La tabella Monco.irr non ha il campo DEFICIT."));
    EXPECT_TRUE(errors.last().contains(QStringLiteral("DEFICIT")));
    // The refused write left the other field's value in place.
    EXPECT_DOUBLE_EQ(b.Prec().toDouble(), 4.5);
}

TEST_F(DescribedFields, AServerOpenedOnAnotherTableReachesThatTablesFields)
{
    session().cFileBilancio = QStringLiteral("Dritto");
    ASSERT_TRUE(CreaBilancio(dataFile(QStringLiteral("Dritto.irr"))));
    const QString other = reversedBalance(QStringLiteral("Rovescio"));
    Bilancio b;
    ASSERT_TRUE(b.append());
    EXPECT_TRUE(b.Irri(7.0));

    // Reopening binds b to the reversed table, so the write and read-back of 2.5 must use that
    // table's positions, not those found in Dritto.irr.
    ASSERT_TRUE(b.open(other));
    ASSERT_TRUE(b.append());
    EXPECT_TRUE(b.Irri(2.5));
    EXPECT_TRUE(b.Risultato(QStringLiteral("*** IRRIGA")));
    EXPECT_DOUBLE_EQ(b.Irri().toDouble(), 2.5);
    b.close();

    DBServer raw(other);
    EXPECT_DOUBLE_EQ(raw.fieldGet(QStringLiteral("IRRI")).toDouble(), 2.5);
    EXPECT_EQ(raw.fieldGet(QStringLiteral("RISULTATO")).toString().trimmed(),
        QStringLiteral("*** IRRIGA"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
