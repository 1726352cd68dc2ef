#include "entry/Semaforo.h"

#include "engine/Consiglio.h"
#include "engine/Decimale.h"
#include "gui/DialogStyle.h"

namespace {
// The wait caption is white on the red of its lamp.
const QColor kRossoAttesa(192, 0, 0);
const QColor kVerdeScuro(0, 111, 0);
const QColor kGialloChiaro(252, 224, 127);
const QColor kVerdeTesto(0, 128, 0);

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
    return { Gialla, QStringLiteral("    PREPARATI AD IRRIGARE"), kGialloChiaro, kVerdeTesto };
}

double volumeLordo(double volume, double efficienza)
{
    // Worked out on the decimals of the volume and the efficiency (see
    // Decimale), not on the binary fraction of efficiency / 100: a gross
    // volume on a half hundredth (1 mm at 32 % is 3.125) rounds up, as the
    // fields round.
    const Decimale netto = Decimale::di(volume);
    if (efficienza <= 0.0)
        return netto.diviso(Decimale(1), 2).valore();
    return netto.diviso(Decimale::di(efficienza).percento(1), 2).valore();
}
