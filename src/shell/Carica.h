#pragma once

#include "gui/DataDialog.h"

class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;

// "Carica Bilancio Salvato": the user picks an archived balance with Sfoglia
// and loads it with Esegui over the session's work files; the dialog then
// closes, and caricato() tells the window that opened it to open the balance
// window on the loaded balance. A refused choice leaves the dialog open and
// nothing changed.
class Carica : public DataDialog
{
    Q_OBJECT

public:
    // The load's progress is written in owner's status bar.
    explicit Carica(QMainWindow *owner);

    // The path of the chosen archive (read-only for the user: it comes from
    // the file dialog).
    QString SleFileName() const;
    void setSleFileName(const QString &path);

    virtual void PbSfoglia();
    virtual void PbEsegui();

    // True while a load runs; the dialog cannot be closed meanwhile.
    bool lCaricamentoInCorso = false;

    // True once Esegui has loaded the archive into the work files; false
    // while the dialog loaded nothing, however it closed.
    bool caricato() const { return m_caricato; }

protected:
    bool QueryClose() override;

    QMainWindow *m_owner;
    QLineEdit *m_sleFileName;
    QPushButton *m_pbSfoglia;
    QPushButton *m_pbEsegui;
    QLabel *m_ft1;
    QLabel *m_ft2;

private:
    QString m_sleFileNameBuffer;
    bool m_caricato = false;
};
