#include "dbf_fixture.h"

#include "runtime/DriverMessages.h"

#include <QFile>

// A command that collects the driver's reports says a failure itself, once:
// while the collector lives the hook in force before it hears nothing, and
// once it goes that hook hears the driver again.

TEST_F(DbfTest, ReportsMetWhileCollectingStayWithTheCommand)
{
    const QString missing = folder() + "Manca.dbf";
    {
        const DriverMessages told;
        DBServer table(missing);
        ASSERT_FALSE(table.isOpen());
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        ASSERT_EQ(told.all().size(), 1);
        EXPECT_TRUE(told.all().first().contains("Manca.dbf")) << told.all().first().toStdString();
        EXPECT_EQ(told.why(table), table.status());
        EXPECT_EQ(told.lastOr("niente"), told.all().first());
    }
    DBServer again(missing);
    EXPECT_FALSE(again.isOpen());
    EXPECT_EQ(errors.size(), 1);
}

// A table cut short opens, with its damage told to the hook and no status of
// its own: the reason is the report kept here.
TEST_F(DbfTest, WithoutAStatusTheReasonIsTheLastReport)
{
    const QString path = createTable("Tronca.dbf", { { "NOTE", 'C', 10, 0 } });
    {
        DBServer table(path);
        ASSERT_TRUE(table.append() && table.fieldPut(1, "uno") && table.append()
            && table.fieldPut(1, "due") && table.commit());
    }
    QFile file(path);
    ASSERT_TRUE(file.resize(file.size() - 5));

    const DriverMessages told;
    EXPECT_TRUE(told.why(DBServer()).isEmpty());
    EXPECT_EQ(told.lastOr("niente"), "niente");
    DBServer table(path);
    ASSERT_TRUE(table.isOpen());
    ASSERT_TRUE(table.status().isEmpty());
    ASSERT_FALSE(told.all().isEmpty());
    EXPECT_EQ(told.why(table), told.all().last());
    EXPECT_TRUE(told.why(table).contains("Tronca.dbf")) << told.why(table).toStdString();
    EXPECT_TRUE(errors.isEmpty());
}
