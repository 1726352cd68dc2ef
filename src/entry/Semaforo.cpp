/*
 * Turns a day's stored advice into the advice window's lamp, caption and colours. The advice is
 * matched by its start once its leading spaces are removed.
 */
#include "entry/Semaforo.h"

#include "engine/Consiglio.h"
#include "gui/DialogStyle.h"

namespace {
// The wait caption is white on the red of its lamp.
const QColor kRossoAttesa(192, 0, 0);
const QColor kVerdeScuro(0, 111, 0);
const QColor kGialloChiaro(252, 224, 127);
const QColor kVerdeTesto(0, 128, 0);

// Only spaces are removed; a leading tab or other blank stays, so that advice falls through to
// yellow.
QString senzaBlanchiIniziali(const QString &testo)
{
    qsizetype i = 0;
    while (i < testo.size() && testo.at(i) == QLatin1Char(' '))
        ++i;
    return testo.mid(i);
}
} // namespace

Semaforo Semaforo::perConsiglio(const QString &risultato)
{
    const QString consiglio = senzaBlanchiIniziali(risultato);
    if (consiglio.startsWith(Consiglio::Aspetta))
        return { Rossa, QStringLiteral("     ASPETTA AD IRRIGARE "), kRossoAttesa,
            DialogStyle::white };
    if (consiglio.startsWith(Consiglio::Irriga))
        return { Verde, QStringLiteral("     PROCEDI AD IRRIGARE "), kVerdeScuro,
            DialogStyle::white };
    // The fallback includes an empty advice, so a day with no advice shows the yellow lamp.
    return { Gialla, QStringLiteral("    PREPARATI AD IRRIGARE"), kGialloChiaro, kVerdeTesto };
}
