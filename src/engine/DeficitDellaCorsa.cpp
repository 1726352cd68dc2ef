/*
 * Computes the deficit each stored day gets in one run. regolaDeficit gives the day's value; with
 * the reset on, a window of zero days and a four-day rain look-back may change it. riparti sets
 * the window from the days stored before the run, and deficit moves it on day by day. Both
 * look-backs seek days on one Bilancio sorted by date, opened by perData only when first needed.
 */
#include "engine/DeficitDellaCorsa.h"

#include "data/Bilancio.h"
#include "engine/IndiceBilancio.h"
#include "engine/RegolaPioggia.h"
#include "runtime/DriverMessages.h"

DeficitDellaCorsa::DeficitDellaCorsa(bool azzera)
    : m_azzera(azzera)
{
}

DeficitDellaCorsa::~DeficitDellaCorsa() = default;

bool DeficitDellaCorsa::riparti(const QDate &giorno)
{
    // Cleared first, so with the reset off, or after a failed look-back, no window from an earlier
    // run carries over.
    m_finestra = FinestraZero();
    if (!m_azzera)
        return true;
    Bilancio *b = perData();
    if (!b)
        return false;
    const std::optional<FinestraZero> finestra = guardaIndietro(*b, giorno, m_motivo);
    if (!finestra)
        return false;
    m_finestra = *finestra;
    return true;
}

std::optional<double> DeficitDellaCorsa::deficit(const QDate &giorno,
    std::optional<double> precedente, double etf, double prec, double irri, double volume)
{
    const Deficit d
        = regolaDeficit(m_azzera, precedente, etf, prec, irri, m_finestra.contiene(giorno));
    if (!m_azzera)
        return d.valore;
    Bilancio *b = perData();
    if (!b)
        return std::nullopt;
    if (d.apreFinestra)
        m_finestra.apriDopo(giorno);
    const std::optional<bool> raggiunta
        = pioggiaDeiQuattroGiorniRaggiungeOttantaPercento(*b, giorno, volume, m_motivo);
    if (!raggiunta)
        return std::nullopt;
    return *raggiunta ? 0.0 : d.valore;
}

Bilancio *DeficitDellaCorsa::perData()
{
    // A failed open is not kept, so the next call tries again and rewrites m_motivo.
    if (!m_perData) {
        auto b = std::make_unique<Bilancio>();
        if (const QString motivo = IndiceBilancio::ordina(*b); !motivo.isEmpty()) {
            m_motivo = QStringLiteral("i giorni del bilancio non si possono cercare per data (%1)")
                           .arg(asClause(motivo));
            return nullptr;
        }
        m_perData = std::move(b);
    }
    return m_perData.get();
}

bool deficitPrecedente(Bilancio &b, std::optional<double> &precedente, QString &motivo)
{
    const int corrente = b.recNo();
    const QDate giorno = b.Data().toDate();
    // Counted before the skip: a damaged read during the move fails the call even when skip
    // reports success.
    const int danneggiatiPrima = b.damagedReads();
    precedente.reset();
    const bool letto = b.skip(-1);
    // On the first record the skip leaves bof set or stays on the same record, which means no
    // previous day rather than a deficit.
    if (letto && !b.bof() && b.recNo() != corrente)
        precedente = b.Deficit().toDouble();
    if (!letto || b.damagedReads() > danneggiatiPrima) {
        motivo = giornoIlleggibile(b, giorno, GiornoDelBilancio::Precedente);
        // Back where it was, if it can be: the run stops there all the same.
        static_cast<void>(b.goTo(corrente));
        return false;
    }
    if (!b.goTo(corrente)) {
        motivo = giornoIlleggibile(b, giorno);
        return false;
    }
    return true;
}
