#pragma once

#include "runtime/DBServer.h"

#include <QString>

// The session profile: a one-record table keeping the season's choices. Every
// reader and writer goes by field position, so the positions are the format.
namespace ProfiloUtente {
enum Field : int {
    UTENTE = 1, // province, a NOME of the province table
    FGEL = 2, // spreadsheet version label of the Excel export
    BIETOLA = 3, // "P" spring crop, "A" autumn crop
    ROTOLONE = 4, // "i" drip, "m" minisprinkler, "r" hose reel, "p" custom
    AZZERA = 5, // deficit reset "S" on, "N" off
    VI = 6, // irrigation volume, mm
    KC = 7, // crop coefficient "A" automatic, "M" manual
    EFF = 8, // plant efficiency, percent
};

// What a new profile holds; UTENTE and BIETOLA stay blank.
inline const QString defaultFgel = QStringLiteral("EXCEL 2003");
inline const QString defaultRotolone = QStringLiteral("i");
inline const QString defaultAzzera = QStringLiteral("S");
inline constexpr int defaultVi = 20;
inline const QString defaultKc = QStringLiteral("A");
inline constexpr int defaultEff = 100;

DBStructure structure();

// Appends the single record of a new profile to an open profile table and
// writes the defaults into it; false when the table refused it.
[[nodiscard]] bool appendDefaults(DBServer &profile);
} // namespace ProfiloUtente

// Creates an empty profile table at cFile (full path), replacing what is
// there; false when the driver could not make it, with its reason in error.
// The caller appends the record.
[[nodiscard]] bool CreaUser(const QString &cFile, QString *error = nullptr);
