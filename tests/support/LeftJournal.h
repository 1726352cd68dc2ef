#pragma once

#include "FileBytes.h"
#include "runtime/TableJournal.h"

#include <QFile>
#include <QtEndian>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

// The journal a group that rewrites records recNos of the table at path
// (as the file holds it now) and appends appended records writes before
// it touches the file: what a program killed in the middle leaves.
inline TableJournal::Contents journalOfAGroup(
    const QString &path, const std::vector<int> &recNos = { 2, 3 }, int appended = 1)
{
    const QByteArray bytes = readFileBytes(path);
    TableJournal::Contents c;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    EXPECT_GE(fd, 0);
    EXPECT_TRUE(TableJournal::identify(fd, c));
    ::close(fd);
    const int headerLength = qFromLittleEndian<quint16>(bytes.constData() + 8);
    const int recordLength = qFromLittleEndian<quint16>(bytes.constData() + 10);
    const quint32 count = qFromLittleEndian<quint32>(bytes.constData() + 4);
    c.header = bytes.left(headerLength);
    c.fileSize = bytes.size();
    c.tail = bytes.mid(headerLength + qsizetype(count) * recordLength);
    c.recordLength = recordLength;
    c.afterCount = count + quint32(appended);
    c.afterSize = headerLength + qint64(c.afterCount) * recordLength + 1;
    for (int r : recNos) {
        c.recNos.push_back(r);
        c.images.append(bytes.mid(headerLength + (r - 1) * recordLength, recordLength));
    }
    return c;
}

// Writes c as the journal of the table at tablePath; fails the test when it cannot.
inline QByteArray leaveJournal(const QString &tablePath, const TableJournal::Contents &c)
{
    QString why;
    EXPECT_TRUE(TableJournal::write(TableJournal::pathFor(tablePath), c, why)) << why.toStdString();
    return readFileBytes(TableJournal::pathFor(tablePath));
}
