#include "xlsx/WorkbookReadBack.h"

#include <QXmlStreamReader>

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

// Little-endian numbers of the zip's headers; every offset is checked
// against the file's end before it is read.
class Bytes
{
public:
    explicit Bytes(const QByteArray &data)
        : m_data(data)
    {
    }
    bool has(qint64 at, qint64 size) const
    {
        return at >= 0 && size >= 0 && at + size <= m_data.size();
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

bool inflatePart(const char *packed, quint32 packedSize, quint32 size, QByteArray &part)
{
    if (size > quint64(packedSize) * kMostInflation + 64)
        return false;
    part.resize(qsizetype(size));
    z_stream stream {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed));
    stream.avail_in = packedSize;
    stream.next_out = reinterpret_cast<Bytef *>(part.data());
    stream.avail_out = size;
    const int status = inflate(&stream, Z_FINISH);
    const bool whole = status == Z_STREAM_END && stream.total_out == size;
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

// The part whose directory entry starts at entry, checked whole; false when
// it is not. *next is where the following entry starts.
bool partWhole(const Bytes &zip, qsizetype entry, qsizetype *next)
{
    if (!zip.has(entry, kDirectoryEntrySize) || zip.u32(entry) != kDirectoryEntry)
        return false;
    const int method = int(zip.u16(entry + 10));
    const quint32 crc = zip.u32(entry + 16);
    const quint32 packedSize = zip.u32(entry + 20);
    const quint32 size = zip.u32(entry + 24);
    const qsizetype nameSize = zip.u16(entry + 28);
    *next = entry + kDirectoryEntrySize + nameSize + zip.u16(entry + 30) + zip.u16(entry + 32);
    const qsizetype local = zip.u32(entry + 42);
    if (!zip.has(entry + kDirectoryEntrySize, nameSize) || !zip.has(local, kLocalHeaderSize)
        || zip.u32(local) != kLocalHeader)
        return false;
    const QByteArray name(zip.at(entry + kDirectoryEntrySize), nameSize);
    const qsizetype data = local + kLocalHeaderSize + zip.u16(local + 26) + zip.u16(local + 28);
    if (!zip.has(data, packedSize))
        return false;

    QByteArray part;
    if (method == kDeflated) {
        if (!inflatePart(zip.at(data), packedSize, size, part))
            return false;
    } else if (method == kStored && packedSize == size) {
        part = QByteArray(zip.at(data), qsizetype(size));
    } else {
        return false;
    }
    if (crc32(0, reinterpret_cast<const Bytef *>(part.constData()), uInt(part.size())) != crc)
        return false;
    return !(name.endsWith(".xml") || name.endsWith(".rels")) || xmlWhole(part);
}

} // namespace

ReadBack readWorkbookBack(const QByteArray &path, int *errnum)
{
    QByteArray bytes;
    int failure = 0;
    if (!readWhole(path, bytes, failure)) {
        // Never "no error" for a file that could not be read.
        if (errnum)
            *errnum = failure != 0 ? failure : EIO;
        return ReadBack::Unreadable;
    }
    const Bytes zip(bytes);
    // The directory's end is the last record; a comment may follow it.
    qsizetype end = zip.size() - kEndOfDirectorySize;
    const qsizetype earliest = end - 0xffff;
    while (end >= 0 && end >= earliest && zip.u32(end) != kEndOfDirectory)
        --end;
    if (end < 0 || end < earliest)
        return ReadBack::Incomplete;
    const quint32 parts = zip.u16(end + 10);
    qsizetype entry = zip.u32(end + 16);
    if (parts == 0)
        return ReadBack::Incomplete;
    for (quint32 i = 0; i < parts; ++i) {
        if (!partWhole(zip, entry, &entry))
            return ReadBack::Incomplete;
    }
    return ReadBack::Whole;
}
