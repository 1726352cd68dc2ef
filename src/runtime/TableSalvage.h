#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// What a table file's bytes say about the records it really holds, read
// without opening it as a table (nothing is reported, nothing locked), and
// the same file mended so that its header counts exactly those records.
// Used where a damaged file is to be repaired rather than only refused.
namespace TableSalvage {

struct Finding
{
    bool isTable = false; // a dBASE III header with its fields could be read
    QString error; // why not, when it is not a table
    qint64 headerCount = 0; // the records the header counts
    // The whole records the file holds: every one up to the header's count,
    // and beyond it every further whole record that starts with a record's
    // flag byte (a blank or the deletion mark) and not with the end mark.
    int wholeRecords = 0;
    // How many records the file's size makes room for, whatever they hold.
    int room = 0;

    // The header's count disagrees with the file's size, as the driver finds
    // at open: the file is cut short or holds whole records beyond the count.
    bool damaged() const { return isTable && headerCount != room; }
};

Finding inspect(const QByteArray &file);

// The file's header with its count set to finding.wholeRecords and its date
// to today, those records, and the end mark: a table any reader takes as it
// is. Bytes after the last whole record (a record cut short) are left out.
QByteArray mended(const QByteArray &file, const Finding &finding, const QDate &today);

} // namespace TableSalvage
