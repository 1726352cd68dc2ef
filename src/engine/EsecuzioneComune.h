#pragma once

#include "engine/CalcoloGiornaliero.h"
#include "engine/CatenaFormule.h"

#include <QDate>
#include <QString>
#include <functional>

class Bilancio;
class DBServer;
class SessionState;
class TemperatureProvincia;

// What the daily computation and the recomputation after a modification do
// alike: they check the same form, build the typed day's inputs the same way
// and run inside the same frame on the balance window's server.
namespace EsecuzioneComune {

// A refusal of the inputs: messaggio goes to the dialog's message line and
// nothing was written.
EsitoCalcolo rifiuto(const QString &messaggio);

// The refusal of a table the run would read from and cannot trust (see
// TabellaDanneggiata): messaggio names the file and the record; nothing was
// written. It is said as a formula table that cannot run is, in a box that
// leaves the dialog open, since no typed value is at fault.
EsitoCalcolo tabellaDanneggiata(const QString &messaggio);

// Empty, or the refusal of a balance whose file is shorter or longer than
// its header says, or that holds a value that cannot be read in a record
// from daRecord on (the records a run reads): a day's deficit runs on from
// the day before, so one unreadable value read as 0 would carry into every
// later day. Reads through a cursor of its own, so bilancio's stays where
// it is.
QString bilancioDanneggiato(const DBServer &bilancio, int daRecord);

// A run the disk did not take (DBServer::endAtomic failed): nothing of it
// was saved and the balance is as before the click; motivo is the driver's.
EsitoCalcolo nonSalvato(const QString &motivo);

// The refusal of a day the province's temperature table does not hold: the
// campaign is the set of days in that table.
EsitoCalcolo fuoriCampagna(const QDate &giorno);

// The form's value checks, in their order; empty when all pass. Typed
// temperatures have the same bounds in the entry and the modification
// dialog, so a day the entry dialog accepted can always be corrected.
QString controllaValori(const InserimentoGiorno &in);

// The irrigation volume the day is judged by. It is kept in
// stato.nVolumeIrriguo, so after a run the session holds the volume of the
// last day computed.
double volumeDelGiorno(SessionState &stato, const QDate &giorno);

// The chain inputs of the day the form describes (in.data, day number
// nprog): its rain, irrigation and depth, the typed Kc in manual Kc mode, and
// the typed temperatures or, with automatic ones, the table's for that day.
IngressoGiorno ingressoDalModulo(const InserimentoGiorno &in, int nprog, TemperatureProvincia &tem);

// Runs `corsa` with the balance's notifications held: at its end the server
// goes to its last record and the browser gets a single refresh. A date
// index file left by an older version is erased before and after, and the
// temperature table closed.
// Whatever the run writes reaches the file as one group (DBServer::beginAtomic),
// synced at its end: a crash leaves the balance as before the run or as after it.
EsitoCalcolo eseguiSulBilancio(Bilancio &bilancio, const QString &fileBilancio,
    TemperatureProvincia &tem, const std::function<EsitoCalcolo()> &corsa);

} // namespace EsecuzioneComune
