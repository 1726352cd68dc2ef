#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The rollback journal of one table: the bytes a group of changes is about
// to overwrite, kept in a hidden file beside the table until the whole group
// is in the file. A process killed (or crashing) while it puts the group in
// the file leaves the journal behind, and the next open of the table puts
// the table back exactly as it was before the group. The journal is not
// synced on its own: a user action syncs only the table, once, at its end.
//
// The journal is complete only when its last bytes (a checksum and an end
// mark) are there: one cut short was being written when the process died,
// before the table itself was touched, so it is simply removed.
namespace TableJournal {

// What the table held before the group, as far as the group changes it.
struct Contents
{
    QByteArray header; // the table's whole header, as on the disk
    qint64 fileSize = 0; // the table file's size: appended records are cut off
    // The file's last bytes after its last record (its end mark), which the
    // first appended record overwrites.
    QByteArray tail;
    int recordLength = 0;
    std::vector<int> recNos; // the records the group overwrites, ascending
    QByteArray images; // their bytes as on the disk, in the same order
};

// ".<table file name>-journal" in the table's folder: hidden, so folder
// listings and file dialogs pass it by, and no table name pattern matches it.
QString pathFor(const QString &tablePath);

// Writes the journal (whole before the table is touched). False with why.
bool write(const QString &journalPath, const Contents &contents, QString &why);

// Puts the table open as fd back as the complete journal at journalPath
// describes (its records, its header and its size), puts that on the disk and
// removes the journal. An incomplete journal is only removed. False with why
// when the table could not be put back: the journal is then kept, for the
// next try.
bool rollBack(const QString &journalPath, int fd, QString &why);

// Removes the journal once the group is wholly in the file.
bool remove(const QString &journalPath, QString &why);

// Asks the system to put the folder's entries (files made or removed) on the disk.
bool syncFolderOf(const QString &filePath);

// A seam for the crash tests: called with the name of each step a group
// takes on its way to the disk ("record" for every record the group
// changes in memory, then "journal-body", "journal", "data" per block of
// records written, "header", "synced", "done"), so a test can stop the
// process at any of them and check what the disk holds. Unset in the programs.
using StepHook = void (*)(const char *step);
void setStepHook(StepHook hook);
void step(const char *name);

} // namespace TableJournal
