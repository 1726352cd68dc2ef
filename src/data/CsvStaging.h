#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class DBServer;

// How the CSV imports read a file: it is appended whole into an all-text
// staging table, so that the driver's delimited reader does the splitting
// (quoted cells, CR LF, cells cut to their field), the first record (the
// header line) is skipped, and every further record is converted into a
// typed table. No layer below the windows shows a message: failures come
// back as one sentence naming the file and, where there is one, the line.
namespace CsvStaging {

// The number that the names of one import's staging files share: the
// seconds since midnight, moved on while a file prefix + n + ".dbf" of one
// of the prefixes already lies in folder, so that an import never writes
// over another's file.
QString numeroCorsa(const QString &folder, const QStringList &prefixes);

// Writes one staged text record into the typed table's current record (a
// blank one just appended); answers an empty text, or why the driver refused
// a value (its own words).
using Conversione = std::function<QString(const DBServer &testo, DBServer &tabella)>;

// Stages csvFile in the text table fileTesto, then converts it into the
// typed table fileTabella; both must have been created empty by the caller.
// The text table is erased whatever happens; after a failure the typed one
// is erased too, so a refused file leaves nothing behind. Returns an empty
// text on success.
[[nodiscard]] QString converti(const QString &csvFile, const QString &fileTesto,
    const QString &fileTabella, const Conversione &riga);

// The line numbers (1-based) of the lines of a text file that carry a record
// when it is appended as delimited text: every line but the blank ones.
QList<int> righeConDati(const QString &textFile);

// Erases a file, found without regard to case; a missing file is no error.
// False (with the reason in error) only when an existing file stayed.
bool cancella(const QString &path, QString *error = nullptr);

} // namespace CsvStaging
