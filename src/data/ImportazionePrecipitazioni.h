#pragma once

#include "runtime/StrictCsv.h"

#include <QDate>
#include <QString>
#include <vector>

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

// The columns of the file, as the strict reader takes them: a date that
// exists, then rain and irrigation in mm, each a number that the balance's
// PREC and IRRI (and so the typed table's) keep exactly, an empty cell being 0.
std::vector<StrictCsv::Column> colonne();

// What a staging table's name starts with; a start with no other run in
// the data folder erases those an earlier run left (CsvStaging::rimuoviAvanzi).
inline constexpr char kPrefissoAppoggio[] = "Tabella";
// The staging file of one import, in the data folder, named with a per-run
// number: the typed table.
struct FileAppoggio
{
    QString tabella; // kPrefissoAppoggio + n + ".dbf"
};
FileAppoggio fileAppoggio(const QString &dataDirectory);

// The whole conversion of csvFile into a new typed table at files.tabella,
// after every line has been read. On failure nothing is left and the answer
// says why, naming the file's line, column and cell.
[[nodiscard]] QString importa(const QString &csvFile, const FileAppoggio &files);

// Every row of the typed table at path, in file order. An empty answer in
// errore, or why the table could not be read: then no row at all, as a
// part of them would be taken for the whole.
std::vector<RigaPrecipitazioni> leggi(const QString &path, QString *errore = nullptr);

} // namespace ImportazionePrecipitazioni
