#pragma once

#include "gui/DataDialog.h"

#include <QDate>

class Bilancio;
class QLabel;
class QPushButton;
class rightSLE;

// "Cancella Record": the balance window's Cancella command. It cuts the
// balance back from a chosen day ("DA", the day under the balance window's
// cursor to begin with) to its last day ("A", shown but not editable), so
// that the daily entry can go on from the day before. OK deletes at once;
// a day outside the balance is refused in the red message line.
class CancellaRecord : public DataDialog
{
    Q_OBJECT

public:
    // owner: the balance window; bilancio: its server.
    CancellaRecord(QWidget *owner, Bilancio &bilancio);

    QDate SleNrec() const;
    void setSleNrec(const QDate &date);
    QDate SleUltimoRec() const;
    void setSleUltimoRec(const QDate &date);

    void PbOk();
    void PbEsci();

protected:
    void PostInit() override;

private:
    void buildControls();

    Bilancio &m_bilancio;
    // The first day of the balance when the dialog opened; blank when empty.
    QDate dPrimoRec;

    QLabel *m_ftDa = nullptr;
    rightSLE *m_sleNrec = nullptr;
    QPushButton *m_pbOk = nullptr;
    QLabel *m_ftMsg = nullptr;
    QPushButton *m_pbEsci = nullptr;
    QLabel *m_ftA1 = nullptr;
    rightSLE *m_sleUltimoRec = nullptr;
};
