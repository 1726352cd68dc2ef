#pragma once

#include "runtime/StrictCsv.h"

#include <QString>

// The temperature import: a CSV file of day number, date, maximum and minimum
// (a header line first) becomes a temperature table of a province of the
// user's own, named after the file.
namespace ImportazioneTemperature {

// What the file's name makes of the import.
struct Nomi
{
    // The province: "+ " and the file's name without its extension, in capitals.
    QString nuovaProvincia;
    // Its table in the data folder: the province's name + ".TEM", or the
    // existing file of that name in another letter case, which is then
    // replaced under its own name.
    QString nomeFile;
    // Why the name cannot make a province (then the others are empty).
    QString errore;
};

// The names for the CSV file at path, whose file name must end with "." and
// a three-letter extension.
Nomi nomi(const QString &csvPath, const QString &dataDirectory);

// The columns of the file, as the strict reader takes them: a day number
// from 1 to 366, a date that exists, and the maximum and minimum, each a
// number that the table's N 5.2 keeps exactly. No cell may be empty.
std::vector<StrictCsv::Column> colonne();

// What a staging table's name starts with; a start with no other run in
// the data folder erases those an earlier run left (CsvStaging::rimuoviAvanzi).
inline constexpr char kPrefissoAppoggio[] = "Provvisorio";
// The staging file of one import: the converted table, in the data folder,
// named with a per-run number.
struct FileAppoggio
{
    QString tabella; // kPrefissoAppoggio + n + ".dbf"
};
FileAppoggio fileAppoggio(const QString &dataDirectory);

// The whole conversion of csvFile into a new temperature table at
// files.tabella, after every line has been read. On failure nothing is left
// and the answer says why, naming the file's line, column and cell.
[[nodiscard]] QString importa(const QString &csvFile, const FileAppoggio &files);

} // namespace ImportazioneTemperature
