// The main menu's "P&recipitazioni" runs the rain and irrigation import over
// the main window; an applied import shows the balance again in a new
// balance window on its last day.

#include "main_window_fixture.h"
#include "shell_fixture.h"

#include "RunCommand.h"
#include "ScriptedPrompt.h"
#include "data/Bilancio.h"
#include "data/ProfiloUtente.h"
#include "data/SessionState.h"
#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"
#include "shell/App.h"
#include "shell/MainMenu.h"
#include "views/BilancioBrowser.h"
#include "views/Principale.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace {

// Session already initialised on PRATO, with the profile Profilo55.Irr, a formula table, a
// three-day work balance and a one-day rain CSV in the data folder. The main window's menu is
// enabled.
class PrecipitazioniMenu : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        writeProvinces({ "PRATO" });
        session().cProvincia = "PRATO";
        session().cFileBilancio = "Utente55";
        session().cFileProfilo = "Profilo55.Irr";
        session().nVolumeIrriguo = 30;
        session().lInizializzato = true;
        // CreaUser makes the profile table and appendDefaults writes its one record. AZZERA is
        // then set to "N".
        ASSERT_TRUE(CreaUser(path("Profilo55.Irr")));
        {
            DBServer p(path("Profilo55.Irr"));
            ASSERT_TRUE(ProfiloUtente::appendDefaults(p));
            EXPECT_TRUE(p.fieldPut(ProfiloUtente::AZZERA, "N"));
        }
        DBFileSpec spec;
        ASSERT_TRUE(spec.create(
            path("Formule.IRR"), { { "ELEM", 'C', 15, 0 }, { "FORMULA", 'C', 200, 0 } }));
        {
            // ETC = ET0CD*KC, no water table, factor 1, thresholds 5 and 10.
            DBServer f(path("Formule.IRR"));
            // Twenty-one rows, each with only the second field written, in this order.
            const QStringList testi { "MAXI-MINI", "MAXI-MINI", "0.3", "0.3", "ET0CD*KC", "ETC",
                "5", "10", "1", "2", "1", "1", "366", "366", "0.3", "0.3", "0.3", "0.3", "1", "1",
                "9" };
            for (const QString &t : testi) {
                EXPECT_TRUE(f.append());
                EXPECT_TRUE(f.fieldPut(2, t));
            }
        }
        ASSERT_TRUE(CreaBilancio(path("Utente55.irr")));
        {
            Bilancio b;
            // Days 1, 2 and 3 March get Nprog 60, 61 and 62. Each loses ETF 3, so the deficit runs
            // -3, -6, -9.
            for (int i = 0; i < 3; ++i) {
                EXPECT_TRUE(b.append());
                EXPECT_TRUE(b.Nprog(60 + i));
                EXPECT_TRUE(b.Data(QDate(2026, 3, 1).addDays(i)));
                EXPECT_TRUE(b.Et0(10.0));
                EXPECT_TRUE(b.Et0cd(10.0));
                EXPECT_TRUE(b.Kc(0.3));
                EXPECT_TRUE(b.Pdf("ASS"));
                EXPECT_TRUE(b.Etf(3.0));
                EXPECT_TRUE(b.Deficit(-3.0 * (i + 1)));
            }
        }
        csv = m_data->root() + "/Piogge.csv";
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The header plus one day: 2 March, rain 1.0 and irrigation 0.0. That is the second
        // balance day, so one change is expected.
        file.write("DATA,PREC,IRRI\r\n02/03/2026,1.0,0.0\r\n");
        file.close();

        window = std::make_unique<RecordingMainWindow>(false);
        App::applyStartMenuState(*window);
        window->Menu()->EnableMenu(); // as after a balance window has closed
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        ShellTest::TearDown();
    }

    // Runs the command; in the import window picks the CSV file and Esegui,
    // and in the check dialog presses the button named pulsante.
    void importa(const char *pulsante)
    {
        // The handler nests. Inside the import window it queues the file for the file picker
        // before PbSfoglia, and queues the check dialog's handler before PbEsegui, because each of
        // them opens modally during the click.
        onNextModal([this, pulsante](QWidget *importazione) {
            EXPECT_EQ(importazione->objectName(), "WinPrecipitazioni");
            EXPECT_EQ(importazione->parentWidget(), window.get());
            prompt->chooseFile(csv);
            importazione->findChild<QPushButton *>("PbSfoglia")->click();
            onNextModal([pulsante](QWidget *verifica) {
                EXPECT_EQ(verifica->objectName(), "NuovePrecipitazioni");
                verifica->findChild<QPushButton *>(pulsante)->click();
            });
            importazione->findChild<QPushButton *>("PbEsegui")->click();
        });
        QAction *item = window->Menu()->item(MainMenu::Precipitazioni);
        ASSERT_TRUE(item->isEnabled());
        runCommand(item);
    }

    QList<Principale *> finestreBilancio() const
    {
        // Only direct children are counted, so widgets inside a balance window are not taken for
        // balance windows.
        return window->findChildren<Principale *>(QString(), Qt::FindDirectChildrenOnly);
    }

    ScriptedPrompt::Scope prompt;
    QString csv;
    std::unique_ptr<RecordingMainWindow> window;
};

// The window opens on the last day at both user levels, though the
// administrator's balance window otherwise opens on the first.
class PrecipitazioniMenuLivello : public PrecipitazioniMenu,
                                  public ::testing::WithParamInterface<const char *>
{
};

TEST_P(PrecipitazioniMenuLivello, AppliedImportOpensOneBalanceWindowOnTheLastDay)
{
    session().cAbilitazione = GetParam();
    importa("PbOk");
    // back() reads the last prompt shown, whatever came before it.
    EXPECT_EQ(prompt->shown().back().text, "Inserite nr.1 modifiche");
    const QList<Principale *> finestre = finestreBilancio();
    ASSERT_EQ(finestre.size(), 1);
    Principale *principale = finestre.front();
    EXPECT_TRUE(principale->isVisible());
    // Record 3 and grid row 2 are the same last day: record numbers start at 1, grid rows at 0.
    EXPECT_EQ(principale->server().recNo(), 3);
    EXPECT_EQ(principale->browser()->currentIndex().row(), 2); // the grid shows it
    EXPECT_TRUE(principale->windowTitle().startsWith(QString(GetParam()) + " su "))
        << principale->windowTitle().toStdString();
    EXPECT_DOUBLE_EQ(principale->server().Deficit().toDouble(), -8); // -3 -3 +1, then -3
    EXPECT_FALSE(window->oPrincipale); // not kept as the session's window
    // While the new balance window is open, every command item and the toolbar are off.
    for (int id : MainMenu::commandItems())
        EXPECT_FALSE(window->Menu()->item(id)->isEnabled()) << id;
    EXPECT_FALSE(window->Menu()->ToolBar()->isVisible());
    // The import leaves no Tabella* or TabTemp* files in the data folder.
    EXPECT_TRUE(QDir(dataDir()).entryList({ "Tabella*", "TabTemp*" }, QDir::Files).isEmpty());

    principale->close();
    // The menu comes back only after the close has been processed, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->Menu()->item(MainMenu::Precipitazioni)->isEnabled(); }));
}

// Each instance is named after its level string.
INSTANTIATE_TEST_SUITE_P(Livelli, PrecipitazioniMenuLivello,
    ::testing::Values("Operatore", "Amministratore"),
    [](const auto &info) { return std::string(info.param); });

TEST_F(PrecipitazioniMenu, CancelledImportOpensNoWindow)
{
    // Cancelling in the check dialog applies nothing: day 2 keeps its deficit of -6 and rain of 0,
    // and the menu stays on.
    importa("PbAnnulla");
    EXPECT_TRUE(finestreBilancio().isEmpty());
    EXPECT_TRUE(window->Menu()->item(MainMenu::Precipitazioni)->isEnabled());
    Bilancio b;
    b.goTo(2);
    EXPECT_DOUBLE_EQ(b.Deficit().toDouble(), -6);
    EXPECT_DOUBLE_EQ(b.Prec().toDouble(), 0);
}

} // namespace
