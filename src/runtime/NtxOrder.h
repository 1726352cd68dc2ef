#pragma once

#include "runtime/DbfFormat.h"

#include <QString>
#include <deque>
#include <string>
#include <vector>

// One order of a table: its records sorted by the key of one field, kept in
// memory and written out as a genuine NTX file (Clipper's B-tree layout). An
// order with no file path lives in memory only and is never written.
// Key bytes compare as unsigned bytes: C in code page 850 order, N by value,
// D as YYYYMMDD.
class NtxOrder
{
public:
    NtxOrder(const QString &filePath, const QString &keyExpression, int fieldIndex,
        const DBField &field, int fieldOffset);

    // The field a key expression names ("NOME", "_Field->Nome", "Field->Nome");
    // -1 when it is not a plain field of layout.
    static int fieldOfExpression(const QString &expression, const DbfFormat::Layout &layout);
    // Reads the key expression stored in an NTX file's header.
    [[nodiscard]] static bool readExpression(
        const QString &filePath, QString &expression, QString &error);

    const QString &filePath() const { return m_filePath; }
    bool inMemoryOnly() const { return m_filePath.isEmpty(); }
    const QString &expression() const { return m_expression; }
    const DBField &field() const { return m_field; }
    int size() const { return int(m_sorted.size()); }
    int recordAt(int position) const { return m_sorted[size_t(position)]; }
    int positionOf(int recNo) const;
    bool isDirty() const { return m_dirty; }
    // The file on disk needs no rewrite until the next change.
    void markClean() { m_dirty = false; }
    // A number no other write of any order shares, taken when write() last
    // put the order in its file (0: never): whoever must know whether the
    // file changed since a moment compares two stamps.
    quint64 writeStamp() const { return m_writeStamp; }

    // The key of a raw record (flag byte first).
    std::string keyOfRecord(const char *record) const;
    // The key a seek value stands for; cut to the field's width.
    std::string keyOfValue(const QVariant &value, bool *partial) const;

    void clear();
    // Adds (recNo beyond the known ones) or repositions a record.
    void update(int recNo, const char *record);
    // Room for records keys and for as many appends again as half of them.
    void reserve(int records);
    // Sorts after a run of appendUnsorted calls.
    void appendUnsorted(int recNo, const char *record);
    void sortAll();

    // First position whose key starts with (or, as a whole, is not less than) key.
    int lowerBound(const std::string &key) const;
    bool keyStartsWith(int position, const std::string &key) const;

    // Puts the order in its file. error is a clause that names the index,
    // for a caller that passes it on as it is.
    [[nodiscard]] bool write(QString &error);
    // The same; reason is the cause alone ("il disco è pieno"), for a caller
    // whose own sentence already names the index.
    [[nodiscard]] bool writeFile(QString &reason);
    // The bytes write() puts in the file, so a caller can tell whether the
    // file on disk already holds exactly this order.
    [[nodiscard]] bool image(QByteArray &bytes, QString &error) const;

private:
    bool less(int a, int b) const;

    QString m_filePath;
    QString m_expression;
    int m_fieldIndex;
    DBField m_field;
    int m_offset;
    std::vector<std::string> m_keys; // by record number - 1
    // Record numbers in key order (ties: record order). A deque, because an
    // appended record starts blank, so at the front, and moves to its place
    // when written: at either end that costs nothing however long the table.
    std::deque<int> m_sorted;
    bool m_dirty = true;
    quint64 m_writeStamp = 0;
};
