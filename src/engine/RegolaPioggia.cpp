/*
 * Adds the rain of up to four stored days before a date as exact decimals and compares the sum
 * with 80 % of the volume. The look-back fills its array only with the days leggiGiorno finds,
 * then hands that found prefix to the comparison.
 */
#include "engine/RegolaPioggia.h"

#include "data/Bilancio.h"
#include "engine/CampoBilancio.h"
#include "engine/IndiceBilancio.h"

#include <array>

bool pioggiaAzzeraDeficit(std::span<const Decimale> piogge, double nVolume)
{
    Decimale somma;
    for (const Decimale &mm : piogge)
        somma = somma + mm;
    return somma >= Decimale::di(nVolume).percento(80);
}

std::optional<bool> pioggiaDeiQuattroGiorniRaggiungeOttantaPercento(
    Bilancio &perData, const QDate &dDate, double nVolume, QString &motivo)
{
    // An invalid date or a closed balance gives false, not a refusal.
    if (!dDate.isValid() || !perData.isOpen())
        return false;
    std::array<Decimale, 4> piogge {};
    // trovati is the next free slot: found days fill the front of the array in order, and absent
    // days leave it unchanged.
    std::size_t trovati = 0;
    for (int k = 4; k >= 1; --k) {
        const std::optional<bool> trovato = leggiGiorno(perData, dDate.addDays(-k), motivo, [&] {
            // A damaged text is nothing here and counted: leggiGiorno
            // then refuses the day.
            piogge[trovati] = CampoBilancio::decimaleLetto(perData, StrutturaBilancio::Prec)
                                  .value_or(Decimale());
        });
        // A stored day that cannot be read stops the whole look-back, with motivo set.
        if (!trovato)
            return std::nullopt;
        if (*trovato)
            ++trovati;
    }
    return pioggiaAzzeraDeficit(std::span(piogge.data(), trovati), nVolume);
}
