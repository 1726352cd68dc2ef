#pragma once

#include "engine/CalcoloGiornaliero.h"
#include "engine/CatenaFormule.h"
#include "engine/IndiceBilancio.h"
#include "runtime/DBServer.h"
#include "runtime/DriverMessages.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class Bilancio;
class SessionState;
class TemperatureProvincia;

// What the daily computation and the recomputation after a modification do
// alike: they check the same form, build the typed day's inputs the same way
// and run inside the same frame on the balance window's server. The import
// of rain and irrigation holds its rows to the same bounds, and stops at a
// day as the modification's recomputation does.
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

// What a run that takes giorno's temperatures from the province's table
// checks before it writes anything: the refusal of a table that cannot be
// trusted (damaged, or unable to give that day's temperatures), missing or
// in use, or of a day outside the campaign. Nothing when the day's
// temperatures are read.
std::optional<EsitoCalcolo> rifiutoDelleTemperature(TemperatureProvincia &tem, const QDate &giorno);

// The most rain and irrigation a day may carry, in mm; neither may be
// negative. A typed day and an imported row are held to the same bounds, so
// that a day the entry takes from the keyboard the import takes from a file.
inline constexpr int PrecipitazioniMassime = 200;
inline constexpr int IrrigazioniMassime = 100;

// Whether a day's rain, or its irrigation, is within its bounds (both
// included). A value that is not a number is not.
bool precipitazioniAmmesse(double mm);
bool irrigazioniAmmesse(double mm);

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
// Nothing, with motivo set, when the table cannot give them.
std::optional<IngressoGiorno> ingressoDalModulo(
    const InserimentoGiorno &in, int nprog, TemperatureProvincia &tem, QString &motivo);

// Runs `corsa` with the balance's notifications held: at its end the server
// goes to its last record and the browser gets a single refresh. A date
// index file left by an older version is erased before and after, and the
// temperature table closed.
// Whatever the run writes reaches the file as one group (DBServer::beginAtomic),
// synced at its end: a crash leaves the balance as before the run or as after it.
EsitoCalcolo eseguiSulBilancio(Bilancio &bilancio, const QString &fileBilancio,
    TemperatureProvincia &tem, const std::function<EsitoCalcolo()> &corsa);

// The record a recomputation is about to rewrite, as it stands, byte for
// byte (its deletion flag too): a value the table refuses part-way through
// the rewrite then leaves the whole record as it was, whichever fields the
// rewrite had reached and however the table held their values.
class CopiaRecord
{
public:
    explicit CopiaRecord(const DBServer &tabella);
    [[nodiscard]] bool ripristina(DBServer &tabella) const;

private:
    QByteArray m_record;
};

// A formula step that failed on a day, named by its row in the formula
// table, as a stopped recomputation words it.
QString descrizione(int riga, const ExpressionResult &r);

// The reason a recomputation stops at a day whose values the table refused:
// the record is first put back from copia, and the reason also says when
// that too was refused (then ripristinato, when given, is set false).
QString rifiutatoDallaTabella(
    DBServer &bilancio, const CopiaRecord &copia, bool *ripristinato = nullptr);

// For tests: a step run on the table between the refusal of a day's values
// and the put-back of its record, where the put-back can be made to fail
// (the server moved off the record, say). The programs run none. Answers
// the step it replaces.
using BeforePutBack = std::function<void(DBServer &tabella)>;
BeforePutBack setBeforePutBack(BeforePutBack step);

// The sentence of a recomputation stopped at giorno for motivo; seguito
// says, in each recomputation's words, what became of the days.
QString ricalcoloInterrotto(const QDate &giorno, const QString &motivo, const QString &seguito);

// What the recomputation after a modification (ricalcola) and the one
// after a rain import (ricalcolaPrecipitazioni) do alike when a day cannot
// be finished. Esito is the result each hands back (EsitoCalcolo,
// EsitoPrecipitazioni): a stop sets its Interrotto state, the day and the
// sentence.
template <class Esito> class CorsaRicalcolo
{
public:
    CorsaRicalcolo(const CorsaRicalcolo &) = delete;
    CorsaRicalcolo &operator=(const CorsaRicalcolo &) = delete;

protected:
    explicit CorsaRicalcolo(DBServer &bilancio)
        : m_server(bilancio)
    {
    }
    virtual ~CorsaRicalcolo() = default;

    // What a stop leaves of the balance's days, in the words of the
    // recomputation, after "Ricalcolo interrotto al giorno ...: ...":
    // primoComeEra is the first day that stays as it was.
    virtual QString seguito(const QDate &primoComeEra) const = 0;

    // Stops the run at giorno for motivo. False, so that a step returns it.
    // The days from primoComeEra on (giorno itself unless said otherwise)
    // stay as they were.
    bool interrompi(const QDate &giorno, const QString &motivo, QDate primoComeEra = {})
    {
        if (!primoComeEra.isValid())
            primoComeEra = giorno;
        m_esito.stato = Esito::Interrotto;
        m_esito.giornoInterrotto = giorno;
        m_esito.messaggio = ricalcoloInterrotto(giorno, motivo, seguito(primoComeEra));
        return false;
    }

    // Moves the server on from giorno, whose values reach the file as it
    // leaves: false, with the run stopped, when the file refuses them (the
    // server stays on giorno, and the run does not compute it for ever) or
    // the record after it cannot be read. Reaching the end is no failure.
    bool avanza(const QDate &giorno)
    {
        const int fallitePrima = m_server.failedReads();
        if (m_server.skip(1))
            return true;
        if (m_server.failedReads() > fallitePrima)
            return interrompi(giorno.addDays(1),
                giornoIlleggibile(m_server, giorno, GiornoDelBilancio::Successivo));
        return nonSalvato(giorno);
    }

    // Moves the server from giorno's record to record, the day dopo: false,
    // with the run stopped, as avanza.
    bool vaiA(const QDate &giorno, int record, const QDate &dopo)
    {
        const int fallitePrima = m_server.failedReads();
        if (m_server.goTo(record))
            return true;
        if (m_server.failedReads() > fallitePrima)
            return interrompi(dopo, giornoIlleggibile(m_server, dopo));
        return nonSalvato(giorno);
    }

    // Stops the run at giorno, whose values the table refused, with the
    // record put back from copia. When the put-back is refused too, giorno
    // keeps what was written of it, and only the days after it stay as
    // they were.
    bool rifiutatoDallaTabella(const QDate &giorno, const CopiaRecord &copia)
    {
        bool ripristinato = true;
        const QString motivo
            = EsecuzioneComune::rifiutatoDallaTabella(m_server, copia, &ripristinato);
        return interrompi(giorno, motivo, ripristinato ? giorno : giorno.addDays(1));
    }

    Esito m_esito;

private:
    bool nonSalvato(const QDate &giorno)
    {
        return interrompi(giorno,
            QStringLiteral("il giorno non è stato salvato (%1)").arg(asClause(m_server.status())));
    }

    DBServer &m_server;
};

} // namespace EsecuzioneComune
