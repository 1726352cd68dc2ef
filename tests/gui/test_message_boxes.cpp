/*
 * Checks that the message-box and file-dialog helpers pass their texts and answers through the
 * scripted prompt instead of opening windows, that a BusyCursor sets the wait pointer only while
 * it lives, and that a table failing to open under the program's reporting logs one warning and
 * shows no box. Each prompt test opens a ScriptedPrompt::Scope, queues answers or chosen paths in
 * the order the calls will consume them, then reads back the prompt's record in shown().
 */
#include "ReportingAsInTheProgram.h"
#include "ScriptedPrompt.h"
#include "gui/BusyCursor.h"
#include "gui/MessageBoxes.h"
#include "gui/TableErrorReporting.h"
#include "runtime/DBServer.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <optional>

namespace {
// Warnings caught while a test replaces the message handler.
QStringList &loggedWarnings()
{
    // A static local, because the handler is a capture-less lambda converted to a plain function
    // pointer and can reach state only this way.
    static QStringList warnings;
    return warnings;
}
} // namespace

TEST(MessageBoxesTest, BoxesGoThroughThePromptWithTheirTexts)
{
    ScriptedPrompt::Scope prompt;
    ErrorBox(nullptr, "Efficienza non corretta!!!");
    TextBox(nullptr, "Salvataggio eseguito", "Salva");
    // Answers are queued before the box that uses them: this No goes to the first YesNoBox, the
    // Yes to the second.
    prompt->answerNo();
    EXPECT_FALSE(YesNoBox(nullptr, "Attenzione!!", "Vuoi salvare il bilancio corrente? "));
    prompt->answerYes();
    EXPECT_TRUE(YesNoBox(nullptr, "Attenzione!!", "Confermi ? "));
    prompt->answerCancel();
    EXPECT_EQ(YesNoCancelBox(nullptr, "Attenzione!!", "Vuoi salvare il bilancio corrente? "),
        Prompt::Answer::Cancel);

    const auto &shown = prompt->shown();
    // Five entries, one per call: error, text, two questions and one question with cancel; entry
    // 3, the second question, is not inspected.
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].kind, "error");
    EXPECT_EQ(shown[0].text, "Efficienza non corretta!!!");
    EXPECT_FALSE(shown[0].title.isEmpty());
    EXPECT_EQ(shown[1].kind, "text");
    EXPECT_EQ(shown[1].title, "Salva");
    EXPECT_EQ(shown[2].kind, "question");
    EXPECT_EQ(shown[2].title, "Attenzione!!");
    EXPECT_EQ(shown[2].text, "Vuoi salvare il bilancio corrente? ");
    EXPECT_EQ(shown[4].kind, "question with cancel");
    EXPECT_EQ(shown[4].title, "Attenzione!!");
    EXPECT_EQ(shown[4].text, "Vuoi salvare il bilancio corrente? ");
    // Fails if a scripted answer was left unconsumed, so an extra queued answer is caught too.
    EXPECT_TRUE(prompt->allAnswersUsed());
}

TEST(MessageBoxesTest, FileDialogsGiveTheChosenPathOrEmpty)
{
    ScriptedPrompt::Scope prompt;
    // Consumed in call order: the first path answers OpenDialog, the cancel makes SaveAsDialog
    // return an empty string, and the last path answers FolderDialog.
    prompt->chooseFile("/data/Bilanci/prova.SAV");
    prompt->cancelFile();
    prompt->chooseFile("/data/Bilanci");
    EXPECT_EQ(OpenDialog(nullptr, "", "Carica", "/data/Bilanci", "Bilanci (*.SAV)"),
        "/data/Bilanci/prova.SAV");
    EXPECT_EQ(SaveAsDialog(nullptr, "prova.SAV", "Salva", "/data/Bilanci", "Bilanci (*.SAV)"), "");
    EXPECT_EQ(FolderDialog(nullptr, "Cartella", "/data"), "/data/Bilanci");
    ASSERT_EQ(prompt->shown().size(), 3u);
    EXPECT_EQ(prompt->shown()[0].kind, "open");
    EXPECT_EQ(prompt->shown()[0].title, "Carica");
    EXPECT_EQ(prompt->shown()[1].kind, "save");
    EXPECT_EQ(prompt->shown()[2].kind, "folder");
}

TEST(BusyCursorTest, PointerIsBusyOnlyWhileTheGuardLives)
{
    // Precondition: an override cursor left by an earlier test would make the final check
    // meaningless.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        BusyCursor busy;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(TableErrorReportingTest, DriverFailuresAreLoggedAndShowNoBox)
{
    // The program's reporting logs the driver's failure and shows nothing:
    // the window whose action failed says it, once, from the status.
    ScriptedPrompt::Scope prompt;
    // Only warnings are kept; the previous handler is restored before any assertion, so an early
    // ASSERT return cannot leave this lambda installed.
    const QtMessageHandler previousHandler = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type == QtWarningMsg)
                loggedWarnings() << message;
        });
    // Cleared after installing, so entries from an earlier test cannot count toward the expected
    // single warning.
    loggedWarnings().clear();
    // The optional lets the table be built inside the reporting scope yet stay alive for the
    // checks after it.
    std::optional<DBServer> table;
    {
        const ReportingAsInTheProgram reporting;
        table.emplace("/nonexistent/folder/Nothing.IRR");
    }
    qInstallMessageHandler(previousHandler);

    EXPECT_FALSE(table->isOpen());
    EXPECT_TRUE(prompt->shown().empty()) << prompt->texts().join('\n').toStdString();
    ASSERT_EQ(loggedWarnings().size(), 1) << loggedWarnings().join('\n').toStdString();
    EXPECT_TRUE(loggedWarnings()[0].contains("Nothing.IRR"));
    // The single warning must carry both the file name and the table's own status text.
    EXPECT_TRUE(loggedWarnings()[0].contains(table->status()));
}
