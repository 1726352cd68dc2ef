#pragma once

#include "runtime/DbfFormat.h"
#include "runtime/DriverErrors.h"
#include "runtime/NtxOrder.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// Someone who works on a table through DBTable and wants to hear about
// changes made by others (the servers).
class TableClient
{
public:
    virtual ~TableClient() = default;
    // recNo was rewritten by another client; 0: the whole file changed.
    virtual void tableChanged(int recNo) = 0;
};

// The state of one open table file shared by every server on it in this
// process: the descriptor with its lock, the layout, the record count, the
// buffered appends and the orders kept in step with the records.
class DBTable
{
public:
    // The table already open in this process at path, or a new open of it.
    // exclusive: nobody else in this or another process may have it open.
    // A file that cannot be written opens for reading only (isWritable()
    // false), whatever writable asks: tables that are only read still work.
    // On failure error says why, without naming the file (the caller's
    // sentence does), and kind, when given, what kind of failure it was.
    static std::shared_ptr<DBTable> acquire(const QString &path, bool exclusive, bool writable,
        QString &error, OpenFailure *kind = nullptr);
    // The table open in this process at path (resolved), or null.
    static std::shared_ptr<DBTable> findOpen(const QString &path);
    ~DBTable();

    DBTable(const DBTable &) = delete;
    DBTable &operator=(const DBTable &) = delete;

    const QString &path() const { return m_path; }
    const DbfFormat::Layout &layout() const { return m_layout; }
    int recordLength() const { return m_layout.recordLength; }
    int count() const { return m_diskCount + m_pendingCount; }
    bool isExclusive() const { return m_exclusive; }
    bool isWritable() const { return m_writable; }
    QString lastError() const { return m_error; }
    // Empty, or the one sentence saying that the file's size disagrees with
    // its header's count (cut short, or whole records beyond the count), as
    // found at open: what the open reports, and what a copy of the table and
    // any change to it are refused with (a copy would hold only the records
    // the header counts or the file holds whole, whichever is fewer, and the
    // first change written would set the header's count and cut the file to
    // it). Names the file and both counts.
    QString damage() const { return m_damage; }
    // Empty, or the sentence saying that a journal found beside the table at
    // open was not this file's (or not in this state) and where it was put,
    // or that it was left as it is because the table opens read-only.
    QString journalNotice() const { return m_journalNotice; }
    // Empty, or why a file that could be written is served for reading only
    // (a journal beside it that cannot be settled from here).
    QString readOnlyReason() const { return m_readOnlyReason; }

    void addClient(TableClient *client);
    void removeClient(TableClient *client);
    int clientCount() const { return int(m_clients.size()); }

    // Copies record recNo (1..count) into out.
    [[nodiscard]] bool read(int recNo, char *out);
    bool isDeleted(int recNo);
    // Rewrites record recNo, keeps the orders in step and tells the other
    // clients. Like append and truncate, refused while the file disagrees
    // with its header (damage).
    [[nodiscard]] bool write(int recNo, const char *record, TableClient *writer);
    // Adds a record at the end; returns its number, 0 on error.
    [[nodiscard]] int append(const char *record, TableClient *writer);
    // Puts buffered records, the header's count and date and changed orders on disk.
    [[nodiscard]] bool flush();
    // flush(), then asks the system to put the file's data on the disk itself,
    // so that what a user action wrote survives a power cut.
    [[nodiscard]] bool sync();
    // A group of changes that reaches the file as one step (nesting): until
    // the outermost end, records rewritten or appended by any client stay in
    // memory, where every client reads them; the end puts them on the disk
    // through a rollback journal and syncs (see TableJournal). A process
    // killed at any point leaves the file as before the group or as after it.
    // A begin that cannot put what came before on the disk starts no group.
    [[nodiscard]] bool beginAtomic();
    [[nodiscard]] bool endAtomic();
    // Abandons the group under way, which only its outermost level may do:
    // every record it rewrote or appended, in any client, is forgotten, the
    // orders are rebuilt from the records as the file holds them (an order
    // file the group had written is written again), the group ends and every
    // client hears that the whole file changed. The table file itself is
    // never written during a group, so nothing of it needs putting back and
    // no journal exists to remove. False when an order could not be rebuilt
    // or written back (lastError says which); the group is abandoned anyway.
    [[nodiscard]] bool abortAtomic();
    bool inAtomic() const { return m_atomicDepth > 0; }
    int atomicDepth() const { return m_atomicDepth; }
    // Tells the groups apart: a new number at each outermost begin (0 before the first).
    quint64 groupSerial() const { return m_groupSerial; }

    // Forgets what was read ahead and picks up records other programs sharing
    // the file have appended, so a move to either end sees their writes.
    void refresh();

    // Removes every record after the first keep (appended ones, buffered or
    // already written), restoring the header's count and the file's end, and
    // rebuilds the orders: how an append of many records that fails part-way
    // takes back the records it had added.
    [[nodiscard]] bool truncate(int keep, TableClient *requester);

    // Removes the records marked deleted (all of them with zap); refused
    // while another client or process has the file open, and, but for zap,
    // while the file disagrees with its header (damage). A zap keeps
    // nothing of what the file held: the table it leaves is sound.
    [[nodiscard]] bool pack(bool zapAll, TableClient *requester);

    // The order written to or read from filePath, shared by the servers.
    std::shared_ptr<NtxOrder> order(const QString &filePath) const;
    void addOrder(const std::shared_ptr<NtxOrder> &order);
    // Fills an order from every record.
    [[nodiscard]] bool build(NtxOrder &order);
    // The order on field (key expression as given) that lives in memory only
    // and that the table itself holds until it closes: built at the first
    // request, then kept in step with every change like the other orders, so
    // servers opened one after another share one build. Null on a read error.
    std::shared_ptr<NtxOrder> memoryOrder(int field, const QString &keyExpression);

    void tellOthers(TableClient *except, int recNo);

private:
    DBTable() = default;
    [[nodiscard]] bool openFile(QString &error, OpenFailure &kind);
    // False, with lastError() saying why, while the file disagrees with its
    // header: what write, append, truncate and pack ask before they change it.
    [[nodiscard]] bool takesChanges();
    bool lock(bool exclusive, bool wait);
    [[nodiscard]] bool rollBackLeftover(QString &error);
    void leaveJournalOfReadOnlyTable(const QString &journal, const QString &why);
    [[nodiscard]] bool writePending();
    [[nodiscard]] bool writeAt(const char *data, qint64 size, qint64 offset);
    [[nodiscard]] bool flushData();
    [[nodiscard]] bool flushOrders();
    [[nodiscard]] bool commitAtomic();
    [[nodiscard]] bool writeOverlay(const std::vector<int> &recNos);
    [[nodiscard]] bool readBeforeImages(const std::vector<int> &recNos, QByteArray &images);
    void clearOverlay();
    [[nodiscard]] bool fillCache(int recNo);
    bool fail(const QString &what);
    [[nodiscard]] bool reloadFromDisk();
    // The group's new bytes of record recNo, or null when the group left it alone.
    const char *overlaid(int recNo) const
    {
        if (m_overlaySlot.isEmpty())
            return nullptr;
        const auto slot = m_overlaySlot.constFind(recNo);
        return slot == m_overlaySlot.constEnd()
            ? nullptr
            : m_overlay.constData() + qsizetype(*slot) * m_layout.recordLength;
    }

    QString m_path;
    int m_fd = -1;
    bool m_exclusive = false;
    bool m_writable = false;
    DbfFormat::Layout m_layout;
    QByteArray m_header;
    int m_diskCount = 0; // records in the file
    int m_pendingCount = 0; // appended records still in m_pending
    QByteArray m_pending;
    QByteArray m_cache; // records read ahead
    int m_cacheFirst = 0;
    int m_cacheCount = 0;
    bool m_modified = false; // the header's count and date need rewriting
    QString m_error;
    QString m_damage;
    QString m_journalNotice;
    QString m_readOnlyReason;
    int m_atomicDepth = 0;
    quint64 m_groupSerial = 0;
    // The orders as the group found them, so an abandoned group writes back
    // only the order files it changed.
    struct OrderAtBegin
    {
        std::weak_ptr<NtxOrder> order;
        bool dirty = false;
        quint64 writeStamp = 0;
    };
    std::vector<OrderAtBegin> m_ordersAtBegin;
    bool m_committing = false; // a group's end is putting it on the disk
    // Records on the disk rewritten by the group under way: their new bytes,
    // one slot each in m_overlay, found by record number. The read-ahead
    // cache keeps holding what the disk holds.
    QHash<int, int> m_overlaySlot;
    QByteArray m_overlay;
    std::vector<TableClient *> m_clients;
    std::vector<std::weak_ptr<NtxOrder>> m_orders;
    std::vector<std::shared_ptr<NtxOrder>> m_memoryOrders; // also in m_orders
};
