#pragma once

#include "gui/Prompt.h"

#include <QString>

class QWidget;

// The message boxes and file dialogs as the windows of the program call them.
// They all go through Prompt, so a test answers them with scripted replies.

// A refusal: an error box with an OK button. The title defaults to the
// platform's own "Errore".
void ErrorBox(QWidget *owner, const QString &text, const QString &title = QString());
// A report (success, a notice): a plain message box with an OK button.
void TextBox(QWidget *owner, const QString &text, const QString &title = QString());
// A warning (something to look into, nothing refused): the warning icon, OK button.
void WarningBox(QWidget *owner, const QString &text, const QString &title);
// A confirmation with Yes and No, whose No changes nothing; true for Yes.
bool YesNoBox(QWidget *owner, const QString &title, const QString &text);
// A question whose No lets the user's work go: Sì, No and Annulla, which is
// also what Enter, Esc and the box's close answer.
Prompt::Answer YesNoCancelBox(QWidget *owner, const QString &title, const QString &text);

// The standard open dialog: owner, initial name, title, start folder and one
// filter such as "Bilanci (*.SAV)". The chosen full path, empty after a cancel.
QString OpenDialog(QWidget *owner, const QString &initialName, const QString &title,
    const QString &startFolder, const QString &filter);
// The standard save-as dialog; it never asks about overwriting itself (the
// program asks with its own words). The chosen full path, empty after a cancel.
QString SaveAsDialog(QWidget *owner, const QString &initialName, const QString &title,
    const QString &startFolder, const QString &filter);
// The standard folder chooser; the chosen folder, empty after a cancel.
QString FolderDialog(QWidget *owner, const QString &title, const QString &startFolder);
