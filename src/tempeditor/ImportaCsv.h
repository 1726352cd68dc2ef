#pragma once

#include <QString>

class DBServer;

namespace Pravello {

// The import of a temperature CSV file (a header line, then day number, date,
// maximum and minimum per line) into the temperature table open in an editor
// window: each line whose day number the table holds overwrites that day's
// date, maximum and minimum; the day numbers, the record count and the record
// order never change.
namespace ImportaCsv {

    // Creates at path an empty staging table of four text fields: NPROG C 3,
    // DATA C 10, MAX C 5 and MIN C 5. Ten date characters keep a four-digit year
    // whole ("15/03/2010"); with eight it would be read as 2020.
    bool CreaFileTemp(const QString &path, QString *error = nullptr);

    struct Esito
    {
        int applicate = 0; // lines that changed a record
        int ignorate = 0; // lines whose day number the table does not hold
        // Empty when the import ran to its end; otherwise one sentence saying
        // where it stopped. The lines before that one stay applied.
        QString errore;
    };

    // Applies csvPath to table (open, read-write, without index). The staging
    // table and the temporary index on NPROG are made in folder under names
    // carrying a number of this run, and are erased at the end whatever
    // happened. The header line is never applied. Table notifications are held
    // while records change; at the end the table is back without index, on its
    // first record, and its watchers get one NotifyFileChange.
    Esito importa(DBServer &table, const QString &csvPath, const QString &folder);

} // namespace ImportaCsv

} // namespace Pravello
