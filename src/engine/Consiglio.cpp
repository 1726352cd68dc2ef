#include "engine/Consiglio.h"

QString Consiglio::perDeficit(const Decimale &d, double volume)
{
    // On the decimals as stored: a deficit of exactly the volume, or of
    // exactly 70 % of it, is judged as that number, not as its binary
    // neighbour.
    const Decimale v = Decimale::di(volume);
    if (d <= -v)
        return Irriga;
    if (d < -v.percento(70))
        return Preparati;
    return Aspetta;
}

double Consiglio::volumeDelGiorno(const QDate &date, bool rotolone, double volume)
{
    if (!rotolone)
        return volume;
    return date <= QDate(date.year(), 5, 20) ? 30.0 : 40.0;
}

double Consiglio::volumeLordo(double volume, double efficienza)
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
