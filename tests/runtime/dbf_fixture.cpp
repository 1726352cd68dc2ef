/*
 * Prepares each table test by pointing the default data folder at a fresh folder, with exclusive
 * off and deleted on, and clears that default afterwards. It also gives tests the balance field
 * layout, table creation in the folder, a file's raw bytes and a python3 path.
 */
#include "dbf_fixture.h"

#include "runtime/RuntimeSettings.h"

#include <QFile>
#include <QFileInfo>

void DbfTest::SetUp()
{
    RuntimeSettings::setDefault(m_data.zolvena());
    RuntimeSettings::setExclusive(false);
    RuntimeSettings::setDeleted(true);
}

void DbfTest::TearDown()
{
    RuntimeSettings::setDefault(QString());
}

DBStructure DbfTest::balanceFields()
{
    return { { "NPROG", 'N', 3, 0 }, { "DATA", 'D', 8, 0 }, { "MAX", 'N', 4, 1 },
        { "MIN", 'N', 4, 1 }, { "RA", 'N', 7, 2 }, { "ET0", 'N', 7, 2 }, { "ET0CD", 'N', 7, 2 },
        { "KC", 'N', 5, 2 }, { "ETC", 'N', 7, 2 }, { "PDF", 'C', 3, 0 }, { "ETF", 'N', 7, 2 },
        { "PREC", 'N', 5, 1 }, { "IRRI", 'N', 5, 1 }, { "DEFICIT", 'N', 8, 2 },
        { "RISULTATO", 'C', 13, 0 } };
}

QString DbfTest::createTable(const QString &name, const DBStructure &fields)
{
    DBFileSpec spec;
    const QString path = folder() + name;
    // EXPECT rather than ASSERT, so a failed create is reported but the path is still returned and
    // the caller goes on without the file.
    EXPECT_TRUE(spec.create(path, fields)) << spec.error().toStdString();
    return path;
}

QByteArray DbfTest::fileBytes(const QString &path) const
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString DbfTest::systemPython()
{
    const QString debian = QStringLiteral("/usr/bin/python3");
    // Otherwise the bare name, left for the process to look up on PATH.
    return QFileInfo(debian).isExecutable() ? debian : QStringLiteral("python3");
}
