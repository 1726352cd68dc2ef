#pragma once

#include "runtime/DBField.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

// The dBASE III file layout: header, field descriptors and the text form of
// each field type. Pure functions over bytes, shared by the reader, the writer
// and the table creator.
namespace DbfFormat {

constexpr unsigned char kVersion = 0x03; // dBASE III without memo
constexpr unsigned char kLanguage850 = 0x02; // language driver: code page 850
constexpr char kHeaderEnd = 0x0D;
constexpr char kFileEnd = 0x1A;
constexpr char kLive = ' ';
constexpr char kDeleted = '*';

struct Layout
{
    DBStructure fields;
    std::vector<int> offsets; // of each field inside a record (after the flag byte)
    int headerLength = 0;
    int recordLength = 0;
};

// Empty when the fields make a valid table, else why not (one sentence).
QString checkFields(const DBStructure &fields);
// Fills offsets and lengths from fields (names upper-cased). fields must be valid.
Layout makeLayout(const DBStructure &fields);
// The whole header, terminator included, for count records.
QByteArray buildHeader(const Layout &layout, quint32 count, const QDate &lastUpdate);
// Reads the 32 fixed bytes: header length, record length and count.
bool parsePrologue(
    const QByteArray &head, int &headerLength, int &recordLength, quint32 &count, QString &error);
// Reads the field descriptors of a whole header.
bool parseFields(const QByteArray &header, int recordLength, Layout &layout, QString &error);
// Patches the count and the date of the last update into a header's first bytes.
void setCountAndDate(char *head, quint32 count, const QDate &date);

// Field text to value: C QString (blanks kept), N double (blank 0), D QDate
// (null when blank), L bool.
QVariant decode(const DBField &field, const char *text);
// The same, strictly: false (value left null) when an N text is not a plain
// number ("12x.5", "1,50", "1e5", "*****") or a D text is neither blank nor a
// real date, so a damaged value is never read as 0 or as a blank date.
bool decodeStrict(const DBField &field, const char *text, QVariant &value);
// The strict reads of decodeStrict for one N or D text, without a QVariant:
// false when the text is damaged (out then unspecified).
bool readNumber(const char *text, int length, double &out);
bool readDate(const char *text, int length, QDate &out);
// Value to field text, exactly field.length bytes at out. False (and why) when
// the value does not fit or has the wrong kind; out is then untouched.
bool encode(const DBField &field, const QVariant &value, char *out, QString &error);
// A number as N text of the field's width (any width), using fewer decimals
// when needed; writes exactly length bytes at out, or nothing when it fails.
bool formatNumber(double value, int length, int decimals, char *out);
double parseNumber(const char *text, int length);
// True when the text, blanks aside, is empty or an optional sign, digits and
// at most one decimal point (with at least one digit): what an N field holds.
bool isNumberText(const char *text, int length);

} // namespace DbfFormat
