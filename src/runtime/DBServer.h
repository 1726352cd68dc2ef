#pragma once

#include "runtime/DBField.h"
#include "runtime/DbfFormat.h"
#include "runtime/DriverErrors.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Notification codes sent to whoever watches a server (the browser grids).
enum DBNotify : int {
    NotifyFieldChange = 1, // a field of the current record was written
    NotifyClose = 2, // the server closed
    NotifyCompletion = 3,
    NotifyIntentToMove = 4, // the cursor is about to move
    NotifyRecordChange = 5, // the cursor moved to another record
    NotifyGoBottom = 6,
    NotifyGoTop = 7,
    NotifyDelete = 8, // the current record was marked deleted
    NotifyAppend = 9, // a record was appended and made current
    NotifyFileChange = 10, // re-read everything (after a batch of changes)
};

class DBTable; // shared state of one open file in this process (driver-internal)

// A cursor over one dBASE III table (.dbf layout, whatever its extension) with
// its NTX orders. Values travel as QVariant: C -> QString (trailing blanks
// kept), N -> double, D -> QDate (null when blank), L -> bool.
//
// A server whose open failed is harmless: every operation is a no-op, EOF and
// BOF are true, reads are blank (null QVariant), writes and appends return
// false; status() says why, and the error hook was told once.
//
// Several servers on one file in one process share the file's state, so a
// change written by one is seen by the others and notified to their watchers.
class DBServer : public QObject
{
    Q_OBJECT

public:
    DBServer();
    // Opens at once; see open().
    explicit DBServer(
        const QString &file, std::optional<bool> shared = std::nullopt, bool readOnly = false);
    ~DBServer() override; // writes back a changed record, then closes

    // Opens a table. A name without folder is looked up in the default data
    // folder (RuntimeSettings); names match files without regard to case, and
    // ".dbf" is tried for a name without extension.
    // shared unset: shared unless RuntimeSettings::exclusive(). An exclusive
    // open fails while anyone (this or another process) has the file open,
    // and keeps everyone else out until close.
    [[nodiscard]] bool open(
        const QString &file, std::optional<bool> shared = std::nullopt, bool readOnly = false);
    // A second cursor on the table that owner has open, sharing owner's hold
    // on the file (even an exclusive one) instead of opening it again: how a
    // part of the same window, such as its grid, reads the rows without
    // moving owner's cursor. Refused (false) when owner is not open.
    [[nodiscard]] bool openBeside(const DBServer &owner, bool readOnly = true);
    void close();
    bool isOpen() const;
    bool isShared() const;
    bool isReadOnly() const;
    QString status() const; // empty after a successful open
    // What kind of failure the last open() met; None after a successful one.
    OpenFailure openFailure() const;
    QString filePath() const; // the full path of the open file
    // Empty, or the one sentence naming the file when it is shorter than its
    // header's count or holds whole records beyond it: "Il file "X" è
    // danneggiato: registra N record ma ne contiene per intero solo M." (or,
    // with records beyond the count, "... per intero M."), X as the disk
    // spells it. The table still opens (what is there can be read) and the
    // open reports it once; a copy of the table (copyDB, copyDBBytes, pack)
    // and any change to it but zap are refused with it, since a copy would
    // hold only part of the records and the first change written would set
    // the header's count and cut the file to it. A caller that computes from
    // the table, or must refuse before it asks anything, says it first.
    QString damage() const;

    // --- Moving. Deleted records are skipped when RuntimeSettings::deletedHidden().
    // goTop and goBottom also pick up records that other programs sharing the
    // file have appended and committed.
    // A move answers false when the server is not open, when the record it
    // leaves keeps a change the file did not take (the cursor stays on it),
    // or when a record it had to read cannot be read from the file (a disk
    // error, a file cut short under the program): the blank record past the
    // end is then current, never passed off as that record, failedReads()
    // counts it and status() says why. Reaching the end is no failure.
    bool goTop();
    bool goBottom();
    bool skip(int count = 1);
    bool goTo(int recNo); // physical record number, 1-based; false outside 1..recCount() too
    bool eof() const; // past the last record (the phantom record is current)
    bool bof() const; // tried to move before the first; true after GoBottom on an empty table
    int recNo() const; // physical number of the current record; recCount()+1 at EOF
    int recCount() const; // records in the file, deleted ones included
    int lastRec() const { return recCount(); }
    bool deleted() const; // the current record is marked deleted
    // The record numbers a walk from goTop in record order visits, in that
    // order (every record, less the deleted ones while they are hidden), for
    // a grid that lists the rows and reads their fields only when shown. Reads
    // no field and moves no cursor, so it costs a small part of the walk. A
    // record that cannot be read ends the list as it ends a walk: counted in
    // failedReads() and said.
    std::vector<int> liveRecords();
    // The first record from number from on, deleted ones aside, holding a
    // value the strict read refuses (a number or date field whose text is
    // neither) or that cannot be read from the file at all; 0 when there is
    // none. Reads the records as bytes, without moving the cursor: a check
    // of a whole table before a computation reads from it. A change still
    // pending on this server's current record is not part of what it reads,
    // so a check is best made through a server of its own.
    int firstUnreadableRecord(int from = 1);

    // --- Fields, 1-based positions.
    int fieldCount() const;
    int fieldPos(const QString &name) const; // 0 when no such field
    QString fieldName(int pos) const;
    // Changes whenever the server is bound to a table or closed: field
    // positions looked up under one binding stay right while it lasts, so a
    // caller may keep them instead of looking names up on every access.
    quint64 binding() const;
    DBStructure dbStruct() const;
    QVariant fieldGet(int pos) const;
    // How many values this server has read that were damaged (a number or
    // date field whose text is neither), repeats included: a reader that
    // must say so once per table compares it before and after a read.
    int damagedReads() const;
    // How many times this server could not read a record from the file
    // (see Moving): a caller that must tell a record that is not there from
    // one it could not read (a seek that found nothing, a walk that ended)
    // compares it before and after.
    int failedReads() const;
    QVariant fieldGet(const QString &name) const;
    // An N field's value as its digits write it (DbfFormat::readDigits), for
    // a caller that decides on the number as stored, whatever its width,
    // rather than on the double fieldGet gives. A damaged text is nothing,
    // counted and said as fieldGet counts and says it; a position that is no
    // N field is nothing too. The blank record past the end holds 0.
    std::optional<DbfFormat::NumberDigits> fieldDigits(int pos) const;
    // Refused (false, status set, error hook told) at EOF, on a read-only or
    // failed server, for a bad position, or when the value cannot fit the
    // field: an N value uses fewer decimals when that fits, else is refused.
    [[nodiscard]] bool fieldPut(int pos, const QVariant &value);
    [[nodiscard]] bool fieldPut(const QString &name, const QVariant &value);
    // The current record's bytes as they stand, its deletion flag first, and
    // their return: how a caller that rewrites several fields puts a record
    // back whole when the table refuses one of them. Restoring is refused as
    // a write is (EOF, read-only or failed server), and for bytes of another
    // length; restored bytes are written back as any change is.
    QByteArray recordBytes() const;
    [[nodiscard]] bool restoreRecord(const QByteArray &bytes);
    // The name under which a field is reached (FieldInfo item 5).
    void setFieldAlias(int pos, const QString &alias);

    // --- Changing. A changed record is written back when the cursor moves,
    // on commit and on close. A damaged table takes no change but zap: the
    // write is refused with damage() and the file keeps its bytes.
    [[nodiscard]] bool append(); // a blank record, made current
    [[nodiscard]] bool commit(); // flushes the record and the header's count
    [[nodiscard]] bool sync(); // commit() and the file's data on the disk: once per user action
    // A group of changes that reaches the file as one step: whatever any
    // server in this program changes in the table between beginAtomic and
    // the matching endAtomic stays in memory (every server here reads it,
    // other programs do not) and goes to the file at the outermost end,
    // which also syncs it. A program killed or crashing at any point leaves
    // the file as it was before the group or as after it, never a part of
    // it: the next open puts back what an unfinished end left. Groups nest.
    // An end the disk refuses (full, say) saves nothing of the group: it
    // answers false, status() says why, and the table and every server on it
    // are as before the group.
    [[nodiscard]] bool beginAtomic();
    [[nodiscard]] bool endAtomic();
    // Abandons the group under way instead of ending it, from its outermost
    // level only: the table is as it was before the group, in the file
    // (which a group leaves alone until its end) and in what every server of
    // this program reads, each hearing that the whole file changed: the
    // record count, each record's bytes, the orders. This server drops the
    // change it held and goes back to the record it was on when it began the
    // group; another server keeps a change it has not yet written, which it
    // writes, outside the group, when it moves on. Refused (false, nothing abandoned) without a
    // group or inside a nested one. False as well when an index file the
    // group had written could not be written back (a full disk): the group
    // is abandoned and the table as it was all the same, and status() says
    // which index; the index is rebuilt from the records where it is opened.
    [[nodiscard]] bool abortAtomic();
    [[nodiscard]] bool deleteRecord(); // marks the current record
    [[nodiscard]] bool recall(); // unmarks it
    // Removes marked records; refused while another server or process has the
    // file open, and while the table is damaged (damage()). The table is
    // rewritten through a temporary file.
    [[nodiscard]] bool pack();
    // Removes every record; refused as pack is, but for damage: it keeps
    // nothing of what the file held, and leaves a sound table.
    [[nodiscard]] bool zap();

    // --- Orders (NTX). Keys: C compared in code page 850 byte order, N and D exact.
    // Index names without extension get ".ntx"; without folder they lie beside
    // the table. Orders stay in step with every change made through any server
    // on the file; a changed order is written back on commit and close.
    //
    // Creates (replacing) a genuine NTX file for the key expression (a field
    // name, optionally as "_Field->Name") and makes it the only, active order.
    [[nodiscard]] bool createIndex(const QString &indexFile, const QString &keyExpression);
    // True when indexFile already holds, byte for byte, what createIndex would
    // write for these records and this key: a start-up that rebuilds an index
    // only when needed asks this first. Changes nothing.
    bool indexIsCurrent(const QString &indexFile, const QString &keyExpression) const;
    // Opens an NTX and adds it to the orders (active when it is the first);
    // the order is rebuilt from the records with the file's key expression.
    [[nodiscard]] bool setIndex(const QString &indexFile);
    // Adds an order on the key expression that lives in memory only and makes
    // it active. The table holds it for as long as any server has the file
    // open in this process and keeps it in step with every change, so only the
    // first request builds it: for a look-up by key that recurs on every
    // action (a day by its date) without an index file to write or rebuild.
    [[nodiscard]] bool setMemoryOrder(const QString &keyExpression);
    // Has the table build that memory order now, without making it an order
    // of this server, so that a later setMemoryOrder finds it ready. Silent:
    // false when the key names no field or a record cannot be read.
    bool prepareMemoryOrder(const QString &keyExpression);
    [[nodiscard]] bool setOrder(int number); // 0: record order
    int order() const;
    int orderCount() const;
    void clearOrders();
    // Seek on the active order: N and D exact; a C key shorter than the field
    // finds the first key beginning with it, a full-width key needs an exact
    // match. Not found: EOF (or, with softSeek, the next greater key). A
    // key whose record cannot be read is not found either: EOF, with
    // failedReads() counting it and status() saying why.
    bool seek(const QVariant &key, bool softSeek = false);
    bool found() const;

    // --- Whole-table operations.
    // A new table with this one's fields and its live records in order,
    // without index; replaces what is at target (through a temporary file).
    // Refused when target is this table or is open, and, with target as it
    // was, when this table is damaged (damage()) or one of its records
    // cannot be read: a copy holds every record or is not made.
    [[nodiscard]] bool copyDB(const QString &target) const;
    // The same with only the named fields, in the order given.
    [[nodiscard]] bool copyDB(const QString &target, const QStringList &fields) const;
    // The whole file copyDB writes, as bytes, for a caller that puts it where
    // it goes itself (through one whole-file replacement of its own).
    [[nodiscard]] bool copyDBBytes(QByteArray &bytes) const;
    [[nodiscard]] bool copyDBBytes(QByteArray &bytes, const QStringList &fields) const;
    // Appends one record per line of a delimited text file; cells may be
    // quoted with "; each cell is cut to its field's width (N cells too,
    // before they are read as numbers; D cells are read whole, as dd/mm/yyyy
    // or yyyymmdd); a bad date stays blank and is reported. A final empty
    // line and CR LF ends are fine. The new records are committed and the
    // last becomes current. Returns the records appended; -1 on error, and
    // then no record of the file is kept (those added before the failure are
    // taken back).
    [[nodiscard]] int appendDelimited(const QString &textFile, QChar delimiter = QLatin1Char(','));

    // --- Notifications to watchers (browser grids).
    void suspendNotification(); // nests
    void resetNotification(); // ends one suspension
    bool notificationsSuspended() const;
    void notify(int code); // sends code to this server's watchers (unless suspended)

    // Where failures are reported once, besides status(): the programs log
    // them; the window that asked says them to the user.
    using ErrorHook = DriverErrorHook;
    static ErrorHook setErrorHook(ErrorHook hook);

signals:
    // A change or move of this server, or (code NotifyFileChange) a change
    // made by another server on the same file in this process.
    void notified(int code);

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    // The second half of open and openBeside, once d->table is set: binds this
    // server to the table and moves to the first record.
    bool attachToTable(bool readOnly);

    struct Private;
    std::unique_ptr<Private> d;
};
