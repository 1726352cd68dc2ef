#pragma once

#include "engine/RegolaDeficit.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

class Bilancio;

// The deficit of the days one computation stores, day after day in date
// order: the rule of the day (regolaDeficit), the zero days a day opens for
// the two days after it, and the rain look-back. The daily computation (the
// days filled in and the chosen day), the recomputation after a modification
// and the one after a rain import all take a day's deficit from here, so that
// the same stored days give the same deficit whichever of them stores it.
class DeficitDellaCorsa
{
public:
    // azzera: "Azzera Deficit". Without it neither the zero days nor the rain
    // look-back apply.
    explicit DeficitDellaCorsa(bool azzera);
    ~DeficitDellaCorsa();
    DeficitDellaCorsa(const DeficitDellaCorsa &) = delete;
    DeficitDellaCorsa &operator=(const DeficitDellaCorsa &) = delete;

    // The run goes on from the stored days before giorno: with the reset on,
    // the window those two days leave open (guardaIndietro), in place of any
    // the run held. False when the stored days cannot be sought by date, or
    // one of those it reads cannot be read: motivo() says why, and the run
    // must stop, since the zero days it owes cannot be known.
    [[nodiscard]] bool riparti(const QDate &giorno);

    // The deficit of giorno as DEFICIT stores it, from the previous day's
    // stored deficit (none for the first day of the balance), the day's ETF,
    // rain and irrigation and the volume it is judged by. With the reset on,
    // the day then opens the window on the two days after it when it ended
    // with a surplus or received more than 5 mm, and its deficit is 0 when
    // the rain of the four days before it reaches 80 % of the volume: on
    // every day, as a recomputation cannot tell which days a run filled in.
    // Nothing when the rain of those days cannot be sought by date, or a
    // stored one of them cannot be read: motivo() says why, and the day must
    // not be stored.
    [[nodiscard]] std::optional<double> deficit(const QDate &giorno,
        std::optional<double> precedente, double etf, double prec, double irri, double volume);

    // Why riparti or deficit failed, as the clause of the sentence that
    // stops the run: the days cannot be sought by date, or a day cannot be
    // read, with the driver's report ("errore di lettura in ...").
    const QString &motivo() const { return m_motivo; }

private:
    // The server in date order that both look-backs seek days on, opened at
    // the first that needs it; nullptr, with m_motivo set, when the balance
    // cannot be opened or put in date order.
    Bilancio *perData();

    const bool m_azzera;
    FinestraZero m_finestra;
    // One server kept in date order for the look-backs of every day: opening
    // one per day would cost more than the day's computation. The days a run
    // appends after it opened are in its date order all the same, the driver
    // keeping it in step.
    std::unique_ptr<Bilancio> m_perData;
    QString m_motivo;
};

// The stored deficit of the record before b's current one, in record order
// (none for the first record of the balance), with b back onto its record.
// False, with motivo set, when either record cannot be read: the one before
// must not read as a deficit of 0, nor b be left elsewhere.
[[nodiscard]] bool deficitPrecedente(
    Bilancio &b, std::optional<double> &precedente, QString &motivo);
