#pragma once

#include <QDate>
#include <QString>

// The irrigation advice stored in RISULTATO and the volume it is judged by.
namespace Consiglio {

inline const QString Irriga = QStringLiteral("*** IRRIGA");
inline const QString Preparati = QStringLiteral("**  PREPARATI");
inline const QString Aspetta = QStringLiteral("*   ASPETTA");

// From the deficit (negative when water is missing) and the volume V:
// deficit <= -V irrigate; -V < deficit < -0.7 V get ready; otherwise wait.
// Callers pass the deficit as DEFICIT stores it, so that the advice stored
// beside it is the one a later recomputation gives.
QString perDeficit(double deficit, double volume);

// The volume a day is judged by. The hose reel gives 30 mm up to 20 May of
// the day's own year and 40 mm after; every other system keeps its volume.
double volumeDelGiorno(const QDate &date, bool rotolone, double volume);

} // namespace Consiglio
