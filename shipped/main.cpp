// Turns the text sources of the shipped tables into the DBF tables the
// program reads. Run by the build:
//   tv_make_tables <source folder> <output folder>
// Any fault in the sources (a formula our evaluator refuses, a latitude with
// no radiation row, a missing normal) fails the build with its file and line.

#include "ShippedSources.h"
#include "TableWriter.h"
#include "TemperatureCurve.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

int failWith(const QStringList &messages)
{
    QTextStream err(stderr);
    for (const QString &m : messages)
        err << "tv_make_tables: " << m << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return failWith(
            { QStringLiteral("usage: tv_make_tables <source folder> <output folder>") });

    ShippedSources sources;
    if (!sources.load(args[1]))
        return failWith(sources.errors());

    QDir out(args[2]);
    if (!out.mkpath(QStringLiteral(".")))
        return failWith({ QStringLiteral("%1: cannot be created").arg(args[2]) });

    // A province dropped from the sources must not linger in the build tree,
    // where the tests and the install would still pick its table up.
    QStringList shipped;
    for (const ShippedProvince &p : sources.provinces)
        shipped << (p.nome + QStringLiteral(".TEM")).toUpper();
    for (const QString &name : out.entryList({ QStringLiteral("*.TEM") }, QDir::Files)) {
        if (!shipped.contains(name.toUpper()))
            out.remove(name);
    }

    QStringList faults;
    auto check = [&faults](const QString &fault) {
        if (!fault.isEmpty())
            faults << fault;
    };
    const QString provinceTable = out.filePath(QStringLiteral("Province.IRR"));
    check(TableWriter::writeProvinces(provinceTable, sources.provinces));
    check(TableWriter::writeRadiation(out.filePath(QStringLiteral("Ra.IRR")), sources.radiation));
    check(
        TableWriter::writeFormulas(out.filePath(QStringLiteral("Formule.IRR")), sources.formulas));
    for (const ShippedProvince &p : sources.provinces) {
        const StationNormals &s = sources.stations.at(p.station);
        check(TableWriter::writeTemperatures(out.filePath(p.nome + QStringLiteral(".TEM")),
            TemperatureCurve::fromMonthlyMeans(s.tmax),
            TemperatureCurve::fromMonthlyMeans(s.tmin)));
    }
    if (!faults.isEmpty())
        return failWith(faults);

    const QString indexFault = TableWriter::writeProvinceIndex(
        provinceTable, out.filePath(QStringLiteral("Province.ntx")));
    if (!indexFault.isEmpty())
        QTextStream(stderr) << "tv_make_tables: warning: " << indexFault << Qt::endl;
    return 0;
}
