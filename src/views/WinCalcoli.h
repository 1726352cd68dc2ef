#pragma once

#include "engine/Statistiche.h"
#include "gui/DataDialog.h"

#include <QDate>

class Principale;
class QLabel;
class rightSLE;
class QPushButton;

// Statistics over a period of the balance shown by its owner, the balance
// window: days, sums and averages of ETF and ETC, rain and irrigation totals
// and days. It reads the days through the window's own server, which each
// accepted computation leaves on the first day of the period.
class WinCalcoli : public DataDialog
{
    Q_OBJECT

public:
    explicit WinCalcoli(Principale *owner);

    // The two dates of the period; the empty date when the edit is blank.
    QDate SleNRec() const;
    void setSleNRec(const QDate &date);
    QDate SleUltimoRec() const;
    void setSleUltimoRec(const QDate &date);

    QDate dPrimaData() const { return m_limiti.primaData; }
    QDate dUltimaData() const { return m_limiti.ultimaData; }

public slots:
    void PbOk();
    void PbEsci();

protected:
    void PostInit() override;

private:
    QLabel *intestazione(const char *nome, const QString &testo, const QRect &dove);
    QLabel *valore(const char *nome, const QString &etichetta, const QRect &dove);
    rightSLE *editData(const char *nome, const QString &etichetta, const QRect &dove);

    Principale *m_owner;
    LimitiBilancio m_limiti;
    rightSLE *m_sleNRec;
    rightSLE *m_sleUltimoRec;
    QLabel *m_ftTotGG;
    QLabel *m_ftNrPiogge;
    QLabel *m_ftPrecTot;
    QLabel *m_ftNrIrrigazioni;
    QLabel *m_ftIrriTot;
    QLabel *m_ftSommaEtf;
    QLabel *m_ftMediaEft;
    QLabel *m_ftSommaEtc;
    QLabel *m_ftMediaEtc;
    QLabel *m_ftMsg;
    QPushButton *m_pbOk;
    QPushButton *m_pbEsci;
};
