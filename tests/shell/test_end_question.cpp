#include "main_window_fixture.h"
#include "shell_fixture.h"

#include "BoxAnswers.h"
#include "FileBytes.h"
#include "RunCommand.h"
#include "data/SessionState.h"
#include "shell/App.h"
#include "shell/MainMenu.h"

#include <QFile>
#include <QPointer>
#include <QTest>
#include <QToolBar>

#include <map>
#include <ostream>

// The questions that offer to save the balance before it goes (the end of the
// program, a load), answered on the real boxes with the keys and the close
// box a user presses by habit: none of them lets the balance go.
namespace {

using Way = BoxAnswers::Way;

const QString kVuoiSalvare = QStringLiteral("Vuoi salvare il bilancio corrente? ");

class SaveQuestionKeys : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        window = std::make_unique<RecordingMainWindow>(true);
        App::applyStartMenuState(*window);
        window->show();
        session().cFileBilancio = "Utente100";
        session().cFileProfilo = "Profilo100.Irr";
        session().lInizializzato = true;
        writeWorkBalance(3);
        writeFileBytes(path("Utente100.ntx"), QByteArray("indice\0di prova", 15));
        writeFileBytes(path("Profilo100.Irr"), QByteArray("profilo di prova"));
    }
    void TearDown() override
    {
        window.reset();
        ShellTest::TearDown();
    }

    // The session's work files, and their bytes.
    std::map<QString, QByteArray> workFiles() const
    {
        std::map<QString, QByteArray> files;
        for (const char *name : { "Utente100.irr", "Utente100.ntx", "Profilo100.Irr" }) {
            if (QFile::exists(path(name)))
                files[name] = readFileBytes(path(name));
        }
        return files;
    }

    // What a box that asks whether to save first offers: Annulla where
    // the keyboard is, and for Enter and Esc.
    static void expectSaveQuestion(const BoxAnswers::Seen &box)
    {
        EXPECT_EQ(box.title, "Attenzione!!");
        EXPECT_EQ(box.text, kVuoiSalvare);
        EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(box.focused, QMessageBox::Cancel);
        EXPECT_EQ(box.byDefault, QMessageBox::Cancel);
        EXPECT_EQ(box.byEscape, QMessageBox::Cancel);
    }
    // The second question, after a save that did not happen: its No keeps
    // the balance, and the keys answer No.
    static void expectLastWord(const BoxAnswers::Seen &box, const QString &text)
    {
        EXPECT_EQ(box.title, "Attenzione!!");
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.focused, QMessageBox::No);
        EXPECT_EQ(box.byEscape, QMessageBox::No);
    }

    std::unique_ptr<RecordingMainWindow> window;
};

// One close of the main window: the answers its boxes take, and whether the
// program ends.
struct Close
{
    std::vector<Way> answers;
    bool ends;
};

struct EndCase
{
    const char *name;
    bool saved; // what the save answers, each time it runs
    std::vector<Close> closes;
};

void PrintTo(const EndCase &c, std::ostream *out)
{
    *out << c.name;
}

class EndQuestionKeys : public SaveQuestionKeys, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(EndQuestionKeys, KeepTheWorkFilesUnlessTheUserLetsThemGo)
{
    const EndCase &c = GetParam();
    const auto before = workFiles();
    ASSERT_EQ(before.size(), 3u);
    QPointer<QWidget> balance = window->openBalanceWindow(true);
    ASSERT_TRUE(balance);
    window->saveSucceeds = c.saved;

    QStringList saves;
    for (size_t n = 0; n < c.closes.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "close " << n + 1);
        const Close &close = c.closes[n];
        BoxAnswers answers;
        for (Way way : close.answers)
            answers.add(way);
        if (close.answers.front() == BoxAnswers::ClickYes)
            saves << "Salva";

        EXPECT_EQ(window->close(), close.ends);

        EXPECT_TRUE(answers.allUsed());
        ASSERT_EQ(answers.seen().size(), close.answers.size());
        expectSaveQuestion(answers.seen()[0]);
        if (close.answers.size() > 1) {
            expectLastWord(answers.seen()[1],
                "Il bilancio corrente non è stato salvato: chiudendo il programma andrà perso.\n"
                "Chiudere comunque?");
        }
        EXPECT_EQ(window->commands, saves);
        EXPECT_EQ(window->isVisible(), !close.ends);
        if (close.ends) {
            EXPECT_TRUE(workFiles().empty());
        } else {
            // The program goes on as after its balance window closed.
            EXPECT_EQ(workFiles(), before);
            EXPECT_TRUE(window->Menu()->isSwitchedOn(MainMenu::Esci));
            EXPECT_TRUE(window->Menu()->ToolBar()->isVisible());
        }
    }
    // The end closed the balance window that was open.
    EXPECT_TRUE(!balance || !balance->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Answers, EndQuestionKeys,
    ::testing::Values(EndCase { "Esc", true, { { { BoxAnswers::Escape }, false } } },
        EndCase { "Enter", true, { { { BoxAnswers::Enter }, false } } },
        EndCase { "TitleBarClose", true, { { { BoxAnswers::TitleBarClose }, false } } },
        EndCase { "Annulla", true, { { { BoxAnswers::ClickCancel }, false } } },
        EndCase { "No", true, { { { BoxAnswers::ClickNo }, true } } },
        EndCase { "YesAndSaved", true, { { { BoxAnswers::ClickYes }, true } } },
        EndCase { "EscThenNo", true,
            { { { BoxAnswers::Escape }, false }, { { BoxAnswers::ClickNo }, true } } },
        EndCase { "EnterThenYesAndSaved", true,
            { { { BoxAnswers::Enter }, false }, { { BoxAnswers::ClickYes }, true } } },
        EndCase { "TitleBarCloseThenEnterThenNo", true,
            { { { BoxAnswers::TitleBarClose }, false }, { { BoxAnswers::Enter }, false },
                { { BoxAnswers::ClickNo }, true } } },
        EndCase {
            "NotSavedThenEsc", false, { { { BoxAnswers::ClickYes, BoxAnswers::Escape }, false } } },
        EndCase { "NotSavedThenEnter", false,
            { { { BoxAnswers::ClickYes, BoxAnswers::Enter }, false } } },
        EndCase { "NotSavedThenTitleBarClose", false,
            { { { BoxAnswers::ClickYes, BoxAnswers::TitleBarClose }, false } } },
        EndCase { "NotSavedThenEscThenEsc", false,
            { { { BoxAnswers::ClickYes, BoxAnswers::Escape }, false },
                { { BoxAnswers::Escape }, false } } },
        EndCase { "EscThenNotSavedThenCloseAnyway", false,
            { { { BoxAnswers::Escape }, false },
                { { BoxAnswers::ClickYes, BoxAnswers::ClickYes }, true } } }),
    [](const auto &info) { return std::string(info.param.name); });

// The load replaces the work balance: its question is the end's, and the
// keys call the load off.
struct LoadCase
{
    const char *name;
    std::vector<Way> answers;
    bool saved;
    QStringList commands;
};

void PrintTo(const LoadCase &c, std::ostream *out)
{
    *out << c.name;
}

class CaricaQuestionKeys : public SaveQuestionKeys, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P(CaricaQuestionKeys, LoadOnlyWhenTheUserLetsTheBalanceGo)
{
    const LoadCase &c = GetParam();
    const auto before = workFiles();
    window->saveSucceeds = c.saved;
    BoxAnswers answers;
    for (Way way : c.answers)
        answers.add(way);

    window->Carica();

    EXPECT_TRUE(answers.allUsed());
    ASSERT_EQ(answers.seen().size(), c.answers.size());
    expectSaveQuestion(answers.seen()[0]);
    if (c.answers.size() > 1) {
        expectLastWord(answers.seen()[1],
            "Il bilancio corrente non è stato salvato: caricandone un altro andrà perso.\n"
            "Caricare comunque?");
    }
    EXPECT_EQ(window->commands, c.commands);
    EXPECT_EQ(workFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(Answers, CaricaQuestionKeys,
    ::testing::Values(LoadCase { "Esc", { BoxAnswers::Escape }, true, {} },
        LoadCase { "Enter", { BoxAnswers::Enter }, true, {} },
        LoadCase { "TitleBarClose", { BoxAnswers::TitleBarClose }, true, {} },
        LoadCase { "No", { BoxAnswers::ClickNo }, true, { "Carica" } },
        LoadCase { "YesAndSaved", { BoxAnswers::ClickYes }, true, { "Salva", "Carica" } },
        LoadCase {
            "NotSavedThenEsc", { BoxAnswers::ClickYes, BoxAnswers::Escape }, false, { "Salva" } },
        LoadCase { "NotSavedThenLoadAnyway", { BoxAnswers::ClickYes, BoxAnswers::ClickYes }, false,
            { "Salva", "Carica" } }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
