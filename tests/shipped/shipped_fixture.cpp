/*
 * Gives the shipped-table tests their inputs: the build's tables folder and the source tree's text
 * sources, with the sources loaded once per test program. readTable opens one built table through
 * DBServer and copies every record into memory, field by field. shippedFormulas builds on
 * readTable to gather the formula texts of Ra.IRR and Formule.IRR, each with a label naming where
 * it came from. exactRadiationMm is the closed-form figure the radiation formulas are checked
 * against. pythonWithDbfread looks for an interpreter that can import dbfread.
 */
#include "shipped_fixture.h"

#include "runtime/DBServer.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace ShippedFixture {

QString tablesDir()
{
    return QStringLiteral(TV_BINARY_DIR "/share/tervanola/tables");
}

QString sourcesDir()
{
    return QStringLiteral(TV_SOURCE_DIR "/shipped");
}

const ShippedSources &sources()
{
    // A function-local static is built once, on first call, and every later call returns the same
    // object.
    static const ShippedSources loaded = [] {
        ShippedSources s;
        s.load(sourcesDir());
        return s;
    }();
    return loaded;
}

Table readTable(const QString &fileName)
{
    Table table;
    DBServer server;
    table.opened = server.open(tablesDir() + u'/' + fileName, true, true);
    table.status = server.status();
    // On failure only opened and status are set; structure and records stay empty.
    if (!table.opened)
        return table;
    table.structure = server.dbStruct();
    for (server.goTop(); !server.eof(); server.skip()) {
        QVariantList values;
        // Fields are numbered from 1.
        for (int f = 1; f <= server.fieldCount(); ++f)
            values << server.fieldGet(f);
        table.records.push_back(values);
    }
    return table;
}

std::vector<ShippedFormula> shippedFormulas()
{
    std::vector<ShippedFormula> formulas;
    const Table ra = readTable("Ra.IRR");
    EXPECT_TRUE(ra.opened) << ra.status.toStdString();
    for (const QVariantList &row : ra.records)
        formulas.push_back(
            { QStringLiteral("Ra.IRR latitude ") + row[0].toString(), row[1].toString() });
    const Table rows = readTable("Formule.IRR");
    EXPECT_TRUE(rows.opened) << rows.status.toStdString();
    int n = 0;
    // n counts from 1, so the labels read "Formule.IRR row 1" onward. These texts are trimmed,
    // while the Ra.IRR texts above are kept as stored.
    for (const QVariantList &row : rows.records)
        formulas.push_back(
            { QStringLiteral("Formule.IRR row %1").arg(++n), row[1].toString().trimmed() });
    return formulas;
}

double exactRadiationMm(double latitudeDeg, int dayOfYear)
{
    const double pi = std::numbers::pi;
    const double phi = latitudeDeg * pi / 180.0;
    const double dr = 1.0 + 0.033 * std::cos(2.0 * pi * dayOfYear / 365.0);
    const double delta = 0.409 * std::sin(2.0 * pi * dayOfYear / 365.0 - 1.39);
    // Where -tan(phi)*tan(delta) falls outside [-1, 1], at high latitudes near the solstices, acos
    // gives NaN.
    const double ws = std::acos(-std::tan(phi) * std::tan(delta));
    // With 0.0820 MJ m^-2 min^-1 and 24*60 minutes per day, Ra comes out in MJ/m² per day.
    // Dividing by 2.45 turns it into mm of evaporation; for example, 40 MJ gives about 16.3 mm.
    const double ra = 24.0 * 60.0 / pi * 0.0820 * dr
        * (ws * std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::sin(ws));
    return ra / 2.45;
}

QString pythonWithDbfread()
{
    // The Debian package installs dbfread for the system Python, which need
    // not be the first python3 on PATH.
    QStringList candidates { QStringLiteral("/usr/bin/python3") };
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!onPath.isEmpty())
        candidates << onPath;
    for (const QString &python : candidates) {
        QProcess p;
        p.start(python, { QStringLiteral("-c"), QStringLiteral("import dbfread") });
        // A candidate counts only if the import exits normally with code 0 within 30 s. If the
        // same path is both the system Python and the one on PATH, it is simply tried twice.
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return python;
    }
    return QString();
}

} // namespace ShippedFixture
