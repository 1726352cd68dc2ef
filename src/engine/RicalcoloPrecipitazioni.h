#pragma once

#include "data/ImportazionePrecipitazioni.h"

#include <QDate>
#include <QString>
#include <vector>

class SessionState;

// How a recomputation from imported rain and irrigation ended.
struct EsitoPrecipitazioni
{
    enum Stato {
        // Every row that could be applied was applied.
        Eseguito,
        // A formula the run needs cannot run, the formula table or the
        // balance is damaged, or the balance cannot be opened: messaggio
        // says why; nothing was written.
        Rifiutato,
        // A day could not be computed or stored: the rows before it stay
        // applied, that day and the days after it keep what they held;
        // messaggio names the day and tells how many rows were applied.
        // Also a run the disk did not take: then nothing is applied, the
        // balance is as before and giornoInterrotto is not set.
        Interrotto,
    };

    Stato stato = Rifiutato;
    int applicate = 0; // rows applied
    QString messaggio;
    QDate giornoInterrotto; // with Interrotto

    // The balance may have changed: it is worth showing again.
    bool modificato() const { return stato != Rifiutato; }
};

// The count the import reports: "Inserite nr.3 modifiche".
QString testoInserite(int applicate);

// Brings imported rain and irrigation into the session's work balance, on a
// balance server of its own (no balance window is open meanwhile).
//
// A row is applied when a day of the balance carries its date and its rain
// and irrigation are within a day's bounds, those a typed day is held to
// (EsecuzioneComune: from 0 to 200 mm and 0 to 100 mm); the other rows are
// passed over first, so that each applied row's pass runs up to the next row
// that is actually applied. Rows are applied in file order, a repeated date
// once per row.
//
// The imported day takes the row's rain and irrigation and recomputes ET0CD,
// ETC and ETF from its stored ET0, KC and depth (the stored KC also against
// the water-table threshold), then its deficit and advice, each step from
// the values as stored, as the daily computation and the modification do:
// importing a balance's own rain and irrigation leaves it as it was. Each following day, up
// to the day of the next applied row or the end of the balance, recomputes
// only DEFICIT (from the previous day's, its stored ETF, rain and irrigation)
// and RISULTATO. MAX, MIN, RA and ET0 are never touched. Only the first
// record of the balance starts without a previous deficit. With azzera (the
// profile's deficit reset) the look-back at the two days before each
// imported day, the zero days and the rain look-back work as in the daily
// computation. For the hose reel stato.nVolumeIrriguo follows each computed
// day's date.
//
// A record is rewritten whole or not at all, and the whole import reaches
// the file as one group: a crash leaves the balance as before it or as after
// it. The temporary date index is erased at the end however the run ends.
EsitoPrecipitazioni ricalcolaPrecipitazioni(
    SessionState &stato, const std::vector<RigaPrecipitazioni> &righe, bool azzera);
