#include "Figures.h"
#include "Require.h"
#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "data/Tem.h"
#include "engine/CalcoloGiornaliero.h"
#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"
#include "runtime/RuntimeSettings.h"

#include "runtime/NumberLocale.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <numbers>
#include <unistd.h>
#include <vector>

// A whole year's balance from an empty table against a temperature table
// covering every day, with the shipped formulas: once as one computation
// that fills 364 missing days, once as 365 daily entries. Reported per stored
// day, as CPU time and as the wall time the user waits (the disk sync at the
// end included). Then one daily entry at the end of a balance of 100,000
// days against the same entry at the end of a 100-day one: an entry must
// cost the same whatever the balance's length; and the same for the first
// entry after opening the balance, timed with the open.

namespace {

constexpr int GiorniAnno = 365;

const char *const Formule[21] = { "0.0023*RAA*((MAXI+MINI)/2+17.8)*SQRT(ABS(MAXI-MINI))",
    "0.0023*RAA*((MAXI+MINI)/2+17.8)*SQRT(ABS(MAXI-MINI))",
    "0.35+0.85*(ABS(NPROG+15)-ABS(NPROG-60)+75)/150-0.5*(ABS(NPROG-140)-ABS(NPROG-170)+30)/60",
    "0.35+0.85*(ABS(NPROG-124)-ABS(NPROG-164)+40)/80-0.5*(ABS(NPROG-214)-ABS(NPROG-254)+40)/80",
    "ET0CD*KC", "(ETC-6.334/(PDFA/100)^2.205+ABS(ETC-6.334/(PDFA/100)^2.205))/2", "5", "100", "1.5",
    "1.5", "1", "124", "170", "254", "0.35", "0.35", "0.70", "0.70", "1", "1", "0.65" };
const char *const Radiazione
    = "10.789-6.330*COS(0.0172142*NPROG)+1.223*SIN(0.0172142*NPROG)-0.090*COS(0.0344284*NPROG)"
      "+0.012*SIN(0.0344284*NPROG)+0.041*COS(0.0516426*NPROG)-0.025*SIN(0.0516426*NPROG)";

void tabella(
    const QString &path, const DBStructure &campi, const std::vector<std::vector<QVariant>> &righe)
{
    require(DBFileSpec().create(path, campi), "create");
    DBServer t(path);
    for (const auto &riga : righe) {
        require(t.append(), "append");
        for (std::size_t i = 0; i < riga.size(); ++i)
            require(t.fieldPut(int(i) + 1, riga[i]), "fieldPut");
    }
    require(t.commit(), "commit");
}

// The data folder of one benchmark run.
class Cartella
{
public:
    Cartella()
    {
        const QString d = m_dir.path() + QStringLiteral("/");
        RuntimeSettings::setDefault(d);
        RuntimeSettings::setExclusive(false);
        RuntimeSettings::setDeleted(true);
        SessionState &s = session();
        s.reset();
        s.cFileBilancio = QStringLiteral("Utente1");
        s.cProvincia = QStringLiteral("FERRARA");
        s.cFileTem = QStringLiteral("FERRARA.TEM");
        s.nVolumeIrriguo = 30;

        tabella(d + QStringLiteral("Province.IRR"),
            { { QStringLiteral("NOME"), 'C', 20, 0 }, { QStringLiteral("BACINO"), 'C', 6, 0 },
                { QStringLiteral("LATITUD"), 'C', 4, 0 } },
            { { QStringLiteral("FERRARA"), QStringLiteral("PO"), QStringLiteral("44.8") } });
        require(
            DBServer(d + QStringLiteral("Province.IRR"))
                .createIndex(d + QStringLiteral("Province.ntx"), QStringLiteral("_Field->Nome")),
            "createIndex");
        tabella(d + QStringLiteral("Ra.IRR"),
            { { QStringLiteral("LATITUDINE"), 'C', 4, 0 },
                { QStringLiteral("FORMULA"), 'C', 200, 0 } },
            { { QStringLiteral("44.8"), QString::fromLatin1(Radiazione) } });
        std::vector<std::vector<QVariant>> righe;
        for (const char *f : Formule)
            righe.push_back({ QStringLiteral("RIGA"), QString::fromLatin1(f) });
        tabella(d + QStringLiteral("Formule.IRR"),
            { { QStringLiteral("ELEM"), 'C', 15, 0 }, { QStringLiteral("FORMULA"), 'C', 200, 0 } },
            righe);
        righe.clear();
        for (int k = 1; k <= GiorniAnno; ++k) {
            const double stagione = std::sin((k - 110) * 2 * std::numbers::pi / 365);
            righe.push_back({ double(k), QDate(2001, 1, 1).addDays(k - 1),
                std::round((20 + 11 * stagione) * 10) / 10,
                std::round((9 + 8 * stagione) * 10) / 10 });
        }
        tabella(d + QStringLiteral("FERRARA.TEM"), Tem::structure(), righe);
        require(
            DBServer(d + QStringLiteral("FERRARA.TEM"))
                .createIndex(d + QStringLiteral("FERRARA.ntx"), QStringLiteral("_Field->NProg")),
            "createIndex");
    }

    // An empty work balance and the balance window's server on it.
    std::unique_ptr<Bilancio> bilancioVuoto()
    {
        require(CreaBilancio(m_dir.path() + QStringLiteral("/Utente1.irr")), "CreaBilancio");
        return std::make_unique<Bilancio>();
    }

    // A work balance of `giorni` consecutive days ending the day before
    // `dopo`, as a long run of entries leaves it, and the window's server on it.
    std::unique_ptr<Bilancio> bilancioDi(int giorni, const QDate &dopo)
    {
        const QString file = m_dir.path() + QStringLiteral("/Utente1.irr");
        require(CreaBilancio(file), "CreaBilancio");
        {
            DBServer t(file, false);
            const int nprog = t.fieldPos(QStringLiteral("NPROG"));
            const int data = t.fieldPos(QStringLiteral("DATA"));
            const int max = t.fieldPos(QStringLiteral("MAX"));
            const int min = t.fieldPos(QStringLiteral("MIN"));
            const int etc = t.fieldPos(QStringLiteral("ETC"));
            const int pdf = t.fieldPos(QStringLiteral("PDF"));
            const int deficit = t.fieldPos(QStringLiteral("DEFICIT"));
            const int risultato = t.fieldPos(QStringLiteral("RISULTATO"));
            for (int i = 0; i < giorni; ++i) {
                const QDate g = dopo.addDays(i - giorni);
                require(t.append(), "append");
                require(t.fieldPut(nprog, g.dayOfYear()), "fieldPut");
                require(t.fieldPut(data, g), "fieldPut");
                require(t.fieldPut(max, 20.0 + i % 10), "fieldPut");
                require(t.fieldPut(min, 8.0 + i % 7), "fieldPut");
                require(t.fieldPut(etc, 3.0 + (i % 5) * 0.2), "fieldPut");
                require(t.fieldPut(pdf, QStringLiteral("120")), "fieldPut");
                require(t.fieldPut(deficit, -(i % 40) * 1.0), "fieldPut");
                require(t.fieldPut(risultato, QStringLiteral("*   ASPETTA")), "fieldPut");
            }
            // On the disk, as the entries that made it left it: the first
            // timed entry's sync must not write the whole table out.
            require(t.sync(), "sync");
        }
        return std::make_unique<Bilancio>();
    }

    // The work balance's file.
    QString fileBilancio() const { return m_dir.path() + QStringLiteral("/Utente1.irr"); }

private:
    QTemporaryDir m_dir;
};

// Copies a table and puts the copy on the disk, so that the next sync writes
// only what the timed work changed.
bool copiaSuDisco(const QString &da, const QString &a)
{
    QFile::remove(a);
    if (!QFile::copy(da, a))
        return false;
    QFile copia(a);
    return copia.open(QIODevice::ReadWrite) && ::fsync(copia.handle()) == 0;
}

double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

InserimentoGiorno giorno(const QDate &data)
{
    InserimentoGiorno in;
    in.data = data;
    in.azzera = true;
    in.pdf = QStringLiteral("120");
    return in;
}

void AnnoInUnCalcolo(benchmark::State &state)
{
    Cartella cartella;
    for (auto _ : state) {
        state.PauseTiming();
        auto bilancio = cartella.bilancioVuoto();
        state.ResumeTiming();
        calcolaGiornaliero(*bilancio, session(), giorno(QDate(2026, 1, 1)));
        const EsitoCalcolo e
            = calcolaGiornaliero(*bilancio, session(), giorno(QDate(2026, 12, 31)));
        if (e.stato != EsitoCalcolo::Eseguito || e.giorniScritti != GiorniAnno - 1)
            state.SkipWithError(e.messaggio.toLocal8Bit().constData());
        state.PauseTiming();
        bilancio.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * GiorniAnno);
}

void AnnoGiornoPerGiorno(benchmark::State &state)
{
    Cartella cartella;
    for (auto _ : state) {
        state.PauseTiming();
        auto bilancio = cartella.bilancioVuoto();
        state.ResumeTiming();
        for (int i = 0; i < GiorniAnno; ++i) {
            const EsitoCalcolo e
                = calcolaGiornaliero(*bilancio, session(), giorno(QDate(2026, 1, 1).addDays(i)));
            if (e.stato != EsitoCalcolo::Eseguito) {
                state.SkipWithError(e.messaggio.toLocal8Bit().constData());
                break;
            }
        }
        state.PauseTiming();
        bilancio.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * GiorniAnno);
}

// One daily entry after the last day of a balance of range(0) days; every
// iteration enters the next day, so the balance grows by the (few, fixed)
// iterations only.
void GiornoInCoda(benchmark::State &state)
{
    Cartella cartella;
    const QDate primoNuovo(2026, 1, 1);
    auto bilancio = cartella.bilancioDi(int(state.range(0)), primoNuovo);
    int i = 0;
    for (auto _ : state) {
        const EsitoCalcolo e
            = calcolaGiornaliero(*bilancio, session(), giorno(primoNuovo.addDays(i++)));
        if (e.stato != EsitoCalcolo::Eseguito || e.giorniScritti != 1) {
            state.SkipWithError(e.messaggio.toLocal8Bit().constData());
            break;
        }
    }
}

// The wall times, in milliseconds, of the opens and of the first entries
// that follow them, by the balance's length, for the figures.
std::map<long, std::vector<double>> aperture;
std::map<long, std::vector<double>> primiGiorni;
// The processor time of those first entries, in milliseconds: without the
// disk's sync, which varies more than the work.
std::map<long, std::vector<double>> primiGiorniCpu;

double msCpu()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Opening a balance of range(0) days, as the balance window does, and its
// first daily entry, which is the first to append to the date order built
// at the open. Every iteration opens a fresh copy of the same balance.
void AperturaEPrimoGiorno(benchmark::State &state)
{
    using Orologio = std::chrono::steady_clock;
    const auto ms
        = [](Orologio::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    Cartella cartella;
    const QDate primoNuovo(2026, 1, 1);
    cartella.bilancioDi(int(state.range(0)), primoNuovo).reset();
    const QString modello = cartella.fileBilancio() + QStringLiteral(".modello");
    if (!QFile::copy(cartella.fileBilancio(), modello)) {
        state.SkipWithError("the balance cannot be copied");
        return;
    }
    std::vector<double> &apertura = aperture[long(state.range(0))];
    std::vector<double> &primo = primiGiorni[long(state.range(0))];
    std::vector<double> &primoCpu = primiGiorniCpu[long(state.range(0))];
    for (auto _ : state) {
        state.PauseTiming();
        if (!copiaSuDisco(modello, cartella.fileBilancio())) {
            state.SkipWithError("the balance cannot be copied");
            break;
        }
        state.ResumeTiming();
        const auto inizio = Orologio::now();
        auto bilancio = std::make_unique<Bilancio>();
        const auto aperto = Orologio::now();
        const double cpuAperto = msCpu();
        const EsitoCalcolo e = calcolaGiornaliero(*bilancio, session(), giorno(primoNuovo));
        const double cpuFine = msCpu();
        const auto fine = Orologio::now();
        state.PauseTiming();
        if (e.stato != EsitoCalcolo::Eseguito || e.giorniScritti != 1) {
            state.SkipWithError(e.messaggio.toLocal8Bit().constData());
            break;
        }
        apertura.push_back(ms(aperto - inizio));
        primo.push_back(ms(fine - aperto));
        primoCpu.push_back(cpuFine - cpuAperto);
        bilancio.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(AnnoInUnCalcolo)->Unit(benchmark::kMillisecond);
BENCHMARK(AnnoGiornoPerGiorno)->Unit(benchmark::kMillisecond)->Iterations(3);
// Five repetitions of the twenty entries, the median kept: an entry waits on
// the disk's sync, and one slow sync on a shared disk must not decide the
// figure.
BENCHMARK(GiornoInCoda)
    ->Arg(100)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5);
// Twenty opens of each length, the medians kept.
BENCHMARK(AperturaEPrimoGiorno)
    ->Arg(100)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// Console output as usual, keeping the CPU and wall times per stored day in
// microseconds and the wall time per iteration (the entry's sync included).
class GiornoReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.iterations == 0)
                continue;
            if (run.run_type == Run::RT_Iteration) {
                perGiorno[run.benchmark_name()]
                    = run.cpu_accumulated_time / double(run.iterations) / GiorniAnno * 1e6;
                realePerGiorno[run.benchmark_name()]
                    = run.real_accumulated_time / double(run.iterations) / GiorniAnno * 1e6;
            }
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                perIterazione[run.benchmark_name()]
                    = run.real_accumulated_time / double(run.iterations);
        }
    }
    std::map<std::string, double> perGiorno;
    std::map<std::string, double> realePerGiorno;
    std::map<std::string, double> perIterazione;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // As the programs do: the figures and the tables hold numbers with the point.
    useLocaleFreeNumbers();
    benchmark::Initialize(&argc, argv);
    GiornoReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto giorno = reporter.perGiorno.find("AnnoInUnCalcolo");
    if (giorno != reporter.perGiorno.end())
        printFigure("fill_in_us_per_day", giorno->second, 5.0);
    const auto reale = reporter.realePerGiorno.find("AnnoInUnCalcolo");
    // The goal was set for CPU time; the wall time, the disk sync included, is
    // what the user waits, shown beside it.
    if (reale != reporter.realePerGiorno.end())
        printFigure("fill_in_wall_us_per_day", reale->second);
    const auto lunga
        = reporter.perIterazione.find("GiornoInCoda/100000/iterations:20/repeats:5_median");
    const auto corta
        = reporter.perIterazione.find("GiornoInCoda/100/iterations:20/repeats:5_median");
    if (lunga != reporter.perIterazione.end() && corta != reporter.perIterazione.end()
        && corta->second > 0)
        printFigure("entry_100k_vs_100_ratio", lunga->second / corta->second, 1.5);
    if (!primiGiorni[100].empty() && !primiGiorni[100000].empty()) {
        printFigure("open_100_ms", mediana(aperture[100]));
        printFigure("open_100k_ms", mediana(aperture[100000]));
        printFigure("first_entry_after_open_100_ms", mediana(primiGiorni[100]));
        printFigure("first_entry_after_open_100k_ms", mediana(primiGiorni[100000]));
        printFigure("first_entry_after_open_cpu_100_ms", mediana(primiGiorniCpu[100]));
        printFigure("first_entry_after_open_cpu_100k_ms", mediana(primiGiorniCpu[100000]));
        if (mediana(primiGiorni[100]) > 0)
            printFigure("first_entry_after_open_100k_vs_100_ratio",
                mediana(primiGiorni[100000]) / mediana(primiGiorni[100]), 1.5);
    }
    benchmark::Shutdown();
    return 0;
}
