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
    // whole ("15/03/2010"); with eight it would be read as 2020. The import no
    // longer stages through it: a text field cuts a cell to its width ("1000"
    // to "100") before it can be checked, so the file is read whole instead.
    bool CreaFileTemp(const QString &path, QString *error = nullptr);

    struct Esito
    {
        int applicate = 0; // lines that changed a record
        int ignorate = 0; // lines whose day number the table does not hold
        // Empty when the file was applied; otherwise one sentence saying why
        // not, naming the line, column and cell where one is at fault. The
        // table is then as it was before.
        QString errore;
    };

    // Applies csvPath to table (open, read-write). Every line is read and
    // checked first, with the strict reader the program's CSV imports share:
    // a cell that does not read, or does not fit the table's field, refuses
    // the whole file. Then the lines whose day number the table holds are
    // written as one atomic group, so the table file is found either as before
    // or with the whole file applied. The header line is never applied. Table
    // notifications are held while records change; once the file has been
    // read the table ends on its first record, and its watchers get one
    // NotifyFileChange.
    Esito importa(DBServer &table, const QString &csvPath);

} // namespace ImportaCsv

} // namespace Pravello
