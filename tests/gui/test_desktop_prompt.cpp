#include "gui/Prompt.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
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

} // namespace
