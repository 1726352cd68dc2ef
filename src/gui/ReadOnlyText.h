#pragma once

#include <QPlainTextEdit>

// A text the user reads and cannot change: read-only to the keyboard and the
// mouse, and through the accessibility interface as well. A plain text edit
// offers an assistive tool its editable-text interface even when it is
// read-only, so that a tool could replace the text; this one offers reading,
// the caret and the selection only.
class ReadOnlyText : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit ReadOnlyText(QWidget *parent = nullptr);
};
