#include "tempeditor/ImportaCsv.h"

#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"
#include "runtime/RuntimeSettings.h"
#include "tempeditor/DriverMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <vector>

namespace Pravello::ImportaCsv {

namespace {

    // The line number in the file of each line that carries a record: the
    // delimited append skips blank lines, so record n is not always line n.
    std::vector<int> recordLines(const QString &path)
    {
        std::vector<int> lines;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        int number = 0;
        for (const QByteArray &line : file.readAll().split('\n')) {
            ++number;
            if (!line.trimmed().isEmpty())
                lines.push_back(number);
        }
        return lines;
    }

    // A number for this run's staging table and index: the seconds since
    // midnight, moved on while another run (another copy of the program) has
    // files of that number.
    QString runNumber(const QString &folder)
    {
        int n = int(Seconds());
        while (QFileInfo::exists(folder + QStringLiteral("Temperature%1.dbf").arg(n))
            || QFileInfo::exists(folder + QStringLiteral("IndiceTem%1.ntx").arg(n)))
            ++n;
        return QString::number(n);
    }

    struct Line
    {
        QVariant data;
        QVariant max;
        QVariant min;
    };

    Line readLine(const DBServer &table)
    {
        return { table.fieldGet(QStringLiteral("DATA")), table.fieldGet(QStringLiteral("MAX")),
            table.fieldGet(QStringLiteral("MIN")) };
    }

    // All three fields or none: a value the table refuses leaves the record as it was.
    bool writeLine(DBServer &table, const Line &line)
    {
        const QByteArray before = table.recordBytes();
        if (table.fieldPut(QStringLiteral("DATA"), line.data)
            && table.fieldPut(QStringLiteral("MAX"), line.max)
            && table.fieldPut(QStringLiteral("MIN"), line.min))
            return true;
        // The record's own bytes go back where a value of the line was
        // refused; status() keeps the refusal, the reason the user reads.
        static_cast<void>(table.restoreRecord(before));
        return false;
    }

} // namespace

bool CreaFileTemp(const QString &path, QString *error)
{
    DBFileSpec spec;
    const bool created = spec.create(path,
        { { QStringLiteral("NPROG"), 'C', 3, 0 }, { QStringLiteral("DATA"), 'C', 10, 0 },
            { QStringLiteral("MAX"), 'C', 5, 0 }, { QStringLiteral("MIN"), 'C', 5, 0 } });
    if (!created && error)
        *error = spec.error();
    return created;
}

Esito importa(DBServer &table, const QString &csvPath, const QString &folder)
{
    Esito esito;
    DriverMessages messages;
    QDir().mkpath(folder);
    const QString dir = QDir(folder).absolutePath() + QLatin1Char('/');
    const QString number = runNumber(dir);
    const QString stagingPath = dir + QStringLiteral("Temperature%1.dbf").arg(number);
    const QString indexPath = dir + QStringLiteral("IndiceTem%1.ntx").arg(number);

    DBServer staging;
    const auto cleanUp = qScopeGuard([&] {
        staging.close();
        QFile::remove(stagingPath);
        table.clearOrders();
        QFile::remove(indexPath);
    });

    QString why;
    if (!CreaFileTemp(stagingPath, &why)) {
        esito.errore = QStringLiteral("Impossibile preparare l'importazione di \"%1\": %2")
                           .arg(csvPath, why);
        return esito;
    }
    if (!staging.open(stagingPath, false) || staging.appendDelimited(csvPath) < 0) {
        esito.errore = QStringLiteral("Impossibile leggere \"%1\": %2")
                           .arg(csvPath, messages.lastOr(staging.status()));
        return esito;
    }
    const std::vector<int> lines = recordLines(csvPath);

    // The grid hears nothing while records change, then re-reads the table
    // once, from its first record, however the run ended.
    table.suspendNotification();
    const auto resume = qScopeGuard([&] {
        // The run's own commit is checked where it ends; this one only
        // writes back what a stopped run put back.
        static_cast<void>(table.commit());
        table.clearOrders();
        table.goTop();
        table.resetNotification();
        table.notify(NotifyFileChange);
    });
    if (!table.createIndex(indexPath, QStringLiteral("_Field->NProg"))) {
        esito.errore = messages.lastOr(table.status());
        return esito;
    }
    const auto lineOf = [&lines](int stagingRecord) {
        const size_t record = size_t(stagingRecord - 1);
        return record < lines.size() ? lines[record] : stagingRecord;
    };
    const auto stop = [&](int lineNo) {
        esito.errore = QStringLiteral("Importazione di \"%1\" interrotta alla riga %2: %3 "
                                      "Le righe precedenti sono state applicate.")
                           .arg(csvPath)
                           .arg(lineNo)
                           .arg(messages.lastOr(table.status()));
    };
    // The values of a line reach the file when the table moves on to the
    // next day (or at the end): a move refused because they did not is that
    // line's failure, not a day missing from the table. The record then gets
    // its old values back, so that what is written later is what was there.
    int pendingLine = 0;
    Line pendingBefore;
    const auto failPending = [&] {
        --esito.applicate;
        // Values read from these very fields fit them again; the failure
        // the user reads is the write that was refused.
        static_cast<void>(table.fieldPut(QStringLiteral("DATA"), pendingBefore.data)
            && table.fieldPut(QStringLiteral("MAX"), pendingBefore.max)
            && table.fieldPut(QStringLiteral("MIN"), pendingBefore.min));
        stop(pendingLine);
    };
    staging.goTop();
    staging.skip(); // the header line is never applied, whatever it holds
    for (; !staging.eof(); staging.skip()) {
        const double day = Val(staging.fieldGet(QStringLiteral("NPROG")).toString());
        if (!table.seek(day)) {
            if (pendingLine > 0 && !table.eof()) {
                failPending();
                return esito;
            }
            ++esito.ignorate;
            continue;
        }
        const Line line { CToD(staging.fieldGet(QStringLiteral("DATA")).toString()),
            Val(staging.fieldGet(QStringLiteral("MAX")).toString()),
            Val(staging.fieldGet(QStringLiteral("MIN")).toString()) };
        const Line before = readLine(table);
        if (!writeLine(table, line)) {
            stop(lineOf(staging.recNo()));
            break;
        }
        ++esito.applicate;
        pendingLine = lineOf(staging.recNo());
        pendingBefore = before;
    }
    if (esito.errore.isEmpty() && pendingLine > 0 && !table.commit())
        failPending();
    return esito;
}

} // namespace Pravello::ImportaCsv
