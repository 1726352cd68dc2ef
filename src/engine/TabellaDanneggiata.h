#pragma once

#include <QString>

class DBServer;
class TableServer;

// Why a reference table the computation reads (formulas, radiation, provinces,
// a province's temperatures) cannot be trusted, said in one form whatever the
// table: "Tabella FERRARA.TEM danneggiata al record 123" for a record that
// cannot be read, and the driver's sentence (DBServer::damage) for a file
// whose size disagrees with its header's count. The computation refuses
// such a table before it writes anything, so a farmer is never advised from
// a value that could not be read.
namespace TabellaDanneggiata {

// A table whose file does not give a record the computation reads (a disk
// that fails the read, a file cut short after it was opened): "Tabella
// <nome> non leggibile: " and the driver's report, which says why.
QString nonLeggibile(const DBServer &tabella);

// The file's name as the user finds it in the data folder, spelt as on the
// disk.
QString nome(const QString &file);

// "Tabella <nome> danneggiata al record <record>".
QString alRecord(const QString &file, int record);

// A file that is there but whose header does not describe a table.
QString illeggibile(const QString &file);

// A table without a single day: it has no campaign a date could fall in.
QString senzaGiorni(const QString &file);

// What an open (or failed) server on `file` shows about the whole file:
// the file is not a table at all (illeggibile), or it is shorter than its
// header's count or holds whole records beyond it (the driver's sentence,
// DBServer::damage). Empty when neither, and when the open failed for
// another reason (the file missing, locked or unreadable), which the caller
// reports as before.
QString delFile(const DBServer &tabella, const QString &file);

// The same for a table class, whose file is its own name in its folder.
QString delFile(const TableServer &tabella);

// Reads every field of every live record in record order from record
// daRecord: the first record holding a value that cannot be read (an N text
// that is not a number, a D text that is not a date). Empty when all read.
// The cursor is left on that record; when all read, where it was.
QString primoValoreIlleggibile(DBServer &tabella, int daRecord = 1);

// True for a number kept as text: blanks (read as 0), or an optional sign,
// digits and at most one decimal point. "1.u", "12x.5" and "1,50" are not.
bool numeroLeggibile(const QString &testo);

} // namespace TabellaDanneggiata
