/*
 * Reads a table file's bytes to count the whole records it really holds. It then builds a copy
 * whose header counts exactly those records and which ends with the end mark; inspect's finding is
 * what mended works from.
 */
#include "runtime/TableSalvage.h"

#include "runtime/DbfFormat.h"

#include <climits>

namespace TableSalvage {

Finding inspect(const QByteArray &file)
{
    Finding finding;
    if (file.size() < 32) {
        finding.error = QStringLiteral("il file è troppo corto per essere una tabella");
        return finding;
    }
    int headerLength = 0, recordLength = 0;
    quint32 count = 0;
    DbfFormat::Layout layout;
    if (!DbfFormat::parsePrologue(file.left(32), headerLength, recordLength, count, finding.error))
        return finding;
    if (headerLength > file.size()) {
        finding.error = QStringLiteral("l'intestazione della tabella è danneggiata");
        return finding;
    }
    if (!DbfFormat::parseFields(file.left(headerLength), recordLength, layout, finding.error))
        return finding;
    finding.isTable = true;
    finding.headerCount = count;

    // Records that fit after the header: with 1000 bytes, a header of 200 and records of 30, room
    // is 800 / 30 = 26, and the last 20 bytes are a record cut short.
    const qint64 room = (qint64(file.size()) - headerLength) / recordLength;
    // Records up to the header's count are taken as whole without looking at their flag byte; only
    // those past the count are checked.
    qint64 whole = qMin<qint64>(room, count);
    // Beyond the count only what looks like a record counts: the end mark (and
    // whatever a program left after it) is not one.
    while (whole < room) {
        const char flag = file.at(qsizetype(headerLength + whole * recordLength));
        if (flag != DbfFormat::kLive && flag != DbfFormat::kDeleted)
            break;
        ++whole;
    }
    finding.wholeRecords = int(whole);
    finding.room = int(qMin<qint64>(room, INT_MAX));
    return finding;
}

QByteArray mended(const QByteArray &file, const Finding &finding, const QDate &today)
{
    if (!finding.isTable)
        return {};
    int headerLength = 0, recordLength = 0;
    quint32 count = 0;
    QString error;
    DbfFormat::parsePrologue(file.left(32), headerLength, recordLength, count, error);
    // The prologue is parsed again because the finding keeps no header length; the cut drops any
    // record cut short and the old end mark.
    QByteArray out = file.left(headerLength + qsizetype(finding.wholeRecords) * recordLength);
    DbfFormat::setCountAndDate(out.data(), quint32(finding.wholeRecords), today);
    out.append(DbfFormat::kFileEnd);
    return out;
}

} // namespace TableSalvage
