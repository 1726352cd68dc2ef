#pragma once

#include "gui/DataDialog.h"

class QPlainTextEdit;

namespace Pravello {

// The editor's help: what the program does and how a CSV file for the import
// must be prepared, in one read-only text that wraps at the window's width.
// It shows no data and changes nothing; it closes with its frame's close box.
class Aiuto : public DataDialog
{
    Q_OBJECT

public:
    explicit Aiuto(QWidget *owner);

    // The help text: eight lines joined by CR LF, the first empty, no line
    // break after the last; folder is the data folder the text points to.
    static QString testo(const QString &folder);

    QPlainTextEdit *MleTesto() const { return m_mleTesto; }

protected:
    void PostInit() override;

private:
    QPlainTextEdit *m_mleTesto = nullptr;
};

} // namespace Pravello
