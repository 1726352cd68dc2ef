// Recomputing a balance of ten seasons (3,650 days) from its first day, as a
// modification of the first day does, with the shipped formulas. The time is
// reported per recomputed day ("per_giorno"), with the deficit reset off and
// on (on, every day also runs the rain look-back over the date index), and
// printed at the end per day against the project's goals, as CPU time and as
// the wall time the user waits (the disk sync at the end included).

#include "Figures.h"
#include "Require.h"
#include "data/Bilancio.h"
#include "data/Formule.h"
#include "data/SessionState.h"
#include "engine/Ricalcolo.h"
#include "runtime/DBFileSpec.h"
#include "runtime/RuntimeSettings.h"

#include "runtime/NumberLocale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>

namespace {

constexpr int GiorniDiDieciStagioni = 3650;
const QDate PrimoGiorno(2015, 3, 1);

// The 21 rows of the shipped formula table, from its source file.
bool scriviFormule()
{
    QFile csv(QStringLiteral(TV_SOURCE_DIR "/shipped/formule.csv"));
    if (!csv.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString file = SessionState::dataFile(QStringLiteral("Formule.IRR"));
    DBFileSpec spec;
    if (!spec.create(file,
            { { QStringLiteral("ELEM"), 'C', 15, 0 }, { QStringLiteral("FORMULA"), 'C', 200, 0 } }))
        return false;
    DBServer tabella(file);
    csv.readLine(); // header
    while (!csv.atEnd()) {
        const QStringList celle
            = QString::fromUtf8(csv.readLine()).trimmed().split(QLatin1Char(','));
        if (celle.size() < 4)
            continue;
        require(tabella.append(), "append");
        require(tabella.fieldPut(1, celle[2]), "fieldPut");
        require(tabella.fieldPut(2, celle[3]), "fieldPut");
    }
    require(tabella.commit(), "commit");
    return true;
}

void scriviBilancio()
{
    const QString file = SessionState::dataFile(session().cFileBilancio + QStringLiteral(".irr"));
    require(CreaBilancio(file), "CreaBilancio");
    DBServer tabella(file, false);
    for (int i = 0; i < GiorniDiDieciStagioni; ++i) {
        require(tabella.append(), "append");
        const QDate giorno = PrimoGiorno.addDays(i);
        require(tabella.fieldPut(QStringLiteral("NPROG"), giorno.dayOfYear()), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("DATA"), giorno), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("MAX"), 20.0 + i % 10), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("MIN"), 8.0 + i % 7), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("RA"), 8.0 + (i % 30) * 0.2), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("ET0"), 3.0 + (i % 5) * 0.3), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("ET0CD"), i % 6 == 2 ? 1.5 : 3.0 + (i % 5) * 0.3),
            "fieldPut");
        require(tabella.fieldPut(QStringLiteral("KC"), 0.7), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("PDF"),
                    i % 3 == 0 ? QStringLiteral("ASS") : QStringLiteral("120")),
            "fieldPut");
        require(tabella.fieldPut(QStringLiteral("PREC"), i % 6 == 2 ? 8.5 : 0.0), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("IRRI"), i % 9 == 4 ? 20.0 : 0.0), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("DEFICIT"), -(i % 40) * 1.0), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("RISULTATO"), QStringLiteral("*   ASPETTA")),
            "fieldPut");
    }
    require(tabella.commit(), "commit");
}

ModificaGiorno primoGiornoModificato(bool azzera)
{
    ModificaGiorno m;
    m.giorno.data = PrimoGiorno;
    m.giorno.pdf = QStringLiteral("120");
    m.giorno.prec = 3;
    m.giorno.massima = 22;
    m.giorno.minima = 9;
    m.giorno.temperatureManuali = true;
    m.giorno.azzera = azzera;
    return m;
}

// The days rewritten by the last run of each benchmark, for the figures.
std::map<std::string, int> giorniRiscritti;

void BM_RicalcolaDalPrimoGiorno(benchmark::State &state)
{
    const ModificaGiorno m = primoGiornoModificato(state.range(0) != 0);
    Bilancio bilancio;
    int riscritti = 0;
    for (auto _ : state) {
        bilancio.goTop();
        const EsitoCalcolo esito = ricalcola(bilancio, session(), m);
        if (esito.stato != EsitoCalcolo::Eseguito) {
            state.SkipWithError(esito.messaggio.toUtf8().constData());
            break;
        }
        riscritti = esito.giorniScritti;
    }
    state.counters["giorni"] = riscritti;
    giorniRiscritti["BM_RicalcolaDalPrimoGiorno/azzera:" + std::to_string(state.range(0))]
        = riscritti;
    state.counters["per_giorno"]
        = benchmark::Counter(double(riscritti) * double(state.iterations()),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RicalcolaDalPrimoGiorno)
    ->ArgName("azzera")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// Console output as usual, keeping the CPU and wall times per recomputed day.
class GiornoReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            const auto giorni = giorniRiscritti.find(run.benchmark_name());
            if (giorni != giorniRiscritti.end() && giorni->second > 0) {
                usPerGiorno[run.benchmark_name()]
                    = run.cpu_accumulated_time / double(run.iterations) / giorni->second * 1e6;
                usRealiPerGiorno[run.benchmark_name()]
                    = run.real_accumulated_time / double(run.iterations) / giorni->second * 1e6;
            }
        }
    }
    std::map<std::string, double> usPerGiorno;
    std::map<std::string, double> usRealiPerGiorno;
};

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    // As the programs do: the figures and the tables hold numbers with the point.
    useLocaleFreeNumbers();
    QDir().mkpath(SessionState::dataDirectory());
    RuntimeSettings::setDefault(SessionState::dataDirectory());
    SessionState &s = session();
    s.cFileBilancio = QStringLiteral("Utente1");
    s.cProvincia = QStringLiteral("PADOVA");
    s.nPrimaverile = 0;
    s.nVolumeIrriguo = 30;
    if (!scriviFormule())
        return 1;
    scriviBilancio();
    benchmark::Initialize(&argc, argv);
    GiornoReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct Goal
    {
        const char *benchmark;
        const char *figure;
        const char *wallFigure;
        double us;
    };
    for (const Goal &goal :
        { Goal { "BM_RicalcolaDalPrimoGiorno/azzera:1", "recompute_reset_us_per_day",
              "recompute_reset_wall_us_per_day", 5.0 },
            Goal { "BM_RicalcolaDalPrimoGiorno/azzera:0", "recompute_noreset_us_per_day",
                "recompute_noreset_wall_us_per_day", 3.0 } }) {
        const auto us = reporter.usPerGiorno.find(goal.benchmark);
        if (us != reporter.usPerGiorno.end())
            printFigure(goal.figure, us->second, goal.us);
        const auto wall = reporter.usRealiPerGiorno.find(goal.benchmark);
        if (wall != reporter.usRealiPerGiorno.end())
            // The goals were set for CPU time; the wall time is shown beside it, the
            // disk sync included, as what the user waits.
            printFigure(goal.wallFigure, wall->second);
    }
    benchmark::Shutdown();
    return 0;
}
