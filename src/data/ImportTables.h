#pragma once

#include "runtime/DBServer.h"

#include <QString>

// The staging tables of the CSV imports. The two all-text images take a CSV
// file whole (header line included) through a delimited append; the typed
// rain and irrigation table is built from the text image.
namespace ImportTables {
// AppoggioTemperature: NPROG, DATA, MAX, MIN, all text.
DBStructure appoggioTemperature();
// AppoggioPrecipitazioni: DATA, PREC, IRRI, all text.
DBStructure appoggioPrecipitazioni();
// TabellaPrecipitazioni: the balance's DATA, PREC and IRRI, laid out as the
// balance lays them out.
DBStructure tabellaPrecipitazioni();
} // namespace ImportTables

// Each creates an empty table at cFile (full path), replacing what is there;
// false when the driver could not make it, with its reason in error.
[[nodiscard]] bool CreaTemp(const QString &cFile, QString *error = nullptr);
[[nodiscard]] bool CreaTabTemp(const QString &cFile, QString *error = nullptr);
[[nodiscard]] bool CreaTabella(const QString &cFile, QString *error = nullptr);
