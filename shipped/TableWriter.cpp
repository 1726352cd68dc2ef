/*
 * Writes the shipped tables through the program's own table driver. Each writer creates its file
 * with a fixed field layout, opens it, and appends one record per source row with values in field
 * order. It stops at the first refused record and hands the fault to finish, which commits a clean
 * table or deletes a faulty one. The name index is written separately, by reopening the finished
 * province table.
 */
#include "TableWriter.h"

#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"
#include "runtime/RuntimeSettings.h"
#include "runtime/XBaseFunctions.h"

#include <QFile>

#include <algorithm>

namespace TableWriter {

namespace {

    // Creates path with fields and opens it for writing (exclusive).
    QString createAndOpen(const QString &path, const DBStructure &fields, DBServer &server)
    {
        // The table is created on disk first and then opened, so a creation fault returns before
        // the server holds anything.
        DBFileSpec spec;
        if (!spec.create(path, fields))
            return QStringLiteral("%1: cannot be created (%2)").arg(path, spec.error());
        if (!server.open(path, false, false))
            return QStringLiteral("%1: cannot be opened (%2)").arg(path, server.status());
        return QString();
    }

    // Appends one record with these values in field order.
    QString appendRecord(DBServer &server, const QVariantList &values)
    {
        if (!server.append())
            return QStringLiteral("%1: cannot append (%2)").arg(server.filePath(), server.status());
        // fieldPut numbers fields from 1, so values[0] goes to the first field of the layout given
        // to createAndOpen.
        for (int i = 0; i < values.size(); ++i) {
            if (!server.fieldPut(i + 1, values[i]))
                return QStringLiteral("%1: record %2, field %3 refused %4 (%5)")
                    .arg(server.filePath())
                    .arg(server.recNo())
                    .arg(server.fieldName(i + 1), values[i].toString(), server.status());
        }
        return QString();
    }

    // Commits and closes when fault is empty; otherwise closes, deletes the file and returns the
    // fault unchanged.
    QString finish(DBServer &server, const QString &fault)
    {
        const QString path = server.filePath();
        if (fault.isEmpty() && !server.commit())
            return QStringLiteral("%1: cannot be written (%2)").arg(path, server.status());
        server.close();
        if (!fault.isEmpty())
            QFile::remove(path); // never leave a half-written table behind
        return fault;
    }

} // namespace

QString writeProvinces(const QString &path, const std::vector<ShippedProvince> &provinces)
{
    DBServer server;
    if (QString f = createAndOpen(path,
            { { "NOME", 'C', 20, 0 }, { "BACINO", 'C', 6, 0 }, { "LATITUD", 'C', 4, 0 } }, server);
        !f.isEmpty())
        return f;
    // A sorted copy puts the rows in NOME order whatever order the source lists them in; QString's
    // < compares code units, so "ALBA" comes before "ASTI".
    std::vector<ShippedProvince> sorted = provinces;
    std::sort(sorted.begin(), sorted.end(),
        [](const ShippedProvince &a, const ShippedProvince &b) { return a.nome < b.nome; });
    QString fault;
    for (const ShippedProvince &p : sorted) {
        // BACINO is read by no part of the program; the shipped rows leave it blank.
        fault = appendRecord(server, { p.nome, QString(), p.latitud });
        if (!fault.isEmpty())
            break;
    }
    return finish(server, fault);
}

QString writeProvinceIndex(const QString &tablePath, const QString &indexPath)
{
    DBServer server;
    if (!server.open(tablePath, false, false))
        return QStringLiteral("%1: cannot be opened (%2)").arg(tablePath, server.status());
    // The index key is the Nome field of each record.
    const bool ok = server.createIndex(indexPath, QStringLiteral("_Field->Nome"));
    // The status is read before close so the message reports the outcome of createIndex.
    const QString status = server.status();
    server.close();
    if (!ok) {
        // Deleting the index file leaves no partial index behind after a failure.
        QFile::remove(indexPath);
        return QStringLiteral("%1: the name index was not written (%2)").arg(indexPath, status);
    }
    return QString();
}

QString writeRadiation(const QString &path, const std::vector<RadiationRow> &rows)
{
    DBServer server;
    if (QString f
        = createAndOpen(path, { { "LATITUDINE", 'C', 4, 0 }, { "FORMULA", 'C', 200, 0 } }, server);
        !f.isEmpty())
        return f;
    QString fault;
    // Rows are written in source order, one record each.
    for (const RadiationRow &row : rows) {
        fault = appendRecord(server, { row.latitudine, row.formula });
        if (!fault.isEmpty())
            break;
    }
    return finish(server, fault);
}

QString writeFormulas(const QString &path, const std::vector<FormulaRow> &rows)
{
    DBServer server;
    if (QString f
        = createAndOpen(path, { { "ELEM", 'C', 15, 0 }, { "FORMULA", 'C', 200, 0 } }, server);
        !f.isEmpty())
        return f;
    QString fault;
    // Only ELEM and FORMULA are stored; row and role decide nothing here beyond the order.
    for (const FormulaRow &row : rows) {
        fault = appendRecord(server, { row.elem, row.formula });
        if (!fault.isEmpty())
            break;
    }
    return finish(server, fault);
}

QString writeTemperatures(
    const QString &path, const std::vector<double> &tmax, const std::vector<double> &tmin)
{
    DBServer server;
    if (QString f = createAndOpen(path,
            { { "NPROG", 'N', 3, 0 }, { "DATA", 'D', 8, 0 }, { "MAX", 'N', 5, 2 },
                { "MIN", 'N', 5, 2 } },
            server);
        !f.isEmpty())
        return f;
    // DATA is day - 1 days after 1 January of TemperatureYear: day 60 gives 1 March, because
    // January and February hold 59 days.
    const QDate first(TemperatureYear, 1, 1);
    QString fault;
    // The fault test in the condition also ends the loop after an append fails.
    for (int day = FirstCampaignDay; day <= LastCampaignDay && fault.isEmpty(); ++day) {
        // Indexing by day - 1 needs at least LastCampaignDay values per curve; fromMonthlyMeans
        // gives 365.
        const double max = Round(tmax[std::size_t(day - 1)], 1);
        const double min = Round(tmin[std::size_t(day - 1)], 1);
        // A width-5 field with 2 decimals holds -9.99 to 99.99; a MIN of -12.3 fails here, as does
        // any day where MIN exceeds MAX.
        if (min > max || min < -9.99 || max > 99.99) {
            fault = QStringLiteral("%1: day %2 has MIN %3 and MAX %4, which the table cannot hold")
                        .arg(path)
                        .arg(day)
                        .arg(min)
                        .arg(max);
            break;
        }
        fault = appendRecord(server, { day, first.addDays(day - 1), max, min });
    }
    return finish(server, fault);
}

} // namespace TableWriter
