#include "runtime/TableJournal.h"

#include "runtime/PosixIo.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Layout: "TVJRNL01", header length, record length (u32 each), the table's
// size (u64), the number of records, the length of the tail (u32 each); the
// header; the tail; per record its number (u32) and bytes; then the checksum
// of all that (u64) and "TVJRNLOK".
constexpr char kMagic[] = "TVJRNL01";
constexpr char kEndMark[] = "TVJRNLOK";
constexpr int kMarkSize = 8;
constexpr int kFixedSize = kMarkSize + 4 + 4 + 8 + 4 + 4;
constexpr int kTrailerSize = 8 + kMarkSize;

TableJournal::StepHook g_hook = nullptr;

// FNV-1a: enough to tell a journal cut short or scrambled from a whole one.
quint64 checksum(const char *data, qsizetype size)
{
    quint64 h = 14695981039346656037ULL;
    for (qsizetype i = 0; i < size; ++i) {
        h ^= quint8(data[i]);
        h *= 1099511628211ULL;
    }
    return h;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

template <typename T> void put(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    out.append(bytes, sizeof(T));
}

// Reads a complete journal into c; false for one cut short or scrambled.
bool parse(const QByteArray &j, TableJournal::Contents &c)
{
    if (j.size() < kFixedSize + kTrailerSize || !j.startsWith(QByteArrayView(kMagic, kMarkSize))
        || !j.endsWith(QByteArrayView(kEndMark, kMarkSize)))
        return false;
    const char *p = j.constData() + kMarkSize;
    const quint32 headerLength = qFromLittleEndian<quint32>(p);
    const quint32 recordLength = qFromLittleEndian<quint32>(p + 4);
    const qint64 fileSize = qFromLittleEndian<qint64>(p + 8);
    const quint32 count = qFromLittleEndian<quint32>(p + 16);
    const quint32 tailLength = qFromLittleEndian<quint32>(p + 20);
    if (headerLength < 32 || recordLength == 0 || fileSize < headerLength + qint64(tailLength))
        return false;
    const qint64 expected = kFixedSize + qint64(headerLength) + tailLength
        + qint64(count) * (4 + recordLength) + kTrailerSize;
    if (expected != j.size())
        return false;
    const qsizetype body = j.size() - kTrailerSize;
    if (qFromLittleEndian<quint64>(j.constData() + body) != checksum(j.constData(), body))
        return false;
    c.header = j.mid(kFixedSize, headerLength);
    c.tail = j.mid(kFixedSize + headerLength, tailLength);
    c.fileSize = fileSize;
    c.recordLength = int(recordLength);
    c.recNos.clear();
    c.images.clear();
    c.images.reserve(qsizetype(count) * recordLength);
    p = j.constData() + kFixedSize + headerLength + tailLength;
    for (quint32 i = 0; i < count; ++i) {
        const quint32 recNo = qFromLittleEndian<quint32>(p);
        if (recNo < 1 || headerLength + qint64(recNo) * recordLength > fileSize)
            return false;
        c.recNos.push_back(int(recNo));
        c.images.append(p + 4, recordLength);
        p += 4 + recordLength;
    }
    return true;
}

} // namespace

using PosixIo::preadAll;
using PosixIo::pwriteAll;
using PosixIo::writeAll;

namespace TableJournal {

QString pathFor(const QString &tablePath)
{
    const QFileInfo table(tablePath);
    return table.absolutePath() + QStringLiteral("/.") + table.fileName()
        + QStringLiteral("-journal");
}

bool syncFolderOf(const QString &filePath)
{
    const int dir = ::open(QFile::encodeName(QFileInfo(filePath).absolutePath()).constData(),
        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    const bool ok = ::fsync(dir) == 0;
    ::close(dir);
    return ok;
}

bool write(const QString &journalPath, const Contents &c, QString &why)
{
    QByteArray j;
    j.reserve(kFixedSize + c.header.size() + c.tail.size()
        + qsizetype(c.recNos.size()) * (4 + c.recordLength) + kTrailerSize);
    j.append(kMagic, kMarkSize);
    put<quint32>(j, quint32(c.header.size()));
    put<quint32>(j, quint32(c.recordLength));
    put<qint64>(j, c.fileSize);
    put<quint32>(j, quint32(c.recNos.size()));
    put<quint32>(j, quint32(c.tail.size()));
    j.append(c.header);
    j.append(c.tail);
    for (size_t i = 0; i < c.recNos.size(); ++i) {
        put<quint32>(j, quint32(c.recNos[i]));
        j.append(c.images.constData() + qsizetype(i) * c.recordLength, c.recordLength);
    }
    put<quint64>(j, checksum(j.constData(), j.size()));
    j.append(kEndMark, kMarkSize);

    const int fd = ::open(
        QFile::encodeName(journalPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = QStringLiteral("impossibile creare \"%1\": %2").arg(journalPath, systemError());
        return false;
    }
    // The end mark goes last, in a write of its own: a journal without it
    // was never finished, so the table was never touched.
    const qsizetype body = j.size() - kTrailerSize;
    bool ok = writeAll(fd, j.constData(), body);
    if (ok)
        step("journal-body");
    // No sync of its own: a killed program's writes stay with the system,
    // in their order, so the journal is whole before the table is touched;
    // the one sync of a user action is the table's, at the group's end.
    ok = ok && writeAll(fd, j.constData() + body, kTrailerSize);
    if (!ok)
        why = QStringLiteral("impossibile scrivere \"%1\": %2").arg(journalPath, systemError());
    ::close(fd);
    if (!ok) {
        ::unlink(QFile::encodeName(journalPath).constData());
        return false;
    }
    step("journal");
    return true;
}

bool rollBack(const QString &journalPath, int fd, QString &why)
{
    QFile file(journalPath);
    if (!file.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("impossibile leggere \"%1\": %2").arg(journalPath, file.errorString());
        return false;
    }
    const QByteArray j = file.readAll();
    file.close();
    Contents c;
    if (parse(j, c)) {
        bool ok = true;
        for (size_t i = 0; ok && i < c.recNos.size(); ++i)
            ok = pwriteAll(fd, c.images.constData() + qsizetype(i) * c.recordLength, c.recordLength,
                c.header.size() + qint64(c.recNos[i] - 1) * c.recordLength);
        ok = ok && pwriteAll(fd, c.tail.constData(), c.tail.size(), c.fileSize - c.tail.size())
            && pwriteAll(fd, c.header.constData(), c.header.size(), 0)
            && ::ftruncate(fd, off_t(c.fileSize)) == 0 && ::fdatasync(fd) == 0;
        if (!ok) {
            why = QStringLiteral("impossibile annullare la modifica interrotta: %1")
                      .arg(systemError());
            return false;
        }
    }
    if (!remove(journalPath, why))
        return false;
    syncFolderOf(journalPath); // the table put back stays so
    return true;
}

bool remove(const QString &journalPath, QString &why)
{
    if (::unlink(QFile::encodeName(journalPath).constData()) != 0 && errno != ENOENT) {
        why = QStringLiteral("impossibile eliminare \"%1\": %2").arg(journalPath, systemError());
        return false;
    }
    return true;
}

void setStepHook(StepHook hook)
{
    g_hook = hook;
}

void step(const char *name)
{
    if (g_hook)
        g_hook(name);
}

} // namespace TableJournal
