#pragma once

#include <QDate>
#include <QString>
#include <vector>

class DBServer;

// One row of an imported rain and irrigation file, as the typed table
// TabellaPrecipitazioni keeps it: an empty date when the cell held none.
struct RigaPrecipitazioni
{
    QDate data;
    double prec = 0.0; // mm
    double irri = 0.0; // mm
};

// The rain and irrigation import: a CSV file of date, rain and irrigation (a
// header line first) becomes a typed table that the user checks before the
// balance takes its rows.
namespace ImportazionePrecipitazioni {

// One staged text record (DATA, PREC, IRRI as text) into the current record
// of the typed table: the date read as day/month/year (none, or a day that
// does not exist, gives the empty date), the numbers by their value (none
// gives 0). Answers why the table refused a value, empty when all fit.
[[nodiscard]] QString converti(const DBServer &testo, DBServer &tabella);

// The staging files of one import, in the data folder, sharing one per-run
// number: the text image of the CSV file and the typed table.
struct FileAppoggio
{
    QString testo; // "TabTemp" + n + ".dbf"
    QString tabella; // "Tabella" + n + ".dbf"
};
FileAppoggio fileAppoggio(const QString &dataDirectory);

// The whole conversion of csvFile into a new typed table at files.tabella;
// the text image is made and erased on the way. On failure nothing is left
// and the answer says why, naming the file's line.
[[nodiscard]] QString importa(const QString &csvFile, const FileAppoggio &files);

// Every row of the typed table at path, in file order. An empty answer in
// errore, or why the table could not be read.
std::vector<RigaPrecipitazioni> leggi(const QString &path, QString *errore = nullptr);

} // namespace ImportazionePrecipitazioni
