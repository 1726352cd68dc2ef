/*
 * Supplies the shared set-up for data tests, a reader that checks a table file with the system's
 * dbfread, and a helper that writes a table through the driver. readWithDbfread runs Python as a
 * child process and parses its text output into a ForeignView.
 */
#include "data_fixture.h"

#include "data/SessionState.h"
#include "runtime/DBFileSpec.h"
#include "runtime/RuntimeSettings.h"

#include <QProcess>
#include <QStandardPaths>

void DataTest::SetUp()
{
    RuntimeSettings::setDefault(m_dir.zolvena());
    RuntimeSettings::setExclusive(false);
    RuntimeSettings::setDeleted(true);
    // Resetting the session in both SetUp and TearDown means that no test sees values left by
    // another.
    session().reset();
}

void DataTest::TearDown()
{
    session().reset();
}

// The system's Python, where the Debian package of dbfread lives.
static QString python()
{
    // Looks in /usr/bin and /bin first, and falls back to whatever python3 the PATH finds.
    const QString system = QStandardPaths::findExecutable(
        QStringLiteral("python3"), { QStringLiteral("/usr/bin"), QStringLiteral("/bin") });
    return system.isEmpty() ? QStringLiteral("python3") : system;
}

std::optional<ForeignView> readWithDbfread(const QString &path)
{
    // load=False reads only the header: the first line of output is the record count, and each
    // line after it gives one field as name, type, length and decimals.
    static const char *script = R"(
import sys
from dbfread import DBF
t = DBF(sys.argv[1], load=False)
print(t.header.numrecords)
for f in t.fields:
    print(f.name, f.type, f.length, f.decimal_count)
)";
    QProcess p;
    p.start(python(), { QStringLiteral("-c"), QString::fromLatin1(script), path });
    // A timeout, a crash or a nonzero exit all count as failure, and stderr goes into the failure
    // message.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "dbfread could not read " << path.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return std::nullopt;
    }
    const QStringList lines
        = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ForeignView view;
    view.records = lines.value(0).toInt();
    for (int i = 1; i < lines.size(); ++i) {
        // A field name containing a space would split into more than four parts and fail the test.
        const QStringList parts = lines[i].split(' ');
        if (parts.size() != 4) {
            ADD_FAILURE() << "unexpected dbfread line " << lines[i].toStdString();
            return std::nullopt;
        }
        // The type is the first character only, as in the structure's single-character type codes.
        view.fields.push_back(
            { parts[0], parts[1].at(0).toLatin1(), parts[2].toInt(), parts[3].toInt() });
    }
    return view;
}

void writeRows(const QString &path, const DBStructure &structure,
    const std::vector<std::vector<QVariant>> &rows)
{
    DBFileSpec spec;
    ASSERT_TRUE(spec.create(path, structure)) << spec.error().toStdString();
    DBServer table(path);
    ASSERT_TRUE(table.isOpen()) << table.status().toStdString();
    for (const auto &row : rows) {
        ASSERT_TRUE(table.append());
        // Field numbers are 1-based, so index i goes to field i + 1; a shorter row leaves its
        // trailing fields unset.
        for (int i = 0; i < int(row.size()); ++i)
            ASSERT_TRUE(table.fieldPut(i + 1, row[i])) << table.status().toStdString();
    }
    // One commit after all the rows; an ASSERT failure above returns before it.
    ASSERT_TRUE(table.commit());
    table.close();
}
