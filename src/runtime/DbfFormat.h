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
inline bool readNumber(const char *text, int length, double &out);
bool readDate(const char *text, int length, QDate &out);
// The date of a year 1-9999, a month and a day, as QDate(year, month, day)
// gives it, null when it is no real date; without QDate's general
// calendar arithmetic, since a scan decodes a date per record.
QDate calendarDate(int year, int month, int day);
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
// readNumber for the texts its inline pass leaves: the strict check, then the
// general parser.
bool readNumberGeneral(const char *text, int length, double &out);

// A number as the digits of its N text write it: a whole number of units of
// its last decimal. "-12.50" is -1250 units of 2 decimals, "  3" is 3 units
// of none, a blank text 0 of none. Exact for every N field: the widest, 20
// characters, holds fewer than 10^20 units, and 128 bits hold 38 digits.
struct NumberDigits
{
    __int128 units = 0;
    int decimals = 0;
};
// The digits of an N text straight from its bytes, for a caller that decides
// on the number as stored rather than on the double nearest to it. False
// (out untouched) for a text readNumber refuses (isNumberText), and for one
// of more than 38 digits, which no N field holds.
bool readDigits(const char *text, int length, NumberDigits &out);

// Inline because a scan reads every N field of every record through it: the
// common case in one pass, blanks or NULs, a plain number of at most 15
// digits, then blanks, NULs or the end-of-file mark a short last record
// leaves. Such digits and their power of ten are exact doubles, so the
// quotient is the correctly rounded value the general reader gives (and a
// whole number needs no division at all). False, out untouched, for any
// other text.
inline bool readPlainNumber(const char *text, int length, double &out)
{
    static constexpr double kPowers[]
        = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
    const char *p = text;
    const char *end = text + length;
    while (p < end && (*p == ' ' || *p == '\0'))
        ++p;
    if (p == end) {
        out = 0.0;
        return true;
    }
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    unsigned long long digits = 0;
    const char *first = p;
    while (p < end && unsigned(*p - '0') < 10)
        digits = digits * 10 + unsigned(*p++ - '0');
    int count = int(p - first);
    int decimals = 0;
    if (p < end && *p == '.') {
        const char *fraction = ++p;
        while (p < end && unsigned(*p - '0') < 10)
            digits = digits * 10 + unsigned(*p++ - '0');
        decimals = int(p - fraction);
        count += decimals;
    }
    while (p < end && (*p == ' ' || *p == '\0' || *p == kFileEnd))
        ++p;
    if (p != end || count == 0 || count > 15) [[unlikely]]
        return false;
    const double v = decimals == 0 ? double(digits) : double(digits) / kPowers[decimals];
    out = negative ? -v : v;
    return true;
}

// The plain pass, then the general reader for the texts it leaves.
inline bool readNumber(const char *text, int length, double &out)
{
    return readPlainNumber(text, length, out) || readNumberGeneral(text, length, out);
}

} // namespace DbfFormat
