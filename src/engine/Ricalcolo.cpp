/*
 * Rewrites the balance from a modified day to the end of the table. ricalcola checks the form, the
 * table's damage, the date and the temperatures, and compiles the needed formulas. Only then does
 * it build an Esecuzione and run it inside eseguiSulBilancio. esegui writes the modified day from
 * the form, then walks every later record in order. Each day's deficit, as stored, becomes
 * m_precedente for the next. The first day that fails stops the run through interrompi, and the
 * days from it on keep what they held.
 */
#include "engine/Ricalcolo.h"

#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "engine/CampoBilancio.h"
#include "engine/CatenaFormule.h"
#include "engine/Consiglio.h"
#include "engine/DeficitDellaCorsa.h"
#include "engine/EsecuzioneComune.h"
#include "engine/Falda.h"
#include "engine/TemperatureProvincia.h"
#include "runtime/DriverMessages.h"
#include "runtime/XBaseFunctions.h"

#include <optional>

using namespace EsecuzioneComune;

namespace {

// One run after the inputs have been accepted.
class Esecuzione final : public CorsaRicalcolo<EsitoCalcolo>
{
public:
    Esecuzione(Bilancio &bilancio, SessionState &stato, const ModificaGiorno &modifica,
        const CatenaFormule &catena, TemperatureProvincia &tem)
        : CorsaRicalcolo(bilancio)
        , m_b(bilancio)
        , m_stato(stato)
        , m_in(modifica.giorno)
        , m_modifica(modifica)
        , m_catena(catena)
        , m_tem(tem)
        , m_deficit(modifica.giorno.azzera)
    {
    }

    EsitoCalcolo esegui()
    {
        // Restarts the deficit state (zero days, look-back) at the modified date before anything
        // is written.
        if (!m_deficit.riparti(m_in.data)) {
            interrompi(m_in.data, m_deficit.motivo());
            return m_esito;
        }
        if (!giornoModificato())
            return m_esito;
        // avanza moves to the next record. Reaching eof after the last write is the only way to
        // Eseguito.
        while (true) {
            if (!avanza(m_b.Data().toDate()))
                return m_esito;
            if (m_b.eof())
                break;
            if (!giornoSuccessivo())
                return m_esito;
        }
        m_esito.stato = EsitoCalcolo::Eseguito;
        return m_esito;
    }

private:
    bool giornoModificato()
    {
        const QDate giorno = m_in.data;
        const double volume = volumeDelGiorno(m_stato, giorno);
        QString motivo;
        std::optional<IngressoGiorno> ingresso
            = ingressoDalModulo(m_in, m_b.Nprog().toInt(), m_tem, motivo);
        if (!ingresso)
            return interrompi(giorno, motivo);
        IngressoGiorno &g = *ingresso;
        // The stored RA goes into the chain unchanged, since the radiation is not recomputed here.
        g.ra = m_b.Ra().toDouble();
        // Kept so that later days can take this depth when pdfSuccessivi is ticked.
        m_profondita = g.profondita;

        const EsitoCatena catena = m_catena.calcola(g);
        if (!catena.ok())
            return interrompi(giorno, catena.descrizione());
        const ValoriGiorno &v = catena.valori;

        std::optional<double> precedente;
        if (!deficitPrecedente(m_b, precedente, motivo))
            return interrompi(giorno, motivo);
        const std::optional<double> deficit
            = m_deficit.deficit(giorno, precedente, v.etf, v.prec, v.irri, volume);
        if (!deficit)
            return interrompi(giorno, m_deficit.motivo());
        const double e = *deficit;
        // The record as it was before any write, handed to rifiutatoDallaTabella when a write is
        // refused.
        const CopiaRecord copia(m_b);
        // The chain stops at the first refused write. The advice is worked from DEFICIT rounded as
        // stored, so it agrees with the table.
        const bool scritto = m_b.Max(v.massima) && m_b.Min(v.minima) && m_b.Et0(v.et0)
            && m_b.Et0cd(v.et0cd) && m_b.Kc(v.kc) && m_b.Etc(v.etc)
            && m_b.Pdf(Falda::testo(g.profondita)) && m_b.Etf(v.etf) && m_b.Prec(v.prec)
            && m_b.Irri(v.irri) && m_b.Deficit(e)
            && m_b.Risultato(Consiglio::perDeficit(
                CampoBilancio::decimaleRegistrato(StrutturaBilancio::Deficit, e), volume));
        if (!scritto)
            return rifiutatoDallaTabella(giorno, copia);
        ++m_esito.giorniScritti;
        // The first later day starts from this day's deficit as stored, as
        // the daily computation starts from the day before.
        m_precedente = e;
        return true;
    }

    bool giornoSuccessivo()
    {
        const QDate giorno = m_b.Data().toDate();
        const int nprog = m_b.Nprog().toInt();
        const double volume = volumeDelGiorno(m_stato, giorno);
        const double et0cd = m_b.Et0cd().toDouble();
        const double prec = m_b.Prec().toDouble();
        const double irri = m_b.Irri().toDouble();
        const CopiaRecord copia(m_b);

        // Kc has three cases. With a manual Kc and Successivi ticked, the form's Kc is rounded as
        // KC stores it. With a manual Kc and Successivi not ticked, the day keeps its stored KC
        // and it is not rewritten. With an automatic Kc, the formula is evaluated from the day's
        // NPROG.
        double kc = 0.0;
        bool scriviKc = true;
        if (m_in.kcManuale) {
            if (m_modifica.kcSuccessivi) {
                kc = CampoBilancio::valoreRegistrato(StrutturaBilancio::Kc, m_in.kc);
            } else {
                kc = m_b.Kc().toDouble();
                scriviKc = false;
            }
        } else {
            const ExpressionResult r = m_catena.kcAutomatico(nprog);
            if (!r.ok())
                return interrompi(
                    giorno, descrizione(FormulaKcAutunnale + m_catena.primaverile(), r));
            kc = r.value;
        }

        // ETC from the day's stored ET0CD, as the daily computation worked it
        // out from the ET0CD it stored.
        const ExpressionResult etc = m_catena.etc(et0cd, kc);
        if (!etc.ok())
            return interrompi(giorno, descrizione(FormulaEtc, etc));

        // With pdfSuccessivi ticked, the modified day's depth is used, else the day's own stored
        // PDF.
        const int profondita
            = m_modifica.pdfSuccessivi ? m_profondita : Falda::profondita(m_b.Pdf().toString());
        // The water-table threshold looks at the Kc as stored, as every
        // computation of a day does.
        const ExpressionResult etf = m_catena.etf(etc.value, kc, profondita);
        if (!etf.ok())
            return interrompi(giorno, descrizione(FormulaEtfFalda, etf));

        const std::optional<double> deficit
            = m_deficit.deficit(giorno, m_precedente, etf.value, prec, irri, volume);
        if (!deficit)
            return interrompi(giorno, m_deficit.motivo());
        const double d = *deficit;
        // KC is written only when it was recomputed or comes from the form, and PDF only when the
        // form's depth goes to later days.
        bool scritto = (!scriviKc || m_b.Kc(kc)) && m_b.Etc(etc.value);
        if (scritto && m_modifica.pdfSuccessivi)
            scritto = m_b.Pdf(Falda::testo(profondita));
        scritto = scritto && m_b.Etf(etf.value) && m_b.Deficit(d)
            && m_b.Risultato(Consiglio::perDeficit(
                CampoBilancio::decimaleRegistrato(StrutturaBilancio::Deficit, d), volume));
        if (!scritto)
            return rifiutatoDallaTabella(giorno, copia);
        ++m_esito.giorniScritti;
        m_precedente = d;
        return true;
    }

    QString seguito(const QDate &primoComeEra) const override
    {
        // Reports that the days before the failing one stay rewritten, and that the failing day
        // and the days after it are untouched.
        return QStringLiteral("I giorni precedenti restano ricalcolati, quelli dal %1 in poi "
                              "restano come erano.")
            .arg(DToC(primoComeEra));
    }

    Bilancio &m_b;
    SessionState &m_stato;
    const InserimentoGiorno &m_in;
    const ModificaGiorno &m_modifica;
    const CatenaFormule &m_catena;
    TemperatureProvincia &m_tem;
    // Holds the reset state across the whole run: the zero-day window and the look-back, started
    // by riparti at the modified date.
    DeficitDellaCorsa m_deficit;
    int m_profondita = 0; // the modified day's depth, cm
    // Empty until the modified day is written; from then on it is the deficit of the last day
    // written.
    std::optional<double> m_precedente;
};

} // namespace

EsitoCalcolo ricalcola(Bilancio &bilancio, SessionState &stato, const ModificaGiorno &modifica)
{
    const InserimentoGiorno &in = modifica.giorno;
    // Form values out of their bounds are refused before the balance is touched.
    if (const QString errore = controllaValori(in); !errore.isEmpty())
        return rifiuto(errore);
    // The run reads the modified day, every later one and, with the reset,
    // the look-back over the four days before the modified one.
    if (const QString danno = bilancioDanneggiato(bilancio, bilancio.recNo() - 4); !danno.isEmpty())
        return tabellaDanneggiata(danno);
    // The day to rewrite is the server's current record; the form shows its
    // date, so the two must still agree.
    if (bilancio.eof() || !in.data.isValid() || bilancio.Data().toDate() != in.data)
        return rifiuto(QStringLiteral("DATA NON VALIDA !!"));

    // Needed by the modified day whenever its temperatures are not typed by hand.
    TemperatureProvincia tem(stato.cFileTem, stato.cProvincia);
    if (!in.temperatureManuali) {
        // Without the day's historical temperatures there is nothing to
        // compute it with: the user types them or the day stays as it is.
        if (std::optional<EsitoCalcolo> rifiutato = rifiutoDelleTemperature(tem, in.data))
            return *std::move(rifiutato);
    }

    // The radiation is not recomputed: each day keeps its stored RA.
    EsitoCalcolo esito;
    // Preset so that a failing prepara returns FormuleNonValide with the message it wrote.
    esito.stato = EsitoCalcolo::FormuleNonValide;
    // The Kc formula is compiled only for an automatic Kc. For example, with kcManuale set, only
    // Et0, Etc and Etf are prepared, so a broken Kc row does not block the run.
    const unsigned passi = CatenaFormule::Et0 | CatenaFormule::Etc | CatenaFormule::Etf
        | (in.kcManuale ? 0u : unsigned(CatenaFormule::Kc));
    const std::optional<CatenaFormule> catena = CatenaFormule::prepara(
        RigheFormule::leggi(), stato.nPrimaverile, passi, &esito.messaggio);
    if (!catena)
        return esito;

    // The run happens inside eseguiSulBilancio, with the balance, its file name and the
    // temperatures passed to it.
    return eseguiSulBilancio(bilancio, stato.cFileBilancio, tem,
        [&] { return Esecuzione(bilancio, stato, modifica, *catena, tem).esegui(); });
}
