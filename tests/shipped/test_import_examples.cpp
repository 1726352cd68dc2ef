// The two example CSV files a user can try follow the import layouts: a
// header line, then day number, date, maximum, minimum (or date, rain,
// irrigation), comma-separated, point as decimal mark, no empty cell, no
// 29 February, and every cell fits the width the import stages it in.

#include "TempFolder.h"
#include "shipped_fixture.h"

#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"
#include "runtime/XBaseFunctions.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace ShippedFixture;

namespace {

QString example(const char *name)
{
    return sourcesDir() + "/examples/" + QLatin1String(name);
}

std::vector<QStringList> dataLines(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    QStringList lines = QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_FALSE(lines.isEmpty());
    if (!lines.isEmpty())
        lines.removeFirst(); // the header, which the import skips
    std::vector<QStringList> rows;
    for (const QString &l : lines)
        rows.push_back(l.split(u','));
    return rows;
}

// Stages the CSV as the import does (every line a record of text fields,
// delimited by commas) and returns the staged cells.
std::vector<QStringList> staged(const QString &csv, const DBStructure &fields)
{
    TempFolder dir;
    const QString table = dir.path() + "/Temp1.dbf";
    DBFileSpec spec;
    EXPECT_TRUE(spec.create(table, fields)) << spec.error().toStdString();
    DBServer server(table, false);
    EXPECT_GT(server.appendDelimited(csv, u','), 0) << server.status().toStdString();
    std::vector<QStringList> rows;
    server.goTop();
    server.skip(); // header
    for (; !server.eof(); server.skip()) {
        QStringList cells;
        for (int f = 1; f <= server.fieldCount(); ++f)
            cells << server.fieldGet(f).toString().trimmed();
        rows.push_back(cells);
    }
    return rows;
}

const QRegularExpression oneDecimal("^-?[0-9]{1,3}\\.[0-9]$");

TEST(ShippedTemperatureExample, FollowsTheTemperatureImportLayout)
{
    const auto rows = dataLines(example("Nomeprovincia.csv"));
    ASSERT_EQ(rows.size(), 243u); // 1 January to 31 August
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QStringList &cells = rows[i];
        SCOPED_TRACE(i + 2);
        ASSERT_EQ(cells.size(), 4);
        EXPECT_EQ(cells[0], QString::number(i + 1));
        const QDate date = QDate::fromString(cells[1], "dd/MM/yyyy");
        ASSERT_TRUE(date.isValid());
        EXPECT_FALSE(date.month() == 2 && date.day() == 29);
        EXPECT_EQ(date.dayOfYear(), int(i) + 1); // a non-leap year
        EXPECT_TRUE(oneDecimal.match(cells[2]).hasMatch());
        EXPECT_TRUE(oneDecimal.match(cells[3]).hasMatch());
        EXPECT_LE(cells[3].toDouble(), cells[2].toDouble());
    }
}

TEST(ShippedTemperatureExample, SurvivesStagingWithoutCutCells)
{
    const QString csv = example("Nomeprovincia.csv");
    const auto rows = dataLines(csv);
    const auto stagedRows = staged(csv,
        { { "NPROG", 'C', 3, 0 }, { "DATA", 'C', 10, 0 }, { "MAX", 'C', 5, 0 },
            { "MIN", 'C', 5, 0 } });
    ASSERT_EQ(stagedRows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(stagedRows[i], rows[i]) << "line " << i + 2;
}

TEST(ShippedRainExample, FollowsTheRainAndIrrigationImportLayout)
{
    const auto rows = dataLines(example("Precipitazioni.csv"));
    ASSERT_FALSE(rows.empty());
    QDate previous;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QStringList &cells = rows[i];
        SCOPED_TRACE(i + 2);
        ASSERT_EQ(cells.size(), 3);
        const QDate date = CToD(cells[0]);
        ASSERT_TRUE(date.isValid());
        EXPECT_EQ(cells[0], DToC(date)); // dd/mm/yyyy
        EXPECT_FALSE(date.month() == 2 && date.day() == 29);
        EXPECT_TRUE(!previous.isValid() || previous < date);
        previous = date;
        EXPECT_TRUE(oneDecimal.match(cells[1]).hasMatch());
        EXPECT_TRUE(oneDecimal.match(cells[2]).hasMatch());
        // Within what the recomputation applies: rain 0-200, irrigation 0-100.
        EXPECT_GE(cells[1].toDouble(), 0.0);
        EXPECT_LE(cells[1].toDouble(), 200.0);
        EXPECT_GE(cells[2].toDouble(), 0.0);
        EXPECT_LE(cells[2].toDouble(), 100.0);
    }
}

TEST(ShippedRainExample, SurvivesStagingWithoutCutCells)
{
    const QString csv = example("Precipitazioni.csv");
    const auto rows = dataLines(csv);
    const auto stagedRows
        = staged(csv, { { "DATA", 'C', 10, 0 }, { "PREC", 'C', 5, 0 }, { "IRRI", 'C', 5, 0 } });
    ASSERT_EQ(stagedRows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(stagedRows[i], rows[i]) << "line " << i + 2;
}

} // namespace
