/*
 * Stages a CSV file into a typed table and tidies the staging files that imports leave behind.
 * numeroCorsa picks a run number that no staging file in the folder uses yet. converti reads the
 * whole file through StrictCsv and has the caller's creator make the table. It then appends one
 * record per row and commits, and cancella erases the table after any failure from creation on.
 * rimuoviAvanzi deletes leftover tables named prefix + digits + ".dbf". A DriverMessages object
 * lives across each conversion, so a driver failure reaches the returned sentence.
 */
#include "data/CsvStaging.h"

#include "runtime/DriverMessages.h"

#include "runtime/DBServer.h"
#include "runtime/FileSpec.h"
#include "runtime/WholeFile.h"
#include "runtime/XBaseFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace {

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

QString CsvStaging::numeroCorsa(const QString &folder, const QStringList &prefixes)
{
    // Starts from the rounded Seconds() and counts up until no prefix has a file with that number:
    // with 3600.4 and Tabella3600.dbf present, the answer is "3601". The loop has no upper bound.
    long long n = std::llround(Seconds());
    for (;; ++n) {
        const QString number = QString::number(n);
        bool taken = false;
        for (const QString &prefix : prefixes)
            taken = taken || QFileInfo::exists(resolveFilePath(folder + prefix + number + ".dbf"));
        if (!taken)
            return number;
    }
}

QStringList CsvStaging::rimuoviAvanzi(const QString &folder, const QStringList &prefixes)
{
    QStringList erased;
    const QDir dir(folder);
    for (const QString &prefix : prefixes) {
        // The glob below also lists names such as "Tabella12a.dbf" or "TabellaX.dbf"; this pattern
        // keeps only prefix + digits + ".dbf". escape() makes any special characters in the prefix
        // literal.
        const QRegularExpression name(
            QStringLiteral("^%1[0-9]+\\.dbf$").arg(QRegularExpression::escape(prefix)));
        for (const QString &found :
            dir.entryList({ prefix + QStringLiteral("*.dbf") }, QDir::Files)) {
            QString why;
            // A file that cannot be removed is passed over without a word and is simply missing
            // from the returned list; its reason is dropped.
            if (name.match(found).hasMatch() && removeFile(dir.filePath(found), why))
                erased << found;
        }
    }
    return erased;
}

bool CsvStaging::cancella(const QString &path, QString *error)
{
    // The error text names the path as it was found, not as it was passed; error is left untouched
    // on success.
    const QString found = resolveFilePath(path);
    QString why;
    if (removeFile(found, why))
        return true;
    if (error)
        *error = QStringLiteral("impossibile cancellare \"%1\": %2").arg(found, why);
    return false;
}

QString CsvStaging::converti(const QString &csvFile, const std::vector<StrictCsv::Column> &colonne,
    const QString &fileTabella, const std::function<bool(const QString &, QString *)> &crea)
{
    const StrictCsv::Result letto = StrictCsv::read(csvFile, colonne);
    if (!letto.error.isEmpty())
        return letto.error;
    DriverMessages messages;
    QString error;
    // The creator's own words say why a table could not be made (a full disk,
    // a folder that cannot be written), and nothing of it is left behind.
    if (!crea(fileTabella, &error)) {
        // The creator may have left a partial file; it is erased, and a failure of that erase is
        // ignored so that the creator's reason is the one returned.
        cancella(fileTabella);
        return error;
    }
    {
        DBServer tabella(fileTabella, true);
        // The driver's sentence names the table and says why; ours only
        // when it said nothing.
        const auto refused = [&](const QString &fallback) {
            const QString why = messages.why(tabella);
            return why.isEmpty() ? fallback : asSentence(why);
        };
        if (!tabella.isOpen())
            error = refused(
                QStringLiteral("Impossibile preparare la tabella \"%1\".").arg(fileTabella));
        // Stops at the first row that fails, and runs no row at all when the table did not open.
        for (size_t r = 0; error.isEmpty() && r < letto.rows.size(); ++r) {
            const StrictCsv::Row &riga = letto.rows[r];
            bool scritto = tabella.append();
            // Cells are matched to columns by position, so each row's values must follow the order
            // of colonne.
            for (size_t c = 0; scritto && c < colonne.size(); ++c)
                scritto = tabella.fieldPut(colonne[c].field.name, riga.values[c]);
            if (!scritto)
                error = QStringLiteral("Riga %1 del file \"%2\": %3.")
                            .arg(QString::number(riga.line), fileName(csvFile),
                                asClause(messages.why(tabella)));
        }
        // The commit is tried only after every row has been written.
        if (error.isEmpty() && !tabella.commit())
            error = refused(
                QStringLiteral("Impossibile scrivere la tabella \"%1\".").arg(fileTabella));
    }
    if (!error.isEmpty())
        cancella(fileTabella);
    return error;
}
