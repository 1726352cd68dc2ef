#include "gui/Prompt.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {
std::unique_ptr<Prompt> &slot()
{
    static std::unique_ptr<Prompt> prompt = std::make_unique<DesktopPrompt>();
    return prompt;
}
} // namespace

Prompt &Prompt::current()
{
    return *slot();
}

std::unique_ptr<Prompt> Prompt::install(std::unique_ptr<Prompt> prompt)
{
    std::unique_ptr<Prompt> previous = std::move(slot());
    slot() = prompt ? std::move(prompt) : std::make_unique<DesktopPrompt>();
    return previous;
}

void DesktopPrompt::errorBox(QWidget *owner, const QString &title, const QString &text)
{
    QMessageBox::critical(owner, title, text);
}

void DesktopPrompt::textBox(QWidget *owner, const QString &title, const QString &text)
{
    QMessageBox::information(owner, title, text);
}

bool DesktopPrompt::question(QWidget *owner, const QString &title, const QString &text)
{
    return QMessageBox::question(owner, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
           == QMessageBox::Yes;
}

QString DesktopPrompt::openFile(QWidget *owner, const QString &title, const QString &startFolder,
                                const QString &filter)
{
    return QFileDialog::getOpenFileName(owner, title, startFolder, filter);
}

QString DesktopPrompt::saveFile(QWidget *owner, const QString &title, const QString &proposedPath,
                                const QString &filter)
{
    // Overwriting is asked by the program itself, with its own words.
    return QFileDialog::getSaveFileName(owner, title, proposedPath, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString DesktopPrompt::chooseFolder(QWidget *owner, const QString &title, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(owner, title, startFolder);
}
