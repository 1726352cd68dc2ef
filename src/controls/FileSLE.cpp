/*
 * Implements the file and folder edits. A double click, or Ctrl+Enter queued until the key event
 * is done, calls ShowFileDialog or ShowFolderDialog; these ask Prompt::current() for a path and
 * write a changed choice into the edit, marking it modified and its value changed. dialogFilter
 * turns xFilter and xFilterDesc, each a string or a list, into the dialog's filter text joined by
 * ";;". The PB variants only add the folder button and show it. Both dialogs hold the edit in a
 * QPointer because it may be destroyed while the dialog runs.
 */
#include "controls/FileSLE.h"

#include "controls/SLEButton.h"
#include "gui/Prompt.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace {
// Any other single value becomes a one-item list; an invalid or null QVariant gives none, which
// dialogFilter treats as "*.*".
QStringList texts(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() == QMetaType::QVariantList) {
        QStringList out;
        for (const QVariant &item : value.toList())
            out << item.toString();
        return out;
    }
    if (value.isValid() && !value.isNull())
        return { value.toString() };
    return {};
}

// "*.dbf;*.ntx" as the dialog writes it: "*.dbf *.ntx"; "*.*" is every file.
QString patternList(const QString &patterns)
{
    QStringList out;
    // Empty pieces are skipped, so "*.dbf;;*.ntx" gives "*.dbf *.ntx".
    for (QString pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        pattern = pattern.trimmed();
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        if (!pattern.isEmpty())
            out << pattern;
    }
    return out.join(QLatin1Char(' '));
}

bool isCtrlEnter(const QKeyEvent *event)
{
    // Ctrl must be held; other modifiers held with it still count.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & Qt::ControlModifier);
}

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}
} // namespace

FileSLE::FileSLE(QWidget *owner, const QRect &geometry)
    : rightSLE(owner)
{
    setObjectName(QStringLiteral("FileSLE"));
    setAccessibleName(QStringLiteral("File"));
    if (geometry.isValid())
        setGeometry(geometry);
}

FileSLE::~FileSLE() = default;

QString FileSLE::dialogFilter(const QVariant &patterns, const QVariant &descriptions)
{
    QStringList wanted = texts(patterns);
    QStringList described = texts(descriptions);
    // The descriptions are replaced too, so unset patterns give "All Files (*)" whatever
    // xFilterDesc holds.
    if (wanted.isEmpty()) {
        wanted = { QStringLiteral("*.*") };
        described = { QStringLiteral("All Files") };
    }
    QStringList entries;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const QString list = patternList(wanted.at(i));
        // A pattern made only of semicolons gives no entry, and its description is skipped with
        // it.
        if (list.isEmpty())
            continue;
        // Descriptions pair with patterns by index; a missing or blank one falls back to the
        // trimmed pattern, so "*.irr" alone gives "*.irr (*.irr)".
        const QString description = i < described.size() && !described.at(i).trimmed().isEmpty()
            ? described.at(i).trimmed()
            : wanted.at(i).trimmed();
        entries << QStringLiteral("%1 (%2)").arg(description, list);
    }
    // When every pattern came out empty, the dialog still offers all files.
    if (entries.isEmpty())
        entries << QStringLiteral("All Files (*)");
    return entries.join(QStringLiteral(";;"));
}

void FileSLE::ShowFileDialog()
{
    if (isReadOnly() || !isEnabled())
        return;
    // The dialog proposes the file in the edit; an empty edit starts it in
    // sInitDir, when there is one.
    const QString proposed = CurrentText().trimmed();
    const QString start = proposed.isEmpty() ? sInitDir : proposed;
    const QPointer<FileSLE> alive(this);
    const QString chosen
        = Prompt::current().openFile(window(), sTitle, start, dialogFilter(xFilter, xFilterDesc));
    // The edit may have gone with its window while the dialog ran.
    if (!alive)
        return;
    // Choosing the text already in the edit sets no flags.
    if (!chosen.isEmpty() && chosen != text()) {
        setTextValue(chosen);
        setModified(true);
        setValueChanged(true);
    }
    setFocus(Qt::OtherFocusReason);
}

void FileSLE::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (isReadOnly()) {
        rightSLE::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    // The dialog is not being opened from the button, so that flag is cleared first.
    lSendFromButton = false;
    ShowFileDialog();
}

void FileSLE::keyPressEvent(QKeyEvent *event)
{
    if (isCtrlEnter(event) && !isReadOnly()) {
        event->accept();
        // Once this key has been handled, as a double click would.
        QMetaObject::invokeMethod(this, &FileSLE::ShowFileDialog, Qt::QueuedConnection);
        return;
    }
    rightSLE::keyPressEvent(event);
}

PBFileSLE::PBFileSLE(QWidget *owner, const QRect &geometry)
    : FileSLE(owner, geometry)
{
    setObjectName(QStringLiteral("PBFileSLE"));
    attachButton(SLEButton::attachTo(this, SLEButton::kFolderFit));
    ShowPB();
}

PBFileSLE::~PBFileSLE() = default;

FolderSLE::FolderSLE(QWidget *owner, const QRect &geometry)
    : rightSLE(owner)
{
    setObjectName(QStringLiteral("FolderSLE"));
    setAccessibleName(QStringLiteral("Cartella"));
    if (geometry.isValid())
        setGeometry(geometry);
}

FolderSLE::~FolderSLE() = default;

void FolderSLE::ShowFolderDialog()
{
    if (isReadOnly() || !isEnabled())
        return;
    // Always from the edit: a start folder set by hand is not used.
    xStartFolder = TextValue().isEmpty() ? QStringLiteral("/") : TextValue();
    const QPointer<FolderSLE> alive(this);
    const QString chosen
        = Prompt::current().chooseFolder(window(), xTitle, withoutTrailingBlanks(xStartFolder));
    if (!alive)
        return;
    if (!chosen.isEmpty()) {
        if (chosen != text()) {
            setTextValue(chosen);
            setModified(true);
            setValueChanged(true);
        }
        // The choice is kept even when it matches the edit, though the next call sets xStartFolder
        // from the edit again.
        xStartFolder = chosen;
    }
    setFocus(Qt::OtherFocusReason);
}

void FolderSLE::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (isReadOnly()) {
        rightSLE::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    lSendFromButton = false;
    ShowFolderDialog();
}

void FolderSLE::keyPressEvent(QKeyEvent *event)
{
    if (isCtrlEnter(event) && !isReadOnly()) {
        event->accept();
        QMetaObject::invokeMethod(this, &FolderSLE::ShowFolderDialog, Qt::QueuedConnection);
        return;
    }
    rightSLE::keyPressEvent(event);
}

PBFolderSLE::PBFolderSLE(QWidget *owner, const QRect &geometry)
    : FolderSLE(owner, geometry)
{
    setObjectName(QStringLiteral("PBFolderSLE"));
    attachButton(SLEButton::attachTo(this, SLEButton::kFolderFit));
    ShowPB();
}

PBFolderSLE::~PBFolderSLE() = default;
