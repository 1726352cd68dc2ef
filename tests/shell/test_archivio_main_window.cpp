/*
 * Drives the real main window, its dialogs and balance window through toolbar buttons, checking
 * files, session state and menu items afterwards. ScriptedPrompt answers message boxes and file
 * choices in the order they are queued, and onNextModal acts on each dialog as it opens. The tests
 * cover saving and loading an archive, a first load starting a session, saves that fail at Esci or
 * before Carica, the login level switching parameter items, and each window's help text.
 * FailedSaveAtTheEnd runs one scenario over a table of failure cases.
 */
#include "FileSizeLimit.h"
#include "ObeyFilePermissions.h"
#include "RunCommand.h"
#include "ScriptedPrompt.h"
#include "Watchdog.h"
#include "main_window_fixture.h"
#include "session/test_archivio_tables.h"
#include "shell_fixture.h"

#include "data/SessionState.h"
#include "gui/HelpTexts.h"
#include "session/CaricamentoArchivio.h"
#include "session/ProgramSetup.h"
#include "shell/App.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using namespace archivio_test;

namespace {

// The real main window, its real dialogs and balance window: saving, loading
// and the login as the user reaches them through the toolbar.
class ArchivioMainWindow : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        writeProvinces({ "BOLOGNA", "FERRARA" });
        ASSERT_TRUE(ProgramSetup::repairProvinceTable());
        writeTem("BOLOGNA");
        // Bilanci is the archive folder the save dialog proposes and the failure cases check.
        QDir().mkpath(path("Bilanci"));

        // The session is set up as already initialised, with a balance and a profile on disk, so
        // that Salva, Carica and Esci behave as in a running session.
        SessionState &s = session();
        s.cFileBilancio = "Utente100";
        s.cFileProfilo = "Profilo100.Irr";
        s.lInizializzato = true;
        s.cProvincia = "BOLOGNA";
        s.cFileTem = path("BOLOGNA.TEM");
        s.cImpianto = "Rotolone";
        s.lRotolone = true;
        s.nPrimaverile = 1;
        s.nVolumeIrriguo = 40;
        s.nEfficienza = 90;
        writeBalance(path("Utente100.irr"), 8, { 4 });
        writeProfile(path("Profilo100.Irr"), { "BOLOGNA", "P", "r", 40, 90 });

        // The window is created only after the files and session are ready, so it starts from
        // them.
        window = App::createMainWindow();
        window->show();
    }
    void TearDown() override
    {
        // The window is destroyed before the session fixture tears down, so it is gone before the
        // folder it uses.
        window.reset();
        ShellTest::TearDown();
    }

    QToolButton *button(int n)
    {
        // Buttons are found by objectName "ToolBarButton<n>"; here 1 is the login, 2 the
        // initialisation, 4 Carica, 5 Salva, 6 empties the work balance after a Yes, and 7 is
        // Esci.
        return window->findChild<QToolButton *>(QStringLiteral("ToolBarButton%1").arg(n));
    }
    void click(int n)
    {
        QToolButton *b = button(n);
        ASSERT_TRUE(b);
        // A click on a disabled button would do nothing silently, so it fails the test instead;
        // runQueuedCommands then runs before the caller's checks.
        ASSERT_TRUE(b->isEnabled()) << "toolbar button " << n;
        QTest::mouseClick(b, Qt::LeftButton);
        runQueuedCommands();
    }
    bool itemOn(int id) { return window->Menu()->item(id)->isEnabled(); }
    // Whether the session has each parameter item switched on; each shows
    // enabled exactly then.
    QList<bool> parameterItems()
    {
        QList<bool> on;
        for (int id : { MainMenu::RA, MainMenu::Altri, MainMenu::StampaParametri }) {
            on << window->Menu()->isSwitchedOn(id);
            // Each item's enabled state must equal whether it is switched on, so a menu that lags
            // behind the level fails here; the flags come back in the order RA, Altri,
            // StampaParametri.
            EXPECT_EQ(itemOn(id), on.back()) << id;
        }
        return on;
    }
    // Opens a balance window with "&Bilancio" (or as a load does) and closes it again.
    void openAndCloseBalanceWindow(bool stored = false)
    {
        QPointer<QWidget> balance = window->openBalanceWindow(stored);
        ASSERT_TRUE(balance);
        balance->close();
        // The QPointer becomes null once the window is deleted, so waiting for it ensures no
        // balance window is left when the next step starts.
        ASSERT_TRUE(QTest::qWaitFor([&] { return balance.isNull(); }));
    }
    void closeLoadedBalanceWindow()
    {
        QPointer<QWidget> balance = window->oPrincipale;
        ASSERT_TRUE(balance);
        balance->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return balance.isNull(); }));
    }
    // Runs the login from toolbar button 1 with typed.
    void login(const QString &typed)
    {
        // The watch is set before the click, because the dialog from button 1 runs modally inside
        // it; afterwards no modal may remain.
        onNextModal([typed](QWidget *modal) {
            QTest::keyClicks(modal->findChild<QLineEdit *>("SlePass"), typed);
            QTest::mouseClick(modal->findChild<QPushButton *>("PbOk"), Qt::LeftButton);
        });
        click(1);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // Static so that the case table's lambdas, outside any fixture object, can press buttons too.
    static void pressInModal(QWidget *modal, const char *button)
    {
        QPushButton *b = modal->findChild<QPushButton *>(button);
        ASSERT_TRUE(b) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // The scope lasts the whole test, so answers queued in any step are served by the dialogs that
    // follow.
    ScriptedPrompt::Scope prompt;
    std::unique_ptr<MainWindow> window;
};

TEST_F(ArchivioMainWindow, SaveThenLoadBringsBackTheSameRecordsAndProfile)
{
    openAndCloseBalanceWindow(true);
    const auto records = readRecords(path("Utente100.irr"));
    const auto profile = readRecords(path("Profilo100.Irr"));
    // Seven records are read back from the balance written in SetUp.
    ASSERT_EQ(records.size(), 7u);

    // Salva, on the proposed name.
    QString saveDialog;
    onNextModal([&](QWidget *modal) {
        saveDialog = modal->objectName();
        pressInModal(modal, "PbEsegui");
    });
    // Button 5 opens the save dialog, and PbEsegui accepts the proposed name, an archive starting
    // "Bilanci/BOLOGNA ".
    click(5);
    ASSERT_EQ(saveDialog, "Salva");
    const QString archive = session().cBilancioSalvato;
    ASSERT_TRUE(archive.startsWith(dataDir() + "Bilanci/BOLOGNA ")) << archive.toStdString();

    // The work balance emptied, the profile and values changed by another season.
    prompt->answerYes();
    // Yes to button 6's question empties the work balance; the profile and session values are then
    // changed so a load has something to bring back.
    click(6);
    ASSERT_EQ(recordCount(path("Utente100.irr")), 0);
    writeProfile(path("Profilo100.Irr"), { "FERRARA", "A", "i", 20, 100 });
    session().cProvincia = "FERRARA";
    session().cImpianto = "Impianto Goccia";
    session().lRotolone = false;
    session().nVolumeIrriguo = 20;
    session().cBilancioSalvato = "Predefinito";

    // Carica: not saving first, then the archive just written.
    prompt->answerNo();
    prompt->chooseFile(archive);
    onNextModal([&](QWidget *modal) {
        pressInModal(modal, "PbSfoglia");
        pressInModal(modal, "PbEsegui");
    });
    click(4);

    // The load restores records, profile and every session value, opens the balance window titled
    // with the archive, and takes away both the Carica item and button 4.
    EXPECT_EQ(prompt->texts().last(), CaricamentoArchivio::kRiuscito);
    EXPECT_EQ(readRecords(path("Utente100.irr")), records);
    EXPECT_EQ(readRecords(path("Profilo100.Irr")), profile);
    EXPECT_EQ(session().cProvincia, "BOLOGNA");
    EXPECT_EQ(session().cImpianto, "Rotolone");
    EXPECT_TRUE(session().lRotolone);
    EXPECT_EQ(session().nVolumeIrriguo, 40);
    EXPECT_EQ(session().cBilancioSalvato, archive);
    ASSERT_TRUE(window->oPrincipale);
    EXPECT_TRUE(window->oPrincipale->isVisible());
    EXPECT_TRUE(window->oPrincipale->windowTitle().endsWith("File:" + archive));
    EXPECT_FALSE(itemOn(MainMenu::Carica));
    EXPECT_FALSE(button(4)->isVisible());
}

TEST_F(ArchivioMainWindow, CaricaAnsweredYesSavesFirstThenLoads)
{
    openAndCloseBalanceWindow(true);
    const QString older = path("Bilanci/VECCHIO.SAV");
    writeBalance(older, 3);
    writeProfile(path("Bilanci/VECCHIO.ute"), { "BOLOGNA", "A", "m", 30, 80 });
    const auto current = readRecords(path("Utente100.irr"));

    QStringList order;
    prompt->answerYes();
    prompt->chooseFile(older);
    // The load dialog's watch is set only from inside the save dialog, so it waits for the next
    // dialog instead of catching the save dialog again.
    onNextModal(window.get(), [&](QWidget *save) {
        order << save->objectName();
        pressInModal(save, "PbEsegui");
        onNextModal([&](QWidget *load) {
            order << load->objectName();
            pressInModal(load, "PbSfoglia");
            pressInModal(load, "PbEsegui");
        });
    });
    click(4);

    EXPECT_EQ(order, (QStringList { "Salva", "Carica" }));
    // The balance of before sits in its archive; the older one is now at work.
    const QStringList saved = QDir(path("Bilanci")).entryList({ "BOLOGNA *.SAV" }, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(readRecords(path("Bilanci/" + saved[0])), current);
    EXPECT_EQ(readRecords(path("Utente100.irr")), readRecords(older));
    EXPECT_EQ(session().cBilancioSalvato, older);
    // The installation comes from the loaded archive's profile, no longer the Rotolone set in
    // SetUp.
    EXPECT_EQ(session().cImpianto, "Minisprinkler");
}

TEST_F(ArchivioMainWindow, AFirstLoadStartsTheSessionAndTheEndOffersToSaveIt)
{
    session().reset();
    const QString archive = path("Bilanci/PRIMO.SAV");
    writeBalance(archive, 4);
    writeProfile(path("Bilanci/PRIMO.ute"), { "BOLOGNA", "P", "p", 25, 70 });

    prompt->chooseFile(archive);
    onNextModal([&](QWidget *modal) {
        pressInModal(modal, "PbSfoglia");
        pressInModal(modal, "PbEsegui");
    });
    // After the reset no question comes before the dialog, so only the file choice is scripted.
    click(4); // no session yet: no question before the dialog

    ASSERT_TRUE(session().lInizializzato);
    // The first thing shown is the file choice, proving no question came earlier.
    EXPECT_EQ(prompt->shown().front().kind, "open");
    const QString work = path(session().cFileBilancio + ".irr");
    EXPECT_EQ(readRecords(work), readRecords(archive));
    closeLoadedBalanceWindow();

    // Esci: Yes opens the save dialog, which proposes the loaded archive.
    prompt->answerYes();
    prompt->answerYes(); // " Sostituirlo ? "
    QString proposed;
    onNextModal([&](QWidget *modal) {
        proposed = modal->findChild<QLineEdit *>("SleFileName")->text();
        pressInModal(modal, "PbEsegui");
    });
    click(7);
    // The save proposes the archive the session was loaded from; once saved the program ends,
    // erases the work balance and leaves the archive's four records.
    EXPECT_EQ(proposed, archive);
    // Saved: nothing more is asked, and the program ends.
    EXPECT_EQ(prompt->shown().back().text, " Sostituirlo ? ");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(QFile::exists(work));
    EXPECT_EQ(readRecords(archive).size(), 4u);
}

// A save at the end of the program that does not save the balance, and how
// the user makes it fail or leaves it.
class FailedSaveAtTheEnd;

struct FailedSave
{
    const char *name;
    // When true the case is skipped unless ObeyFilePermissions can make file modes apply, as
    // reported by whyNot.
    bool asAUser; // the failure needs file modes obeyed
    // Sets the failure up; what it returns keeps it while it lives.
    std::function<std::shared_ptr<void>(FailedSaveAtTheEnd &)> failure;
    // What the user does in the save dialog.
    std::function<void(FailedSaveAtTheEnd &, QWidget *dialog)> inDialog;
    bool saysWhy; // an error box tells why nothing was saved
};

void PrintTo(const FailedSave &c, std::ostream *out)
{
    *out << c.name;
}

// The using declarations make the fixture's protected helpers public, so the case table's lambdas
// outside the class can call them.
class FailedSaveAtTheEnd : public ArchivioMainWindow,
                           public ::testing::WithParamInterface<FailedSave>
{
public:
    // Gives the fixture's helpers to the table of cases.
    using ArchivioMainWindow::path;
    using ArchivioMainWindow::pressInModal;
    ScriptedPrompt &scripted() { return *prompt; }

protected:
    // The session's work files (the balance, its index, the profile) and their bytes.
    std::map<QString, QByteArray> workFiles() const
    {
        // Maps each file named Utente100.* or Profilo100.* to its bytes, so one comparison catches
        // a file added, removed or changed.
        std::map<QString, QByteArray> files;
        for (const QString &name :
            QDir(dataDir()).entryList({ "Utente100.*", "Profilo100.*" }, QDir::Files))
            files[name] = bytesOf(path(name));
        return files;
    }
    // Esci; Yes to saving, the save dialog as the case has it, then
    // closeAnyway to ending without the balance.
    void esci(bool closeAnyway)
    {
        // Clearing the prompt leaves shown() with only this Esci's boxes; the first Yes answers
        // whether to save, the second answer whether to close anyway.
        prompt->clear();
        prompt->answerYes();
        closeAnyway ? prompt->answerYes() : prompt->answerNo();
        QString dialogName;
        // A local context ends the watch when esci returns, so a dialog that never opened cannot
        // be taken by a later one.
        const QObject watch; // the watch ends here, dialog or not
        onNextModal(&watch, [&](QWidget *dialog) {
            dialogName = dialog->objectName();
            GetParam().inDialog(*this, dialog);
        });
        {
            const Watchdog saveDialogEnds("Esci with a save dialog");
            click(7);
        }
        EXPECT_EQ(dialogName, "Salva");
        EXPECT_TRUE(prompt->allAnswersUsed());
        const std::vector<ScriptedPrompt::Shown> &shown = prompt->shown();
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown.front().text, "Vuoi salvare il bilancio corrente? ");
        EXPECT_EQ(shown.back().kind, "question");
        EXPECT_EQ(shown.back().title, "Attenzione!!");
        EXPECT_EQ(shown.back().text,
            "Il bilancio corrente non è stato salvato: chiudendo il programma andrà perso.\n"
            "Chiudere comunque?");
        // An error box must appear exactly when the case says a failure is explained.
        const auto errors = std::count_if(shown.begin(), shown.end(),
            [](const ScriptedPrompt::Shown &box) { return box.kind == "error"; });
        EXPECT_EQ(errors, GetParam().saysWhy ? 1 : 0) << prompt->texts().join('\n').toStdString();
    }
};

TEST_P(FailedSaveAtTheEnd, KeepsTheProgramAndItsWorkFilesUntilTheUserLetsThemGo)
{
    const FailedSave &c = GetParam();
    openAndCloseBalanceWindow(true);
    std::unique_ptr<ObeyFilePermissions> asAUser;
    if (c.asAUser) {
        asAUser = std::make_unique<ObeyFilePermissions>();
        if (!asAUser->enforced())
            GTEST_SKIP() << asAUser->whyNot().toStdString();
    }
    // failing is kept to the end of the test, so the failure lasts through both Esci calls and is
    // undone only when it is released.
    const std::shared_ptr<void> failing = c.failure ? c.failure(*this) : nullptr;
    const auto before = workFiles();
    // Both files must exist before the first Esci for the later checks that nothing changed and
    // that everything was erased to mean anything.
    ASSERT_TRUE(before.count("Utente100.irr") && before.count("Profilo100.Irr"));

    // No: the program goes on as after its balance window closed, with
    // every work file as it was and nothing written to the archives.
    esci(false);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(workFiles(), before);
    EXPECT_TRUE(QDir(path("Bilanci")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The archive name stays "Predefinito", showing no save was recorded.
    EXPECT_EQ(session().cBilancioSalvato, "Predefinito");
    EXPECT_TRUE(itemOn(MainMenu::Salva));
    EXPECT_TRUE(itemOn(MainMenu::Bilancio));
    EXPECT_TRUE(button(7)->isVisible());

    // A later Esci asks again from the start; Yes to ending without the
    // balance erases the work files and ends.
    esci(true);
    EXPECT_FALSE(window->isVisible());
    // Once the user lets the balance go, every work file is erased.
    EXPECT_TRUE(workFiles().empty());
}

// The common action: accept the proposed name and save.
const auto pressEsegui = [](FailedSaveAtTheEnd &, QWidget *dialog) {
    FailedSaveAtTheEnd::pressInModal(dialog, "PbEsegui");
};

INSTANTIATE_TEST_SUITE_P(Saves, FailedSaveAtTheEnd,
    ::testing::Values(FailedSave { "OnAFullDisk", false,
                          [](FailedSaveAtTheEnd &) { return std::make_shared<FileSizeLimit>(0); },
                          pressEsegui, true },
        FailedSave { "InAFolderThatCannotBeWritten", true,
            [](FailedSaveAtTheEnd &t) {
                const QString folder = t.path("Bilanci");
                const QFileDevice::Permissions mode = QFile::permissions(folder);
                EXPECT_TRUE(
                    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
                // A shared_ptr holding null still runs its deleter when the last copy goes, which
                // gives the folder its old mode back at the end of the test.
                return std::shared_ptr<void>(
                    nullptr, [folder, mode](void *) { QFile::setPermissions(folder, mode); });
            },
            pressEsegui, true },
        FailedSave { "UnderARefusedName", false, nullptr,
            [](FailedSaveAtTheEnd &t, QWidget *dialog) {
                t.scripted().chooseFile(t.path("Bilanci/ROSSI .SAV"));
                FailedSaveAtTheEnd::pressInModal(dialog, "PbSfoglia");
                FailedSaveAtTheEnd::pressInModal(dialog, "PbEsegui");
            },
            true },
        FailedSave { "OfAWorkBalanceCutShort", false,
            [](FailedSaveAtTheEnd &t) {
                // Cuts the work balance after two and a half records, so the save reads a damaged
                // file; the empty shared_ptr has nothing to undo.
                cutAfterRecords(t.path("Utente100.irr"), 2.5);
                return std::shared_ptr<void>();
            },
            pressEsegui, true },
        FailedSave { "LeftWithoutSaving", false, nullptr,
            [](FailedSaveAtTheEnd &, QWidget *dialog) { dialog->close(); }, false }),
    [](const auto &info) { return std::string(info.param.name); });

// A load replaces the work balance: after a failed save the user is asked
// again, and No keeps the balance and opens no load dialog.
TEST_F(ArchivioMainWindow, CaricaAfterAFailedSaveAsksBeforeTheBalanceIsReplaced)
{
    openAndCloseBalanceWindow(true);
    const QByteArray balance = bytesOf(path("Utente100.irr"));
    const QByteArray profile = bytesOf(path("Profilo100.Irr"));
    QStringList order;
    // Yes to saving first, then No to loading anyway after the save fails.
    prompt->answerYes();
    prompt->answerNo();
    onNextModal(window.get(), [&](QWidget *save) {
        order << save->objectName();
        pressInModal(save, "PbEsegui");
        // A load dialog that opened is recorded and left.
        onNextModal(window.get(), [&](QWidget *load) {
            order << load->objectName();
            load->close();
        });
    });
    {
        const FileSizeLimit fullDisk(0);
        const Watchdog dialogsEnd("Carica with a save dialog");
        click(4);
    }
    EXPECT_EQ(order, QStringList { "Salva" });
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Three boxes in order: the question to save, the error from the failed save, and the warning
    // asking whether to load anyway.
    ASSERT_EQ(prompt->shown().size(), 3u);
    EXPECT_EQ(prompt->shown()[1].kind, "error");
    EXPECT_EQ(prompt->shown()[2].title, "Attenzione!!");
    EXPECT_EQ(prompt->shown()[2].text,
        "Il bilancio corrente non è stato salvato: caricandone un altro andrà perso.\n"
        "Caricare comunque?");
    // Answering No leaves the balance, profile and archive name untouched.
    EXPECT_EQ(bytesOf(path("Utente100.irr")), balance);
    EXPECT_EQ(bytesOf(path("Profilo100.Irr")), profile);
    EXPECT_EQ(session().cBilancioSalvato, "Predefinito");
}

TEST_F(ArchivioMainWindow, TheLoginSwitchesTheParameterItemsAtOnce)
{
    openAndCloseBalanceWindow();
    EXPECT_EQ(parameterItems(), (QList<bool> { false, false, false }));

    login("sbagliat");
    // A wrong password gives one message and keeps the operator level with no parameter items.
    EXPECT_EQ(prompt->texts(), QStringList { "Password non corretta" });
    EXPECT_EQ(session().cAbilitazione, "Operatore");
    EXPECT_EQ(parameterItems(), (QList<bool> { false, false, false }));

    login("lucciola");
    EXPECT_EQ(session().cAbilitazione, "Amministratore");
    EXPECT_EQ(parameterItems(), (QList<bool> { true, true, true }));

    // A wrong password takes the administrator's items away with the level.
    login("LUCCIOLA");
    EXPECT_EQ(session().cAbilitazione, "Operatore");
    EXPECT_EQ(parameterItems(), (QList<bool> { false, false, false }));
    EXPECT_TRUE(itemOn(MainMenu::Abilitazione));
    EXPECT_TRUE(itemOn(MainMenu::Carica));
}

TEST_F(ArchivioMainWindow, TheMenuFollowsTheLevelAroundEveryBalanceWindow)
{
    openAndCloseBalanceWindow();
    login("lucciola");
    // After a balance window opens and closes, the items still match the administrator level.
    openAndCloseBalanceWindow();
    EXPECT_EQ(parameterItems(), (QList<bool> { true, true, true }));

    login("lucciol");
    // After a failed login and another balance window, the items match the operator level.
    openAndCloseBalanceWindow();
    EXPECT_EQ(session().cAbilitazione, "Operatore");
    EXPECT_EQ(parameterItems(), (QList<bool> { false, false, false }));
}

TEST_F(ArchivioMainWindow, EsciLeavesTheLevelAsItWas)
{
    openAndCloseBalanceWindow();
    login("lucciola");
    // Leaving the login dialog with PbEsci changes neither the level nor the items.
    onNextModal([](QWidget *modal) { pressInModal(modal, "PbEsci"); });
    click(1);
    EXPECT_EQ(session().cAbilitazione, "Amministratore");
    EXPECT_EQ(parameterItems(), (QList<bool> { true, true, true }));
}

// The help each window opens is the text of its own class.
using ContextHelp = ArchivioMainWindow;

TEST_F(ContextHelp, TheInitialisationDialogsHelpButtonShowsItsGuide)
{
    QString helpOwner, helpText;
    // The help dialog's watch is set inside the initialisation dialog, before PbHelp is pressed,
    // so it catches the help and not the dialog already open.
    onNextModal([&](QWidget *primaWin) {
        onNextModal([&](QWidget *help) {
            helpOwner = help->parentWidget() ? help->parentWidget()->objectName() : QString();
            helpText = help->findChild<QPlainTextEdit *>("MleInfo")->toPlainText();
            pressInModal(help, "PbEsci");
        });
        pressInModal(primaWin, "PbHelp");
        pressInModal(primaWin, "PbEsci");
    });
    click(2);
    EXPECT_EQ(helpOwner, "PrimaWin");
    // The help is parented to PrimaWin and shows its class's text with CRLF line ends turned into
    // LF.
    EXPECT_EQ(helpText, helpTextFor("PrimaWin").replace("\r\n", "\n"));
    EXPECT_TRUE(helpText.startsWith("INIZIALIZZAZIONE \n"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ContextHelp, TheBalanceWindowsAiutoShowsItsGuide)
{
    QPointer<QWidget> balance = window->openBalanceWindow(false);
    ASSERT_TRUE(balance);
    QString helpText;
    onNextModal([&](QWidget *help) {
        helpText = help->findChild<QPlainTextEdit *>("MleInfo")->toPlainText();
        pressInModal(help, "PbEsci");
    });
    QAction *aiuto = nullptr;
    // The "&Aiuto" action is found by its text among the balance window's actions and run through
    // runCommand.
    for (QAction *action : balance->findChildren<QAction *>()) {
        if (action->text() == "&Aiuto")
            aiuto = action;
    }
    ASSERT_TRUE(aiuto);
    runCommand(aiuto);
    // The balance window's help is the text for "Principale".
    EXPECT_EQ(helpText, helpTextFor("Principale").replace("\r\n", "\n"));
    EXPECT_TRUE(helpText.startsWith("SCHERMATA CON PROSPETTO DATI\n"));
    balance->close();
}

} // namespace
