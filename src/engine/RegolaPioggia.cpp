#include "engine/RegolaPioggia.h"

#include "data/Bilancio.h"
#include "engine/Decimale.h"
#include "engine/IndiceBilancio.h"

#include <array>

bool pioggiaAzzeraDeficit(std::span<const double> piogge, double nVolume)
{
    Decimale somma;
    for (const double mm : piogge)
        somma = somma + Decimale::di(mm);
    return somma >= Decimale::di(nVolume).percento(80);
}

std::optional<bool> SommaPiogge(
    Bilancio &perData, const QDate &dDate, double nVolume, QString &motivo)
{
    if (!dDate.isValid() || !perData.isOpen())
        return false;
    std::array<double, 4> piogge {};
    std::size_t trovati = 0;
    for (int k = 4; k >= 1; --k) {
        const std::optional<bool> trovato = leggiGiorno(perData, dDate.addDays(-k), motivo,
            [&] { piogge[trovati] = perData.Prec().toDouble(); });
        if (!trovato)
            return std::nullopt;
        if (*trovato)
            ++trovati;
    }
    return pioggiaAzzeraDeficit(std::span(piogge.data(), trovati), nVolume);
}
