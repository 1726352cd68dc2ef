#pragma once

#include "engine/RegolaDeficit.h"

#include <QDate>
#include <QString>

class Bilancio;
class DBServer;

// IndiceBilancio: a temporary index of the work balance on DATA, file
// <data folder>/<base>.ntx where base is cFileBilancio. The deficit-reset
// look-back builds it, the rain look-back reads it, and every computation
// erases it at its end.
namespace IndiceBilancio {
QString percorso(const QString &base);
// Builds (replacing) the index on server and makes it its order.
bool crea(DBServer &server, const QString &base);
// Erases the file; nothing to do when it does not exist.
void cancella(const QString &base);
} // namespace IndiceBilancio

// The look-back at the start of a computation with the reset on: of the two
// stored days before `ancora`, one that ended with a positive balance before
// its reset (previous DEFICIT, or 0 when there is none, - ETF + PREC + IRRI)
// or received more than 5 mm of irrigation makes the following days among
// `ancora` and the day after it zero days. Works on a balance server of its
// own over the session's work table and leaves IndiceBilancio (base) built
// for the rain look-back. The window comes back wrapped by lunghezzaAnno,
// or when it is 0 by the length of the year of `ancora` - 5 days.
FinestraZero guardaIndietro(const QDate &ancora, const QString &base, int lunghezzaAnno = 0);

// True when the rain of the four days before dDate, read from the session's
// work balance through IndiceBilancio cIndexFile, reaches 80 % of nVolume.
// Days absent from the balance add nothing. Without the index file the
// balance is read through instead. An empty balance answers false.
bool SommaPiogge(const QDate &dDate, double nVolume, const QString &cIndexFile);
// The same look-up over a balance server already open in the order of
// IndiceBilancio, as a run that looks back on every day keeps one: opening a
// table for every day would cost most of the run.
bool SommaPiogge(Bilancio &perData, const QDate &dDate, double nVolume);
