// An independent reader (python3-dbfread) sees in every shipped table the
// same fields and values as our driver: the files are plain dBASE III tables
// that any tool can open, not just ours.

#include "shipped_fixture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using namespace ShippedFixture;

namespace {

// Reads every path given on the command line as cp850 and prints one JSON object keyed by those
// paths. Dates become ISO strings so that JSON can carry them.
const char *readerScript = R"(
import json, sys, datetime
from dbfread import DBF
out = {}
for path in sys.argv[1:]:
    table = DBF(path, encoding='cp850', load=True)
    def cell(v):
        if isinstance(v, (datetime.date, datetime.datetime)):
            return v.isoformat()
        return v
    out[path] = {
        'fields': [[f.name, f.type, f.length, f.decimal_count] for f in table.fields],
        'records': [[cell(v) for v in r.values()] for r in table.records],
    }
json.dump(out, sys.stdout)
)";

QStringList shippedFiles()
{
    // Lists only files ending in .IRR or .TEM, sorted by name.
    return QDir(tablesDir()).entryList({ "*.IRR", "*.TEM" }, QDir::Files, QDir::Name);
}

class ShippedDbfreadComparison : public ::testing::Test
{
protected:
    // Runs once for the whole suite, so a single Python process reads every table. Without a
    // suitable Python it returns early, leaving s_ran false. The test then stops at its first
    // assertion with the install message. A failing run instead keeps the script's stderr in
    // s_failure.
    static void SetUpTestSuite()
    {
        const QString python = pythonWithDbfread();
        if (python.isEmpty())
            return;
        QStringList args { "-c", readerScript };
        for (const QString &f : shippedFiles())
            args << QDir(tablesDir()).filePath(f);
        QProcess p;
        p.start(python, args);
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            s_failure = QString::fromLocal8Bit(p.readAllStandardError());
            return;
        }
        // The keys are the paths exactly as passed in args, so the lookup below must build them
        // the same way with QDir::filePath.
        s_read = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        s_ran = true;
    }

    static inline QJsonObject s_read;
    static inline bool s_ran = false;
    static inline QString s_failure;
};

TEST_F(ShippedDbfreadComparison, EveryTableReadsTheSameAsWithOurDriver)
{
    // python3-dbfread is one of the packages the build installs.
    ASSERT_FALSE(pythonWithDbfread().isEmpty()) << "python3-dbfread is not installed";
    ASSERT_TRUE(s_ran) << s_failure.toStdString();
    const QStringList files = shippedFiles();
    // Fewer files than this would mean the build wrote an incomplete tables folder.
    ASSERT_GE(files.size(), 23); // three parameter tables and at least 20 provinces
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        // A path the script did not report gives an empty object, whose zero fields then fail the
        // size check.
        const QJsonObject theirs = s_read.value(QDir(tablesDir()).filePath(file)).toObject();
        const Table ours = readTable(file);
        ASSERT_TRUE(ours.opened);

        const QJsonArray fields = theirs.value("fields").toArray();
        ASSERT_EQ(fields.size(), qsizetype(ours.structure.size()));
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const QJsonArray f = fields[i].toArray();
            const DBField &mine = ours.structure[std::size_t(i)];
            EXPECT_EQ(f[0].toString(), mine.name);
            // dbfread gives the type as a one-letter string, so the driver's type character is
            // wrapped into one to compare.
            EXPECT_EQ(f[1].toString(), QString(QChar(mine.type)));
            EXPECT_EQ(f[2].toInt(), mine.length);
            EXPECT_EQ(f[3].toInt(), mine.decimals);
        }

        const QJsonArray records = theirs.value("records").toArray();
        ASSERT_EQ(records.size(), qsizetype(ours.records.size()));
        for (qsizetype r = 0; r < records.size(); ++r) {
            const QJsonArray values = records[r].toArray();
            // The values of a dbfread record come in field order, so column c matches field c of
            // our structure.
            for (qsizetype c = 0; c < values.size(); ++c) {
                const QVariant &mine = ours.records[std::size_t(r)][c];
                switch (ours.structure[std::size_t(c)].type) {
                // Both sides are trimmed through ours only, since theirs has already lost its
                // blanks; a value differing only in trailing spaces still matches.
                case 'C': // dbfread drops the trailing blanks
                    EXPECT_EQ(values[c].toString(), mine.toString().trimmed()) << "record " << r;
                    break;
                case 'N':
                    // Numbers arrive as JSON doubles, so they are compared within 1e-9 rather than
                    // exactly.
                    EXPECT_NEAR(values[c].toDouble(), mine.toDouble(), 1e-9) << "record " << r;
                    break;
                case 'D':
                    // A date must match as yyyy-MM-dd, the form the script's isoformat gives.
                    EXPECT_EQ(values[c].toString(), mine.toDate().toString(Qt::ISODate))
                        << "record " << r;
                    break;
                // Any other field type fails here, so a table with a new type needs its own case
                // before it can pass.
                default:
                    ADD_FAILURE() << "unexpected field type";
                }
            }
        }
    }
}

} // namespace
