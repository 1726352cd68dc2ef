/*
 * Forwards every box and dialog call to the Prompt object that Prompt::current() returns at the
 * moment of the call, so replacing that object changes all of them. Two adjustments happen on the
 * way: error and text boxes get a default title, and the file dialogs' folder and initial name are
 * merged into one path.
 */
#include "gui/MessageBoxes.h"

#include "gui/Prompt.h"

#include <QDir>

namespace {
// Only ErrorBox and TextBox use it; WarningBox and the question boxes pass their title on as
// given, empty or not.
QString titleOr(const QString &title, const char *fallback)
{
    return title.isEmpty() ? QString::fromUtf8(fallback) : title;
}

// The dialogs take a start folder and an initial name; QFileDialog wants one path.
QString proposedPath(const QString &startFolder, const QString &initialName)
{
    if (initialName.isEmpty())
        return startFolder;
    // With folder "/data" and name "a.SAV" the result is "/data/a.SAV"; a name "/tmp/a.SAV" is
    // kept as it is.
    if (startFolder.isEmpty() || QDir::isAbsolutePath(initialName))
        return initialName;
    return QDir(startFolder).filePath(initialName);
}
} // namespace

void ErrorBox(QWidget *owner, const QString &text, const QString &title)
{
    Prompt::current().errorBox(owner, titleOr(title, "Errore"), text);
}

void TextBox(QWidget *owner, const QString &text, const QString &title)
{
    Prompt::current().textBox(owner, titleOr(title, "Informazione"), text);
}

void WarningBox(QWidget *owner, const QString &text, const QString &title)
{
    Prompt::current().warningBox(owner, title, text);
}

bool YesNoBox(QWidget *owner, const QString &title, const QString &text)
{
    return Prompt::current().question(owner, title, text);
}

Prompt::Answer YesNoCancelBox(QWidget *owner, const QString &title, const QString &text)
{
    return Prompt::current().questionWithCancel(owner, title, text);
}

QString OpenDialog(QWidget *owner, const QString &initialName, const QString &title,
    const QString &startFolder, const QString &filter)
{
    return Prompt::current().openFile(owner, title, proposedPath(startFolder, initialName), filter);
}

QString SaveAsDialog(QWidget *owner, const QString &initialName, const QString &title,
    const QString &startFolder, const QString &filter)
{
    return Prompt::current().saveFile(owner, title, proposedPath(startFolder, initialName), filter);
}

QString FolderDialog(QWidget *owner, const QString &title, const QString &startFolder)
{
    return Prompt::current().chooseFolder(owner, title, startFolder);
}
