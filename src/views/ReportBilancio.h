#pragma once

#include "views/Report.h"

#include <QString>

class SessionState;

// The title of the balance report: the province as held while no archive has
// been loaded or saved ("Predefinito"), else the archive's file name without
// its folder and its four-character extension (".../Bilanci/Campo1.SAV" gives
// "Campo1").
QString titoloStampa(const SessionState &sessione);

// "BilancioIdrico1" (all fifteen columns, landscape) for the administrator,
// "BilancioIdrico2" (the operator's nine columns, portrait) for any other level.
QString nomeReportBilancio(const QString &abilitazione);

// The session's work balance as the grid shows it to the session's level:
// the same captions and cell texts, one row per day in day order. The table
// is read through a server of its own, so the balance window's record does
// not move. A balance that cannot be read leaves the report empty and errore
// set to one sentence naming its file.
Report reportBilancio(QString &errore);
