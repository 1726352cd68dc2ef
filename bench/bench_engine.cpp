#include "Figures.h"
#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "data/Tem.h"
#include "engine/CalcoloGiornaliero.h"
#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"
#include "runtime/RuntimeSettings.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>

// A whole year's balance from an empty table against a temperature table
// covering every day, with the shipped formulas: once as one computation
// that fills 364 missing days, once as 365 daily entries. Reported as time
// per stored day.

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
    DBFileSpec().create(path, campi);
    DBServer t(path);
    for (const auto &riga : righe) {
        t.append();
        for (std::size_t i = 0; i < riga.size(); ++i)
            t.fieldPut(int(i) + 1, riga[i]);
    }
    t.commit();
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
        DBServer(d + QStringLiteral("Province.IRR"))
            .createIndex(d + QStringLiteral("Province.ntx"), QStringLiteral("_Field->Nome"));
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
        DBServer(d + QStringLiteral("FERRARA.TEM"))
            .createIndex(d + QStringLiteral("FERRARA.ntx"), QStringLiteral("_Field->NProg"));
    }

    // An empty work balance and the balance window's server on it.
    std::unique_ptr<Bilancio> bilancioVuoto()
    {
        CreaBilancio(m_dir.path() + QStringLiteral("/Utente1.irr"));
        return std::make_unique<Bilancio>();
    }

private:
    QTemporaryDir m_dir;
};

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

BENCHMARK(AnnoInUnCalcolo)->Unit(benchmark::kMillisecond);
BENCHMARK(AnnoGiornoPerGiorno)->Unit(benchmark::kMillisecond)->Iterations(3);

// Console output as usual, then the time per stored day in microseconds.
class GiornoReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                perGiorno[run.benchmark_name()]
                    = run.real_accumulated_time / double(run.iterations) / GiorniAnno * 1e6;
        }
    }
    std::map<std::string, double> perGiorno;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    GiornoReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto &[nome, us] : reporter.perGiorno)
        printFigure(("engine " + nome).c_str(), us, std::nullopt, " us per day");
    benchmark::Shutdown();
    return 0;
}
