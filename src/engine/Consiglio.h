#pragma once

#include "engine/Decimale.h"

#include <QDate>
#include <QString>

// The irrigation advice stored in RISULTATO, the volume it is judged by, and
// the gross volume the advice window shows beside it.
namespace Consiglio {

inline const QString Irriga = QStringLiteral("*** IRRIGA");
inline const QString Preparati = QStringLiteral("**  PREPARATI");
inline const QString Aspetta = QStringLiteral("*   ASPETTA");

// From the deficit (negative when water is missing) and the volume V:
// deficit <= -V irrigate; -V < deficit < -0.7 V get ready; otherwise wait.
// Callers pass the deficit as DEFICIT stores it, so that the advice stored
// beside it is the one a later recomputation gives: the digits of a stored
// one (CampoBilancio::decimaleLetto), or those a computed one is written
// with (CampoBilancio::decimaleRegistrato).
QString perDeficit(const Decimale &deficit, double volume);

// The volume a day is judged by. The hose reel gives 30 mm up to 20 May of
// the day's own year and 40 mm after; every other system keeps its volume.
double volumeDelGiorno(const QDate &date, bool rotolone, double volume);

// The volume the plant must deliver for the net volume to reach the soil:
// volume / (efficiency / 100), rounded to two decimals. An efficiency of 0 or
// less (a profile that never set it) leaves the net volume, since no gross
// volume can make up for a plant that delivers nothing.
double volumeLordo(double volume, double efficienza);

} // namespace Consiglio
