// The main menu's "T&emperature" items open the dialogs of the user's own
// temperature tables over the main window, modally.

#include "main_window_fixture.h"
#include "shell_fixture.h"

#include "RunCommand.h"
#include "ScriptedPrompt.h"
#include "shell/App.h"
#include "shell/MainMenu.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>

namespace {

class TabelleUtenteMenu : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Two provinces are written; the removal test expects its list to hold only "+ MIA", so
        // "PRATO" is the one it must leave out.
        writeProvinces({ "PRATO", "+ MIA" });
        window = std::make_unique<RecordingMainWindow>(true);
        App::applyStartMenuState(*window);
        // as after a balance window has closed
        window->Menu()->EnableMenu();
        window->show();
    }
    void TearDown() override
    {
        // The window goes before ShellTest::TearDown, the reverse of the order SetUp built them
        // in.
        window.reset();
        ShellTest::TearDown();
    }

    // The object name, owner and modality of the dialog the item opens.
    struct Aperto
    {
        QString nome;
        QWidget *owner = nullptr;
        bool modale = false;
        QStringList voci;
    };
    // Opens one menu item's dialog and reports what it saw. The handler is set before runCommand
    // because a modal dialog runs while the command is still running. The handler records the
    // dialog and closes it, and that close is what lets runCommand return.
    Aperto apri(int item)
    {
        Aperto visto;
        onNextModal([&](QWidget *dialog) {
            visto.nome = dialog->objectName();
            visto.owner = dialog->parentWidget();
            visto.modale = dialog->isModal();
            // Only a dialog with a "CbTabelle" combo fills voci; for any other dialog it stays
            // empty.
            if (auto *combo = dialog->findChild<QComboBox *>("CbTabelle"))
                for (int i = 0; i < combo->count(); ++i)
                    visto.voci << combo->itemText(i);
            dialog->close();
        });
        QAction *action = window->Menu()->item(item);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function that returns
        // void.
        EXPECT_TRUE(action->isEnabled());
        runCommand(action);
        return visto;
    }

    ScriptedPrompt::Scope prompt;
    std::unique_ptr<RecordingMainWindow> window;
};

TEST_F(TabelleUtenteMenu, AggiungiOpensTheImportOverTheMainWindow)
{
    const Aperto visto = apri(MainMenu::Aggiungi);
    EXPECT_EQ(visto.nome, "WinAggiungi");
    EXPECT_EQ(visto.owner, window.get());
    EXPECT_TRUE(visto.modale);
    // After the handler's close, no modal dialog is left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TabelleUtenteMenu, RimuoviOpensTheRemovalOverTheMainWindow)
{
    const Aperto visto = apri(MainMenu::Rimuovi);
    EXPECT_EQ(visto.nome, "WinRimuovi");
    EXPECT_EQ(visto.owner, window.get());
    EXPECT_TRUE(visto.modale);
    EXPECT_EQ(visto.voci, QStringList { "+ MIA" });
}

} // namespace
