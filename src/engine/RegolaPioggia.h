#pragma once

#include "engine/Decimale.h"

#include <QDate>
#include <QString>

#include <optional>
#include <span>

class Bilancio;

// The rain rule of the deficit reset ("Azzera Deficit"), the other half of
// the deficit rule (RegolaDeficit): with the reset on, a day's deficit is 0
// when the rain of the four days before it reaches 80 % of the volume the
// day is judged by.

// Whether the rain of the given days, each as PREC stores it, reaches 80 %
// of nVolume (at least), and so resets the deficit. Added and compared as
// the decimals they are (see Decimale), so that 5.6, 11.2 and 7.2 mm reach
// 80 % of 30 as 24.0 does, where adding their doubles falls short by a
// binary fraction.
bool pioggiaAzzeraDeficit(std::span<const Decimale> piogge, double nVolume);

// The rain look-back: whether the rain of the four days before dDate, sought
// by date over a balance server already in date order
// (IndiceBilancio::ordina), reaches 80 % of nVolume (pioggiaAzzeraDeficit),
// each day's rain taken from the digits PREC holds.
// Days absent from the balance add nothing, so that the answer is the same
// whether the day is computed first (on an empty balance) or again later:
// with a volume of 0 even no rain at all reaches it. A day that is stored but
// cannot be read is neither: nothing, with motivo set.
[[nodiscard]] std::optional<bool> pioggiaDeiQuattroGiorniRaggiungeOttantaPercento(
    Bilancio &perData, const QDate &dDate, double nVolume, QString &motivo);
