#pragma once

#include <QDate>

#include <optional>

// The zero-day window of the deficit reset: the two days after a day that
// ended with a surplus or received more than 5 mm of irrigation get a zero
// deficit when "Azzera Deficit" is on. Held as dates, not day numbers: the
// days after 31 December are 1 and 2 January of the next year, and a window
// left open by a day long past never reaches the day that carries the same
// number a year later.
struct FinestraZero
{
    QDate primo; // invalid when no window is open
    QDate secondo;

    bool contiene(const QDate &giorno) const
    {
        return giorno.isValid() && (giorno == primo || giorno == secondo);
    }
    // The two days after giorno become the zero days, in place of any before.
    void apriDopo(const QDate &giorno);
};

// The deficit of one day before the rain rule (RegolaPioggia:
// pioggiaDeiQuattroGiorniRaggiungeOttantaPercento), which sets it to 0 when
// the rain of the four days before reaches 80 % of the volume.
struct Deficit
{
    double valore = 0.0; // the day's deficit, as DEFICIT stores it
    double saldo = 0.0; // previous deficit (or 0) - ETF + rain + irrigation, as stored
    // With the reset on: the day ended positive or received more than 5 mm,
    // so the two days after it are zero days.
    bool apreFinestra = false;
};

// The deficit rule shared by every computation of a day. Works from its
// inputs as the balance stores them, each the number its field's text
// writes, with all its digits (never rounded again to its field's
// decimals), and gives the deficit as stored.
// Reset off: with no previous day the balance starts from 0; a positive
// previous deficit gives 0 (the day's water and ETF are not counted);
// otherwise previous - ETF + rain + irrigation.
// Reset on: saldo = (previous or 0) - ETF + rain + irrigation; with no
// previous day the deficit is 0 when saldo > 0, else saldo; otherwise 0 on a
// zero day, when saldo > 0 or irrigation > 5 mm, else saldo.
Deficit regolaDeficit(bool azzera, std::optional<double> precedente, double etf, double prec,
    double irri, bool giornoZero);
