#include "gui/Prompt.h"

#include "gui/ModalDialog.h"
#include "gui/ModuleFolders.h"
#include "printing/PrintModule.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLibrary>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QProcess>
#include <QSpacerItem>
#include <QStandardPaths>

namespace {
std::unique_ptr<Prompt> &slot()
{
    static std::unique_ptr<Prompt> prompt = std::make_unique<DesktopPrompt>();
    return prompt;
}
// Several confirmations carry their warning in the title ("Attenzione il
// bilancio attuale sarà vuotato!!") and only a short question in the text; a
// message box sized for the text would let the window manager cut the title.
// The box is made wide enough for its title.
// The safe answer, the one that loses nothing, is the default (Enter), Esc
// and the close box of the title bar alike.
int runBox(QWidget *owner, QMessageBox::Icon icon, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton safe)
{
    ModalDialog<QMessageBox> box(icon, title, text, buttons, owner);
    box->setDefaultButton(safe);
    box->setEscapeButton(safe);
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
        // Room for the title bar's buttons beside the title.
        const int wanted = QFontMetrics(box->font()).horizontalAdvance(title) + 160;
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box.run();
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
    runBox(owner, QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void DesktopPrompt::textBox(QWidget *owner, const QString &title, const QString &text)
{
    runBox(owner, QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void DesktopPrompt::warningBox(QWidget *owner, const QString &title, const QString &text)
{
    runBox(owner, QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool DesktopPrompt::question(QWidget *owner, const QString &title, const QString &text)
{
    return runBox(owner, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No)
        == QMessageBox::Yes;
}

Prompt::Answer DesktopPrompt::questionWithCancel(
    QWidget *owner, const QString &title, const QString &text)
{
    // A box taken away with its owner calls the command off too.
    switch (runBox(owner, QMessageBox::Question, title, text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

QString DesktopPrompt::openFile(
    QWidget *owner, const QString &title, const QString &startFolder, const QString &filter)
{
    return QFileDialog::getOpenFileName(owner, title, startFolder, filter);
}

QString DesktopPrompt::saveFile(
    QWidget *owner, const QString &title, const QString &proposedPath, const QString &filter)
{
    // Overwriting is asked by the program itself, with its own words.
    return QFileDialog::getSaveFileName(
        owner, title, proposedPath, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

QString DesktopPrompt::chooseFolder(
    QWidget *owner, const QString &title, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(owner, title, startFolder);
}

void DesktopPrompt::printPreview(QWidget *owner, const QString &title, const PaintPages &paint,
    QPageLayout::Orientation orientation, const QString &pdfFile)
{
    // Loaded once and kept: the preview's classes must outlive every preview.
    static const auto preview = [] {
        std::pair<TvPrintPreviewFn, QString> loaded { nullptr, QString() };
        QString searched;
        const QString path = ModuleFolders::find(printModuleFileName(), &searched);
        if (path.isEmpty()) {
            loaded.second = QStringLiteral("il modulo di stampa \"%1\" non è in nessuna delle "
                                           "cartelle %2")
                                .arg(printModuleFileName(), searched);
            return loaded;
        }
        QLibrary library(path);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        const bool opened = library.load();
        if (opened)
            loaded.first = reinterpret_cast<TvPrintPreviewFn>(library.resolve(TV_PRINT_PREVIEW));
        if (loaded.first)
            return loaded;
        // The user reads which file and what kind of fault; the loader's own
        // reason is English, and goes to the log for whoever helps the user.
        if (!opened) {
            qWarning().noquote() << library.errorString();
            loaded.second = QStringLiteral("il modulo di stampa \"%1\" non si carica").arg(path);
        } else {
            qWarning().noquote() << path << "has no entry point" << TV_PRINT_PREVIEW;
            loaded.second = QStringLiteral(
                "il modulo di stampa \"%1\" non è della versione di questo programma")
                                .arg(path);
        }
        return loaded;
    }();
    if (!preview.first) {
        errorBox(
            owner, title, QStringLiteral("La stampa non è disponibile: %1.").arg(preview.second));
        return;
    }
    preview.first(owner, title, paint, orientation, pdfFile);
}

QString DesktopPrompt::applicationFor(const QString &path)
{
    const QMimeType kind = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (!kind.isValid() || kind.isDefault())
        return QString();
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return QString();
    QProcess query;
    query.start(xdgMime, { QStringLiteral("query"), QStringLiteral("default"), kind.name() });
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit
        || query.exitCode() != 0) {
        query.kill();
        query.waitForFinished(1000);
        return QString();
    }
    const QString entry = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
    if (entry.isEmpty() || entry.contains(QLatin1Char('\n'))
        || QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry).isEmpty())
        return QString();
    return entry;
}

bool DesktopPrompt::openDocument(const QString &path)
{
    // The desktop's launcher reports success as soon as it starts, whether or
    // not an application then opens the file: without an application
    // registered for the file's kind the caller must say where the file is.
    if (applicationFor(path).isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
