#include "engine/RicalcoloPrecipitazioni.h"

#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "engine/CampoBilancio.h"
#include "engine/CatenaFormule.h"
#include "engine/Consiglio.h"
#include "engine/DeficitDellaCorsa.h"
#include "engine/EsecuzioneComune.h"
#include "engine/Falda.h"
#include "engine/IndiceBilancio.h"
#include "runtime/DriverMessages.h"
#include "runtime/XBaseFunctions.h"

#include <QHash>
#include <optional>

using namespace EsecuzioneComune;

namespace {

// One run over the rows that will be applied.
class Esecuzione final : public CorsaRicalcolo<EsitoPrecipitazioni>
{
public:
    Esecuzione(Bilancio &bilancio, SessionState &stato, const CatenaFormule &catena, bool azzera)
        : CorsaRicalcolo(bilancio)
        , m_b(bilancio)
        , m_stato(stato)
        , m_catena(catena)
        , m_deficit(azzera)
    {
    }

    // recordDi: the record of every date the balance carries.
    EsitoPrecipitazioni esegui(
        const std::vector<RigaPrecipitazioni> &righe, const QHash<QDate, int> &recordDi)
    {
        for (std::size_t i = 0; i < righe.size(); ++i) {
            const RigaPrecipitazioni &riga = righe[i];
            // The pass over the following days stops where the next row's
            // own work begins; after the last row it runs to the end.
            const QDate prossima = i + 1 < righe.size() ? righe[i + 1].data : QDate();
            if (!vaiA(m_b.Data().toDate(), recordDi.value(riga.data), riga.data))
                return m_esito;
            if (!m_deficit.riparti(riga.data)) {
                interrompi(riga.data, m_deficit.motivo());
                return m_esito;
            }
            if (!giornoImportato(riga))
                return m_esito;
            ++m_esito.applicate;
            while (true) {
                if (!avanza(m_b.Data().toDate()))
                    return m_esito;
                if (m_b.eof() || m_b.Data().toDate() == prossima)
                    break;
                if (!giornoSeguente())
                    return m_esito;
            }
        }
        m_esito.stato = EsitoPrecipitazioni::Eseguito;
        return m_esito;
    }

private:
    // The imported day: the row's rain and irrigation on the day's stored
    // ET0, KC and depth. Every step works from the values as stored, the
    // stored KC also against the water-table threshold, as the daily
    // computation and the modification do: a day imported with its own rain
    // and irrigation comes out as it was.
    bool giornoImportato(const RigaPrecipitazioni &riga)
    {
        const QDate giorno = riga.data;
        const double volume = EsecuzioneComune::volumeDelGiorno(m_stato, giorno);
        const double kc = m_b.Kc().toDouble();
        const int profondita = Falda::profondita(m_b.Pdf().toString());
        const double prec = CampoBilancio::valoreRegistrato(StrutturaBilancio::Prec, riga.prec);
        const double irri = CampoBilancio::valoreRegistrato(StrutturaBilancio::Irri, riga.irri);

        const double et0cd = m_catena.et0cd(m_b.Et0().toDouble(), prec, irri);
        const ExpressionResult etc = m_catena.etc(et0cd, kc);
        if (!etc.ok())
            return interrompi(giorno, descrizione(FormulaEtc, etc));
        const ExpressionResult etf = m_catena.etf(etc.value, kc, profondita);
        if (!etf.ok())
            return interrompi(giorno, descrizione(FormulaEtfFalda, etf));

        std::optional<double> precedente;
        if (QString motivo; !deficitPrecedente(m_b, precedente, motivo))
            return interrompi(giorno, motivo);
        const std::optional<double> deficit
            = m_deficit.deficit(giorno, precedente, etf.value, prec, irri, volume);
        if (!deficit)
            return interrompi(giorno, m_deficit.motivo());
        const double d = *deficit;
        const CopiaRecord copia(m_b);
        const bool scritto = m_b.Et0cd(et0cd) && m_b.Etc(etc.value) && m_b.Etf(etf.value)
            && m_b.Prec(prec) && m_b.Irri(irri) && m_b.Deficit(d)
            && m_b.Risultato(Consiglio::perDeficit(
                CampoBilancio::decimaleRegistrato(StrutturaBilancio::Deficit, d), volume));
        if (!scritto)
            return rifiutatoDallaTabella(giorno, copia);
        // The day after starts from this deficit as stored.
        m_precedente = d;
        return true;
    }

    // A following day: only its deficit and advice, from its stored ETF,
    // rain and irrigation.
    bool giornoSeguente()
    {
        const QDate giorno = m_b.Data().toDate();
        const double volume = EsecuzioneComune::volumeDelGiorno(m_stato, giorno);
        const std::optional<double> deficit = m_deficit.deficit(giorno, m_precedente,
            m_b.Etf().toDouble(), m_b.Prec().toDouble(), m_b.Irri().toDouble(), volume);
        if (!deficit)
            return interrompi(giorno, m_deficit.motivo());
        const double d = *deficit;
        const CopiaRecord copia(m_b);
        if (!m_b.Deficit(d)
            || !m_b.Risultato(Consiglio::perDeficit(
                CampoBilancio::decimaleRegistrato(StrutturaBilancio::Deficit, d), volume)))
            return rifiutatoDallaTabella(giorno, copia);
        m_precedente = d;
        return true;
    }

    QString seguito(const QDate &primoComeEra) const override
    {
        return QStringLiteral("%1; i giorni dal %2 in poi restano come erano.")
            .arg(testoInserite(m_esito.applicate), DToC(primoComeEra));
    }

    Bilancio &m_b;
    SessionState &m_stato;
    const CatenaFormule &m_catena;
    DeficitDellaCorsa m_deficit;
    std::optional<double> m_precedente;
};

EsitoPrecipitazioni rifiutato(const QString &messaggio)
{
    EsitoPrecipitazioni esito;
    esito.stato = EsitoPrecipitazioni::Rifiutato;
    esito.messaggio = messaggio;
    return esito;
}

} // namespace

QString testoInserite(int applicate)
{
    return QStringLiteral("Inserite nr.") + QString::number(applicate)
        + QStringLiteral(" modifiche");
}

EsitoPrecipitazioni ricalcolaPrecipitazioni(
    SessionState &stato, const std::vector<RigaPrecipitazioni> &righe, bool azzera)
{
    // Every formula the run needs is compiled and checked before anything
    // is written; the imported days start from their stored ET0 and KC.
    QString errore;
    const std::optional<CatenaFormule> catena = CatenaFormule::prepara(RigheFormule::leggi(),
        stato.nPrimaverile, CatenaFormule::Etc | CatenaFormule::Etf, &errore);
    if (!catena)
        return rifiutato(errore);

    DriverMessages messaggi;
    Bilancio bilancio;
    if (!bilancio.isOpen())
        return rifiutato(QStringLiteral("Il bilancio non si può aprire: %1.")
                             .arg(asClause(messaggi.why(bilancio))));

    if (const QString danno = EsecuzioneComune::bilancioDanneggiato(bilancio, 1); !danno.isEmpty())
        return rifiutato(danno);

    // The rows that will not be applied go first, so that no pass stops at
    // a day whose row is then passed over. A day the file does not give
    // would make its row look like one for a day the balance lacks.
    QHash<QDate, int> recordDi;
    bool letto = bilancio.goTop();
    for (; letto && !bilancio.eof(); letto = bilancio.skip(1)) {
        const QDate data = bilancio.Data().toDate();
        if (data.isValid() && !recordDi.contains(data))
            recordDi.insert(data, bilancio.recNo());
    }
    if (!letto)
        return rifiutato(asSentence(bilancio.status()));
    std::vector<RigaPrecipitazioni> applicabili;
    for (const RigaPrecipitazioni &r : righe) {
        if (recordDi.contains(r.data) && precipitazioniAmmesse(r.prec)
            && irrigazioniAmmesse(r.irri))
            applicabili.push_back(r);
    }

    // A date index file left by an older version would only mislead.
    IndiceBilancio::cancella(stato.cFileBilancio);
    // The whole import reaches the file as one step, synced to the disk: a
    // crash or a kill on the way leaves the balance as it was before it.
    EsitoPrecipitazioni esito;
    const bool iniziato = bilancio.beginAtomic();
    if (iniziato)
        esito = Esecuzione(bilancio, stato, *catena, azzera).esegui(applicabili, recordDi);
    if (!iniziato || !bilancio.endAtomic()) {
        esito.stato = EsitoPrecipitazioni::Interrotto;
        esito.applicate = 0;
        esito.giornoInterrotto = QDate();
        esito.messaggio
            = QStringLiteral("Ricalcolo non salvato: %1. Il bilancio resta com'era; %2.")
                  .arg(asClause(bilancio.status()), testoInserite(0));
    }
    bilancio.close();
    return esito;
}
