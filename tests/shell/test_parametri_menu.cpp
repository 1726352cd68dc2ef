// The main menu's "&Parametri" items "&RA" and "&Altri" open the editors of
// the radiation and formula tables over the main window, modally, for the
// administrator.

#include "main_window_fixture.h"
#include "shell_fixture.h"

#include "RunCommand.h"
#include "ScriptedPrompt.h"
#include "data/SessionState.h"
#include "gui/TableGrid.h"
#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"
#include "shell/App.h"
#include "shell/MainMenu.h"

#include <QAction>
#include <QApplication>
#include <QFile>

namespace {

// Administrator session over a main window with the start-menu state applied. Two small tables,
// Ra.IRR and Formule.IRR, are written into the data folder first.
class ParametriMenu : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Ra.IRR gets two rows and Formule.IRR three; the tests expect these counts as the rows of
        // the opened grids.
        tabella("Ra.IRR", "LATITUDINE", 4, { "44.8", "45.0" });
        tabella("Formule.IRR", "ELEM", 15, { "ET0 AUTUNNALE", "ET0 PRIMAVERILE", "ETC" });
        window = std::make_unique<RecordingMainWindow>(true);
        App::applyStartMenuState(*window);
        session().cAbilitazione = QStringLiteral("Amministratore");
        // cAbilitazione is set before EnableMenu because the items' state follows the level in
        // force when EnableMenu runs, as TheItemsAreOffForTheOperator shows.
        window->Menu()->EnableMenu(); // as after the login
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        ShellTest::TearDown();
    }

    // Creates table nome with a key column of width larghezza and a 200-character FORMULA column,
    // then appends one row per key with FORMULA set to "NPROG". ASSERT_TRUE in this helper returns
    // only from the helper, not from SetUp.
    void tabella(
        const QString &nome, const QString &chiave, int larghezza, const QStringList &chiavi)
    {
        DBFileSpec spec;
        ASSERT_TRUE(
            spec.create(path(nome), { { chiave, 'C', larghezza, 0 }, { "FORMULA", 'C', 200, 0 } }));
        DBServer t(path(nome));
        for (const QString &k : chiavi) {
            ASSERT_TRUE(t.append());
            EXPECT_TRUE(t.fieldPut(1, k));
            EXPECT_TRUE(t.fieldPut(2, QStringLiteral("NPROG")));
        }
        t.close();
    }

    struct Aperto
    {
        QString nome;
        QString titolo;
        QWidget *owner = nullptr;
        bool modale = false;
        int righe = -1;
    };
    // Queues a handler for the next modal dialog that records what it sees and closes it, then
    // triggers the menu item. The caller reads visto at once, so the handler must have run by the
    // time runCommand returns.
    Aperto apri(int item)
    {
        Aperto visto;
        onNextModal([&](QWidget *dialog) {
            visto.nome = dialog->objectName();
            visto.titolo = dialog->windowTitle();
            visto.owner = dialog->parentWidget();
            visto.modale = dialog->isModal();
            // righe stays at -1 when the dialog holds no TableGrid.
            if (auto *grid = dialog->findChild<TableGrid *>())
                visto.righe = grid->model()->rowCount();
            dialog->close();
        });
        QAction *action = window->Menu()->item(item);
        EXPECT_TRUE(action->isEnabled());
        runCommand(action);
        return visto;
    }

    ScriptedPrompt::Scope prompt;
    std::unique_ptr<RecordingMainWindow> window;
};

TEST_F(ParametriMenu, RaOpensTheRadiationTableOverTheMainWindow)
{
    const Aperto visto = apri(MainMenu::RA);
    EXPECT_EQ(visto.nome, "WinRA");
    EXPECT_EQ(visto.titolo, "RA");
    EXPECT_EQ(visto.owner, window.get());
    EXPECT_TRUE(visto.modale);
    EXPECT_EQ(visto.righe, 2);
    // Once the dialog has closed, no modal widget is left behind.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ParametriMenu, AltriOpensTheFormulaTableOverTheMainWindow)
{
    const Aperto visto = apri(MainMenu::Altri);
    EXPECT_EQ(visto.nome, "WinFormule");
    EXPECT_EQ(visto.titolo, "Formule");
    EXPECT_EQ(visto.owner, window.get());
    EXPECT_TRUE(visto.modale);
    EXPECT_EQ(visto.righe, 3);
}

TEST_F(ParametriMenu, AMissingTableIsSaidAndNoWindowOpens)
{
    // With Formule.IRR removed, Altri shows exactly one error naming the file and creates no
    // WinFormule.
    ASSERT_TRUE(QFile::remove(path("Formule.IRR")));
    runCommand(window->Menu()->item(MainMenu::Altri));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_TRUE(prompt->shown()[0].text.contains("Formule.IRR"));
    EXPECT_EQ(window->findChild<QWidget *>("WinFormule"), nullptr);
}

TEST_F(ParametriMenu, TheItemsAreOffForTheOperator)
{
    session().cAbilitazione = QStringLiteral("Operatore");
    // Disabling and then enabling again makes EnableMenu run under the operator level.
    window->Menu()->DisableMenu();
    window->Menu()->EnableMenu();
    EXPECT_FALSE(window->Menu()->item(MainMenu::RA)->isEnabled());
    EXPECT_FALSE(window->Menu()->item(MainMenu::Altri)->isEnabled());
}

} // namespace
