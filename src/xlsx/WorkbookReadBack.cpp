#include "xlsx/WorkbookReadBack.h"

#include <QList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace {

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr qsizetype kEndOfDirectorySize = 22;
constexpr qsizetype kDirectoryEntrySize = 46;
constexpr qsizetype kLocalHeaderSize = 30;
constexpr int kStored = 0;
constexpr int kDeflated = 8;

bool readWhole(const QByteArray &path, QByteArray &bytes, int &errnum)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        errnum = errno;
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            errnum = errno;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    return true;
}

// Little-endian numbers of the zip's headers. Every offset is checked before
// it is read, against the room it must lie in, which ends before the file.
class Bytes
{
public:
    explicit Bytes(const QByteArray &data)
        : m_data(data)
    {
    }
    quint32 u16(qsizetype at) const { return byte(at) | byte(at + 1) << 8; }
    quint32 u32(qsizetype at) const { return u16(at) | u16(at + 2) << 16; }
    const char *at(qsizetype at) const { return m_data.constData() + at; }
    qsizetype size() const { return m_data.size(); }

private:
    quint32 byte(qsizetype at) const { return quint8(m_data.at(at)); }
    const QByteArray &m_data;
};

// Deflate packs at most about 1032 bytes into one: a part said to be larger
// is no part of a sound file, and is not given the memory it asks for.
constexpr quint64 kMostInflation = 1032;

// True when the packed bytes, all of them, inflate to exactly size bytes.
bool inflatePart(const char *packed, quint32 packedSize, quint32 size, QByteArray &part)
{
    part.resize(qsizetype(size));
    z_stream stream {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed));
    stream.avail_in = packedSize;
    stream.next_out = reinterpret_cast<Bytef *>(part.data());
    stream.avail_out = size;
    const int status = inflate(&stream, Z_FINISH);
    const bool whole
        = status == Z_STREAM_END && stream.total_out == size && stream.total_in == packedSize;
    inflateEnd(&stream);
    return whole;
}

bool xmlWhole(const QByteArray &text)
{
    QXmlStreamReader reader(text);
    bool element = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            element = true;
    }
    return element && !reader.hasError();
}

// One part as the directory gives it.
struct Entry
{
    int method = 0;
    quint32 crc = 0;
    quint32 packedSize = 0;
    quint32 size = 0;
    QByteArray name;
    qsizetype local = 0;
};

// The end-of-directory record: the last one in the file whose comment, if
// any, runs exactly to the file's end. Bytes after it that it does not
// declare are no part of a sound zip (a file written over a longer one, say,
// whose old directory may still be there), and a comment may itself hold
// the record's signature: neither is taken for the end. -1 when none.
qsizetype directoryEnd(const Bytes &zip)
{
    const qsizetype last = zip.size() - kEndOfDirectorySize;
    for (qsizetype end = last; end >= 0 && end >= last - 0xffff; --end) {
        if (zip.u32(end) == kEndOfDirectory
            && end + kEndOfDirectorySize + qsizetype(zip.u16(end + 20)) == zip.size())
            return end;
    }
    return -1;
}

// The directory's entries, which fill exactly the room between its start
// and its end record.
WorkbookFault readDirectory(const Bytes &zip, qsizetype end, QList<Entry> &entries)
{
    const quint32 parts = zip.u16(end + 10);
    const qsizetype start = zip.u32(end + 16);
    // The directory lies right before its end record, as large as it says.
    if (start + qsizetype(zip.u32(end + 12)) != end)
        return WorkbookFault::DirectoryCut;
    if (parts == 0)
        return WorkbookFault::NoParts;
    qsizetype at = start;
    for (quint32 i = 0; i < parts; ++i) {
        if (at + kDirectoryEntrySize > end || zip.u32(at) != kDirectoryEntry)
            return WorkbookFault::DirectoryCut;
        Entry entry;
        entry.method = int(zip.u16(at + 10));
        entry.crc = zip.u32(at + 16);
        entry.packedSize = zip.u32(at + 20);
        entry.size = zip.u32(at + 24);
        const qsizetype nameSize = zip.u16(at + 28);
        entry.local = zip.u32(at + 42);
        const qsizetype next
            = at + kDirectoryEntrySize + nameSize + zip.u16(at + 30) + zip.u16(at + 32);
        if (next > end)
            return WorkbookFault::DirectoryCut;
        entry.name = QByteArray(zip.at(at + kDirectoryEntrySize), nameSize);
        entries.append(entry);
        at = next;
    }
    return at == end ? WorkbookFault::None : WorkbookFault::DirectoryCut;
}

// The part of entry, checked whole. room is where the next thing in the file
// starts (another entry's header, the directory): its data ends before.
WorkbookFault checkPart(const Bytes &zip, const Entry &entry, qsizetype room)
{
    const qsizetype local = entry.local;
    if (local + kLocalHeaderSize > room || zip.u32(local) != kLocalHeader)
        return WorkbookFault::LocalHeaderBroken;
    const qsizetype nameSize = zip.u16(local + 26);
    const qsizetype data = local + kLocalHeaderSize + nameSize + zip.u16(local + 28);
    if (data > room || QByteArray(zip.at(local + kLocalHeaderSize), nameSize) != entry.name)
        return WorkbookFault::LocalHeaderBroken;
    if (data + qsizetype(entry.packedSize) > room)
        return WorkbookFault::PartCut;

    QByteArray part;
    if (entry.method == kDeflated) {
        if (entry.size > quint64(entry.packedSize) * kMostInflation + 64)
            return WorkbookFault::PartTooLarge;
        if (!inflatePart(zip.at(data), entry.packedSize, entry.size, part))
            return WorkbookFault::PartWrongSize;
    } else if (entry.method == kStored) {
        if (entry.packedSize != entry.size)
            return WorkbookFault::PartWrongSize;
        part = QByteArray(zip.at(data), qsizetype(entry.size));
    } else {
        return WorkbookFault::UnknownMethod;
    }
    if (crc32(0, reinterpret_cast<const Bytef *>(part.constData()), uInt(part.size())) != entry.crc)
        return WorkbookFault::ChecksumWrong;
    if ((entry.name.endsWith(".xml") || entry.name.endsWith(".rels")) && !xmlWhole(part))
        return WorkbookFault::XmlCut;
    return WorkbookFault::None;
}

WorkbookFault checkWorkbook(const QByteArray &bytes)
{
    const Bytes zip(bytes);
    const qsizetype end = directoryEnd(zip);
    if (end < 0)
        return WorkbookFault::NoDirectoryEnd;
    QList<Entry> entries;
    if (const WorkbookFault fault = readDirectory(zip, end, entries); fault != WorkbookFault::None)
        return fault;
    // Each part's room ends where the next header in the file starts: the
    // next entry's, or the directory's.
    const qsizetype directory = zip.u32(end + 16);
    QList<qsizetype> starts { directory };
    for (const Entry &entry : entries)
        starts.append(entry.local);
    std::sort(starts.begin(), starts.end());
    for (const Entry &entry : entries) {
        if (entry.local >= directory)
            return WorkbookFault::LocalHeaderBroken;
        const qsizetype room = *std::upper_bound(starts.begin(), starts.end(), entry.local);
        if (const WorkbookFault fault = checkPart(zip, entry, room); fault != WorkbookFault::None)
            return fault;
    }
    return WorkbookFault::None;
}

} // namespace

ReadBack readWorkbookBack(const QByteArray &path, int *errnum, WorkbookFault *fault)
{
    QByteArray bytes;
    int failure = 0;
    if (!readWhole(path, bytes, failure)) {
        // Never "no error" for a file that could not be read.
        if (errnum)
            *errnum = failure != 0 ? failure : EIO;
        return ReadBack::Unreadable;
    }
    const WorkbookFault found = checkWorkbook(bytes);
    if (fault)
        *fault = found;
    return found == WorkbookFault::None ? ReadBack::Whole : ReadBack::Incomplete;
}
