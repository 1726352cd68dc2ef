#pragma once

#include <QByteArray>
#include <QtEndian>

// Whether bytes are a zip (a workbook) written to its end: its
// end-of-central-directory record closes the file and points back at a
// central directory that ends right before it. A workbook cut short, or lost
// to a cut, has none.
inline bool wholeZip(const QByteArray &bytes)
{
    constexpr qsizetype kEnd = 22;
    if (bytes.size() < kEnd + 4 || !bytes.startsWith("PK\x03\x04"))
        return false;
    const char *end = bytes.constData() + bytes.size() - kEnd;
    if (QByteArray(end, 4) != QByteArray("PK\x05\x06", 4))
        return false;
    const quint32 size = qFromLittleEndian<quint32>(end + 12);
    const quint32 offset = qFromLittleEndian<quint32>(end + 16);
    return qint64(offset) + size == bytes.size() - kEnd;
}
