#pragma once

#include <QColor>
#include <QString>

// How the advice window shows a day's advice: the caption under the traffic
// light, its colours, and which of the three lamps is lit.
struct Semaforo
{
    enum Lampada { Rossa, Gialla, Verde };

    Lampada accesa = Gialla;
    QString messaggio;
    QColor sfondo;
    QColor testo;

    // The stored advice (RISULTATO) with its leading blanks removed is matched
    // by its beginning: "*   ASPETTA" waits (red), "*** IRRIGA" irrigates
    // (green), anything else, "**  PREPARATI" or a blank, gets ready (yellow).
    static Semaforo perConsiglio(const QString &risultato);
};
