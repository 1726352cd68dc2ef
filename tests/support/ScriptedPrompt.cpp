/*
 * Records every box, question, file dialog, preview and opened document the program asks for in
 * m_shown, in order. Questions take their answers from m_answers and file dialogs their paths from
 * m_files, each in the order the test queued them; an empty queue fails the test and answers
 * Cancel or an empty path. Scope installs a fresh prompt and puts the earlier one back when it
 * goes. Print previews are rendered into numbered PDF files in the prompt's own temporary folder.
 */
#include "ScriptedPrompt.h"

#include "printing/PreviewPrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <gtest/gtest.h>

ScriptedPrompt::Scope::Scope()
{
    auto prompt = std::make_unique<ScriptedPrompt>();
    // The pointer is taken before the move hands the prompt over, so the test can still reach it
    // through the guard.
    m_prompt = prompt.get();
    m_previous = Prompt::install(std::move(prompt));
}

ScriptedPrompt::Scope::~Scope()
{
    // Puts back the prompt that was installed before this Scope.
    Prompt::install(std::move(m_previous));
}

QStringList ScriptedPrompt::texts() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        out << s.text;
    return out;
}

void ScriptedPrompt::errorBox(QWidget *, const QString &title, const QString &text)
{
    m_shown.push_back({ "error", title, text });
}

void ScriptedPrompt::textBox(QWidget *, const QString &title, const QString &text)
{
    m_shown.push_back({ "text", title, text });
}

void ScriptedPrompt::warningBox(QWidget *, const QString &title, const QString &text)
{
    m_shown.push_back({ "warning", title, text });
}

ScriptedPrompt::Answer ScriptedPrompt::nextAnswer(
    const QString &kind, const QString &title, const QString &text)
{
    // Recorded before the queue is checked, so an unscripted question still shows in shown().
    m_shown.push_back({ kind, title, text });
    if (m_answers.empty()) {
        ADD_FAILURE() << "unscripted " << kind.toStdString() << ": " << title.toStdString() << " / "
                      << text.toStdString();
        return Answer::Cancel;
    }
    const Answer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

bool ScriptedPrompt::question(QWidget *, const QString &title, const QString &text)
{
    // Read before nextAnswer pops the queue: a Cancel from an empty queue is already reported
    // there, so only a Cancel the test queued is flagged, since a plain Sì/No question cannot
    // offer Annulla.
    const bool scripted = !m_answers.empty();
    const Answer answer = nextAnswer("question", title, text);
    if (scripted && answer == Answer::Cancel)
        ADD_FAILURE() << "Annulla scripted for a question without it: " << text.toStdString();
    // No and Cancel both answer false.
    return answer == Answer::Yes;
}

Prompt::Answer ScriptedPrompt::questionWithCancel(
    QWidget *, const QString &title, const QString &text)
{
    return nextAnswer("question with cancel", title, text);
}

QString ScriptedPrompt::nextFile(
    const QString &kind, const QString &title, const QString &start, const QString &filter)
{
    m_fileDialogs.push_back({ kind, title, start, filter });
    // A file dialog is listed both here, with empty text, and in m_fileDialogs with its start and
    // filter.
    m_shown.push_back({ kind, title, QString() });
    if (m_files.empty()) {
        ADD_FAILURE() << "unscripted file dialog: " << title.toStdString();
        // The same empty path that cancelFile queues.
        return QString();
    }
    const QString path = m_files.front();
    m_files.pop_front();
    return path;
}

QString ScriptedPrompt::openFile(
    QWidget *, const QString &title, const QString &startFolder, const QString &filter)
{
    return nextFile("open", title, startFolder, filter);
}

QString ScriptedPrompt::saveFile(
    QWidget *, const QString &title, const QString &proposedPath, const QString &filter)
{
    return nextFile("save", title, proposedPath, filter);
}

QString ScriptedPrompt::chooseFolder(QWidget *, const QString &title, const QString &startFolder)
{
    return nextFile("folder", title, startFolder, QString());
}

void ScriptedPrompt::printPreview(QWidget *, const QString &title, const PaintPages &paint,
    QPageLayout::Orientation orientation, const QString &pdfFile)
{
    m_proposedPdf << pdfFile;
    // The same printer set-up as the desktop preview, printing to a file.
    const QString path
        = m_previewFolder.filePath(QStringLiteral("anteprima-%1.pdf").arg(m_previews.size() + 1));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        preparePreviewPrinter(printer, title, orientation);
        paint(printer);
    }
    // Listed only after the block has ended the printer's life.
    m_previews << path;
    m_shown.push_back({ "preview", title, path });
}

bool ScriptedPrompt::openDocument(const QString &path)
{
    m_documents << path;
    m_shown.push_back({ "document", QString(), path });
    return m_openResult;
}
