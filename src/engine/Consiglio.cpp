#include "engine/Consiglio.h"

#include "engine/Decimale.h"

QString Consiglio::perDeficit(double deficit, double volume)
{
    // On the decimals as stored: a deficit of exactly the volume, or of
    // exactly 70 % of it, is judged as that number, not as its binary
    // neighbour.
    const Decimale d = Decimale::di(deficit);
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
