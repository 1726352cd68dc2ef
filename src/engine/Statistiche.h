#pragma once

#include <QDate>
#include <QString>
#include <optional>

class DBServer;

// Sums and counts of the balance over a period: what the statistics dialog
// shows. Every counted record is one day of the balance.
struct Statistiche
{
    int giorni = 0;
    int giorniPioggia = 0; // days with PREC > 0
    int giorniIrrigazione = 0; // days with IRRI > 0
    double sommaPrec = 0;
    double sommaIrri = 0;
    double sommaEtf = 0;
    double sommaEtc = 0;
    // Empty, or why no figure can be trusted: the balance is cut short, a
    // value read on the way is damaged (the sentence names the table and the
    // record), or the server cannot move because its record keeps a change
    // the file did not take. The sums are then left at 0 and must not be shown.
    QString danno;

    // The daily averages over the days counted; none when no day was counted,
    // so that an empty period shows blank averages instead of a division by 0.
    std::optional<double> mediaEtf() const;
    std::optional<double> mediaEtc() const;
};

// The first and last DATA of a balance; both null on an empty table.
struct LimitiBilancio
{
    QDate primaData;
    QDate ultimaData;
    // Empty, or why they could not be read (the driver's report): the
    // first or the last day the file does not give. Both dates are then
    // null, as no period can be judged by them.
    QString danno;
};

// Reads the bounds of the balance open in server (moves its cursor).
LimitiBilancio LeggiLimitiBilancio(DBServer &server);

// A period is accepted only when both dates are filled in and
// primaData <= inizio <= fine <= ultimaData (an empty balance accepts none).
bool PeriodoValido(const QDate &inizio, const QDate &fine, const LimitiBilancio &limiti);

// Sums the balance from the record dated inizio up to the last record dated
// no later than fine. Works on the caller's server with its notifications
// suspended, leaves it on the record dated inizio (past the last record when
// there is none) and then sends one NotifyFileChange, so a grid attached to
// it re-reads once and shows that record. A damaged balance stops the sums
// (danno says where).
Statistiche CalcolaStatistiche(DBServer &bilancio, const QDate &inizio, const QDate &fine);

// A value as the dialog shows it: rounded half away from zero to decimals,
// point as decimal mark, right-aligned in 8 characters (a wider value is
// shown whole rather than cut).
QString FormattaStatistica(double value, int decimals);
// The same, or an empty text when there is no value.
QString FormattaStatistica(const std::optional<double> &value, int decimals);
