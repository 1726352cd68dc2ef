#include "runtime/TableJournal.h"

#include "runtime/PosixIo.h"
#include "runtime/SystemErrorText.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Layout: "TVJRNL02"; the group id, the table's inode (u64 each), its birth
// time (seconds i64, nanoseconds u32); header length, record length (u32
// each), the table's size (u64), the number of records, the length of the
// tail, the count after the group (u32 each), the size after the group
// (u64); the header; the tail; per record its number (u32) and bytes; then
// the checksum of all that (u64) and "TVJRNLOK".
constexpr char kMagic[] = "TVJRNL02";
constexpr char kFamily[] = "TVJRNL"; // any version of the journal
constexpr char kEndMark[] = "TVJRNLOK";
constexpr int kMarkSize = 8;
constexpr int kFixedSize = kMarkSize + 8 + 8 + 8 + 4 + 4 + 4 + 8 + 4 + 4 + 4 + 8;
constexpr int kTrailerSize = 8 + kMarkSize;
constexpr qint64 kChunk = 64 * 1024;

TableJournal::StatxCall g_statx = nullptr;

// FNV-1a: enough to tell a journal cut short or scrambled from a whole one.
constexpr quint64 kChecksumStart = 14695981039346656037ULL;
quint64 checksum(const char *data, qsizetype size, quint64 h = kChecksumStart)
{
    for (qsizetype i = 0; i < size; ++i) {
        h ^= quint8(data[i]);
        h *= 1099511628211ULL;
    }
    return h;
}

// In the driver's own words, so a full disk reads as a full disk.
QString systemError()
{
    return systemErrorText(errno);
}

template <typename T> void put(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    out.append(bytes, sizeof(T));
}

// The fixed part of a journal, as read, before anything in it is believed.
struct Fixed
{
    quint64 group = 0;
    quint64 inode = 0;
    qint64 bornSeconds = 0;
    quint32 bornNanoseconds = 0;
    quint32 headerLength = 0;
    quint32 recordLength = 0;
    qint64 fileSize = 0;
    quint32 count = 0;
    quint32 tailLength = 0;
    quint32 afterCount = 0;
    qint64 afterSize = 0;
};

Fixed readFixed(const char *p)
{
    Fixed f;
    p += kMarkSize;
    f.group = qFromLittleEndian<quint64>(p);
    f.inode = qFromLittleEndian<quint64>(p + 8);
    f.bornSeconds = qFromLittleEndian<qint64>(p + 16);
    f.bornNanoseconds = qFromLittleEndian<quint32>(p + 24);
    f.headerLength = qFromLittleEndian<quint32>(p + 28);
    f.recordLength = qFromLittleEndian<quint32>(p + 32);
    f.fileSize = qFromLittleEndian<qint64>(p + 36);
    f.count = qFromLittleEndian<quint32>(p + 44);
    f.tailLength = qFromLittleEndian<quint32>(p + 48);
    f.afterCount = qFromLittleEndian<quint32>(p + 52);
    f.afterSize = qFromLittleEndian<qint64>(p + 56);
    return f;
}

// The identity of the file open as fd.
bool fileIdentity(int fd, quint64 &inode, qint64 &bornSeconds, quint32 &bornNanoseconds)
{
    struct statx sx
    {
    };
    const TableJournal::StatxCall call = g_statx ? g_statx : ::statx;
    if (call(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &sx) == 0) {
        inode = sx.stx_ino;
        bornSeconds = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : 0;
        bornNanoseconds = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_nsec : 0;
        return true;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return false;
    inode = st.st_ino;
    bornSeconds = 0;
    bornNanoseconds = 0;
    return true;
}

// Why a journal is not played back, in the words of the report.
enum class Refusal { Unreadable, Damaged, OtherVersion, OtherFile, Changed };

QString refusalText(Refusal r)
{
    switch (r) {
    case Refusal::Unreadable:
        return QStringLiteral("non si può leggere");
    case Refusal::Damaged:
        return QStringLiteral("è danneggiato");
    case Refusal::OtherVersion:
        return QStringLiteral("è di un'altra versione del programma");
    case Refusal::OtherFile:
        return QStringLiteral("è stato scritto per un altro file");
    case Refusal::Changed:
        return QStringLiteral("non corrisponde più alla tabella, cambiata dopo");
    }
    return {};
}

// Moves the journal to the first free name "<journal>-scartato[-n]" beside
// it, never over an existing file, and says so in one sentence. The table is
// left as it is, which is not to say as it was: a journal ends with its mark
// only once the group may start writing, so the table (its own, or a copy
// taken while the group was under way) may hold part of that group.
TableJournal::Settled setAside(const QString &journalPath, Refusal why)
{
    TableJournal::Settled s;
    s.outcome = TableJournal::Outcome::SetAside;
    const QString table = QFileInfo(TableJournal::tableFor(journalPath)).fileName();
    for (int n = 1; n <= 100 && s.setAsidePath.isEmpty(); ++n) {
        const QString name = journalPath + QStringLiteral("-scartato")
            + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        if (PosixIo::calls().renameNoReplace(
                QFile::encodeName(journalPath).constData(), QFile::encodeName(name).constData())
            == 0)
            s.setAsidePath = name;
        else if (errno != EEXIST)
            break;
    }
    if (s.setAsidePath.isEmpty()) {
        s.message = QStringLiteral("Il giornale delle modifiche interrotte della tabella %1 %2: "
                                   "non è stato usato né si è potuto mettere da parte (%3), e la "
                                   "tabella, lasciata com'è, può contenere una parte della "
                                   "modifica interrotta.")
                        .arg(table, refusalText(why), systemError());
        return s;
    }
    s.message = QStringLiteral("Il giornale delle modifiche interrotte della tabella %1 %2: non è "
                               "stato usato ed è stato messo da parte in \"%3\", e la tabella, "
                               "lasciata com'è, può contenere una parte della modifica "
                               "interrotta.")
                    .arg(table, refusalText(why), s.setAsidePath);
    // The journal is aside either way and the table left alone, so this stays
    // a report, not a failure; but a new name the disk may not keep can bring
    // the journal back after a power cut (to be checked and set aside again),
    // and the report says so rather than claim more than was done.
    if (!PosixIo::syncFolderOf(journalPath))
        s.message += QStringLiteral(" Il nuovo nome potrebbe non essere rimasto sul disco (%1).")
                         .arg(systemError());
    return s;
}

// Checks the whole journal open as jfd (of jsize bytes) against the table
// open as fd. Unfinished for a journal cut short or scrambled; SetAside (with
// why) for one that is not this table's in this state; RolledBack when it
// may be played back, with f filled.
TableJournal::Outcome check(int jfd, qint64 jsize, int fd, quint64 group, Fixed &f, Refusal &why)
{
    using TableJournal::Outcome;
    why = Refusal::Damaged;
    char fixedHead[kFixedSize];
    char mark[kMarkSize];
    if (jsize < kFixedSize + kTrailerSize)
        return Outcome::Unfinished;
    if (!PosixIo::preadAll(jfd, fixedHead, kFixedSize, 0)
        || !PosixIo::preadAll(jfd, mark, kMarkSize, jsize - kMarkSize)) {
        why = Refusal::Unreadable;
        return Outcome::SetAside;
    }
    if (std::memcmp(fixedHead, kMagic, kMarkSize) != 0) {
        // Another version's journal is whole, yet names no file: not to be trusted.
        const bool family = std::memcmp(fixedHead, kFamily, sizeof(kFamily) - 1) == 0
            && std::memcmp(mark, kEndMark, kMarkSize) == 0;
        why = Refusal::OtherVersion;
        return family ? Outcome::SetAside : Outcome::Unfinished;
    }
    if (std::memcmp(mark, kEndMark, kMarkSize) != 0)
        return Outcome::Unfinished;
    // The checksum first, read in pieces: nothing the journal says is used yet.
    const qint64 body = jsize - kTrailerSize;
    QByteArray chunk(int(qMin(body, kChunk)), '\0');
    quint64 h = kChecksumStart;
    for (qint64 at = 0; at < body;) {
        const qint64 n = qMin(body - at, kChunk);
        if (!PosixIo::preadAll(jfd, chunk.data(), n, at)) {
            why = Refusal::Unreadable;
            return Outcome::SetAside;
        }
        h = checksum(chunk.constData(), n, h);
        at += n;
    }
    char stored[8];
    if (!PosixIo::preadAll(jfd, stored, 8, body)) {
        why = Refusal::Unreadable;
        return Outcome::SetAside;
    }
    if (qFromLittleEndian<quint64>(stored) != h)
        return Outcome::Unfinished;

    // Whole: every length must fit the journal's real size and the table's layout.
    f = readFixed(fixedHead);
    char prologue[32];
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !PosixIo::preadAll(fd, prologue, 32, 0)) {
        why = Refusal::OtherFile;
        return Outcome::SetAside;
    }
    const quint32 headerLength = qFromLittleEndian<quint16>(prologue + 8);
    const quint32 recordLength = qFromLittleEndian<quint16>(prologue + 10);
    if (f.headerLength < 32 || f.recordLength == 0 || f.headerLength > quint64(jsize)
        || f.recordLength > quint64(jsize) || f.tailLength > quint64(jsize)
        || f.count > quint64(jsize) / (4 + quint64(f.recordLength)) || f.fileSize < 0
        || f.afterSize < 0) {
        why = Refusal::Damaged;
        return Outcome::SetAside;
    }
    const qint64 records = qint64(f.count) * (4 + qint64(f.recordLength));
    if (qint64(kFixedSize) + f.headerLength + f.tailLength + records + kTrailerSize != jsize
        || f.fileSize < qint64(f.headerLength) + f.tailLength) {
        why = Refusal::Damaged;
        return Outcome::SetAside;
    }
    if (f.headerLength != headerLength || f.recordLength != recordLength
        || qint64(headerLength) > st.st_size) {
        why = Refusal::OtherFile;
        return Outcome::SetAside;
    }
    // The layout (every byte after the count) and the file itself.
    QByteArray theirs(int(headerLength), '\0');
    QByteArray ours(int(headerLength), '\0');
    if (!PosixIo::preadAll(jfd, theirs.data(), headerLength, kFixedSize)
        || !PosixIo::preadAll(fd, ours.data(), headerLength, 0)) {
        why = Refusal::Unreadable;
        return Outcome::SetAside;
    }
    quint64 inode = 0;
    qint64 bornSeconds = 0;
    quint32 bornNanoseconds = 0;
    const bool born = fileIdentity(fd, inode, bornSeconds, bornNanoseconds);
    // A birth time of 0, on either side, is one a file system did not keep:
    // there the inode and the layout alone say which file this is.
    if (theirs[0] != ours[0] || theirs.mid(8) != ours.mid(8) || !born || inode != f.inode
        || (bornSeconds != 0 && f.bornSeconds != 0
            && (bornSeconds != f.bornSeconds || bornNanoseconds != f.bornNanoseconds))
        || (group != 0 && group != f.group)) {
        why = Refusal::OtherFile;
        return Outcome::SetAside;
    }
    // The size to put back is the end of whole records and the bytes after
    // them, and never more than the table and the journal hold together.
    if ((f.fileSize - f.tailLength - f.headerLength) % f.recordLength != 0
        || f.fileSize > st.st_size + qint64(f.tailLength)) {
        why = Refusal::Damaged;
        return Outcome::SetAside;
    }
    // The state: what the group may have left of the file, from before to after.
    const quint32 countNow = qFromLittleEndian<quint32>(ours.constData() + 4);
    const quint32 countBefore = qFromLittleEndian<quint32>(theirs.constData() + 4);
    if ((countNow != countBefore && countNow != f.afterCount)
        || st.st_size < qMin(f.fileSize, f.afterSize)
        || st.st_size > qMax(f.fileSize, f.afterSize)) {
        why = Refusal::Changed;
        return Outcome::SetAside;
    }
    // Every record the group overwrote lies in the file as it was before.
    const qint64 first = kFixedSize + qint64(headerLength) + f.tailLength;
    for (quint32 i = 0; i < f.count; ++i) {
        char number[4];
        if (!PosixIo::preadAll(jfd, number, 4, first + i * (4 + qint64(recordLength)))) {
            why = Refusal::Unreadable;
            return Outcome::SetAside;
        }
        const quint32 recNo = qFromLittleEndian<quint32>(number);
        if (recNo < 1 || headerLength + qint64(recNo) * recordLength > f.fileSize) {
            why = Refusal::Damaged;
            return Outcome::SetAside;
        }
    }
    return Outcome::RolledBack;
}

// Writes back what the checked journal holds: the records, the tail, the
// header and the size, then puts the table on the disk.
bool playBack(int jfd, int fd, const Fixed &f)
{
    const qint64 rl = f.recordLength;
    const qint64 first = kFixedSize + qint64(f.headerLength) + f.tailLength;
    QByteArray record(int(4 + rl), '\0');
    for (quint32 i = 0; i < f.count; ++i) {
        if (!PosixIo::preadAll(jfd, record.data(), record.size(), first + i * (4 + rl)))
            return false;
        const quint32 recNo = qFromLittleEndian<quint32>(record.constData());
        if (!PosixIo::pwriteAll(
                fd, record.constData() + 4, rl, f.headerLength + qint64(recNo - 1) * rl))
            return false;
    }
    QByteArray tail(qsizetype(f.tailLength), '\0');
    QByteArray header(int(f.headerLength), '\0');
    return PosixIo::preadAll(jfd, tail.data(), tail.size(), kFixedSize + f.headerLength)
        && PosixIo::preadAll(jfd, header.data(), header.size(), kFixedSize)
        && PosixIo::pwriteAll(fd, tail.constData(), tail.size(), f.fileSize - tail.size())
        && PosixIo::pwriteAll(fd, header.constData(), header.size(), 0)
        && PosixIo::calls().ftruncate(fd, off_t(f.fileSize)) == 0
        && PosixIo::calls().fdatasync(fd) == 0;
}

} // namespace

using PosixIo::writeAll;

namespace TableJournal {

bool identify(int fd, Contents &c)
{
    c.group = QRandomGenerator::system()->generate64() | 1; // never 0, which means "any"
    return fileIdentity(fd, c.inode, c.bornSeconds, c.bornNanoseconds);
}

QString pathFor(const QString &tablePath)
{
    const QFileInfo table(tablePath);
    return table.absolutePath() + QStringLiteral("/.") + table.fileName()
        + QStringLiteral("-journal");
}

QString tableFor(const QString &journalPath)
{
    const QFileInfo journal(journalPath);
    QString name = journal.fileName();
    const QString suffix = QStringLiteral("-journal");
    if (!name.startsWith(QLatin1Char('.')) || !name.endsWith(suffix)
        || name.size() <= 1 + suffix.size())
        return {};
    name = name.mid(1, name.size() - 1 - suffix.size());
    return journal.absolutePath() + QLatin1Char('/') + name;
}

bool write(const QString &journalPath, const Contents &c, QString &why)
{
    // Every record number has its whole image: a journal is never written
    // from bytes that are not there.
    if (c.images.size() != qsizetype(c.recNos.size()) * qsizetype(c.recordLength)) {
        why = QStringLiteral("impossibile scrivere \"%1\": le immagini dei record non sono "
                             "complete")
                  .arg(journalPath);
        return false;
    }
    QByteArray j;
    j.reserve(kFixedSize + c.header.size() + c.tail.size()
        + qsizetype(c.recNos.size()) * (4 + c.recordLength) + kTrailerSize);
    j.append(kMagic, kMarkSize);
    put<quint64>(j, c.group);
    put<quint64>(j, c.inode);
    put<qint64>(j, c.bornSeconds);
    put<quint32>(j, c.bornNanoseconds);
    put<quint32>(j, quint32(c.header.size()));
    put<quint32>(j, quint32(c.recordLength));
    put<qint64>(j, c.fileSize);
    put<quint32>(j, quint32(c.recNos.size()));
    put<quint32>(j, quint32(c.tail.size()));
    put<quint32>(j, c.afterCount);
    put<qint64>(j, c.afterSize);
    j.append(c.header);
    j.append(c.tail);
    for (size_t i = 0; i < c.recNos.size(); ++i) {
        put<quint32>(j, quint32(c.recNos[i]));
        j.append(c.images.constData() + qsizetype(i) * c.recordLength, c.recordLength);
    }
    put<quint64>(j, checksum(j.constData(), j.size()));
    j.append(kEndMark, kMarkSize);

    const int fd = PosixIo::calls().open(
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
        PosixIo::step("journal-body");
    ok = ok && writeAll(fd, j.constData() + body, kTrailerSize);
    // On the disk, its name with it, before the table is touched: after a
    // power cut the table may hold any part of the group, and only the
    // journal can put it back.
    ok = ok && PosixIo::calls().fsync(fd) == 0 && PosixIo::syncFolderOf(journalPath);
    if (!ok)
        why = QStringLiteral("impossibile scrivere \"%1\": %2").arg(journalPath, systemError());
    ::close(fd);
    if (!ok) {
        PosixIo::calls().unlink(QFile::encodeName(journalPath).constData());
        return false;
    }
    PosixIo::step("journal");
    return true;
}

Settled rollBack(const QString &journalPath, int fd, quint64 group)
{
    Settled s;
    const int jfd = ::open(
        QFile::encodeName(journalPath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat st
    {
    };
    if (jfd < 0 || ::fstat(jfd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (jfd >= 0)
            ::close(jfd);
        if (jfd < 0 && errno == ENOENT)
            return s; // gone meanwhile: nothing to do
        return setAside(journalPath, Refusal::Unreadable);
    }
    Fixed f;
    Refusal why = Refusal::Damaged;
    s.outcome = check(jfd, st.st_size, fd, group, f, why);
    if (s.outcome == Outcome::SetAside) {
        ::close(jfd);
        return setAside(journalPath, why);
    }
    if (s.outcome == Outcome::RolledBack && !playBack(jfd, fd, f)) {
        ::close(jfd);
        s.outcome = Outcome::Failed;
        s.message = QStringLiteral("la modifica interrotta non si è potuta annullare: %1")
                        .arg(systemError());
        return s;
    }
    ::close(jfd);
    QString removal;
    if (!remove(journalPath, removal)) {
        s.outcome = Outcome::Failed;
        s.message = removal;
    }
    return s;
}

bool remove(const QString &journalPath, QString &why)
{
    if (PosixIo::calls().unlink(QFile::encodeName(journalPath).constData()) != 0) {
        if (errno == ENOENT)
            return true;
        why = QStringLiteral("impossibile eliminare \"%1\": %2").arg(journalPath, systemError());
        return false;
    }
    // A journal back after a power cut would undo a group the user was told is saved.
    if (!PosixIo::syncFolderOf(journalPath)) {
        why = QStringLiteral("impossibile rendere definitiva l'eliminazione di \"%1\": %2")
                  .arg(journalPath, systemError());
        return false;
    }
    return true;
}

void setStatxCall(StatxCall call)
{
    g_statx = call;
}

} // namespace TableJournal
