#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

struct statx;

// The rollback journal of one table: the bytes a group of changes is about
// to overwrite, kept in a hidden file beside the table until the whole group
// is in the file. A process killed (or crashing, or the power cut) while it
// puts the group in the file leaves the journal behind, and the next open of
// the table puts the table back exactly as it was before the group.
//
// A journal belongs to one file in one state: it names the table's inode and
// birth time (where the file system keeps one), its header and size before
// the group, the header's count and the size the group leads to, and a
// random id of the group. It is played back only onto that file, holding
// that layout, at a point between before and after the group; any other
// journal (of another table, of an earlier file of the same name, of a
// table changed since, or one whose lengths do not fit) is set aside under
// another name, never played back nor deleted.
//
// The journal is complete only when its last bytes (a checksum and an end
// mark) are there: one cut short was being written when the process died,
// before the table itself was touched, so it is simply removed.
namespace TableJournal {

// What the table held before the group, as far as the group changes it.
struct Contents
{
    quint64 group = 0; // a random id of the group
    quint64 inode = 0; // the table file's, see identify()
    // The table file's birth time; 0 where the system keeps none, and then
    // the inode and the layout alone say which file a journal is for.
    qint64 bornSeconds = 0;
    quint32 bornNanoseconds = 0;
    QByteArray header; // the table's whole header, as on the disk
    qint64 fileSize = 0; // the table file's size: appended records are cut off
    // The file's last bytes after its last record (its end mark), which the
    // first appended record overwrites.
    QByteArray tail;
    int recordLength = 0;
    std::vector<int> recNos; // the records the group overwrites, ascending
    QByteArray images; // their bytes as on the disk, in the same order
    quint32 afterCount = 0; // the header's record count once the group is in
    qint64 afterSize = 0; // the file's size once the group is in
};

// Fills the identity of the table open as fd (inode, birth time) into c and
// draws a new group id. False when the system cannot say.
bool identify(int fd, Contents &c);

// ".<table file name>-journal" in the table's folder: hidden, so folder
// listings and file dialogs pass it by, and no table name pattern matches it.
QString pathFor(const QString &tablePath);
// The table a journal's path names; empty when the name is not a journal's.
QString tableFor(const QString &journalPath);

// Writes the journal and puts it on the disk with its folder entry, so that
// it is there after a power cut before the first byte of the table is
// overwritten. False with why (and no journal left).
bool write(const QString &journalPath, const Contents &contents, QString &why);

enum class Outcome {
    RolledBack, // the table is back as before the group; the journal is gone
    Unfinished, // a journal cut short (the table was never touched): removed
    SetAside, // not this table's, or not in this state: renamed, table untouched
    Failed, // the table could not be put back: the journal is kept, for the next try
};

struct Settled
{
    Outcome outcome = Outcome::Unfinished;
    // Failed: why; SetAside: one sentence naming the table, why the journal
    // is not played back and where it was put.
    QString message;
    QString setAsidePath; // SetAside: where the journal is now (empty if it could not move)
};

// Puts the table open as fd back as the journal at journalPath describes
// (its records, its header and its size), puts that on the disk and removes
// the journal; see Outcome. Nothing is allocated from a length the journal
// holds before that length is checked against the journal's and the table's
// real sizes. group: the id the journal must carry (0: any).
Settled rollBack(const QString &journalPath, int fd, quint64 group = 0);

// Removes the journal once the group is wholly in the file, and makes the
// removal last (a power cut does not bring it back to undo the group).
bool remove(const QString &journalPath, QString &why);

// A seam for the tests of a file system that keeps no birth time: the call
// through which a table file's identity is asked, as the system's statx.
// Null (the programs): the system's own.
using StatxCall
    = int (*)(int dirfd, const char *path, int flags, unsigned int mask, struct statx *out);
void setStatxCall(StatxCall call);

} // namespace TableJournal
