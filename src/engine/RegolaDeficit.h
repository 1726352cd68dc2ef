#pragma once

#include <optional>

// The zero-day window of the deficit reset: two day numbers (0 = none) whose
// days get a zero deficit when "Azzera Deficit" is on. Compared by number
// only, with no year.
struct FinestraZero
{
    int w1 = 0;
    int w2 = 0;

    bool contiene(int nprog) const { return nprog != 0 && (nprog == w1 || nprog == w2); }
    // The two days after nprog become zero days, wrapped past the year's end.
    void apriDopo(int nprog, int lunghezzaAnno);
    // A number past the year's end continues as 1, 2 of the next year.
    void avvolgi(int lunghezzaAnno);
};

// The deficit of one day before the rain look-back.
struct Deficit
{
    double valore = 0.0; // the day's deficit, as DEFICIT stores it
    double saldo = 0.0; // previous deficit (or 0) - ETF + rain + irrigation, as stored
    // With the reset on: the day ended positive or received more than 5 mm,
    // so the two days after it are zero days.
    bool apreFinestra = false;
};

// The deficit rule shared by every computation of a day. Works from its
// inputs as the balance stores them and gives the deficit as stored.
// Reset off: with no previous day the balance starts from 0; a positive
// previous deficit gives 0 (the day's water and ETF are not counted);
// otherwise previous - ETF + rain + irrigation.
// Reset on: saldo = (previous or 0) - ETF + rain + irrigation; with no
// previous day the deficit is 0 when saldo > 0, else saldo; otherwise 0 on a
// zero day, when saldo > 0 or irrigation > 5 mm, else saldo.
Deficit regolaDeficit(bool azzera, std::optional<double> precedente, double etf, double prec,
    double irri, bool giornoZero);
