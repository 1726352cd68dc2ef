#pragma once

#include <QString>

class DBServer;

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

// One staged text record (NPROG, DATA, MAX, MIN as text) into the current
// record of a temperature table: numbers by their value (none gives 0), the
// date read as day/month/year (none, or a day that does not exist, gives the
// empty date). Answers why the table refused a value, empty when all fit.
[[nodiscard]] QString converti(const DBServer &testo, DBServer &tem);

// The staging files of one import: the text image of the CSV file and the
// converted table, in the data folder, sharing one per-run number.
struct FileAppoggio
{
    QString testo; // "Temp" + n + ".dbf"
    QString tabella; // "Provvisorio" + n + ".dbf"
};
FileAppoggio fileAppoggio(const QString &dataDirectory);

// The whole conversion of csvFile into a new temperature table at
// files.tabella; the text image is made and erased on the way. On failure
// nothing is left and the answer says why, naming the file's line.
[[nodiscard]] QString importa(const QString &csvFile, const FileAppoggio &files);

} // namespace ImportazioneTemperature
