#pragma once

#include "engine/CalcoloGiornaliero.h"

class Bilancio;
class SessionState;

// What the modification dialog collects: the corrected day as the entry
// dialog collects a day (its date is the record's own), and whether the
// depth and the typed Kc also go to every later day ("Successivi").
struct ModificaGiorno
{
    InserimentoGiorno giorno;
    bool pdfSuccessivi = false; // ChbPdf ticked
    bool kcSuccessivi = false; // ChbKc ticked
};

// The recomputation after a modification. `bilancio` (the balance window's
// server) stands on the record to modify; modifica.giorno.data must be that
// record's DATA. Checks the inputs, then rewrites that record from the form
// and every later record, in order, to the end of the table, in place:
// nothing is appended or deleted, and everything happens between one
// suspension of the server's notifications and one refresh, after which the
// server stands on its last record.
//
// The modified day keeps its RA and recomputes ET0, ET0CD, Kc, ETC, ETF,
// DEFICIT and RISULTATO from the form. A later day keeps RA, ET0 and ET0CD
// (and its rain and irrigation) and recomputes KC (automatic Kc; or the
// form's Kc when the Kc is manual and goes to later days; else its own),
// PDF (the form's depth when it goes to later days), ETC, ETF, DEFICIT and
// RISULTATO. Only the first record of the balance starts without a previous
// deficit. With the reset on, the look-back at the two days before the
// modified one, the zero days and the rain look-back work as in the daily
// computation.
//
// Reads the formula table and, with automatic temperatures, the province's
// temperature table; writes stato.nVolumeIrriguo for the hose reel (the
// volume of each recomputed day, so the last day's afterwards).
// giorniScritti of the result counts the records rewritten.
EsitoCalcolo ricalcola(Bilancio &bilancio, SessionState &stato, const ModificaGiorno &modifica);
