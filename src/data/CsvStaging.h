#pragma once

#include "runtime/StrictCsv.h"

#include <QString>
#include <QStringList>
#include <functional>

// How the CSV imports of this program turn a file into a typed table: the
// whole file is read and checked first with the strict reader every CSV
// import shares, so a refused file changes and leaves nothing, then each of
// its data lines becomes one record, in file order, with its values exactly
// as the cells wrote them. No layer below the windows shows a message:
// failures come back as one sentence naming the file and, where there is
// one, the line.
namespace CsvStaging {

// The number that the names of one import's staging files share: the
// seconds since midnight, moved on while a file prefix + n + ".dbf" of one
// of the prefixes already lies in folder, so that an import never writes
// over another's file.
QString numeroCorsa(const QString &folder, const QStringList &prefixes);

// Reads csvFile with the given columns (each named as the typed table's
// field that takes it); when every line reads, makes the typed table with
// crea(fileTabella, &why) and writes the lines into it. Nothing is made when the
// file is refused; after a later failure the typed table is erased. Returns
// an empty text on success.
[[nodiscard]] QString converti(const QString &csvFile,
    const std::vector<StrictCsv::Column> &colonne, const QString &fileTabella,
    const std::function<bool(const QString &, QString *)> &crea);

// Erases from folder the staging tables that runs which ended left there:
// a name of one of the prefixes, a number, ".dbf". For a start with no
// other run in the folder (Temporaries::enterFolder). Returns the names
// erased.
QStringList rimuoviAvanzi(const QString &folder, const QStringList &prefixes);

// Erases a file, found without regard to case; a missing file is no error.
// False (with the reason in error) only when an existing file stayed.
bool cancella(const QString &path, QString *error = nullptr);

} // namespace CsvStaging
