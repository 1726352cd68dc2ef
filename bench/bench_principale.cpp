// Opening the balance window on a balance of ten seasons (3,650 days) and
// scrolling its grid from the first to the last day. The counters say how
// many rows the grid read from the file: it should read only what it shows.

#include "Require.h"
#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "runtime/RuntimeSettings.h"
#include "views/BilancioBrowser.h"
#include "views/BilancioModel.h"
#include "views/Principale.h"

#include "gui/ProgramApplication.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int GiorniDiDieciStagioni = 3650;

// Writes the balance once, before any benchmark, into the folder the window will open, so that
// every benchmark reads the same 3,650 days.
void scriviBilancio()
{
    QDir().mkpath(SessionState::dataDirectory());
    RuntimeSettings::setDefault(SessionState::dataDirectory());
    // The window opens the balance whose name is in the session, so this must be set before any
    // Principale is built.
    session().cFileBilancio = QStringLiteral("Utente1");
    const QString file = SessionState::dataFile(QStringLiteral("Utente1.irr"));
    require(CreaBilancio(file), "CreaBilancio");
    DBServer tabella(file, false);
    const QDate primo(2015, 3, 1);
    for (int i = 0; i < GiorniDiDieciStagioni; ++i) {
        require(tabella.append(), "append");
        const QDate giorno = primo.addDays(i);
        require(tabella.fieldPut(QStringLiteral("NPROG"), giorno.dayOfYear()), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("DATA"), giorno), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("MAX"), 20.0 + i % 10), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("MIN"), 8.0 + i % 7), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("ETC"), 3.0 + (i % 5) * 0.2), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("PDF"), QStringLiteral("ASS")), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("ETF"), 2.0 + (i % 7) * 0.25), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("PREC"), i % 6 == 2 ? 8.5 : 0.0), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("IRRI"), i % 9 == 4 ? 20.0 : 0.0), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("DEFICIT"), -(i % 40) * 1.0), "fieldPut");
        require(tabella.fieldPut(QStringLiteral("RISULTATO"), QStringLiteral("*   ASPETTA")),
            "fieldPut");
    }
    require(tabella.commit(), "commit");
}

// processEvents lets the show take effect and repaint paints straight away, so the model reads its
// rows inside the timed work and not afterwards.
void mostra(Principale &finestra)
{
    finestra.show();
    QCoreApplication::processEvents();
    finestra.browser()->viewport()->repaint();
}

void BM_ApriPrincipale(benchmark::State &state)
{
    qint64 lette = 0;
    for (auto _ : state) {
        // A new window each iteration, so every pass measures a full open; lette keeps the count
        // from the last pass only.
        Principale finestra;
        mostra(finestra);
        lette = finestra.model()->righeLette();
        finestra.close();
    }
    state.counters["righe_lette"] = double(lette);
    // Printed next to the rows read, so the two can be compared: a count near this one means the
    // grid read the whole balance.
    state.counters["righe_bilancio"] = GiorniDiDieciStagioni;
}
BENCHMARK(BM_ApriPrincipale)->Unit(benchmark::kMillisecond);

void BM_ScorriPrincipale(benchmark::State &state)
{
    // The window is opened before timing, and the rows read at opening are subtracted at the end,
    // so the counter covers only scrolling.
    Principale finestra;
    mostra(finestra);
    QScrollBar *barra = finestra.browser()->verticalScrollBar();
    const qint64 prima = finestra.model()->righeLette();
    for (auto _ : state) {
        // Steps one page at a time, painting each step so that the rows shown are read.
        for (int v = barra->minimum(); v <= barra->maximum(); v += barra->pageStep()) {
            barra->setValue(v);
            finestra.browser()->viewport()->repaint();
        }
        // The last step can fall short of the maximum, so the final page is shown explicitly.
        barra->setValue(barra->maximum());
        finestra.browser()->viewport()->repaint();
    }
    state.counters["righe_lette_per_passata"]
        = double(finestra.model()->righeLette() - prima) / double(state.iterations());
    state.counters["righe_bilancio"] = GiorniDiDieciStagioni;
    finestra.close();
}
BENCHMARK(BM_ScorriPrincipale)->Unit(benchmark::kMillisecond);

void BM_RileggiDopoNotifica(benchmark::State &state)
{
    Principale finestra;
    mostra(finestra);
    for (auto _ : state) {
        // Each iteration notifies a change to the file and repaints, measuring what the grid reads
        // again after a notification.
        finestra.server().notify(NotifyFileChange);
        finestra.browser()->viewport()->repaint();
    }
    finestra.close();
}
BENCHMARK(BM_RileggiDopoNotifica)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Both variables are set before the application object is built: the offscreen platform needs
    // no display, and the data home points into a temporary folder that is removed when main
    // returns.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    ProgramApplication app(argc, argv);
    scriviBilancio();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
