#pragma once

#include "gui/Prompt.h"

#include <QStringList>
#include <deque>

// Answers the program's message boxes and file dialogs from a script and
// records what was shown, so GUI tests run headless and can check the texts.
class ScriptedPrompt : public Prompt
{
public:
    struct Shown
    {
        QString kind; // "error", "text", "question", "open", "save", "folder"
        QString title;
        QString text;
    };

    // Installs a fresh scripted prompt for the lifetime of the returned guard.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        ScriptedPrompt &operator*() { return *m_prompt; }
        ScriptedPrompt *operator->() { return m_prompt; }

    private:
        ScriptedPrompt *m_prompt;
        std::unique_ptr<Prompt> m_previous;
    };

    void answerYes() { m_answers.push_back(true); }
    void answerNo() { m_answers.push_back(false); }
    void chooseFile(const QString &path) { m_files.push_back(path); }
    void cancelFile() { m_files.push_back(QString()); }

    const std::vector<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    bool allAnswersUsed() const { return m_answers.empty() && m_files.empty(); }
    void clear() { m_shown.clear(); }

    void errorBox(QWidget *owner, const QString &title, const QString &text) override;
    void textBox(QWidget *owner, const QString &title, const QString &text) override;
    bool question(QWidget *owner, const QString &title, const QString &text) override;
    QString openFile(QWidget *owner, const QString &title, const QString &startFolder,
                     const QString &filter) override;
    QString saveFile(QWidget *owner, const QString &title, const QString &proposedPath,
                     const QString &filter) override;
    QString chooseFolder(QWidget *owner, const QString &title, const QString &startFolder) override;

private:
    QString nextFile(const QString &kind, const QString &title);

    std::deque<bool> m_answers;
    std::deque<QString> m_files;
    std::vector<Shown> m_shown;
};
