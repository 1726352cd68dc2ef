#include "engine/Consiglio.h"

QString Consiglio::perDeficit(double deficit, double volume)
{
    if (deficit <= -volume)
        return Irriga;
    if (deficit < -(volume * 70 / 100))
        return Preparati;
    return Aspetta;
}

double Consiglio::volumeDelGiorno(const QDate &date, bool rotolone, double volume)
{
    if (!rotolone)
        return volume;
    return date <= QDate(date.year(), 5, 20) ? 30.0 : 40.0;
}
