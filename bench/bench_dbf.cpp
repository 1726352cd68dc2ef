// Appending, scanning and seeking a balance-layout table with our driver, and
// the same append and scan with shapelib's DBF functions; the ratio of the two
// is printed at the end as a figure (the project's goal for the scan: at most
// a quarter of shapelib's time).
#include "Figures.h"
#include "Require.h"
#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <random>
#include <shapefil.h>
#include <string>

namespace {
// Each balance is written with this many records, so every benchmark reports items per iteration
// as multiples of it.
constexpr int kRecords = 100000;
// The seek benchmark looks up this many dates per iteration.
constexpr int kSeeks = 10000;

// Fifteen fields in the balance layout, as name, type, length and decimals; both writers build
// their tables from this one list, so their files have the same layout.
const DBStructure kBalance
    = { { "NPROG", 'N', 3, 0 }, { "DATA", 'D', 8, 0 }, { "MAX", 'N', 4, 1 }, { "MIN", 'N', 4, 1 },
          { "RA", 'N', 7, 2 }, { "ET0", 'N', 7, 2 }, { "ET0CD", 'N', 7, 2 }, { "KC", 'N', 5, 2 },
          { "ETC", 'N', 7, 2 }, { "PDF", 'C', 3, 0 }, { "ETF", 'N', 7, 2 }, { "PREC", 'N', 5, 1 },
          { "IRRI", 'N', 5, 1 }, { "DEFICIT", 'N', 8, 2 }, { "RISULTATO", 'C', 13, 0 } };

// Record i is dated this many days after the first day, so the 100,000 dates are consecutive and
// never repeat, which the seek benchmark depends on.
const QDate kFirstDay(1900, 1, 1);

// The values of record i, the same for both drivers.
struct Day
{
    int nprog;
    QDate date;
    double numbers[12];
    const char *pdf;
    const char *advice;
};

// Derived only from i, so both writers store the same values. For example, i = 0 gives NPROG 1,
// MAX 0.0, MIN -5.0, PDF "120" and "*** IRRIGA"; i = 1 gives NPROG 2, MAX 0.7, MIN -4.7, "ASS" and
// "*   ASPETTA".
Day dayOf(int i)
{
    Day d;
    // NPROG cycles from 1 to 365: i = 364 gives 365 and i = 365 gives 1 again.
    d.nprog = i % 365 + 1;
    d.date = kFirstDay.addDays(i);
    // Each generic number lies between -20.0 and 69.9, since the remainder is 0 to 899.
    for (int k = 0; k < 12; ++k)
        d.numbers[k] = ((i * 37 + k * 11) % 900) / 10.0 - 20.0;
    d.numbers[0] = ((i * 7) % 400) / 10.0; // MAX
    d.numbers[1] = ((i * 3) % 300) / 10.0 - 5.0; // MIN
    d.pdf = (i % 3) ? "ASS" : "120";
    d.advice = (i % 5) ? "*   ASPETTA" : "*** IRRIGA";
    return d;
}

// Field positions of the twelve numbers after NPROG and DATA (PDF and RISULTATO skipped).
const int kNumberFields[12] = { 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13 };

// A single temporary folder, created on first use and shared by every benchmark for the whole
// process, holds both tables and the index.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString ourPath()
{
    return folder().filePath("ours.dbf");
}
std::string theirPath()
{
    return folder().filePath("shapelib.dbf").toStdString();
}

void appendOurs()
{
    // Our driver counts fields from 1, so every position taken from kNumberFields, which counts
    // from 0 like shapelib, is shifted by one; 10 and 15 are PDF and RISULTATO.
    require(DBFileSpec().create(ourPath(), kBalance), "create");
    DBServer db(ourPath(), false);
    for (int i = 0; i < kRecords; ++i) {
        const Day d = dayOf(i);
        require(db.append(), "append");
        require(db.fieldPut(1, d.nprog), "fieldPut");
        require(db.fieldPut(2, d.date), "fieldPut");
        for (int k = 0; k < 11; ++k)
            require(db.fieldPut(kNumberFields[k] + 1, d.numbers[k]), "fieldPut");
        require(db.fieldPut(10, QString::fromLatin1(d.pdf)), "fieldPut");
        require(db.fieldPut(15, QString::fromLatin1(d.advice)), "fieldPut");
    }
    // Committing is part of the timed work, so the append figure includes writing the data out.
    require(db.commit(), "commit");
}

void appendShapelib()
{
    // Shapelib is given the same layout, and each record is written by index i; the date goes in
    // as yyyyMMdd text, the form a D field stores.
    DBFHandle h = DBFCreate(theirPath().c_str());
    for (const DBField &f : kBalance)
        DBFAddNativeFieldType(h, f.name.toLatin1().constData(), f.type, f.length, f.decimals);
    for (int i = 0; i < kRecords; ++i) {
        const Day d = dayOf(i);
        DBFWriteIntegerAttribute(h, i, 0, d.nprog);
        const std::string date = d.date.toString("yyyyMMdd").toStdString();
        DBFWriteStringAttribute(h, i, 1, date.c_str());
        for (int k = 0; k < 11; ++k)
            DBFWriteDoubleAttribute(h, i, kNumberFields[k], d.numbers[k]);
        DBFWriteStringAttribute(h, i, 9, d.pdf);
        DBFWriteStringAttribute(h, i, 14, d.advice);
    }
    DBFClose(h);
}

void BM_AppendOurs(benchmark::State &state)
{
    for (auto _ : state)
        appendOurs();
    // Items are records, so the rates of the two writers can be compared directly.
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_AppendShapelib(benchmark::State &state)
{
    for (auto _ : state)
        appendShapelib();
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ScanOurs(benchmark::State &state)
{
    // The table is built before the timed loop, so only opening and reading are measured.
    appendOurs();
    for (auto _ : state) {
        // Each iteration opens the table again and reads every field of every record;
        // DoNotOptimize keeps the unused values from being optimised away.
        DBServer db(ourPath(), true, true);
        const int fields = db.fieldCount();
        for (db.goTop(); !db.eof(); db.skip()) {
            for (int f = 1; f <= fields; ++f) {
                QVariant v = db.fieldGet(f);
                benchmark::DoNotOptimize(v);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ScanShapelib(benchmark::State &state)
{
    appendShapelib();
    for (auto _ : state) {
        // N fields are read as doubles and every other type as text, and deleted records are
        // skipped, so shapelib's scan converts values much as ours does.
        DBFHandle h = DBFOpen(theirPath().c_str(), "rb");
        const int count = DBFGetRecordCount(h);
        const int fields = DBFGetFieldCount(h);
        for (int r = 0; r < count; ++r) {
            if (DBFIsRecordDeleted(h, r))
                continue;
            for (int f = 0; f < fields; ++f) {
                char type = DBFGetNativeFieldType(h, f);
                if (type == 'N') {
                    double v = DBFReadDoubleAttribute(h, r, f);
                    benchmark::DoNotOptimize(v);
                } else {
                    const char *s = DBFReadStringAttribute(h, r, f);
                    benchmark::DoNotOptimize(s);
                }
            }
        }
        DBFClose(h);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_SeekOurs(benchmark::State &state)
{
    appendOurs();
    DBServer db(ourPath(), false);
    // The index is built on the date field before timing, so the loop measures seeks only.
    require(db.createIndex(folder().filePath("data.ntx"), "_Field->Data"), "createIndex");
    // A fixed seed makes every run seek the same dates, and because they fall within the 100,000
    // stored days, each seek must succeed.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> day(0, kRecords - 1);
    std::vector<QDate> keys;
    for (int i = 0; i < kSeeks; ++i)
        keys.push_back(kFirstDay.addDays(day(random)));
    int found = 0;
    for (auto _ : state) {
        for (const QDate &k : keys)
            found += db.seek(k) ? 1 : 0;
    }
    // Any miss marks the run as failed instead of reporting a time for lookups that found nothing.
    if (found != int(state.iterations()) * kSeeks)
        state.SkipWithError("a seek missed");
    state.SetItemsProcessed(state.iterations() * kSeeks);
}

BENCHMARK(BM_AppendOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendShapelib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanShapelib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekOurs)->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of each run, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Only per-iteration runs are kept, not aggregates, and the console output is unchanged.
    // GetAdjustedRealTime is the time per iteration in the benchmark's unit, milliseconds for all
    // five, so a ratio has no unit.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

void printRatio(const RatioReporter &reporter, const char *what, const std::string &ours,
    const std::string &theirs, std::optional<double> goal)
{
    const auto o = reporter.seconds.find(ours);
    const auto t = reporter.seconds.find(theirs);
    // A benchmark that did not run, for instance one left out by a filter, or a zero shapelib
    // time, prints no figure.
    if (o == reporter.seconds.end() || t == reporter.seconds.end() || t->second <= 0)
        return;
    // For example, 20 ms against 100 ms gives 0.2, which meets the 0.25 goal.
    const double ratio = o->second / t->second;
    printFigure(what, ratio, goal);
}
} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows; anything left over is an error and stops the run
    // before any table is written.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Driver errors go to stderr, so a require that aborts has the driver's own message printed
    // before its step.
    DBServer::setErrorHook([](const QString &message) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    });
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Ratios of our time to shapelib's.
    printRatio(reporter, "append_ratio", "BM_AppendOurs", "BM_AppendShapelib", std::nullopt);
    printRatio(reporter, "scan_ratio", "BM_ScanOurs", "BM_ScanShapelib", 0.25);
    benchmark::Shutdown();
    return 0;
}
