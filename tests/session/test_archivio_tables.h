#pragma once

// Tables for the archive tests: balances with every field filled, profiles
// with chosen values, and reading a table back record by record.

#include "data/Bilancio.h"
#include "data/ProfiloUtente.h"
#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"

#include <QDate>
#include <QFile>
#include <QVariantList>
#include <gtest/gtest.h>
#include <vector>

namespace archivio_test {

// A balance of count live days starting on 1 May 2026, every field filled
// with values of that day; the days listed in deleted are written and marked
// deleted.
inline void writeBalance(const QString &file, int count, const std::vector<int> &deleted = {})
{
    ASSERT_TRUE(CreaBilancio(file)) << file.toStdString();
    DBServer table(file);
    ASSERT_TRUE(table.isOpen());
    const char *advice[] = { "*** IRRIGA", "**  PREPARATI", "*   ASPETTA" };
    for (int day = 1; day <= count; ++day) {
        ASSERT_TRUE(table.append());
        EXPECT_TRUE(table.fieldPut(1, 120 + day));
        EXPECT_TRUE(table.fieldPut(2, QDate(2026, 5, 1).addDays(day - 1)));
        EXPECT_TRUE(table.fieldPut(3, 20.5 + day));
        EXPECT_TRUE(table.fieldPut(4, 8.5 + day / 10.0));
        EXPECT_TRUE(table.fieldPut(5, 30.25));
        EXPECT_TRUE(table.fieldPut(6, 4.1 + day / 100.0));
        EXPECT_TRUE(table.fieldPut(7, 4.2));
        EXPECT_TRUE(table.fieldPut(8, 0.75));
        EXPECT_TRUE(table.fieldPut(9, 3.15));
        EXPECT_TRUE(table.fieldPut(10, day % 2 ? QStringLiteral("ASS") : QStringLiteral("120")));
        EXPECT_TRUE(table.fieldPut(11, 2.5));
        EXPECT_TRUE(table.fieldPut(12, day % 3 ? 0.0 : 12.5));
        EXPECT_TRUE(table.fieldPut(13, day % 4 ? 0.0 : 30.0));
        EXPECT_TRUE(table.fieldPut(14, -3.5 * day));
        EXPECT_TRUE(table.fieldPut(15, QString::fromLatin1(advice[day % 3])));
        for (int gone : deleted) {
            if (gone == day) {
                EXPECT_TRUE(table.deleteRecord());
            }
        }
    }
    table.close();
}

struct ProfileValues
{
    QString utente;
    QString bietola = QStringLiteral("P");
    QString rotolone = QStringLiteral("m");
    int vi = 30;
    int eff = 85;
    QString fgel = QStringLiteral("EXCEL 2007");
    QString azzera = QStringLiteral("N");
    QString kc = QStringLiteral("M");
};

inline void writeProfile(const QString &file, const ProfileValues &v)
{
    ASSERT_TRUE(CreaUser(file)) << file.toStdString();
    DBServer table(file);
    ASSERT_TRUE(table.isOpen());
    ASSERT_TRUE(table.append());
    EXPECT_TRUE(table.fieldPut(ProfiloUtente::UTENTE, v.utente));
    EXPECT_TRUE(table.fieldPut(ProfiloUtente::FGEL, v.fgel));
    EXPECT_TRUE(table.fieldPut(ProfiloUtente::BIETOLA, v.bietola));
    EXPECT_TRUE(table.fieldPut(ProfiloUtente::ROTOLONE, v.rotolone));
    EXPECT_TRUE(table.fieldPut(ProfiloUtente::AZZERA, v.azzera));
    EXPECT_TRUE(table.fieldPut(ProfiloUtente::VI, v.vi));
    EXPECT_TRUE(table.fieldPut(ProfiloUtente::KC, v.kc));
    EXPECT_TRUE(table.fieldPut(ProfiloUtente::EFF, v.eff));
    table.close();
}

// A table of the given fields holding count records of blanks.
inline void writeTable(const QString &file, const DBStructure &fields, int count = 1)
{
    DBFileSpec spec;
    ASSERT_TRUE(spec.create(file, fields)) << spec.error().toStdString();
    DBServer table(file);
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(table.append());
    table.close();
}

// The live records of a table, field by field; empty when it cannot be opened.
inline std::vector<QVariantList> readRecords(const QString &file)
{
    std::vector<QVariantList> records;
    DBServer table(file);
    if (!table.isOpen())
        return records;
    for (table.goTop(); !table.eof(); table.skip(1)) {
        QVariantList record;
        for (int pos = 1; pos <= table.fieldCount(); ++pos)
            record << table.fieldGet(pos);
        records.push_back(record);
    }
    return records;
}

inline DBStructure structureOf(const QString &file)
{
    DBServer table(file);
    return table.dbStruct();
}

inline QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Cuts a table's file after records records (a fraction cuts inside one), as
// an interrupted copy leaves it; the header still counts them all.
inline void cutAfterRecords(const QString &file, double records)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray head = f.read(12);
    const int headerLength = quint8(head[8]) | quint8(head[9]) << 8;
    const int recordLength = quint8(head[10]) | quint8(head[11]) << 8;
    ASSERT_TRUE(f.resize(headerLength + qint64(records * recordLength)));
}

// Sets the record count in a table's header, whatever the file holds.
inline void setHeaderCount(const QString &file, quint32 count)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const char bytes[4] = { char(count & 0xff), char((count >> 8) & 0xff),
        char((count >> 16) & 0xff), char((count >> 24) & 0xff) };
    ASSERT_TRUE(f.seek(4));
    ASSERT_EQ(f.write(bytes, 4), 4);
}

// Puts text, right-justified, into field pos (from 1) of the first record of
// a table, byte for byte, as a failing disk or another program may leave it.
inline void writeFieldText(const QString &file, int pos, const QByteArray &text)
{
    DBServer table(file);
    ASSERT_TRUE(table.isOpen() && table.goTop()) << file.toStdString();
    const DBStructure fields = table.dbStruct();
    ASSERT_TRUE(pos >= 1 && pos <= int(fields.size()));
    int at = 1; // after the deletion flag
    for (int i = 0; i < pos - 1; ++i)
        at += fields[std::size_t(i)].length;
    const int width = fields[std::size_t(pos - 1)].length;
    ASSERT_LE(text.size(), width);
    QByteArray record = table.recordBytes();
    record.replace(at, width, text.rightJustified(width, ' '));
    ASSERT_TRUE(table.restoreRecord(record));
    ASSERT_TRUE(table.commit());
}

} // namespace archivio_test
