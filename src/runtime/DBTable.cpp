#include "runtime/DBTable.h"

#include "runtime/DriverErrors.h"
#include "runtime/PosixIo.h"
#include "runtime/SystemErrorText.h"
#include "runtime/TableJournal.h"
#include "runtime/WholeFile.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QHash<QString, std::weak_ptr<DBTable>> &openTables()
{
    static QHash<QString, std::weak_ptr<DBTable>> tables;
    return tables;
}

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Whether this process may make, rename and remove files in the folder of
// path, as its own rights stand (not those it was started with).
bool folderTakesChanges(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// True the first time a journal (this file under this name, as it is now)
// is seen left as it is: the user hears of it once, not at every open.
bool firstNoticeOf(const QString &journal)
{
    static QSet<QString> said;
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(journal).constData(), &st) != 0)
        return true;
    const QString key = QStringLiteral("%1|%2|%3|%4.%5")
                            .arg(journal)
                            .arg(quint64(st.st_ino))
                            .arg(qint64(st.st_size))
                            .arg(qint64(st.st_mtim.tv_sec))
                            .arg(qint64(st.st_mtim.tv_nsec));
    if (said.contains(key))
        return false;
    said.insert(key);
    return true;
}

constexpr int kReadAheadBytes = 64 * 1024;
constexpr int kAppendBufferBytes = 256 * 1024;
// Records go to the file in blocks of a page at most, the unit the system
// writes anyway.
constexpr int kWriteBlockBytes = 4096;
} // namespace

using PosixIo::preadAll;
using PosixIo::pwriteAll;

std::shared_ptr<DBTable> DBTable::findOpen(const QString &path)
{
    const QString key = canonical(path);
    if (key.isEmpty())
        return {};
    return openTables().value(key).lock();
}

std::shared_ptr<DBTable> DBTable::acquire(
    const QString &path, bool exclusive, bool writable, QString &error, OpenFailure *kind)
{
    Q_UNUSED(writable) // a read-only file is still served, for reading
    OpenFailure ignored = OpenFailure::None;
    OpenFailure &failure = kind ? *kind : ignored;
    failure = OpenFailure::None;
    const QString key = canonical(path);
    if (key.isEmpty() || !QFileInfo(key).isFile()) {
        error = QStringLiteral("il file non esiste");
        failure = OpenFailure::Missing;
        return {};
    }
    if (auto open = openTables().value(key).lock()) {
        if (exclusive || open->m_exclusive) {
            error = QStringLiteral("è già aperta, in uso esclusivo o condiviso");
            failure = OpenFailure::InUse;
            return {};
        }
        return open;
    }
    std::shared_ptr<DBTable> table(new DBTable);
    table->m_path = key;
    table->m_exclusive = exclusive;
    if (!table->openFile(error, failure))
        return {};
    openTables().insert(key, table);
    return table;
}

bool DBTable::openFile(QString &error, OpenFailure &kind)
{
    kind = OpenFailure::Unreadable;
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CLOEXEC);
    m_writable = m_fd >= 0;
    if (m_fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        error = systemErrorText(errno);
        return false;
    }
    if (!rollBackLeftover(error)) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    if (!lock(m_exclusive, false)) {
        kind = OpenFailure::InUse;
        error = m_exclusive ? QStringLiteral("è aperta da un altro programma")
                            : QStringLiteral("è in uso esclusivo da un altro programma");
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    QByteArray prologue(32, '\0');
    struct stat st
    {
    };
    if (::fstat(m_fd, &st) != 0 || !preadAll(m_fd, prologue.data(), 32, 0)) {
        kind = OpenFailure::NotATable;
        error = QStringLiteral("il file è troppo corto per essere una tabella");
        return false;
    }
    int headerLength = 0, recordLength = 0;
    quint32 count = 0;
    QString why;
    bool ok = DbfFormat::parsePrologue(prologue, headerLength, recordLength, count, why);
    if (ok && headerLength > st.st_size) {
        why = QStringLiteral("l'intestazione della tabella è danneggiata");
        ok = false;
    }
    if (ok) {
        m_header = QByteArray(headerLength, '\0');
        ok = preadAll(m_fd, m_header.data(), headerLength, 0)
            && DbfFormat::parseFields(m_header, recordLength, m_layout, why);
    }
    if (!ok) {
        kind = OpenFailure::NotATable;
        error = why; // what in the file is not a table's, in the driver's words
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    // A file cut short (a crash while appending) holds fewer records than its header says.
    const qint64 room = (qint64(st.st_size) - headerLength) / recordLength;
    m_diskCount = int(qMin<qint64>(count, qMax<qint64>(room, 0)));
    // One sentence says it wherever it is met (an open, a copy, a change,
    // a computation), naming the file as the disk spells it.
    const QString name = QFileInfo(m_path).fileName();
    if (room < qint64(count))
        m_damage = QStringLiteral("Il file \"%1\" è danneggiato: registra %2 record ma ne "
                                  "contiene per intero solo %3.")
                       .arg(name)
                       .arg(count)
                       .arg(m_diskCount);
    else if (room > qint64(count))
        m_damage = QStringLiteral("Il file \"%1\" è danneggiato: registra %2 record ma ne "
                                  "contiene per intero %3.")
                       .arg(name)
                       .arg(count)
                       .arg(room);
    kind = OpenFailure::None;
    return true;
}

bool DBTable::takesChanges()
{
    if (m_damage.isEmpty())
        return true;
    m_error = m_damage;
    return false;
}

// A journal beside the table is what a process killed (or a power cut)
// while it put a group of changes on the disk left: the table goes back to
// before the group. Only a table nobody else holds has a journal left over:
// one open elsewhere may be a program putting its group on the disk right
// now. A journal that is not this file's, in this state, is set aside and
// said once by the first server on the table; the table opens as it is.
bool DBTable::rollBackLeftover(QString &error)
{
    const QString journal = TableJournal::pathFor(m_path);
    if (!QFileInfo::exists(journal) && !QFileInfo(journal).isSymLink())
        return true;
    if (!lock(true, false))
        return true;
    // Played back, a journal must then go (or be set aside), or a later
    // open would play it back over changes made since: neither can be done
    // to a table this program may not write, nor in a folder where it may
    // not remove or rename a file.
    if (!m_writable) {
        leaveJournalOfReadOnlyTable(
            journal, QStringLiteral("il file della tabella è in sola lettura"));
        return true;
    }
    if (!folderTakesChanges(m_path)) {
        leaveJournalOfReadOnlyTable(
            journal, QStringLiteral("la cartella della tabella è in sola lettura"));
        return true;
    }
    const TableJournal::Settled settled = TableJournal::rollBack(journal, m_fd);
    if (settled.outcome == TableJournal::Outcome::SetAside)
        m_journalNotice = settled.message;
    if (settled.outcome != TableJournal::Outcome::Failed)
        return true;
    // The journal's clause says what could not be undone and why; the open's
    // sentence names the table.
    error = settled.message;
    return false;
}

// The journal stays as it is, for an open that can settle it. The table
// opens for reading only: a change now would be undone when the journal is
// played back at last, or would send it aside unused. Said once per journal
// in the life of the program, however often the table is opened again.
void DBTable::leaveJournalOfReadOnlyTable(const QString &journal, const QString &why)
{
    if (m_writable)
        m_readOnlyReason = QStringLiteral("accanto c'è il giornale di una modifica interrotta che "
                                          "non si può usare perché %1")
                               .arg(why);
    m_writable = false;
    if (!firstNoticeOf(journal))
        return;
    m_journalNotice = QStringLiteral("Il giornale delle modifiche interrotte della tabella %1 non "
                                     "si può usare né mettere da parte perché %2: è stato lasciato "
                                     "com'è in \"%3\", e la tabella, aperta in sola lettura, può "
                                     "contenere una parte della modifica interrotta.")
                          .arg(QFileInfo(m_path).fileName(), why, journal);
}

bool DBTable::lock(bool exclusive, bool wait)
{
    int op = exclusive ? LOCK_EX : LOCK_SH;
    if (!wait)
        op |= LOCK_NB;
    while (::flock(m_fd, op) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

DBTable::~DBTable()
{
    if (m_fd >= 0) {
        if (m_atomicDepth > 0) {
            m_atomicDepth = 1; // the last server went during a group: it ends here
            if (!endAtomic())
                reportError(m_error); // no server is left to say it
        }
        if (!flush())
            reportError(m_error);
        ::close(m_fd);
    }
    auto &tables = openTables();
    auto it = tables.find(m_path);
    if (it != tables.end() && it->expired())
        tables.erase(it);
}

void DBTable::addClient(TableClient *client)
{
    m_clients.push_back(client);
}

void DBTable::removeClient(TableClient *client)
{
    m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), client), m_clients.end());
}

void DBTable::tellOthers(TableClient *except, int recNo)
{
    // A copy: a client may close itself from its notification.
    const std::vector<TableClient *> clients = m_clients;
    for (TableClient *c : clients) {
        if (c != except && std::find(m_clients.begin(), m_clients.end(), c) != m_clients.end())
            c->tableChanged(recNo);
    }
}

bool DBTable::fillCache(int recNo)
{
    const int rl = m_layout.recordLength;
    // Read ahead only when walking: a jump (a seek, a goTo) reads one record.
    const bool forward = m_cacheCount > 0 && recNo == m_cacheFirst + m_cacheCount;
    const bool backward = m_cacheCount > 0 && recNo == m_cacheFirst - 1;
    const int window = (forward || backward) ? qMax(1, kReadAheadBytes / rl) : 1;
    int first = recNo;
    if (backward)
        first = qMax(1, recNo - window + 1);
    int n = qMin(window, m_diskCount - first + 1);
    m_cacheCount = 0;
    const auto readRecords = [&] {
        m_cache.resize(qsizetype(n) * rl);
        return preadAll(
            m_fd, m_cache.data(), qint64(n) * rl, m_layout.headerLength + qint64(first - 1) * rl);
    };
    // A window the disk refuses may hold records it would give one by one
    // (the file cut short past the record asked): that record alone, then.
    bool read = readRecords();
    if (!read && n > 1) {
        first = recNo;
        n = 1;
        read = readRecords();
    }
    if (!read) {
        const int reason = errno;
        // A file cut short under the program (by another program, or a disk
        // that lost its end) gives no errno of its own: said as what it is.
        struct stat st
        {
        };
        const bool shorter
            = ::fstat(m_fd, &st) == 0 && st.st_size < m_layout.headerLength + qint64(recNo) * rl;
        m_error = QStringLiteral("errore di lettura in \"%1\": %2")
                      .arg(m_path,
                          shorter ? QStringLiteral("il file finisce prima del record %1").arg(recNo)
                                  : systemErrorText(reason));
        return false;
    }
    m_cacheFirst = first;
    m_cacheCount = n;
    return true;
}

bool DBTable::read(int recNo, char *out)
{
    const int rl = m_layout.recordLength;
    if (recNo < 1 || recNo > count())
        return false;
    if (recNo > m_diskCount) {
        std::memcpy(
            out, m_pending.constData() + qsizetype(recNo - m_diskCount - 1) * rl, size_t(rl));
        return true;
    }
    if (const char *changed = overlaid(recNo)) {
        std::memcpy(out, changed, size_t(rl));
        return true;
    }
    if (recNo < m_cacheFirst || recNo >= m_cacheFirst + m_cacheCount) {
        if (!fillCache(recNo))
            return false;
    }
    std::memcpy(out, m_cache.constData() + qsizetype(recNo - m_cacheFirst) * rl, size_t(rl));
    return true;
}

bool DBTable::isDeleted(int recNo)
{
    if (recNo > m_diskCount && recNo <= count())
        return m_pending.at(qsizetype(recNo - m_diskCount - 1) * m_layout.recordLength)
            == DbfFormat::kDeleted;
    if (const char *changed = overlaid(recNo))
        return *changed == DbfFormat::kDeleted;
    if (recNo < m_cacheFirst || recNo >= m_cacheFirst + m_cacheCount) {
        if (recNo < 1 || recNo > m_diskCount || !fillCache(recNo))
            return false;
    }
    return m_cache.at(qsizetype(recNo - m_cacheFirst) * m_layout.recordLength)
        == DbfFormat::kDeleted;
}

bool DBTable::write(int recNo, const char *record, TableClient *writer)
{
    const int rl = m_layout.recordLength;
    if (!m_writable || recNo < 1 || recNo > count() || !takesChanges())
        return false;
    if (recNo > m_diskCount) {
        std::memcpy(m_pending.data() + qsizetype(recNo - m_diskCount - 1) * rl, record, size_t(rl));
    } else if (m_atomicDepth > 0) {
        const auto slot = m_overlaySlot.constFind(recNo);
        if (slot != m_overlaySlot.constEnd()) {
            std::memcpy(m_overlay.data() + qsizetype(*slot) * rl, record, size_t(rl));
        } else {
            m_overlaySlot.insert(recNo, int(m_overlaySlot.size()));
            m_overlay.append(record, rl);
        }
    } else {
        if (!pwriteAll(m_fd, record, rl, m_layout.headerLength + qint64(recNo - 1) * rl)) {
            m_error = QStringLiteral("errore di scrittura in \"%1\": %2")
                          .arg(m_path, systemErrorText(errno));
            return false;
        }
        if (recNo >= m_cacheFirst && recNo < m_cacheFirst + m_cacheCount)
            std::memcpy(m_cache.data() + qsizetype(recNo - m_cacheFirst) * rl, record, size_t(rl));
    }
    m_modified = true;
    for (auto &weak : m_orders) {
        if (auto o = weak.lock())
            o->update(recNo, record);
    }
    if (m_atomicDepth > 0)
        PosixIo::step("record");
    tellOthers(writer, recNo);
    return true;
}

int DBTable::append(const char *record, TableClient *writer)
{
    if (!m_writable || !takesChanges())
        return 0;
    m_pending.append(record, m_layout.recordLength);
    ++m_pendingCount;
    m_modified = true;
    const int recNo = count();
    for (auto &weak : m_orders) {
        if (auto o = weak.lock())
            o->update(recNo, record);
    }
    // A group keeps its appends in memory: the file gets nothing of it before its end.
    if (m_atomicDepth > 0)
        PosixIo::step("record");
    else if (m_pending.size() >= kAppendBufferBytes && !writePending())
        return 0;
    tellOthers(writer, recNo);
    return recNo;
}

bool DBTable::writePending()
{
    if (m_pendingCount == 0)
        return true;
    const int rl = m_layout.recordLength;
    if (!writeAt(m_pending.constData(), m_pending.size(),
            m_layout.headerLength + qint64(m_diskCount) * rl))
        return false;
    m_diskCount += m_pendingCount;
    m_pendingCount = 0;
    m_pending.resize(0); // keeps its capacity for the next appends
    return true;
}

bool DBTable::sync()
{
    if (!flush())
        return false;
    if (!m_writable || m_fd < 0)
        return true;
    if (PosixIo::calls().fdatasync(m_fd) != 0) {
        m_error = QStringLiteral("errore di scrittura in \"%1\": %2")
                      .arg(m_path, systemErrorText(errno));
        return false;
    }
    return true;
}

// Writes in blocks; each block is a step a crash test may stop at.
bool DBTable::writeAt(const char *data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const qint64 block = qMin<qint64>(size, kWriteBlockBytes);
        if (!pwriteAll(m_fd, data, block, offset))
            return fail(QStringLiteral("errore di scrittura"));
        if (m_committing)
            PosixIo::step("data");
        data += block;
        size -= block;
        offset += block;
    }
    return true;
}

bool DBTable::fail(const QString &what)
{
    m_error = QStringLiteral("%1 in \"%2\": %3").arg(what, m_path, systemErrorText(errno));
    return false;
}

bool DBTable::flush()
{
    // A group under way reaches the file only at its end.
    bool ok = m_atomicDepth > 0 || flushData();
    return flushOrders() && ok;
}

bool DBTable::flushData()
{
    bool ok = true;
    if (m_writable && m_fd >= 0) {
        ok = writePending();
        if (ok && m_modified) {
            DbfFormat::setCountAndDate(m_header.data(), quint32(m_diskCount), QDate::currentDate());
            const qint64 end = m_layout.headerLength + qint64(m_diskCount) * m_layout.recordLength;
            const char marker = DbfFormat::kFileEnd;
            ok = pwriteAll(m_fd, m_header.constData(), 8, 0) && pwriteAll(m_fd, &marker, 1, end)
                && PosixIo::calls().ftruncate(m_fd, off_t(end + 1)) == 0;
            if (ok) {
                m_modified = false;
                if (m_committing)
                    PosixIo::step("header");
            } else {
                fail(QStringLiteral("errore di scrittura"));
            }
        }
    }
    return ok;
}

bool DBTable::flushOrders()
{
    bool ok = true;
    for (auto &weak : m_orders) {
        auto o = weak.lock();
        QString why;
        if (o && o->isDirty() && !o->write(why)) {
            m_error = why;
            ok = false;
        }
    }
    m_orders.erase(std::remove_if(m_orders.begin(), m_orders.end(),
                       [](const std::weak_ptr<NtxOrder> &w) { return w.expired(); }),
        m_orders.end());
    return ok;
}

bool DBTable::pack(bool zapAll, TableClient *requester)
{
    if (m_atomicDepth > 0) {
        m_error = QStringLiteral("la tabella \"%1\" ha modifiche in corso: impossibile "
                                 "compattarla")
                      .arg(m_path);
        return false;
    }
    if (!m_writable) {
        m_error = QStringLiteral("la tabella \"%1\" è in sola lettura").arg(m_path);
        return false;
    }
    // A pack rewrites the table from the records it reads: of a damaged
    // file, those past a cut or beyond the count would be lost. A zap reads
    // none and keeps none.
    if (!zapAll && !takesChanges())
        return false;
    if (m_clients.size() > 1 || (m_clients.size() == 1 && m_clients.front() != requester)) {
        m_error = QStringLiteral("la tabella \"%1\" è aperta anche altrove: impossibile "
                                 "compattarla")
                      .arg(m_path);
        return false;
    }
    if (!m_exclusive && !lock(true, false)) {
        lock(false, true); // a failed upgrade may have dropped the shared lock
        m_error = QStringLiteral("la tabella \"%1\" è aperta da un altro programma: impossibile "
                                 "compattarla")
                      .arg(m_path);
        return false;
    }
    const auto relock = [this] {
        if (!m_exclusive)
            lock(false, true);
    };
    if (!writePending()) {
        relock();
        return false;
    }
    // The new table goes to a temporary file beside this one and replaces it in one rename.
    const int rl = m_layout.recordLength;
    QByteArray body;
    int kept = 0;
    if (!zapAll) {
        body.reserve(qsizetype(m_diskCount) * rl);
        QByteArray rec(rl, ' ');
        for (int r = 1; r <= m_diskCount; ++r) {
            if (!read(r, rec.data())) {
                relock();
                return false;
            }
            if (rec.at(0) == DbfFormat::kDeleted)
                continue;
            body += rec;
            ++kept;
        }
    }
    QByteArray header = m_header;
    DbfFormat::setCountAndDate(header.data(), quint32(kept), QDate::currentDate());
    QByteArray bytes = header;
    bytes += body;
    bytes += DbfFormat::kFileEnd;
    QString why;
    if (!saveFileWhole(m_path, bytes, why)) {
        m_error = QStringLiteral("impossibile riscrivere \"%1\": %2").arg(m_path, why);
        relock();
        return false;
    }
    const int oldFd = m_fd;
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0) {
        m_fd = oldFd;
        m_error = QStringLiteral("impossibile riaprire \"%1\"").arg(m_path);
        return false;
    }
    lock(m_exclusive, true);
    ::close(oldFd);
    m_header = header;
    m_diskCount = kept;
    m_cacheCount = 0;
    m_modified = false;
    // The file holds exactly the records its header counts now.
    m_damage.clear();
    bool ok = true;
    for (auto &weak : m_orders) {
        if (auto o = weak.lock()) {
            QString why;
            if (!build(*o) || !o->write(why)) {
                m_error = why;
                ok = false;
            }
        }
    }
    tellOthers(requester, 0);
    return ok;
}

bool DBTable::truncate(int keep, TableClient *requester)
{
    if (!m_writable || keep < 0 || keep > count() || !takesChanges())
        return false;
    const int rl = m_layout.recordLength;
    bool ok = true;
    if (m_atomicDepth > 0) {
        // A group only takes back what it added: the file is not its to cut.
        if (keep < m_diskCount) {
            m_error = QStringLiteral("la tabella \"%1\" ha modifiche in corso").arg(m_path);
            return false;
        }
        m_pendingCount = keep - m_diskCount;
        m_pending.resize(qsizetype(m_pendingCount) * rl);
        for (auto &weak : m_orders) {
            if (auto o = weak.lock())
                ok = build(*o) && ok;
        }
        tellOthers(requester, 0);
        return ok;
    }
    if (keep >= m_diskCount) {
        m_pendingCount = keep - m_diskCount;
        m_pending.resize(qsizetype(m_pendingCount) * rl);
    } else {
        m_pendingCount = 0;
        m_pending.resize(0);
        m_diskCount = keep;
    }
    // The file is cut back to the records it held, even where a failed write
    // left part of a buffer beyond them.
    const qint64 end = m_layout.headerLength + qint64(m_diskCount) * rl;
    const char marker = DbfFormat::kFileEnd;
    DbfFormat::setCountAndDate(m_header.data(), quint32(m_diskCount), QDate::currentDate());
    if (!pwriteAll(m_fd, m_header.constData(), 8, 0) || !pwriteAll(m_fd, &marker, 1, end)
        || PosixIo::calls().ftruncate(m_fd, off_t(end + 1)) != 0) {
        m_error = QStringLiteral("errore di scrittura in \"%1\": %2")
                      .arg(m_path, systemErrorText(errno));
        ok = false;
    }
    m_modified = !ok;
    m_cacheCount = 0;
    for (auto &weak : m_orders) {
        if (auto o = weak.lock())
            ok = build(*o) && ok;
    }
    tellOthers(requester, 0);
    return ok;
}

void DBTable::refresh()
{
    m_cacheCount = 0;
    if (m_exclusive || m_pendingCount > 0 || m_modified || m_fd < 0)
        return;
    char head[8];
    struct stat st
    {
    };
    if (!preadAll(m_fd, head, 8, 0) || ::fstat(m_fd, &st) != 0)
        return;
    const quint32 count = qFromLittleEndian<quint32>(head + 4);
    const qint64 room = (qint64(st.st_size) - m_layout.headerLength) / m_layout.recordLength;
    const int now = int(qMin<qint64>(count, qMax<qint64>(room, 0)));
    if (now <= m_diskCount)
        return; // records only grow under a shared lock: packing needs the file alone
    const int before = m_diskCount;
    m_diskCount = now;
    std::memcpy(m_header.data(), head, 8);
    QByteArray rec(m_layout.recordLength, ' ');
    for (auto &weak : m_orders) {
        auto o = weak.lock();
        if (!o)
            continue;
        const bool wasDirty = o->isDirty();
        for (int r = before + 1; r <= now; ++r) {
            if (read(r, rec.data()))
                o->update(r, rec.constData());
        }
        if (!wasDirty)
            o->markClean(); // the program that appended keeps the file
    }
}

std::shared_ptr<NtxOrder> DBTable::order(const QString &filePath) const
{
    for (const auto &weak : m_orders) {
        auto o = weak.lock();
        if (o && o->filePath() == filePath)
            return o;
    }
    return {};
}

void DBTable::addOrder(const std::shared_ptr<NtxOrder> &order)
{
    m_orders.push_back(order);
}

std::shared_ptr<NtxOrder> DBTable::memoryOrder(int field, const QString &keyExpression)
{
    const DBField &f = m_layout.fields[size_t(field)];
    for (const auto &o : m_memoryOrders) {
        if (o->field().name == f.name)
            return o;
    }
    auto order = std::make_shared<NtxOrder>(
        QString(), keyExpression.trimmed(), field, f, m_layout.offsets[size_t(field)]);
    if (!build(*order))
        return {};
    order->markClean();
    m_memoryOrders.push_back(order);
    m_orders.push_back(order);
    return order;
}

bool DBTable::build(NtxOrder &order)
{
    order.clear();
    order.reserve(count());
    QByteArray rec(m_layout.recordLength, ' ');
    for (int r = 1; r <= count(); ++r) {
        if (!read(r, rec.data()))
            return false;
        order.appendUnsorted(r, rec.constData());
    }
    order.sortAll();
    return true;
}
