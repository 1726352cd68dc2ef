#include "engine/DeficitDellaCorsa.h"

#include "data/Bilancio.h"
#include "engine/IndiceBilancio.h"

DeficitDellaCorsa::DeficitDellaCorsa(bool azzera)
    : m_azzera(azzera)
{
}

DeficitDellaCorsa::~DeficitDellaCorsa() = default;

void DeficitDellaCorsa::riparti(const QDate &giorno)
{
    m_finestra = m_azzera ? guardaIndietro(giorno) : FinestraZero();
}

double DeficitDellaCorsa::deficit(const QDate &giorno, std::optional<double> precedente, double etf,
    double prec, double irri, double volume)
{
    const Deficit d
        = regolaDeficit(m_azzera, precedente, etf, prec, irri, m_finestra.contiene(giorno));
    if (!m_azzera)
        return d.valore;
    if (d.apreFinestra)
        m_finestra.apriDopo(giorno);
    return pioggiaRaggiunta(giorno, volume) ? 0.0 : d.valore;
}

bool DeficitDellaCorsa::pioggiaRaggiunta(const QDate &giorno, double volume)
{
    // Opened at the first day that needs it: the days a run appends before
    // then are in its date order all the same, the driver keeping it in step.
    if (!m_perData) {
        m_perData = std::make_unique<Bilancio>();
        m_inOrdine = IndiceBilancio::ordina(*m_perData);
    }
    return m_inOrdine ? SommaPiogge(*m_perData, giorno, volume) : SommaPiogge(giorno, volume);
}

std::optional<double> deficitPrecedente(Bilancio &b)
{
    const int corrente = b.recNo();
    b.skip(-1);
    std::optional<double> precedente;
    if (!b.bof() && b.recNo() != corrente)
        precedente = b.Deficit().toDouble();
    b.goTo(corrente);
    return precedente;
}
