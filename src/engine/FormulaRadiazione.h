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
    // Why the province or radiation table must not be used (see
    // TabellaDanneggiata); when set, nothing was found.
    QString danno;

    // One sentence for the user when no formula was found; empty otherwise.
    QString motivo(const QString &provincia) const;
};

// Looks the province up (name padded to 20 characters) in the province table
// of the data folder, then scans the whole radiation table. A province table
// that is damaged or holds a latitude that is not a number for the province,
// and a radiation table that is damaged or holds a latitude that is not a
// number in any record, set danno instead: a latitude misread as another
// would pick another latitude's formula without a word.
FormulaRadiazione scegliFormulaRadiazione(const QString &provincia);
