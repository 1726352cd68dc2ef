#include "BoxAnswers.h"
#include "TempFolder.h"
#include "gui/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers the next modal message box by pressing the button with this role,
// after noting how wide the box was when shown.
struct BoxWatcher
{
    int width = 0;
    QString title;

    void answerNext(QMessageBox::StandardButton button)
    {
        QTimer::singleShot(0, [this, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            width = box->width();
            title = box->windowTitle();
            box->button(button)->click();
        });
    }
};

TEST(DesktopPrompt, AQuestionIsWideEnoughForTheWarningInItsTitle)
{
    DesktopPrompt prompt;
    const QString title = QString::fromUtf8("Attenzione il bilancio attuale sarà vuotato!!");
    BoxWatcher watcher;
    watcher.answerNext(QMessageBox::Yes);
    EXPECT_TRUE(prompt.question(nullptr, title, "Confermi ?"));
    EXPECT_EQ(watcher.title, title);
    EXPECT_GT(watcher.width, QFontMetrics(QApplication::font()).horizontalAdvance(title));
}

TEST(DesktopPrompt, NoAnswersFalseAndBoxesCloseWithOk)
{
    DesktopPrompt prompt;
    BoxWatcher watcher;
    watcher.answerNext(QMessageBox::No);
    EXPECT_FALSE(prompt.question(nullptr, "Attenzione!!", "Confermi ?"));

    watcher.answerNext(QMessageBox::Ok);
    prompt.errorBox(nullptr, "Errore", "Password non corretta");
    EXPECT_EQ(watcher.title, "Errore");

    watcher.answerNext(QMessageBox::Ok);
    prompt.textBox(nullptr, QString(), "Caricamento Bilancio Riuscito");
}

// Each way a user answers a question on the real box, and what the program
// hears. A Yes/No question's No changes nothing, so Enter, Esc and the box's
// close answer it; where No lets work go, the box offers Annulla, and those
// three answer Annulla, never No.
struct KeyCase
{
    const char *name;
    bool withCancel;
    BoxAnswers::Way way;
    Prompt::Answer expected;
};

class DesktopQuestionKeys : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(DesktopQuestionKeys, EnterEscAndTheCloseBoxAnswerWhatLosesNothing)
{
    const KeyCase &c = GetParam();
    DesktopPrompt prompt;
    BoxAnswers answers { c.way };
    const Prompt::Answer answer = c.withCancel
        ? prompt.questionWithCancel(nullptr, "Attenzione!!", "Vuoi salvare il bilancio corrente? ")
        : (prompt.question(nullptr, "Attenzione!!", "Confermi ? ") ? Prompt::Answer::Yes
                                                                   : Prompt::Answer::No);
    EXPECT_EQ(answer, c.expected);
    EXPECT_TRUE(answers.allUsed());
    ASSERT_EQ(answers.seen().size(), 1u);
    const BoxAnswers::Seen &box = answers.seen().front();
    const auto safe = c.withCancel ? QMessageBox::Cancel : QMessageBox::No;
    EXPECT_EQ(box.buttons,
        c.withCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                     : QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.focused, safe);
    EXPECT_EQ(box.byDefault, safe);
    EXPECT_EQ(box.byEscape, safe);
}

INSTANTIATE_TEST_SUITE_P(Ways, DesktopQuestionKeys,
    ::testing::Values(KeyCase { "YesNoEsc", false, BoxAnswers::Escape, Prompt::Answer::No },
        KeyCase { "YesNoEnter", false, BoxAnswers::Enter, Prompt::Answer::No },
        KeyCase { "YesNoTitleBarClose", false, BoxAnswers::TitleBarClose, Prompt::Answer::No },
        KeyCase { "YesNoClickYes", false, BoxAnswers::ClickYes, Prompt::Answer::Yes },
        KeyCase { "YesNoClickNo", false, BoxAnswers::ClickNo, Prompt::Answer::No },
        KeyCase { "WithCancelEsc", true, BoxAnswers::Escape, Prompt::Answer::Cancel },
        KeyCase { "WithCancelEnter", true, BoxAnswers::Enter, Prompt::Answer::Cancel },
        KeyCase {
            "WithCancelTitleBarClose", true, BoxAnswers::TitleBarClose, Prompt::Answer::Cancel },
        KeyCase { "WithCancelClickYes", true, BoxAnswers::ClickYes, Prompt::Answer::Yes },
        KeyCase { "WithCancelClickNo", true, BoxAnswers::ClickNo, Prompt::Answer::No },
        KeyCase { "WithCancelClickCancel", true, BoxAnswers::ClickCancel, Prompt::Answer::Cancel }),
    [](const auto &info) { return std::string(info.param.name); });

// A box whose owner goes while it is up calls the command off.
TEST(DesktopPrompt, AQuestionWithCancelWhoseOwnerGoesAnswersCancel)
{
    DesktopPrompt prompt;
    auto *owner = new QWidget;
    owner->show();
    // Runs in the box's own event loop, once the box is up.
    QTimer::singleShot(0, owner, [owner] { delete owner; });
    EXPECT_EQ(
        prompt.questionWithCancel(owner, "Attenzione!!", "Vuoi salvare?"), Prompt::Answer::Cancel);
}

// A desktop of our own making: xdg-mime names the application it has for a
// kind (or none), and the application's entry is installed or not. Only a
// named, installed application lets the export leave the workbook to it
// without saying where it is.
class DesktopApplications : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bin.isValid());
        m_path = qgetenv("PATH");
        qputenv("PATH", m_bin.path().toLocal8Bit());
        m_applications = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + "/applications";
        ASSERT_TRUE(QDir().mkpath(m_applications));
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        QFile::remove(m_applications + "/tv-calc.desktop");
    }

    // xdg-mime answers entry for any kind, and notes what it was asked.
    void xdgMimeAnswers(const QString &entry)
    {
        script("xdg-mime",
            "printf '%s\\n' \"$*\" >> '" + file("asked") + "'\nprintf '%s\\n' '" + entry + "'\n");
    }
    void installEntry()
    {
        QFile desktop(m_applications + "/tv-calc.desktop");
        ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
        desktop.write("[Desktop Entry]\nType=Application\nName=Calc\nExec=calc %f\n");
    }
    QString file(const QString &name) const { return m_bin.filePath(name); }
    QString read(const QString &name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    void script(const QString &name, const QString &body)
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\n" + body).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }

    TempFolder m_bin;
    QByteArray m_path;
    QString m_applications;
};

struct ApplicationCase
{
    const char *name;
    bool xdgMime; // the desktop can be asked
    const char *answer; // what xdg-mime names
    bool installed; // the named entry is there
    const char *document;
    const char *expected;
};

class DesktopApplicationFor : public DesktopApplications,
                              public ::testing::WithParamInterface<ApplicationCase>
{
};

TEST_P(DesktopApplicationFor, NamesAnInstalledApplicationOnly)
{
    const ApplicationCase &c = GetParam();
    if (c.xdgMime)
        xdgMimeAnswers(c.answer);
    if (c.installed)
        installEntry();
    EXPECT_EQ(DesktopPrompt::applicationFor(QString("/tmp/dati/MODENA 03-03-2010.") + c.document),
        c.expected);
    if (c.xdgMime && QString(c.document) == "xlsx") {
        EXPECT_EQ(read("asked"),
            "query default application/vnd.openxmlformats-officedocument.spreadsheetml.sheet\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopApplicationFor,
    ::testing::Values(
        ApplicationCase { "Registered", true, "tv-calc.desktop", true, "xlsx", "tv-calc.desktop" },
        ApplicationCase { "NoneRegistered", true, "", false, "xlsx", "" },
        ApplicationCase { "EntryNotInstalled", true, "tv-calc.desktop", false, "xlsx", "" },
        ApplicationCase { "DesktopCannotBeAsked", false, "", true, "xlsx", "" },
        ApplicationCase { "UnknownKind", true, "tv-calc.desktop", true, "zzqqx", "" }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
