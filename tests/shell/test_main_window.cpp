#include "main_window_fixture.h"
#include "shell_fixture.h"

#include "CurrentMenuItem.h"
#include "PressKey.h"
#include "RunCommand.h"
#include "ScriptedPrompt.h"
#include "ToolBarMenus.h"
#include "data/SessionState.h"
#include "runtime/DBServer.h"
#include "session/test_archivio_tables.h"
#include "shell/App.h"
#include "shell/MainMenu.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <unistd.h>

namespace {
// The items the session has switched on; each shows enabled exactly when it
// is switched on.
QStringList switchedOnItems(const MainMenu &menu)
{
    QStringList out;
    for (int id : MainMenu::commandItems()) {
        EXPECT_EQ(menu.item(id)->isEnabled(), menu.isSwitchedOn(id))
            << menu.item(id)->text().toStdString();
        if (menu.isSwitchedOn(id))
            out << menu.item(id)->text();
    }
    return out;
}

const QStringList kAfterBalanceWindow { "&Abilitazione", "&Ricomincia", "&Bilancio", "&Carica",
    "&Salva", "Ca&ncella", "&Esci", "I&nfo", "A&ggiungi", "R&imuovi", "P&recipitazioni" };
} // namespace

class MainWindowTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        window = std::make_unique<RecordingMainWindow>(true);
        App::applyStartMenuState(*window);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        ShellTest::TearDown();
    }
    MainMenu &menu() { return *window->Menu(); }
    QToolButton *button(int n)
    {
        return window->findChild<QToolButton *>(QStringLiteral("ToolBarButton%1").arg(n));
    }
    void startSession()
    {
        session().cFileBilancio = "Utente100";
        session().cFileProfilo = "Profilo100.Irr";
        session().lInizializzato = true;
    }

    ScriptedPrompt::Scope prompt;
    std::unique_ptr<RecordingMainWindow> window;
};

TEST_F(MainWindowTest, CarriesItsCaptionMenuAndStatusBar)
{
    EXPECT_EQ(window->objectName(), "MainWindow");
    EXPECT_EQ(window->windowTitle(), "Irrigazione");
    EXPECT_EQ(window->size(), QSize(800, 600));
    ASSERT_NE(window->statusBar(), nullptr);
    EXPECT_EQ(menu().objectName(), "MainMenu");

    struct Item
    {
        int id;
        const char *text;
        const char *eventName;
    };
    const Item items[] = {
        { 22030, "&Abilitazione", "Abilitazione" },
        { 22031, "&Ricomincia", "PrimaWin" },
        { 22032, "&Bilancio", "Principale" },
        { 22033, "&Carica", "Carica" },
        { 22034, "&Salva", "Salva" },
        { 22035, "Ca&ncella", "Cancella" },
        { 22036, "&Esci", "Esci" },
        { 22038, "&RA", "WinRA" },
        { 22039, "&Altri", "WinFormule" },
        { 22040, "&Stampa Parametri", "StampaParametri" },
        { 22041, "I&nfo", "About" },
        { 22043, "A&ggiungi", "Aggiungi" },
        { 22044, "R&imuovi", "Rimuovi" },
        { 22045, "P&recipitazioni", "Precipitazioni" },
    };
    for (const Item &item : items) {
        QAction *action = menu().item(item.id);
        ASSERT_NE(action, nullptr) << item.id;
        EXPECT_EQ(action->text(), item.text);
        EXPECT_EQ(action->objectName(), item.eventName);
    }
    // Three popups and two items of the bar itself, no separators.
    QStringList bar;
    for (QAction *action : menu().actions()) {
        EXPECT_FALSE(action->isSeparator());
        bar << action->text();
    }
    EXPECT_EQ(
        bar, (QStringList { "&File", "&Parametri", "I&nfo", "T&emperature", "P&recipitazioni" }));
    EXPECT_EQ(menu().item(MainMenu::Info)->menu(), nullptr);
}

TEST_F(MainWindowTest, ToolbarHasEightButtonsWithTheirTips)
{
    const QStringList tips { "Inserire la password", "Ricomincia", "Riapri il bilancio attuale",
        "Carica un bilancio salvato", "Salva il bilancio attuale", "Cancella il bilancio", "Esci",
        "Informazioni" };
    QToolBar *toolBar = menu().ToolBar();
    ASSERT_NE(toolBar, nullptr);
    ASSERT_EQ(toolBar->actions().size(), 8);
    EXPECT_EQ(toolBar->iconSize(), QSize(49, 49));
    for (int n = 1; n <= 8; ++n) {
        ASSERT_NE(button(n), nullptr) << n;
        EXPECT_EQ(button(n)->toolTip(), tips.at(n - 1));
        EXPECT_EQ(button(n)->accessibleName(), tips.at(n - 1));
        EXPECT_FALSE(button(n)->icon().isNull()) << n;
    }
    // The bar shows "I&nfo" as text, not the button's picture.
    EXPECT_TRUE(menu().item(MainMenu::Info)->icon().isNull());
}

// The toolbar is part of the window: no right click or menu key offers to
// hide it.
TEST_F(MainWindowTest, TheToolbarOffersNoMenuAndStays)
{
    EXPECT_EQ(expectNoToolBarMenu(window.get()), 1);
}

// F10 takes the keyboard to the menu bar as Alt and a marked letter do: the
// first menu opens, the arrows walk the bar, Return runs an item of the bar
// itself, and Escape gives the keyboard back.
TEST_F(MainWindowTest, F10TakesTheKeyboardToTheMenuBar)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    pressKey(Qt::Key_F10);
    ASSERT_EQ(QApplication::activePopupWidget(), menu().popup(MainMenu::File));
    pressKey(Qt::Key_Right);
    EXPECT_EQ(QApplication::activePopupWidget(), menu().popup(MainMenu::Parametri));
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(menu().activeAction(), menu().popup(MainMenu::Parametri)->menuAction());
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(menu().activeAction(), nullptr);

    // "I&nfo", an item of the bar itself, two steps to the right.
    QString opened;
    onNextModal([&](QWidget *modal) {
        opened = modal->objectName();
        modal->close();
    });
    pressKey(Qt::Key_F10);
    pressKey(Qt::Key_Right);
    pressKey(Qt::Key_Right);
    ASSERT_EQ(menu().activeAction(), menu().item(MainMenu::Info));
    pressKey(Qt::Key_Return);
    runQueuedCommands();
    EXPECT_EQ(opened, "About");
}

// Wherever the keyboard or the mouse is on the bar, the bar shows it: on a
// menu whose popup is open, on one whose popup Escape closed, and on "I&nfo",
// an item of the bar itself, which opens none.
TEST_F(MainWindowTest, TheCurrentItemOfTheBarShows)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QImage idle = barPicture(&menu());
    QAction *parametri = menu().popup(MainMenu::Parametri)->menuAction();

    pressKey(Qt::Key_F10);
    expectOnlyCurrentItemMarked(&menu(), menu().popup(MainMenu::File)->menuAction(), idle);
    pressKey(Qt::Key_Right);
    pressKey(Qt::Key_Escape);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    expectOnlyCurrentItemMarked(&menu(), parametri, idle);
    const QImage onParametri = barPicture(&menu());
    pressKey(Qt::Key_Right);
    expectOnlyCurrentItemMarked(&menu(), menu().item(MainMenu::Info), idle);
    const QImage onInfo = barPicture(&menu());
    for (QAction *item : { parametri, menu().item(MainMenu::Info) }) {
        const QRect place = menu().actionGeometry(item);
        EXPECT_NE(onParametri.copy(place), onInfo.copy(place)) << item->text().toStdString();
    }
    pressKey(Qt::Key_Escape);
    ASSERT_EQ(menu().activeAction(), nullptr);
    EXPECT_EQ(barPicture(&menu()), idle);

    // The mouse over "I&nfo", no click.
    pointAt(&menu(), menu().item(MainMenu::Info));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return menu().activeAction() == menu().item(MainMenu::Info); }));
    expectOnlyCurrentItemMarked(&menu(), menu().item(MainMenu::Info), idle);
    // "P&recipitazioni", off at start, offers nothing to run: it stays as it is.
    QAction *precipitazioni = menu().item(MainMenu::Precipitazioni);
    ASSERT_FALSE(precipitazioni->isEnabled());
    pointAt(&menu(), precipitazioni);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu().activeAction() == precipitazioni; }));
    EXPECT_EQ(barPicture(&menu()), idle);
}

TEST_F(MainWindowTest, AtStartOnlyCaricaRicominciaAndInfoAreOn)
{
    EXPECT_EQ(switchedOnItems(menu()), (QStringList { "&Ricomincia", "&Carica", "I&nfo" }));
    EXPECT_TRUE(menu().ToolBar()->isVisible());
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(button(n)->isEnabled(), n == 2 || n == 4 || n == 8) << n;
    for (int popup : { MainMenu::File, MainMenu::Parametri, MainMenu::Temperature })
        EXPECT_TRUE(menu().popup(popup)->menuAction()->isEnabled());
}

TEST_F(MainWindowTest, DisabledToolbarButtonsDoNothing)
{
    QTest::mouseClick(button(7), Qt::LeftButton); // Esci
    QTest::mouseClick(button(6), Qt::LeftButton); // Cancella
    QTest::mouseClick(button(5), Qt::LeftButton); // Salva
    runQueuedCommands();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->commands.isEmpty());
    EXPECT_TRUE(prompt->shown().empty());

    QTest::mouseClick(button(4), Qt::LeftButton); // Carica, no session: no question
    runQueuedCommands();
    EXPECT_EQ(window->commands, QStringList { "Carica" });
    EXPECT_TRUE(prompt->shown().empty());
}

struct LevelCase
{
    const char *level;
    bool parametersOn;
};

void PrintTo(const LevelCase &c, std::ostream *os)
{
    *os << c.level;
}

class MenuByLevel : public MainWindowTest, public ::testing::WithParamInterface<LevelCase>
{
};

TEST_P(MenuByLevel, EnableMenuAfterDisableMenuFollowsTheUserLevel)
{
    session().cAbilitazione = GetParam().level;
    menu().DisableMenu();
    EXPECT_TRUE(switchedOnItems(menu()).isEmpty());
    menu().EnableMenu();
    QStringList expected = kAfterBalanceWindow;
    if (GetParam().parametersOn)
        expected = QStringList { "&Abilitazione", "&Ricomincia", "&Bilancio", "&Carica", "&Salva",
            "Ca&ncella", "&Esci", "&RA", "&Altri", "&Stampa Parametri", "I&nfo", "A&ggiungi",
            "R&imuovi", "P&recipitazioni" };
    EXPECT_EQ(switchedOnItems(menu()), expected);
    for (int n = 1; n <= 8; ++n)
        EXPECT_TRUE(button(n)->isEnabled()) << n;
}

INSTANTIATE_TEST_SUITE_P(Levels, MenuByLevel,
    ::testing::Values(LevelCase { "Operatore", false }, LevelCase { "Amministratore", true }),
    [](const auto &info) { return std::string(info.param.level); });

TEST_F(MainWindowTest, EnableMenuNeverTurnsTheParameterItemsOff)
{
    // A login at the operator level leaves items it found on as they are.
    menu().EnableItem(MainMenu::RA);
    session().cAbilitazione = "Operatore";
    menu().EnableMenu();
    EXPECT_TRUE(menu().isSwitchedOn(MainMenu::RA));
    EXPECT_FALSE(menu().isSwitchedOn(MainMenu::Altri));
    EXPECT_TRUE(menu().item(MainMenu::RA)->isEnabled());
    EXPECT_FALSE(menu().item(MainMenu::Altri)->isEnabled());
}

TEST_F(MainWindowTest, BalanceWindowSwitchesMenuAndToolbarOffUntilItCloses)
{
    QPointer<QWidget> balance = window->openBalanceWindow(false);
    ASSERT_TRUE(balance);
    EXPECT_TRUE(switchedOnItems(menu()).isEmpty());
    EXPECT_FALSE(menu().ToolBar()->isVisible());
    EXPECT_FALSE(window->oPrincipaleStored()); // "&Bilancio" does not store it
    // It opens over the main window, wholly on its screen.
    const QRect area = window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(balance->geometry())) << balance->x() << "," << balance->y();
    EXPECT_TRUE(window->frameGeometry().contains(balance->pos()));

    balance->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !balance; }));
    EXPECT_EQ(switchedOnItems(menu()), kAfterBalanceWindow);
    EXPECT_TRUE(menu().ToolBar()->isVisible());
}

// Another program holds the work balance for itself: no window opens, and
// the user reads why in one sentence that names the balance once.
TEST_F(MainWindowTest, ABalanceAnotherProgramHoldsOpensNoWindowAndSaysWhy)
{
    window = std::make_unique<RecordingMainWindow>(false);
    startSession();
    writeWorkBalance(3);
    const QString file = path("Utente100.irr");
    const int other = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(window->openBalanceWindow(false), nullptr);
    ::close(other);

    ASSERT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_EQ(prompt->shown()[0].text,
        QStringLiteral("Il bilancio non si può aprire: impossibile aprire la tabella \"%1\": è "
                       "in uso esclusivo da un altro programma.")
            .arg(file));
}

TEST_F(MainWindowTest, CancellaAnsweredYesEmptiesTheWorkBalance)
{
    startSession();
    writeWorkBalance(30);
    prompt->answerYes();

    window->Cancella();

    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].title, "Attenzione il bilancio attuale sarà vuotato!!");
    EXPECT_EQ(prompt->shown()[0].text, " Confermi? ");
    const QString file = path("Utente100.irr");
    EXPECT_EQ(recordCount(file), 0);
    DBServer table(file);
    EXPECT_EQ(table.fieldCount(), 15);
    EXPECT_EQ(session().cBilancioSalvato, "Predefinito");
}

// Emptying keeps nothing of what the table holds: a balance cut short in
// the middle of a day is emptied as any other, and sound afterwards.
TEST_F(MainWindowTest, CancellaEmptiesABalanceCutShortToo)
{
    startSession();
    writeWorkBalance(30);
    const QString file = path("Utente100.irr");
    archivio_test::cutAfterRecords(file, 12.5);
    prompt->answerYes();

    window->Cancella();

    ASSERT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(recordCount(file), 0);
    DBServer table(file);
    EXPECT_TRUE(table.damage().isEmpty()) << table.damage().toStdString();
}

TEST_F(MainWindowTest, CancellaOfABalanceInUseSaysWhyOnceAndKeepsEveryRecord)
{
    startSession();
    writeWorkBalance(30);
    const QString file = path("Utente100.irr");
    DBServer holder(file); // another window still reads it
    ASSERT_TRUE(holder.isOpen());
    prompt->answerYes();

    window->Cancella();

    ASSERT_EQ(prompt->shown().size(), 2u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(prompt->shown()[1].kind, "error");
    // The driver's report ends the sentence: the balance named once, one full stop.
    EXPECT_EQ(prompt->shown()[1].text,
        QStringLiteral("Il bilancio attuale non si può vuotare: impossibile aprire la tabella "
                       "\"%1\": è già aperta, in uso esclusivo o condiviso.")
            .arg(file));
    holder.close();
    EXPECT_EQ(recordCount(file), 30);
}

TEST_F(MainWindowTest, CancellaAnsweredNoKeepsEveryRecord)
{
    startSession();
    writeWorkBalance(30);
    session().cBilancioSalvato = "/home/u/Bilanci/a.SAV";
    prompt->answerNo();

    window->Cancella();

    EXPECT_EQ(recordCount(path("Utente100.irr")), 30);
    EXPECT_EQ(session().cBilancioSalvato, "/home/u/Bilanci/a.SAV");
}

TEST_F(MainWindowTest, CancellaOnAnEmptyBalanceSaysNothing)
{
    startSession();
    writeWorkBalance(0);
    prompt->answerYes();
    window->Cancella();
    EXPECT_EQ(recordCount(path("Utente100.irr")), 0);
    EXPECT_EQ(prompt->shown().size(), 1u);
}

TEST_F(MainWindowTest, CancellaKeepsTheArchivedBalanceName)
{
    startSession();
    writeWorkBalance(3);
    session().cBilancioSalvato = "/home/u/Bilanci/a.SAV";
    prompt->answerYes();
    window->Cancella();
    EXPECT_EQ(recordCount(path("Utente100.irr")), 0);
    EXPECT_EQ(session().cBilancioSalvato, "/home/u/Bilanci/a.SAV");
}

TEST_F(MainWindowTest, CaricaWithASessionOffersToSaveFirst)
{
    startSession();
    prompt->answerYes();
    window->Carica();
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "question with cancel");
    EXPECT_EQ(prompt->shown()[0].title, "Attenzione!!");
    EXPECT_EQ(prompt->shown()[0].text, "Vuoi salvare il bilancio corrente? ");
    EXPECT_EQ(window->commands, (QStringList { "Salva", "Carica" }));

    window->commands.clear();
    prompt->answerNo();
    window->Carica();
    EXPECT_EQ(window->commands, QStringList { "Carica" });

    // Annulla calls the load off: neither the save nor the load dialog.
    window->commands.clear();
    prompt->answerCancel();
    window->Carica();
    EXPECT_TRUE(window->commands.isEmpty());
    EXPECT_TRUE(prompt->allAnswersUsed());
}

// The balance the load dialog loaded opens in the session's balance window;
// a dialog left without a load opens none.
TEST_F(MainWindowTest, CaricaOpensTheStoredBalanceWindowOnlyAfterALoad)
{
    window->Carica();
    EXPECT_EQ(window->commands, QStringList { "Carica" });
    EXPECT_FALSE(window->oPrincipaleStored());
    EXPECT_TRUE(menu().item(MainMenu::Carica)->isEnabled());

    window->loadSucceeds = true;
    window->Carica();
    ASSERT_TRUE(window->oPrincipaleStored());
    ASSERT_TRUE(window->oPrincipale);
    EXPECT_TRUE(window->oPrincipale->isVisible());
    EXPECT_FALSE(menu().item(MainMenu::Carica)->isEnabled());
    EXPECT_FALSE(menu().ToolBar()->isVisible());
}

// A load replaces the work balance: one the user wanted saved and that was
// not is replaced only when the user says so once more.
class CaricaAfterAFailedSave : public MainWindowTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(CaricaAfterAFailedSave, LoadsOnlyWhenTheUserAgreesToLoseTheBalance)
{
    const bool loadAnyway = GetParam();
    startSession();
    window->saveSucceeds = false;
    prompt->answerYes();
    loadAnyway ? prompt->answerYes() : prompt->answerNo();
    window->Carica();
    ASSERT_EQ(prompt->shown().size(), 2u);
    EXPECT_EQ(prompt->shown()[1].kind, "question");
    EXPECT_EQ(prompt->shown()[1].title, "Attenzione!!");
    EXPECT_EQ(prompt->shown()[1].text,
        "Il bilancio corrente non è stato salvato: caricandone un altro andrà perso.\n"
        "Caricare comunque?");
    EXPECT_EQ(window->commands,
        loadAnyway ? (QStringList { "Salva", "Carica" }) : QStringList { "Salva" });
}

INSTANTIATE_TEST_SUITE_P(Answers, CaricaAfterAFailedSave, ::testing::Bool(),
    [](const auto &info) { return std::string(info.param ? "LoadAnyway" : "KeepIt"); });

TEST_F(MainWindowTest, EndWithoutStoredBalanceWindowAsksNothingAndErasesTheProfile)
{
    // The initialisation dialog opened and left: a profile, no balance.
    session().cFileBilancio = "Utente200";
    session().cFileProfilo = "Profilo200.Irr";
    QFile(path("Profilo200.Irr")).open(QIODevice::WriteOnly);

    window->close();

    EXPECT_TRUE(prompt->shown().empty());
    EXPECT_TRUE(window->commands.isEmpty());
    EXPECT_FALSE(QFile::exists(path("Profilo200.Irr")));
    EXPECT_TRUE(QFileInfo(dataDir()).isDir());
}

// The questions of the end and what each answer leaves: the recorded save
// says whether it saved the balance.
struct EndCase
{
    const char *name;
    std::vector<bool> answers; // "Vuoi salvare...", then "Chiudere comunque?" when asked
    bool saved; // what the save answers, when it runs
    bool ends;
};

void PrintTo(const EndCase &c, std::ostream *out)
{
    *out << c.name;
}

class EndWithStoredWindow : public MainWindowTest, public ::testing::WithParamInterface<EndCase>
{
protected:
    // The session's work files, and their bytes.
    std::map<QString, QByteArray> workFiles()
    {
        std::map<QString, QByteArray> files;
        for (const char *name : { "Utente100.irr", "Utente100.ntx", "Profilo100.Irr" }) {
            if (QFile::exists(path(name)))
                files[name] = archivio_test::bytesOf(path(name));
        }
        return files;
    }
};

TEST_P(EndWithStoredWindow, ErasesTheWorkFilesUnlessAnUnsavedBalanceIsKept)
{
    const EndCase &c = GetParam();
    startSession();
    writeWorkBalance(2);
    QFile(path("Utente100.ntx")).open(QIODevice::WriteOnly);
    QFile(path("Profilo100.Irr")).open(QIODevice::WriteOnly);
    const auto before = workFiles();
    ASSERT_EQ(before.size(), 3u);
    QPointer<QWidget> balance = window->openBalanceWindow(true);
    ASSERT_TRUE(balance);
    // The stored window was closed long ago: the question still comes.
    balance->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !balance; }));

    bool filesThereDuringSave = false;
    window->duringSalva = [&] { filesThereDuringSave = QFile::exists(path("Utente100.irr")); };
    window->saveSucceeds = c.saved;
    for (bool yes : c.answers)
        yes ? prompt->answerYes() : prompt->answerNo();
    QTest::mouseClick(button(7), Qt::LeftButton); // Esci
    runQueuedCommands();

    EXPECT_TRUE(prompt->allAnswersUsed());
    ASSERT_EQ(prompt->shown().size(), c.answers.size());
    for (const ScriptedPrompt::Shown &shown : prompt->shown())
        EXPECT_EQ(shown.title, "Attenzione!!");
    // No to the first lets the balance go: that one offers Annulla too.
    EXPECT_EQ(prompt->shown()[0].kind, "question with cancel");
    EXPECT_EQ(prompt->shown()[0].text, "Vuoi salvare il bilancio corrente? ");
    if (c.answers.size() > 1) {
        EXPECT_EQ(prompt->shown()[1].kind, "question");
        EXPECT_EQ(prompt->shown()[1].text,
            "Il bilancio corrente non è stato salvato: chiudendo il programma andrà perso.\n"
            "Chiudere comunque?");
    }
    const bool saveRan = c.answers[0];
    EXPECT_EQ(window->commands, saveRan ? QStringList { "Salva" } : QStringList {});
    EXPECT_EQ(filesThereDuringSave, saveRan);
    EXPECT_EQ(window->isVisible(), !c.ends);
    if (c.ends) {
        EXPECT_TRUE(workFiles().empty());
    } else {
        // As after the balance window closed: every file kept, the menu and
        // the toolbar back, so the balance can be saved elsewhere.
        EXPECT_EQ(workFiles(), before);
        EXPECT_EQ(switchedOnItems(menu()), kAfterBalanceWindow);
        EXPECT_TRUE(menu().ToolBar()->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, EndWithStoredWindow,
    ::testing::Values(EndCase { "No", { false }, true, true },
        EndCase { "YesAndSaved", { true }, true, true },
        EndCase { "YesNotSavedThenCloseAnyway", { true, true }, false, true },
        EndCase { "YesNotSavedThenKeepIt", { true, false }, false, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, AnEndCalledOffAsksAgainFromTheStartNextTime)
{
    startSession();
    writeWorkBalance(2);
    QPointer<QWidget> balance = window->openBalanceWindow(true);
    ASSERT_TRUE(balance && balance->isVisible());
    window->saveSucceeds = false;
    prompt->answerYes();
    prompt->answerNo(); // keep the balance that was not saved
    // The end closes the balance window still open; called off, it leaves the
    // main window as that window's close does.
    EXPECT_FALSE(window->close());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !balance; }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(switchedOnItems(menu()), kAfterBalanceWindow);
    EXPECT_TRUE(menu().ToolBar()->isVisible());
    EXPECT_TRUE(QFile::exists(path("Utente100.irr")));

    prompt->clear();
    prompt->answerNo();
    EXPECT_TRUE(window->close());
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].text, "Vuoi salvare il bilancio corrente? ");
    EXPECT_EQ(window->commands, QStringList { "Salva" });
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(QFile::exists(path("Utente100.irr")));
}

TEST_F(MainWindowTest, EndClosesAStoredBalanceWindowStillOpen)
{
    startSession();
    writeWorkBalance(1);
    QPointer<QWidget> balance = window->openBalanceWindow(true);
    ASSERT_TRUE(balance && balance->isVisible());
    prompt->answerNo();
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !balance || !balance->isVisible(); }));
    EXPECT_EQ(prompt->shown().size(), 1u);
}

TEST_F(MainWindowTest, RicominciaButtonOpensTheInitialisationDialogModally)
{
    QString opened;
    onNextModal([&](QWidget *modal) {
        opened = modal->objectName();
        QTest::mouseClick(modal->findChild<QPushButton *>("PbEsci"), Qt::LeftButton);
    });
    QTest::mouseClick(button(2), Qt::LeftButton);
    runQueuedCommands();
    EXPECT_EQ(opened, "PrimaWin");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(session().lInizializzato);
    EXPECT_FALSE(window->oPrincipaleStored());
    EXPECT_TRUE(QFile::exists(path(session().cFileProfilo)));
}

TEST_F(MainWindowTest, ModalCommandReturnsBeforeItsDialogOpens)
{
    // An assistive tool triggers the item as trigger() does: the call must
    // come back at once, and the dialog open right after.
    QString opened;
    onNextModal([&](QWidget *modal) {
        opened = modal->objectName();
        modal->close();
    });
    menu().item(MainMenu::Info)->trigger();
    EXPECT_TRUE(opened.isEmpty()) << "the dialog ran inside the trigger";
    runQueuedCommands();
    EXPECT_EQ(opened, "About");
}

TEST_F(MainWindowTest, InfoButtonOpensTheAboutBox)
{
    QString opened;
    onNextModal([&](QWidget *modal) {
        opened = modal->objectName();
        modal->close();
    });
    QTest::mouseClick(button(8), Qt::LeftButton);
    runQueuedCommands();
    EXPECT_EQ(opened, "About");
}

TEST_F(MainWindowTest, RightPasswordTurnsTheParameterItemsOn)
{
    menu().EnableMenu();
    ASSERT_FALSE(menu().isSwitchedOn(MainMenu::RA));
    onNextModal([&](QWidget *modal) {
        QTest::keyClicks(modal->findChild<QLineEdit *>("SlePass"), "lucciola");
        QTest::mouseClick(modal->findChild<QPushButton *>("PbOk"), Qt::LeftButton);
        if (modal->isVisible())
            modal->close();
    });
    QTest::mouseClick(button(1), Qt::LeftButton);
    runQueuedCommands();
    EXPECT_EQ(session().cAbilitazione, "Amministratore");
    const QStringList on = switchedOnItems(menu());
    EXPECT_TRUE(on.contains("&RA"));
    EXPECT_TRUE(on.contains("&Altri"));
    EXPECT_TRUE(on.contains("&Stampa Parametri"));
}

TEST_F(MainWindowTest, EndClosesAnUnstoredBalanceWindowWithoutAsking)
{
    startSession();
    writeWorkBalance(1);
    QPointer<QWidget> balance = window->openBalanceWindow(false);
    ASSERT_TRUE(balance && balance->isVisible());
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !balance; }));
    EXPECT_TRUE(prompt->shown().empty());
    EXPECT_FALSE(QFile::exists(path("Utente100.irr")));
}

TEST_F(MainWindowTest, BilancioCommandLeavesTheStoredWindowAsItWas)
{
    startSession();
    writeWorkBalance(1);
    QPointer<QWidget> stored = window->openBalanceWindow(true);
    stored->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stored; }));

    QTest::mouseClick(button(3), Qt::LeftButton); // "&Bilancio"
    QWidget *reopened = window->findChild<QWidget *>("Principale");
    ASSERT_TRUE(QTest::qWaitFor([&] { return reopened && reopened->isVisible(); }));
    EXPECT_TRUE(switchedOnItems(menu()).isEmpty());
    EXPECT_FALSE(window->oPrincipale); // the reopened window is not stored...
    EXPECT_TRUE(window->oPrincipaleStored()); // ...and the stored one still counts at the end

    reopened->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return switchedOnItems(menu()) == kAfterBalanceWindow; }));
}
