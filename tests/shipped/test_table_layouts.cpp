// The shipped tables open with our driver in the layouts the program reads.

#include "shipped_fixture.h"

#include "runtime/DBServer.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <ostream>

using namespace ShippedFixture;

namespace {

// One shipped table with the exact field list it must open with.
struct LayoutCase
{
    const char *file;
    DBStructure fields;
};

void PrintTo(const LayoutCase &c, std::ostream *os)
{
    *os << c.file;
}

// The layout each province's .TEM table must have: NPROG numeric of width 3, DATA a date of width
// 8, and MAX and MIN numeric of width 5 with 2 decimals.
const DBStructure temperatureLayout { { "NPROG", 'N', 3, 0 }, { "DATA", 'D', 8, 0 },
    { "MAX", 'N', 5, 2 }, { "MIN", 'N', 5, 2 } };

class ShippedTableLayout : public ::testing::TestWithParam<LayoutCase>
{
};

// The whole structure is compared, so a field's name, type, width, decimals or position each make
// the case fail.
TEST_P(ShippedTableLayout, OpensWithTheFieldsTheProgramReads)
{
    const Table table = readTable(QString::fromLatin1(GetParam().file));
    ASSERT_TRUE(table.opened) << table.status.toStdString();
    EXPECT_EQ(table.structure, GetParam().fields);
    EXPECT_FALSE(table.records.empty());
}

INSTANTIATE_TEST_SUITE_P(Tables, ShippedTableLayout,
    ::testing::Values(
        LayoutCase { "Province.IRR",
            { { "NOME", 'C', 20, 0 }, { "BACINO", 'C', 6, 0 }, { "LATITUD", 'C', 4, 0 } } },
        LayoutCase { "Ra.IRR", { { "LATITUDINE", 'C', 4, 0 }, { "FORMULA", 'C', 200, 0 } } },
        LayoutCase { "Formule.IRR", { { "ELEM", 'C', 15, 0 }, { "FORMULA", 'C', 200, 0 } } }),
    [](const auto &info) {
        // Test names come from the file stem: Province, Ra and Formule.
        return QString::fromLatin1(info.param.file).section('.', 0, 0).toStdString();
    });

// Names must start and end with a letter before the padding, with only letters, spaces and hyphens
// between, so "FERRARA/EST" fails; latitudes are two digits, a point and one digit, such as
// "44.8", which fills the 4 wide LATITUD field.
TEST(ShippedProvinceTable, ListsAtLeastTwentyProvincesWithSafeNamesAndTheirLatitudes)
{
    const Table table = readTable("Province.IRR");
    ASSERT_TRUE(table.opened);
    ASSERT_GE(table.records.size(), 20u);
    const QRegularExpression safeName("^[A-Z][A-Z -]*[A-Z] *$");
    const QRegularExpression latitude("^[0-9]{2}\\.[0-9]$");
    QSet<QString> names;
    for (const QVariantList &r : table.records) {
        const QString nome = r[0].toString();
        SCOPED_TRACE(nome.toStdString());
        EXPECT_EQ(nome.size(), 20); // stored padded, as the program seeks it
        EXPECT_TRUE(safeName.match(nome).hasMatch());
        // Duplicates are checked on the padded name, as it is stored.
        EXPECT_FALSE(names.contains(nome));
        names.insert(nome);
        EXPECT_EQ(r[1].toString().trimmed(), QString()); // BACINO blank
        EXPECT_TRUE(latitude.match(r[2].toString()).hasMatch());
        const double lat = r[2].toString().toDouble();
        EXPECT_GE(lat, 36.0);
        EXPECT_LE(lat, 47.0);
    }
    // Equal counts mean the table holds as many distinct names as the sources list provinces.
    EXPECT_EQ(names.size(), int(sources().provinces.size()));
}

TEST(ShippedProvinceTable, EveryProvinceHasItsTemperatureTableAndRadiationRow)
{
    const Table provinces = readTable("Province.IRR");
    const Table radiation = readTable("Ra.IRR");
    // Latitudes are matched as numbers, so the text forms of the two tables need not agree
    // character by character.
    QSet<double> latitudes;
    for (const QVariantList &r : radiation.records)
        latitudes.insert(r[0].toString().toDouble());
    const QDir dir(tablesDir());
    for (const QVariantList &r : provinces.records) {
        const QString nome = r[0].toString().trimmed();
        SCOPED_TRACE(nome.toStdString());
        // The program opens data folder + trimmed name + ".TEM".
        EXPECT_TRUE(dir.exists(nome + ".TEM"));
        EXPECT_TRUE(latitudes.contains(r[2].toString().toDouble()));
        const Table tem = readTable(nome + ".TEM");
        ASSERT_TRUE(tem.opened) << tem.status.toStdString();
        EXPECT_EQ(tem.structure, temperatureLayout);
    }
}

// Skipped when the build wrote no index; otherwise the lookup key is padded to the 20 characters
// of NOME, as the index stores it.
TEST(ShippedProvinceTable, NameIndexFindsAProvincePaddedToTwentyCharacters)
{
    if (!QFile::exists(tablesDir() + "/Province.ntx"))
        GTEST_SKIP() << "the build wrote no Province.ntx (the program rebuilds it at start)";
    DBServer server(tablesDir() + "/Province.IRR", true, true);
    ASSERT_TRUE(server.isOpen());
    ASSERT_TRUE(server.setIndex(tablesDir() + "/Province.ntx"));
    ASSERT_TRUE(server.goTop());
    EXPECT_EQ(server.fieldGet(1).toString().trimmed(), "ANCONA"); // first in name order
    ASSERT_TRUE(server.seek(QString("FERRARA").leftJustified(20)));
    // LATITUD is read untrimmed because "44.8" fills all 4 characters of the field.
    EXPECT_EQ(server.fieldGet(3).toString(), "44.8");
    EXPECT_FALSE(server.seek(QString("NESSUNA").leftJustified(20)));
}

TEST(ShippedRadiationTable, HasOneRowForEveryTenthOfADegreeFrom36To47)
{
    const Table table = readTable("Ra.IRR");
    ASSERT_TRUE(table.opened);
    QStringList latitudes;
    for (const QVariantList &r : table.records)
        latitudes << r[0].toString();
    QStringList expected;
    // tenth runs from 360 to 470, giving 111 texts from "36.0" to "47.0"; comparing whole lists
    // demands exactly these rows in ascending order.
    for (int tenth = 360; tenth <= 470; ++tenth)
        expected << QString::number(tenth / 10.0, 'f', 1);
    EXPECT_EQ(latitudes, expected); // each once, so no later row can shadow it
}

// Row order matters because rows are picked by position: the season test reads row 5 as the crop
// formula and rows 11 to 18 as thresholds and Kc limits.
TEST(ShippedFormulaTable, HoldsTheTwentyOneRowsInTheirOrder)
{
    const Table table = readTable("Formule.IRR");
    ASSERT_TRUE(table.opened);
    ASSERT_EQ(table.records.size(), 21u);
    const auto &rows = sources().formulas;
    ASSERT_EQ(rows.size(), 21u);
    for (std::size_t i = 0; i < 21; ++i) {
        SCOPED_TRACE(rows[i].role.toStdString());
        EXPECT_EQ(table.records[i][0].toString().trimmed(), rows[i].elem);
        EXPECT_FALSE(table.records[i][0].toString().trimmed().isEmpty());
        // Readers trim the text; what they get is the source's formula.
        EXPECT_EQ(table.records[i][1].toString().trimmed(), rows[i].formula);
    }
}

} // namespace
