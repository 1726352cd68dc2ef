#pragma once

#include "engine/RegolaDeficit.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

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

// Seeks giorno by date over a balance server already in date order
// (IndiceBilancio::ordina) and, when it is stored, reads its values with
// leggi: true when they are read, false when the day is not stored. A stored
// day the driver could not give, or a value of it that is damaged, is
// neither, and must not be taken for a day that is not there: nothing then,
// with motivo set. The look-backs of the deficit and of the rain read their
// days through it.
[[nodiscard]] std::optional<bool> leggiGiorno(
    Bilancio &perData, const QDate &giorno, QString &motivo, const std::function<void()> &leggi);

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
