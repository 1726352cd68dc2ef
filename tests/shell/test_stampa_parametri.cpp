/*
 * Runs the administrator's "Stampa Parametri" menu command over copies of the shipped Formule and
 * Ra tables and checks what the user gets. The fixture copies both tables, shows the main window
 * with its menu enabled and records each status-bar message. A normal run must give one print
 * preview, leave the data folder's files as they were and, when pdftotext exists, print both
 * tables. With a table removed, a single error box names it.
 */
#include "main_window_fixture.h"
#include "shell_fixture.h"

#include "RunCommand.h"
#include "ScriptedPrompt.h"
#include "data/SessionState.h"
#include "shell/App.h"
#include "shell/MainMenu.h"

#include <QAction>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>

// "&Stampa Parametri" of the main menu, at the administrator's level, over
// the parameter tables that ship with the program.
class StampaParametriTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(m_data->copyShipped("Formule.IRR"));
        ASSERT_TRUE(m_data->copyShipped("Ra.IRR"));
        window = std::make_unique<RecordingMainWindow>(true);
        App::applyStartMenuState(*window);
        // Connected before any command runs, so both the message shown when printing starts and
        // the empty one that clears it are collected.
        QObject::connect(window->statusBar(), &QStatusBar::messageChanged,
            [this](const QString &m) { messages << m; });
        // Set before EnableMenu, so the menu is enabled for the administrator's level; the first
        // test asserts the item is enabled.
        session().cAbilitazione = "Amministratore";
        window->Menu()->EnableMenu();
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        ShellTest::TearDown();
    }

    ScriptedPrompt::Scope prompt;
    std::unique_ptr<RecordingMainWindow> window;
    QStringList messages;
};

TEST_F(StampaParametriTest, ShowsBothTablesInThePreviewAndLeavesNoFile)
{
    // Snapshot of the data folder, compared after the run to show the print leaves no file there.
    const QStringList before = QDir(dataDir()).entryList(QDir::Files);
    QAction *item = window->Menu()->item(MainMenu::StampaParametri);
    ASSERT_TRUE(item->isEnabled());
    runCommand(item);

    ASSERT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(prompt->shown()[0].kind, "preview");
    EXPECT_EQ(prompt->shown()[0].title, "Report di stampa");
    EXPECT_EQ(messages, QStringList({ "Stampa in corso", "" }));
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), before);

    // The test is skipped only after the prompt, message and folder checks have run.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the printed text is not read";
    QProcess reader;
    // The "-" output argument makes pdftotext write the text to standard output.
    reader.start(pdftotext, { prompt->previews().front(), "-" });
    ASSERT_TRUE(reader.waitForFinished(30000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    // Only "Pag. 1 / " is checked, so the total page count is left free.
    for (const char *expected : { "Parametri", "TABELLA FORMULE", "TABELLA RA", "Pag. 1 / " })
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
}

TEST_F(StampaParametriTest, AMissingTableIsNamedInOneErrorBox)
{
    ASSERT_TRUE(QFile::remove(path("Formule.IRR")));
    runCommand(window->Menu()->item(MainMenu::StampaParametri));
    ASSERT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_TRUE(prompt->shown()[0].text.contains("Formule.IRR"));
    EXPECT_TRUE(prompt->previews().isEmpty());
}
