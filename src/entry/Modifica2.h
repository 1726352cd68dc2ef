#pragma once

#include "gui/DataDialog.h"

#include <QDate>

class Bilancio;
class QLabel;
class QPushButton;
class rightSLE;

// "Seleziona la data": the balance window's Modifica command. The user types
// or picks the date of a stored day; Ok finds that day in the balance
// window's table, leaves the table on it and hands over to WinModifica,
// which corrects it and recomputes the balance from it. A date that is not
// in the balance is refused in the red message line and the dialog stays
// open for another try.
class Modifica2 : public DataDialog
{
    Q_OBJECT

public:
    // owner: the balance window; bilancio: its server.
    Modifica2(QWidget *owner, Bilancio &bilancio);

    QDate SleData() const;
    void setSleData(const QDate &date);

    void PbOk();
    void PbEsci();

protected:
    void PostInit() override;
    // Every way out leaves the balance's notifications on.
    void done(int result) override;

private:
    void buildControls();
    // The scan of the balance in date order: true when it stopped on the
    // chosen day; errore says why when the server refused to move.
    bool cerca(const QDate &data, QString *errore = nullptr);

    QWidget *m_owner;
    Bilancio &m_bilancio;
    QPushButton *m_pbOk = nullptr;
    QPushButton *m_pbEsci = nullptr;
    rightSLE *m_sleData = nullptr;
    QLabel *m_ftMsg = nullptr;
};
