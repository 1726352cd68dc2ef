// A group of changes to a table that reaches the file as one step.
//
// Until the group ends, rewritten records live in m_overlay and appended ones
// in m_pending, so the file holds exactly what it held before. At the end:
// 1. the bytes the group will overwrite (the header, the rewritten records,
//    the end mark, the file's size), with what names the file and the state
//    the group leads to, go to a journal beside the table, which is synced
//    with its folder entry;
// 2. the records, the appended records and the header go to the table,
//    which is synced;
// 3. the journal is removed, and its folder synced again.
// A process killed, or a power cut, before 1 completes leaves the table
// untouched (and at most an unfinished journal, which the next open
// removes); between 1 and 3, a journal the next open rolls the table back
// with; after 3, the whole group, which a journal brought back cannot undo.

#include "runtime/DBTable.h"
#include "runtime/DriverErrors.h"
#include "runtime/DriverMessages.h"
#include "runtime/SystemErrorText.h"

#include "runtime/PosixIo.h"
#include "runtime/TableJournal.h"

#include <QDate>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

bool DBTable::beginAtomic()
{
    if (m_atomicDepth > 0) {
        ++m_atomicDepth;
        return true;
    }
    // What came before the group goes to the file first: the group starts
    // from the file as it is, and rolling back never takes more than the
    // group. A begin that cannot do so starts nothing, so that a caller told
    // "no" has no group left open to end.
    if (!flushData())
        return false;
    m_atomicDepth = 1;
    ++m_groupSerial;
    m_ordersAtBegin.clear();
    for (const auto &weak : m_orders) {
        if (auto o = weak.lock())
            m_ordersAtBegin.push_back({ weak, o->isDirty(), o->writeStamp() });
    }
    return true;
}

bool DBTable::endAtomic()
{
    if (m_atomicDepth == 0)
        return sync();
    if (--m_atomicDepth > 0)
        return true;
    m_ordersAtBegin.clear();
    m_committing = true;
    const bool ok = commitAtomic();
    m_committing = false;
    return ok;
}

bool DBTable::abortAtomic()
{
    if (m_atomicDepth != 1) {
        m_error = m_atomicDepth == 0
            ? QStringLiteral("nessun gruppo di modifiche in corso su \"%1\"").arg(m_path)
            : QStringLiteral("il gruppo di modifiche su \"%1\" si annulla solo dal suo livello "
                             "più esterno")
                  .arg(m_path);
        return false;
    }
    m_atomicDepth = 0;
    // Nothing of the group is in the file (its begin put everything before
    // it there): forgetting what it holds in memory is the whole undo.
    clearOverlay();
    m_pending.resize(0);
    m_pendingCount = 0;
    m_modified = false;
    bool ok = true;
    for (auto &weak : m_orders) {
        auto o = weak.lock();
        if (!o)
            continue;
        if (!build(*o)) {
            ok = false;
            continue;
        }
        const auto seen = std::find_if(m_ordersAtBegin.begin(), m_ordersAtBegin.end(),
            [&o](const OrderAtBegin &b) { return b.order.lock() == o; });
        if (seen != m_ordersAtBegin.end() && seen->writeStamp == o->writeStamp()) {
            // Its file is as the group found it, and so is the order again.
            if (!seen->dirty)
                o->markClean();
            continue;
        }
        // Made, or written, while the group was under way: its file holds
        // the group's keys.
        QString why;
        if (!o->write(why)) {
            m_error = why;
            ok = false;
        }
    }
    m_ordersAtBegin.clear();
    tellOthers(nullptr, 0);
    return ok;
}

void DBTable::clearOverlay()
{
    m_overlaySlot.clear();
    m_overlay.clear();
}

bool DBTable::commitAtomic()
{
    if (!m_writable || m_fd < 0) {
        clearOverlay();
        return flushOrders();
    }
    if (m_overlaySlot.isEmpty() && m_pendingCount == 0 && !m_modified)
        return sync(); // nothing changed: nothing to protect

    std::vector<int> recNos(m_overlaySlot.keyBegin(), m_overlaySlot.keyEnd());
    std::sort(recNos.begin(), recNos.end());
    const QString journal = TableJournal::pathFor(m_path);
    TableJournal::Contents before;
    before.recordLength = m_layout.recordLength;
    before.recNos = recNos;
    before.header.resize(m_layout.headerLength);
    struct stat st
    {
    };
    QString why;
    bool journaled = ::fstat(m_fd, &st) == 0 && TableJournal::identify(m_fd, before)
        && PosixIo::preadAll(m_fd, before.header.data(), before.header.size(), 0)
        && readBeforeImages(recNos, before.images);
    // Said now, in the system's words: reloadFromDisk() below may set an
    // error of its own, and the message must name this one.
    if (!journaled)
        why = systemErrorText(errno);
    before.fileSize = st.st_size;
    before.afterCount = quint32(m_diskCount + m_pendingCount);
    before.afterSize
        = m_layout.headerLength + qint64(before.afterCount) * m_layout.recordLength + 1;
    const qint64 end = m_layout.headerLength + qint64(m_diskCount) * m_layout.recordLength;
    if (journaled && before.fileSize > end) {
        before.tail.resize(before.fileSize - end);
        journaled = PosixIo::preadAll(m_fd, before.tail.data(), before.tail.size(), end);
        if (!journaled)
            why = systemErrorText(errno);
    }
    journaled = journaled && TableJournal::write(journal, before, why);
    if (!journaled) {
        // Without a journal the file is not touched at all: a disk that
        // refuses the journal would refuse the records as well, half way.
        // The group is dropped and every server sees the file as it is; an
        // order it cannot rebuild is one more failure, for the log.
        if (!reloadFromDisk())
            reportError(m_error);
        m_error
            = QStringLiteral("le modifiche non sono state salvate in \"%1\" (%2)").arg(m_path, why);
        return false;
    }

    bool ok = writeOverlay(recNos) && flushData();
    if (ok && PosixIo::calls().fdatasync(m_fd) != 0)
        ok = fail(QStringLiteral("errore di scrittura"));
    if (ok) {
        PosixIo::step("synced");
        clearOverlay();
        if (!TableJournal::remove(journal, why)) {
            m_error = why;
            ok = false;
        } else {
            PosixIo::step("done");
        }
    } else {
        // The file failed half way (a full disk): it goes back to before the
        // group at once, and so do the servers, rather than stay half written.
        const QString failure = m_error;
        const TableJournal::Settled undo = TableJournal::rollBack(journal, m_fd, before.group);
        if (undo.outcome == TableJournal::Outcome::RolledBack && !reloadFromDisk())
            reportError(m_error);
        m_error = QStringLiteral("le modifiche non sono state salvate: %1").arg(failure);
        // What became of the journal, a sentence of its own when it was set
        // aside, goes on as a clause of this one: one sentence, one full stop.
        if (!undo.message.isEmpty())
            m_error += QStringLiteral("; ") + asClause(undo.message);
    }
    return flushOrders() && ok;
}

bool DBTable::readBeforeImages(const std::vector<int> &recNos, QByteArray &images)
{
    const int rl = m_layout.recordLength;
    images.resize(qsizetype(recNos.size()) * rl);
    // Consecutive records in one read each.
    for (size_t i = 0; i < recNos.size();) {
        size_t j = i + 1;
        while (j < recNos.size() && recNos[j] == recNos[j - 1] + 1)
            ++j;
        // errno says why; the caller words the message.
        if (!PosixIo::preadAll(m_fd, images.data() + qsizetype(i) * rl, qint64(j - i) * rl,
                m_layout.headerLength + qint64(recNos[i] - 1) * rl))
            return false;
        i = j;
    }
    return true;
}

bool DBTable::writeOverlay(const std::vector<int> &recNos)
{
    const int rl = m_layout.recordLength;
    QByteArray run;
    for (size_t i = 0; i < recNos.size();) {
        size_t j = i;
        run.resize(0);
        do {
            run.append(m_overlay.constData() + qsizetype(m_overlaySlot.value(recNos[j])) * rl, rl);
            ++j;
        } while (j < recNos.size() && recNos[j] == recNos[j - 1] + 1);
        if (!writeAt(
                run.constData(), run.size(), m_layout.headerLength + qint64(recNos[i] - 1) * rl))
            return false;
        i = j;
    }
    m_cacheCount = 0; // what was read ahead may predate the group
    return true;
}

// After a group was rolled back: every server sees the file again. False
// when an order cannot be rebuilt (m_error says why).
bool DBTable::reloadFromDisk()
{
    clearOverlay();
    m_pending.resize(0);
    m_pendingCount = 0;
    m_cacheCount = 0;
    m_modified = false;
    struct stat st
    {
    };
    if (PosixIo::preadAll(m_fd, m_header.data(), 8, 0) && ::fstat(m_fd, &st) == 0) {
        const quint32 count = qFromLittleEndian<quint32>(m_header.constData() + 4);
        const qint64 room = (qint64(st.st_size) - m_layout.headerLength) / m_layout.recordLength;
        m_diskCount = int(qMin<qint64>(count, qMax<qint64>(room, 0)));
    }
    bool ok = true;
    for (auto &weak : m_orders) {
        if (auto o = weak.lock(); o && !build(*o))
            ok = false;
    }
    tellOthers(nullptr, 0);
    return ok;
}
