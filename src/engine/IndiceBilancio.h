#pragma once

#include "engine/RegolaDeficit.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <span>

class Bilancio;
class DBServer;

// IndiceBilancio: the date order of the work balance. The look-backs seek
// days by date through it. It lives in memory, held by the driver for as long
// as the balance is open in the program (the balance window keeps it open)
// and kept in step as days are appended or rewritten, so a daily entry costs
// the same on a balance of a hundred days or of a hundred thousand: nothing is
// sorted or written again per entry. Older versions wrote it as a file,
// <data folder>/<base>.ntx where base is cFileBilancio; every computation
// still erases such a file, as one left behind would only mislead.
namespace IndiceBilancio {
QString percorso(const QString &base);
// Makes the date order the active order of a server on the balance. Empty
// when it is; else the driver's report of why not (a record it could not
// read while it built the order, a balance it could not open).
[[nodiscard]] QString ordina(DBServer &server);
// Erases the file; nothing to do when it does not exist.
void cancella(const QString &base);

// For tests: a step run on a server just before it is put in date order. A
// report it answers (not empty) stands for the driver's, and the ordering
// fails with it, as it does when a record cannot be read while the order is
// built. The programs run none. Answers the step it replaces.
using BeforeOrder = std::function<QString(DBServer &server)>;
BeforeOrder setBeforeOrder(BeforeOrder step);
} // namespace IndiceBilancio

// Why a stored day of the balance cannot be read, as the clause of the
// sentence that stops a run, with the driver's report (server's status):
// the day giorno itself, or the one stored before or after it, whose date
// is not known.
enum class GiornoDelBilancio { Stesso, Precedente, Successivo };
QString giornoIlleggibile(const DBServer &server, const QDate &giorno,
    GiornoDelBilancio quale = GiornoDelBilancio::Stesso);

// The look-back at the start of a computation with the reset on: each of the
// two stored days before `ancora` that opened the zero-day window when it was
// computed (a surplus before its reset, from the deficit of the day stored
// before it or from 0 for the first day of the balance, or more than 5 mm of
// irrigation: regolaDeficit's apreFinestra) opens it again, the earlier day
// first, so that the window a run starts with is the one a run through those
// two days would carry on. Works over a balance server already in date order
// (IndiceBilancio::ordina). Nothing, with motivo set, when a stored day it
// seeks cannot be read: its values are not known, and neither is the window.
[[nodiscard]] std::optional<FinestraZero> guardaIndietro(
    Bilancio &perData, const QDate &ancora, QString &motivo);

// True when the rain of the given days, each as PREC stores it, reaches 80 %
// of nVolume (at least). Added and compared as the decimals they are (see
// Decimale), so that 5.6, 11.2 and 7.2 mm reach 80 % of 30 as 24.0 does,
// where adding their doubles falls short by a binary fraction.
bool pioggiaSufficiente(std::span<const double> piogge, double nVolume);

// True when the rain of the four days before dDate, sought by date over a
// balance server already in date order (IndiceBilancio::ordina), reaches 80 %
// of nVolume. Days absent from the balance add nothing, so that the answer is
// the same whether the day is computed first (on an empty balance) or again
// later: with a volume of 0 even no rain at all reaches it. A day that is
// stored but cannot be read is neither: nothing, with motivo set.
[[nodiscard]] std::optional<bool> SommaPiogge(
    Bilancio &perData, const QDate &dDate, double nVolume, QString &motivo);
