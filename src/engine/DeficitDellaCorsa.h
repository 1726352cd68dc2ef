#pragma once

#include "engine/RegolaDeficit.h"

#include <QDate>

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
    // the run held.
    void riparti(const QDate &giorno);

    // The deficit of giorno as DEFICIT stores it, from the previous day's
    // stored deficit (none for the first day of the balance), the day's ETF,
    // rain and irrigation and the volume it is judged by. With the reset on,
    // the day then opens the window on the two days after it when it ended
    // with a surplus or received more than 5 mm, and its deficit is 0 when
    // the rain of the four days before it reaches 80 % of the volume: on
    // every day, as a recomputation cannot tell which days a run filled in.
    double deficit(const QDate &giorno, std::optional<double> precedente, double etf, double prec,
        double irri, double volume);

private:
    bool pioggiaRaggiunta(const QDate &giorno, double volume);

    const bool m_azzera;
    FinestraZero m_finestra;
    // One server kept in date order for the rain look-back of every day:
    // opening one per day would cost more than the day's computation.
    std::unique_ptr<Bilancio> m_perData;
    bool m_inOrdine = false; // m_perData holds the date order
};

// The stored deficit of the record before b's current one, in record order;
// none for the first record of the balance. b comes back onto its record.
std::optional<double> deficitPrecedente(Bilancio &b);
