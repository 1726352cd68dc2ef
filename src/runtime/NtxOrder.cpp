/*
 * Keeps one table order as two arrays: each record's key by record number, and the record numbers
 * sorted by key with ties broken by record number. Character, date and logical fields use their
 * raw bytes as the key, while numeric ones are turned by numberKey into eight bytes whose byte
 * order is the numbers' order. update inserts or moves one record with a binary search;
 * appendUnsorted followed by sortAll loads many at once. Every search here assumes the sorted
 * array is in order. image turns that array into an NTX file, a header page followed by
 * TreeWriter's tree pages, and writeFile saves it whole.
 */
#include "runtime/NtxOrder.h"

#include "runtime/Cp850.h"
#include "runtime/WholeFile.h"
#include "runtime/XBaseFunctions.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <cstring>

namespace {
// The header and every tree page take exactly this many bytes, so each page's file offset is a
// multiple of it.
constexpr int kPageSize = 1024;

// Little-endian, low byte first; putU32 below does the same for four bytes.
void putU16(char *p, quint16 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

void putU32(char *p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

// Eight bytes that sort like the number.
std::string numberKey(double v)
{
    // -0.0 compares equal to 0.0, so this turns negative zero into positive zero and both get one
    // key.
    if (v == 0.0)
        v = 0.0;
    auto bits = std::bit_cast<quint64>(v);
    // A negative number has every bit flipped, so a larger magnitude sorts lower; a positive one
    // gets the sign bit set, so it sorts above all negatives. For 1.0 (0x3FF0000000000000) the key
    // is 0xBFF0000000000000; for -1.0 it is 0x400FFFFFFFFFFFFF, which is smaller.
    bits = (bits & 0x8000000000000000ULL) ? ~bits : (bits | 0x8000000000000000ULL);
    std::string k(8, '\0');
    // Most significant byte first, so comparing the strings byte by byte compares the numbers.
    for (int i = 0; i < 8; ++i)
        k[size_t(i)] = char((bits >> (56 - 8 * i)) & 0xFF);
    return k;
}

double numberOfKey(const std::string &k)
{
    quint64 bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | quint8(k[size_t(i)]);
    // Undoes numberKey: a set high bit marks a positive number, whose sign bit is cleared;
    // otherwise every bit is flipped back.
    bits = (bits & 0x8000000000000000ULL) ? (bits & ~0x8000000000000000ULL) : ~bits;
    return std::bit_cast<double>(bits);
}

// Writes the sorted items as a B-tree of fixed-size pages, every leaf at the
// same depth, and returns the root's offset.
class TreeWriter
{
public:
    TreeWriter(int keySize, int maxItems, const std::vector<QByteArray> &keys,
        const std::vector<int> &records)
        : m_keySize(keySize)
        , m_maxItems(maxItems)
        , m_keys(keys)
        , m_records(records)
    {
    }

    // Picks the smallest height whose full tree holds all n items; with no items the root is a
    // single empty leaf.
    quint32 build(QByteArray &pages)
    {
        const qint64 n = qint64(m_keys.size());
        int height = 1;
        while (capacity(height) < n)
            ++height;
        return buildPage(0, n, height, pages);
    }

private:
    // Items a full tree of this height holds: (maxItems + 1)^height - 1, e.g. 8 for height 2 with
    // two items per page. Past 2^40 it stops early, before the product can overflow, with a value
    // larger than any item count.
    qint64 capacity(int height) const
    {
        qint64 c = 1;
        for (int i = 0; i < height; ++i) {
            c *= (m_maxItems + 1);
            if (c > (qint64(1) << 40))
                return c;
        }
        return c - 1;
    }

    quint32 buildPage(qint64 first, qint64 count, int height, QByteArray &pages)
    {
        std::vector<qint64> items;
        std::vector<quint32> children;
        if (height == 1) {
            for (qint64 i = 0; i < count; ++i)
                items.push_back(first + i);
        } else {
            const qint64 childCap = capacity(height - 1);
            // Fewest children that can hold count items: k children and their k - 1 separators
            // hold at most k * (childCap + 1) - 1. With two items per page and count 8, childCap
            // is 2 and k is 3.
            qint64 k = (count + 1 + childCap) / (childCap + 1); // children needed
            k = qBound<qint64>(2, k, qint64(m_maxItems) + 1);
            // The items left once the k - 1 separators are taken are spread evenly, the first
            // children taking one extra each; in the example each child gets 2 and items 2 and 5
            // become separators.
            const qint64 inChildren = count - (k - 1);
            qint64 pos = first;
            for (qint64 c = 0; c < k; ++c) {
                const qint64 share = inChildren / k + (c < inChildren % k ? 1 : 0);
                // Children are written before their parent, so each page holds offsets of pages
                // already placed and the root is the last page appended.
                children.push_back(buildPage(pos, share, height - 1, pages));
                pos += share;
                if (c + 1 < k) {
                    items.push_back(pos);
                    ++pos;
                }
            }
        }
        // The header page comes first in the file, hence one page more than the pages built so
        // far.
        const quint32 offset = quint32(kPageSize + pages.size());
        QByteArray page(kPageSize, '\0');
        char *p = page.data();
        const int itemSize = m_keySize + 8;
        // Page layout: item count, then maxItems + 1 two-byte offsets to the item slots within the
        // page, then the slots, each a child page offset, a record number and the key. image sizes
        // maxItems so all of this fits in one page.
        putU16(p, quint16(items.size()));
        for (int i = 0; i <= m_maxItems; ++i)
            putU16(p + 2 + 2 * i, quint16(2 + 2 * (m_maxItems + 1) + i * itemSize));
        // One slot more than items: the last holds only the child to the right of every key.
        // Leaves store 0 as every child.
        for (size_t i = 0; i <= items.size(); ++i) {
            char *item = p + 2 + 2 * (m_maxItems + 1) + int(i) * itemSize;
            putU32(item, children.empty() ? 0 : children[i]);
            if (i < items.size()) {
                putU32(item + 4, quint32(m_records[size_t(items[i])]));
                std::memcpy(item + 8, m_keys[size_t(items[i])].constData(), size_t(m_keySize));
            }
        }
        pages += page;
        return offset;
    }

    int m_keySize;
    int m_maxItems;
    const std::vector<QByteArray> &m_keys;
    const std::vector<int> &m_records;
};
} // namespace

NtxOrder::NtxOrder(const QString &filePath, const QString &keyExpression, int fieldIndex,
    const DBField &field, int fieldOffset)
    : m_filePath(filePath)
    , m_expression(keyExpression)
    , m_fieldIndex(fieldIndex)
    , m_field(field)
    , m_offset(fieldOffset)
{
}

int NtxOrder::fieldOfExpression(const QString &expression, const DbfFormat::Layout &layout)
{
    // One leading "_FIELD->" or "FIELD->" is dropped, in any case, then the rest must equal a
    // field name, case ignored; the first field that matches wins.
    QString name = expression.trimmed();
    for (const QString &prefix : { QStringLiteral("_FIELD->"), QStringLiteral("FIELD->") }) {
        if (name.startsWith(prefix, Qt::CaseInsensitive)) {
            name = name.mid(prefix.size()).trimmed();
            break;
        }
    }
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        if (layout.fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

bool NtxOrder::readExpression(const QString &filePath, QString &expression, QString &error)
{
    QFile f(filePath);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("impossibile aprire l'indice \"%1\"").arg(filePath);
        return false;
    }
    const QByteArray head = f.read(kPageSize);
    // 278 is the expression's offset, 22, plus its 256 bytes; the first byte must be 6 or 7.
    if (head.size() < 278 || (quint8(head[0]) != 0x06 && quint8(head[0]) != 0x07)) {
        error = QStringLiteral("\"%1\" non è un indice NTX").arg(filePath);
        return false;
    }
    const char *key = head.constData() + 22;
    // The expression ends at its first zero byte or after 256 bytes.
    const int n = int(strnlen(key, 256));
    expression = QString::fromLatin1(key, n).trimmed();
    if (expression.isEmpty()) {
        error = QStringLiteral("l'indice \"%1\" non ha un'espressione chiave").arg(filePath);
        return false;
    }
    return true;
}

int NtxOrder::positionOf(int recNo) const
{
    // Binary search for recNo itself under the same order as less, its own key with ties by record
    // number; recNo must be in the order and m_sorted must be sorted.
    const std::string &key = m_keys[size_t(recNo - 1)];
    auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), recNo, [&](int r, int target) {
        const int c = m_keys[size_t(r - 1)].compare(key);
        return c < 0 || (c == 0 && r < target);
    });
    return int(it - m_sorted.begin());
}

std::string NtxOrder::keyOfRecord(const char *record) const
{
    const char *text = record + m_offset;
    switch (m_field.type) {
    case 'N':
    case 'F': {
        // The plain reader gives what the general one does, faster; a damaged
        // text still gets the general reader's lenient value.
        double v;
        if (!DbfFormat::readNumber(text, m_field.length, v))
            v = DbfFormat::parseNumber(text, m_field.length);
        return numberKey(v);
    }
    default:
        // Any other type keys on the field's raw bytes, exactly its width.
        return std::string(text, size_t(m_field.length));
    }
}

std::string NtxOrder::keyOfValue(const QVariant &value, bool *partial) const
{
    *partial = false;
    switch (m_field.type) {
    case 'N':
    case 'F':
        return numberKey(value.toDouble());
    case 'D': {
        if (value.typeId() == QMetaType::QDate) {
            const QString text = DToS(value.toDate());
            std::string key(size_t(text.size()), ' ');
            for (qsizetype i = 0; i < text.size(); ++i)
                key[size_t(i)] = char(text.at(i).unicode()); // digits or blanks
            return key;
        }
        // A value that is not a date is taken as text, cut or padded with blanks to the eight
        // characters of YYYYMMDD.
        return value.toString().toLatin1().leftJustified(8, ' ', true).toStdString();
    }
    case 'L':
        return std::string(1, value.toBool() ? 'T' : 'F');
    default: {
        QByteArray bytes = Cp850::fromUnicode(value.toString());
        if (bytes.size() > m_field.length) {
            // Only blanks may stand beyond the field's width.
            const QByteArray rest = bytes.mid(m_field.length);
            // Returned whole it is longer than every record's key, so keyStartsWith finds no match
            // for it.
            if (rest.count(' ') != rest.size())
                return std::string(bytes.constData(), size_t(bytes.size()));
            bytes.truncate(m_field.length);
        }
        *partial = bytes.size() < m_field.length;
        return std::string(bytes.constData(), size_t(bytes.size()));
    }
    }
}

void NtxOrder::clear()
{
    m_keys.clear();
    m_sorted.clear();
    // The file no longer matches the order until it is written again.
    m_dirty = true;
}

bool NtxOrder::less(int a, int b) const
{
    // Key order, ties by record number: the order m_sorted keeps and every binary search here
    // assumes.
    const int c = m_keys[size_t(a - 1)].compare(m_keys[size_t(b - 1)]);
    return c < 0 || (c == 0 && a < b);
}

void NtxOrder::update(int recNo, const char *record)
{
    std::string key = keyOfRecord(record);
    if (recNo <= int(m_keys.size())) {
        // An unchanged key leaves the order and its dirty flag as they were.
        if (m_keys[size_t(recNo - 1)] == key)
            return;
        // Removed while m_keys still holds the old key, which positionOf needs to find the entry.
        m_sorted.erase(m_sorted.begin() + positionOf(recNo));
        m_keys[size_t(recNo - 1)] = std::move(key);
    } else {
        // A record beyond the known ones grows m_keys; any records skipped in between get empty
        // keys and no place in m_sorted.
        m_keys.resize(size_t(recNo));
        m_keys[size_t(recNo - 1)] = std::move(key);
    }
    auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), recNo,
        [this](int r, int target) { return less(r, target); });
    m_sorted.insert(it, recNo);
    m_dirty = true;
}

void NtxOrder::reserve(int records)
{
    // Room for half as many again: a table grows by appends (a balance by a
    // day at each entry), and keys reserved to exactly their number would all
    // be copied by the first append after the order is built.
    m_keys.reserve(size_t(records) + size_t(records) / 2 + 16);
}

void NtxOrder::appendUnsorted(int recNo, const char *record)
{
    // m_sorted is out of order until sortAll runs, so positionOf, update and lowerBound must wait
    // for it.
    m_keys.resize(size_t(recNo));
    m_keys[size_t(recNo - 1)] = keyOfRecord(record);
    m_sorted.push_back(recNo);
}

void NtxOrder::sortAll()
{
    // Tables are mostly appended in key order (days by date): checking costs
    // one pass, sorting them anyway many.
    const auto byKey = [this](int a, int b) { return less(a, b); };
    if (!std::is_sorted(m_sorted.begin(), m_sorted.end(), byKey))
        std::stable_sort(m_sorted.begin(), m_sorted.end(), byKey);
    m_dirty = true;
}

int NtxOrder::lowerBound(const std::string &key) const
{
    auto it = std::lower_bound(
        m_sorted.begin(), m_sorted.end(), key, [this](int r, const std::string &k) {
            // Only the key's length of each record's key is compared, so a record whose key starts
            // with key counts as not less: the result is the first such record, else the first
            // with a greater key, or size() when there is none.
            return m_keys[size_t(r - 1)].compare(0, k.size(), k) < 0;
        });
    return int(it - m_sorted.begin());
}

bool NtxOrder::keyStartsWith(int position, const std::string &key) const
{
    // position must be below size(); the size check keeps a key longer than the record's from
    // matching.
    const std::string &k = m_keys[size_t(m_sorted[size_t(position)] - 1)];
    return k.size() >= key.size() && k.compare(0, key.size(), key) == 0;
}

bool NtxOrder::write(QString &error)
{
    QString reason;
    if (writeFile(reason))
        return true;
    error = QStringLiteral("impossibile scrivere l'indice \"%1\": %2").arg(m_filePath, reason);
    return false;
}

bool NtxOrder::writeFile(QString &reason)
{
    // An order without a file counts as written at once.
    if (inMemoryOnly()) {
        m_dirty = false;
        return true;
    }
    QByteArray bytes;
    if (!image(bytes, reason) || !saveFileWhole(m_filePath, bytes, reason))
        return false;
    m_dirty = false;
    // Shared by every order: each successful write takes the next number, so no two writes share a
    // stamp and 0 means never written.
    static quint64 writesSoFar = 0;
    m_writeStamp = ++writesSoFar;
    return true;
}

bool NtxOrder::image(QByteArray &bytes, QString &error) const
{
    const bool numeric = m_field.type == 'N' || m_field.type == 'F';
    const int keySize = m_field.length;
    const int itemSize = keySize + 8;
    // As many items as fit, each with its two-byte offset, after the count, minus the extra slot,
    // then made even so that half of it is whole. A ten-byte key gives 18-byte items and 1022 / 20
    // - 1 = 50 items per page.
    int maxItems = (kPageSize - 2) / (itemSize + 2) - 1;
    if (maxItems % 2)
        --maxItems;
    if (maxItems < 2) {
        error = QStringLiteral("la chiave è troppo lunga per un indice");
        return false;
    }
    // Keys as the file holds them: the field's text.
    std::vector<QByteArray> keys;
    keys.reserve(m_sorted.size());
    // The file holds numbers as the field's text, so each key is turned back into its value and
    // formatted at the field's width and decimals; a value that does not fit becomes asterisks.
    QByteArray text(keySize, '*'); // as wide as the field, however wide that is
    for (int r : m_sorted) {
        const std::string &k = m_keys[size_t(r - 1)];
        if (numeric) {
            if (!DbfFormat::formatNumber(numberOfKey(k), keySize, m_field.decimals, text.data()))
                text.fill('*');
            keys.push_back(text);
        } else {
            keys.emplace_back(k.data(), qsizetype(k.size()));
        }
    }
    QByteArray pages;
    // TreeWriter indexes records as it does keys, by position in the sorted order.
    const std::vector<int> records(m_sorted.begin(), m_sorted.end());
    TreeWriter writer(keySize, maxItems, keys, records);
    const quint32 root = writer.build(pages);

    QByteArray head(kPageSize, '\0');
    char *h = head.data();
    // Header: signature, 1, root page offset, free-list start, item size, key size, decimals,
    // items per page and half of them, then the expression at offset 22, where readExpression
    // looks for it.
    putU16(h, 0x0006);
    putU16(h + 2, 1);
    putU32(h + 4, root);
    putU32(h + 8, 0); // no free pages
    putU16(h + 12, quint16(itemSize));
    putU16(h + 14, quint16(keySize));
    putU16(h + 16, quint16(numeric ? m_field.decimals : 0));
    putU16(h + 18, quint16(maxItems));
    putU16(h + 20, quint16(maxItems / 2));
    // At most 255 bytes, so the zeroed page leaves a terminating zero within the 256 bytes
    // readExpression scans.
    const QByteArray expr = m_expression.toLatin1().left(255);
    std::memcpy(h + 22, expr.constData(), size_t(expr.size()));

    bytes = head + pages;
    return true;
}
