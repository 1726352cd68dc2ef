#pragma once

#include "TempFolder.h"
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
        QString kind; // "error", "text", "warning", "question" (Sì/No),
                      // "question with cancel" (Sì/No/Annulla), "open", "save", "folder",
                      // "preview" (text: the PDF's path), "document" (text: the path)
        QString title;
        QString text;
    };

    // A file or folder dialog as it was asked for: where it started (a
    // folder or a proposed file) and its filter.
    struct FileDialogAsked
    {
        QString kind; // "open", "save", "folder"
        QString title;
        QString start;
        QString filter;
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

    // The answers to the questions, in order; Annulla only to a question
    // that offers it.
    void answerYes() { m_answers.push_back(Answer::Yes); }
    void answerNo() { m_answers.push_back(Answer::No); }
    void answerCancel() { m_answers.push_back(Answer::Cancel); }
    void chooseFile(const QString &path) { m_files.push_back(path); }
    void cancelFile() { m_files.push_back(QString()); }

    // What openDocument answers from now on (true at first).
    void setOpenDocumentResult(bool opened) { m_openResult = opened; }

    const std::vector<Shown> &shown() const { return m_shown; }
    const std::vector<FileDialogAsked> &fileDialogs() const { return m_fileDialogs; }
    // The PDF files the print previews were rendered into, in order; they
    // live in a folder of their own until the prompt goes.
    const QStringList &previews() const { return m_previews; }
    // The paths given to openDocument, in order.
    const QStringList &openedDocuments() const { return m_documents; }
    QStringList texts() const;
    bool allAnswersUsed() const { return m_answers.empty() && m_files.empty(); }
    void clear() { m_shown.clear(); }

    void errorBox(QWidget *owner, const QString &title, const QString &text) override;
    void textBox(QWidget *owner, const QString &title, const QString &text) override;
    void warningBox(QWidget *owner, const QString &title, const QString &text) override;
    bool question(QWidget *owner, const QString &title, const QString &text) override;
    Answer questionWithCancel(QWidget *owner, const QString &title, const QString &text) override;
    QString openFile(QWidget *owner, const QString &title, const QString &startFolder,
        const QString &filter) override;
    QString saveFile(QWidget *owner, const QString &title, const QString &proposedPath,
        const QString &filter) override;
    QString chooseFolder(QWidget *owner, const QString &title, const QString &startFolder) override;
    // Renders the pages into a PDF file instead of showing them; notes the
    // file a print to file would have proposed.
    void printPreview(QWidget *owner, const QString &title, const PaintPages &paint,
        QPageLayout::Orientation orientation = QPageLayout::Portrait,
        const QString &pdfFile = QString()) override;
    // The pdfFile of each preview, in order.
    const QStringList &proposedPdfFiles() const { return m_proposedPdf; }
    bool openDocument(const QString &path) override;

private:
    Answer nextAnswer(const QString &kind, const QString &title, const QString &text);
    QString nextFile(
        const QString &kind, const QString &title, const QString &start, const QString &filter);

    std::deque<Answer> m_answers;
    std::deque<QString> m_files;
    std::vector<Shown> m_shown;
    std::vector<FileDialogAsked> m_fileDialogs;
    TempFolder m_previewFolder;
    QStringList m_previews;
    QStringList m_proposedPdf;
    QStringList m_documents;
    bool m_openResult = true;
};
