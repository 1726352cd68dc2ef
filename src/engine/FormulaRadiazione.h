#pragma once

#include <QString>

// The radiation formula of a province: the RA record whose latitude, as a
// number, equals the province's LATITUD. When several match, the last one in
// the table wins.
struct FormulaRadiazione
{
    bool provinciaTrovata = false;
    QString latitudine; // LATITUD as stored, trimmed ("44.8"); empty when unknown
    bool trovata = false;
    QString formula; // the FORMULA text as stored (untrimmed)

    // One sentence for the user when no formula was found; empty otherwise.
    QString motivo(const QString &provincia) const;
};

// Looks the province up (name padded to 20 characters) in the province table
// of the data folder, then scans the whole radiation table.
FormulaRadiazione scegliFormulaRadiazione(const QString &provincia);
