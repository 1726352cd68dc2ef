#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QWidget;

// Every message box, question and file dialog of both programs goes through
// this one seam, so that tests can answer them with scripted replies instead
// of a modal dialog that would block a headless run.
class Prompt
{
public:
    virtual ~Prompt() = default;

    // The platform's error box: a refusal, with an OK button.
    virtual void errorBox(QWidget *owner, const QString &title, const QString &text) = 0;
    // A plain message box reporting something (a success, a notice), OK button.
    virtual void textBox(QWidget *owner, const QString &title, const QString &text) = 0;
    // A warning: something the user should look into, though nothing was
    // refused; the warning icon, OK button.
    virtual void warningBox(QWidget *owner, const QString &title, const QString &text) = 0;
    // A Yes/No question whose No changes nothing; true for Yes. No is the
    // default, and Esc and the box's close answer it.
    virtual bool question(QWidget *owner, const QString &title, const QString &text) = 0;
    // The answers of a question that also offers to call the command off.
    enum class Answer { Yes, No, Cancel };
    // A question whose plain No lets the user's work go ("Save the balance
    // first?", where No ends without saving): Sì, No and Annulla, which
    // calls the command off. Annulla is the default, and Esc and the box's
    // close answer it, so that no key pressed by habit loses the work.
    virtual Answer questionWithCancel(QWidget *owner, const QString &title, const QString &text)
        = 0;
    // Standard file dialogs: the chosen full path, empty after a cancel.
    virtual QString openFile(
        QWidget *owner, const QString &title, const QString &startFolder, const QString &filter)
        = 0;
    virtual QString saveFile(
        QWidget *owner, const QString &title, const QString &proposedPath, const QString &filter)
        = 0;
    virtual QString chooseFolder(QWidget *owner, const QString &title, const QString &startFolder)
        = 0;

    // Paints a document's pages on a printer set up by preparePreviewPrinter
    // (printing/PreviewPrinter.h); may be called more than once, each time
    // for the whole document, and always on the page set-up in force (the
    // user may change it in the preview). The callback opens its own QPainter
    // on the pages and calls newPage() between them.
    using PaintPages = std::function<void(QPagedPaintDevice &pages)>;
    // Shows the pages in a print preview window with title, from which the
    // user prints to a printer or to a PDF file; returns when it closes. The
    // pages start in orientation, which the preview's own portrait/landscape
    // buttons show as chosen. pdfFile, when given, is the file a print to
    // file proposes (the document's own name), and its base name names the
    // print job. The desktop preview lives in the print module
    // ("libtervanola-print.so", loaded on the first print); without it an
    // error box says printing is unavailable and why.
    virtual void printPreview(QWidget *owner, const QString &title, const PaintPages &paint,
        QPageLayout::Orientation orientation = QPageLayout::Portrait,
        const QString &pdfFile = QString())
        = 0;
    // Opens the file at path with the desktop's default application for its
    // kind; false when the desktop names no application for that kind or
    // none could be started, so that the caller tells where the file is.
    virtual bool openDocument(const QString &path) = 0;

    // The prompt in force; a real QMessageBox/QFileDialog one unless replaced.
    static Prompt &current();
    // Installs a replacement (tests); returns the previous one.
    static std::unique_ptr<Prompt> install(std::unique_ptr<Prompt> prompt);
};

// The desktop implementation over QMessageBox and QFileDialog.
class DesktopPrompt : public Prompt
{
public:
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
    void printPreview(QWidget *owner, const QString &title, const PaintPages &paint,
        QPageLayout::Orientation orientation = QPageLayout::Portrait,
        const QString &pdfFile = QString()) override;
    bool openDocument(const QString &path) override;

    // The desktop entry ("libreoffice-calc.desktop") of the application the
    // desktop opens path's kind with, as xdg-mime names it and only when that
    // entry is installed; empty when there is none or the desktop cannot be
    // asked.
    static QString applicationFor(const QString &path);
};
