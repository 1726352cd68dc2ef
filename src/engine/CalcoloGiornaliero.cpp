#include "engine/CalcoloGiornaliero.h"

#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "engine/Calendario.h"
#include "engine/CampoBilancio.h"
#include "engine/CatenaFormule.h"
#include "engine/Consiglio.h"
#include "engine/DeficitDellaCorsa.h"
#include "engine/EsecuzioneComune.h"
#include "engine/Falda.h"
#include "engine/FormulaRadiazione.h"
#include "engine/TemperatureProvincia.h"
#include "runtime/DriverMessages.h"
#include "runtime/XBaseFunctions.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

using namespace EsecuzioneComune;

namespace {

// The stored days a computation reads: the last one, and with the reset the
// look-back over the four days before it.
constexpr int GiorniLettiPrimaDelCalcolo = 5;

// Whether the value, rounded to a whole number, shows with its sign in
// `larghezza` characters: what Str(valore, larghezza, 0) writes without
// stars, found without writing it.
bool entraSenzaDecimali(double valore, int larghezza)
{
    if (!std::isfinite(valore))
        return false;
    static constexpr double potenze[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
        1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20 };
    const double intero = Round(valore, 0);
    const int cifre = intero < 0 ? larghezza - 1 : larghezza;
    if (cifre < 0 || cifre > 20)
        return cifre > 20;
    return std::abs(intero) < potenze[cifre];
}

// The first value that cannot be stored in its balance field even without
// decimals (the table keeps fewer decimals when that is what fits), named
// with its field; empty when all fit. Checked before the record is appended
// so that a day is written whole or not at all.
QString campoTroppoStretto(const std::vector<std::pair<StrutturaBilancio::Campo, double>> &valori)
{
    for (const auto &[campo, valore] : valori) {
        const StrutturaBilancio::Forma &f = StrutturaBilancio::forma(campo);
        if (!entraSenzaDecimali(valore, f.lunghezza))
            return QStringLiteral("il valore %1 di %2 non entra nel campo (N %3.%4)")
                .arg(QString::number(valore, 'f', 2), StrutturaBilancio::nome(campo))
                .arg(f.lunghezza)
                .arg(f.decimali);
    }
    return QString();
}

// One run of the computation after its inputs have been accepted.
class Esecuzione
{
public:
    Esecuzione(Bilancio &bilancio, SessionState &stato, const InserimentoGiorno &in,
        const CatenaFormule &catena, TemperatureProvincia &tem)
        : m_b(bilancio)
        , m_stato(stato)
        , m_in(in)
        , m_catena(catena)
        , m_tem(tem)
        , m_deficit(in.azzera)
    {
    }

    EsitoCalcolo esegui(bool vuoto)
    {
        QDate giorno = m_in.data;
        if (!vuoto) {
            giorno = m_b.Data().toDate().addDays(1);
            if (!m_deficit.riparti(giorno)) {
                interrompi(giorno, m_deficit.motivo());
                return m_esito;
            }
        }

        std::optional<bool> trovato = m_tem.cerca(giorno);
        while (giorno < m_in.data && trovato.value_or(false)) {
            if (!giornoMancante(giorno))
                return m_esito;
            giorno = giorno.addDays(1);
            trovato = m_tem.cerca(giorno);
        }

        // A day whose temperatures cannot be read is no day outside the
        // campaign, and no day of 0 °C.
        if (!trovato) {
            interrompi(giorno, m_tem.illeggibile());
            return m_esito;
        }
        if (!*trovato) {
            m_esito.stato = EsitoCalcolo::FuoriCampagna;
            m_esito.giornoFuoriCampagna = giorno;
            m_esito.messaggio
                = QStringLiteral("Data ") + DToC(giorno) + QStringLiteral(" Fuori Campagna ");
            return m_esito;
        }
        if (giornoScelto(vuoto)) {
            m_esito.stato = EsitoCalcolo::Eseguito;
            if (vuoto)
                m_stato.nPrimoGiorno = Calendario::nprog(m_in.data);
        }
        return m_esito;
    }

private:
    // A day between the last stored day and the chosen one: no rain, no
    // irrigation, the previous day's depth (and manual Kc), the table's
    // temperatures.
    bool giornoMancante(const QDate &giorno)
    {
        const double volume = volumeDelGiorno(m_stato, giorno);
        IngressoGiorno g;
        g.nprog = Calendario::nprog(giorno);
        g.massima = m_tem.massima();
        g.minima = m_tem.minima();
        g.profondita = Falda::profondita(m_b.Pdf().toString());
        if (m_in.kcManuale)
            g.kcManuale = m_b.Kc().toDouble();

        const EsitoCatena catena = m_catena.calcola(g);
        if (!catena.ok())
            return interrompi(giorno, catena.descrizione());

        const std::optional<double> deficit = m_deficit.deficit(
            giorno, m_b.Deficit().toDouble(), catena.valori.etf, 0.0, 0.0, volume);
        if (!deficit)
            return interrompi(giorno, m_deficit.motivo());
        return scrivi(giorno, g, catena.valori, *deficit,
            Consiglio::perDeficit(
                CampoBilancio::decimaleRegistrato(StrutturaBilancio::Deficit, *deficit), volume));
    }

    bool giornoScelto(bool vuoto)
    {
        const QDate &giorno = m_in.data;
        const double volume = volumeDelGiorno(m_stato, giorno);
        QString motivo;
        const std::optional<IngressoGiorno> ingresso
            = ingressoDalModulo(m_in, Calendario::nprog(giorno), m_tem, motivo);
        if (!ingresso)
            return interrompi(giorno, motivo);
        const IngressoGiorno &g = *ingresso;

        const EsitoCatena catena = m_catena.calcola(g);
        if (!catena.ok())
            return interrompi(giorno, catena.descrizione());

        std::optional<double> precedente;
        if (!vuoto)
            precedente = m_b.Deficit().toDouble();
        const ValoriGiorno &v = catena.valori;
        const std::optional<double> deficit
            = m_deficit.deficit(giorno, precedente, v.etf, v.prec, v.irri, volume);
        if (!deficit)
            return interrompi(giorno, m_deficit.motivo());
        return scrivi(giorno, g, catena.valori, *deficit,
            Consiglio::perDeficit(
                CampoBilancio::decimaleRegistrato(StrutturaBilancio::Deficit, *deficit), volume));
    }

    // Appends the day's record with its 15 fields, its values already as the
    // fields keep them. A field the table refuses takes the record back out,
    // so the balance never holds half a day.
    bool scrivi(const QDate &giorno, const IngressoGiorno &g, const ValoriGiorno &v, double deficit,
        const QString &consiglio)
    {
        const QString troppoGrande = campoTroppoStretto({
            { StrutturaBilancio::Max, v.massima },
            { StrutturaBilancio::Min, v.minima },
            { StrutturaBilancio::Ra, v.ra },
            { StrutturaBilancio::Et0, v.et0 },
            { StrutturaBilancio::Et0cd, v.et0cd },
            { StrutturaBilancio::Kc, v.kc },
            { StrutturaBilancio::Etc, v.etc },
            { StrutturaBilancio::Etf, v.etf },
            { StrutturaBilancio::Prec, v.prec },
            { StrutturaBilancio::Irri, v.irri },
            { StrutturaBilancio::Deficit, deficit },
        });
        if (!troppoGrande.isEmpty())
            return interrompi(giorno, troppoGrande);
        if (!m_b.append())
            return interrompi(giorno,
                QStringLiteral("il bilancio non accetta un nuovo giorno (%1)")
                    .arg(asClause(m_b.status())));
        const bool scritto = m_b.Nprog(g.nprog) && m_b.Data(giorno) && m_b.Max(v.massima)
            && m_b.Min(v.minima) && m_b.Ra(v.ra) && m_b.Et0(v.et0) && m_b.Et0cd(v.et0cd)
            && m_b.Kc(v.kc) && m_b.Etc(v.etc) && m_b.Pdf(Falda::testo(g.profondita))
            && m_b.Etf(v.etf) && m_b.Prec(v.prec) && m_b.Irri(v.irri) && m_b.Deficit(deficit)
            && m_b.Risultato(consiglio);
        if (!scritto) {
            QString motivo = asClause(m_b.status());
            // The half-written day is taken back.
            if (!m_b.deleteRecord() || !m_b.commit())
                motivo
                    += QStringLiteral("; il giorno aggiunto resta: %1").arg(asClause(m_b.status()));
            return interrompi(
                giorno, QStringLiteral("un valore non entra nel suo campo (%1)").arg(motivo));
        }
        // No commit per day: the run commits once at its end (see
        // eseguiSulBilancio), which keeps a long fill-in from flushing the
        // table's header, end marker and orders once per day.
        ++m_esito.giorniScritti;
        return true;
    }

    bool interrompi(const QDate &giorno, const QString &motivo)
    {
        m_esito.stato = EsitoCalcolo::Interrotto;
        m_esito.giornoInterrotto = giorno;
        m_esito.messaggio = QStringLiteral("Calcolo interrotto al giorno %1: %2. I giorni "
                                           "precedenti restano registrati.")
                                .arg(DToC(giorno), motivo);
        return false;
    }

    Bilancio &m_b;
    SessionState &m_stato;
    const InserimentoGiorno &m_in;
    const CatenaFormule &m_catena;
    TemperatureProvincia &m_tem;
    DeficitDellaCorsa m_deficit;
    EsitoCalcolo m_esito;
};

} // namespace

EsitoCalcolo calcolaGiornaliero(
    Bilancio &bilancio, SessionState &stato, const InserimentoGiorno &ingresso)
{
    // A stored day the run reads that cannot be read is said before
    // anything is judged by it: a damaged last date would otherwise look
    // like a wrong one. The run reads the last day and, with the reset, the
    // few days before it; the days are stored in date order.
    if (const QString danno
        = bilancioDanneggiato(bilancio, bilancio.recCount() - GiorniLettiPrimaDelCalcolo + 1);
        !danno.isEmpty())
        return tabellaDanneggiata(danno);
    // A last day the file does not give must not make the balance look empty.
    if (!bilancio.goBottom())
        return tabellaDanneggiata(asSentence(bilancio.status()));
    const bool vuoto = bilancio.bof() || bilancio.eof();
    const QDate ultimo = vuoto ? QDate() : bilancio.Data().toDate();

    if (!ingresso.data.isValid() || (!vuoto && !ultimo.isValid()))
        return rifiuto(QStringLiteral("DATA ERRATA !!!"));

    // The whole table is checked first: a value it cannot read must not
    // lend a fill-in day a temperature either.
    TemperatureProvincia tem(stato.cFileTem, stato.cProvincia);
    if (std::optional<EsitoCalcolo> rifiutato = rifiutoDelleTemperature(tem, ingresso.data))
        return *std::move(rifiutato);
    if (!vuoto && ingresso.data <= ultimo)
        return rifiuto(QStringLiteral("DATA ERRATA !!!"));
    if (const QString errore = controllaValori(ingresso); !errore.isEmpty())
        return rifiuto(errore);

    // Every formula the run needs is compiled and checked before anything
    // is written. With the manual Kc every day takes a typed or stored Kc,
    // so a broken Kc formula does not stand in the way.
    EsitoCalcolo esito;
    esito.stato = EsitoCalcolo::FormuleNonValide;
    const FormulaRadiazione radiazione = scegliFormulaRadiazione(stato.cProvincia);
    if (!radiazione.trovata) {
        esito.messaggio = radiazione.motivo(stato.cProvincia);
        return esito;
    }
    const unsigned passi = ingresso.kcManuale ? CatenaFormule::Tutti & ~unsigned(CatenaFormule::Kc)
                                              : unsigned(CatenaFormule::Tutti);
    const std::optional<CatenaFormule> catena = CatenaFormule::prepara(RigheFormule::leggi(),
        stato.nPrimaverile, passi, &esito.messaggio, radiazione.formula, radiazione.latitudine);
    if (!catena)
        return esito;

    return eseguiSulBilancio(bilancio, stato.cFileBilancio, tem,
        [&] { return Esecuzione(bilancio, stato, ingresso, *catena, tem).esegui(vuoto); });
}

bool AggiornaBilancio(QString *errore)
{
    SessionState &stato = session();
    Bilancio b;
    // A move the file refuses (the day's advice did not reach it, or the
    // next day cannot be read) ends the pass rather than rewriting the same
    // day for ever or taking the end for near, and is said: the days from
    // there on keep their old advice.
    bool avanti = b.isOpen() && b.goTop();
    while (avanti && !b.eof()) {
        stato.nVolumeIrriguo
            = Consiglio::volumeDelGiorno(b.Data().toDate(), stato.lRotolone, stato.nVolumeIrriguo);
        // A deficit that cannot be read has no advice: the driver said why.
        const std::optional<Decimale> deficit
            = CampoBilancio::decimaleLetto(b, StrutturaBilancio::Deficit);
        avanti = deficit && b.Risultato(Consiglio::perDeficit(*deficit, stato.nVolumeIrriguo))
            && b.skip(1);
    }
    // Committed here, so that close() has nothing left to write unseen.
    const bool fatto = avanti && b.commit();
    if (!fatto && errore)
        *errore = b.status();
    b.close();
    return fatto;
}
