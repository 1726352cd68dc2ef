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
// The same, strictly: false (value left null) when an N text is not a field's
// number (readNumber) or a D text is neither blank nor a real date, so a
// damaged value is never read as 0 or as a blank date.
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
// Lenient: 0 for a blank text, and whatever a damaged one starts with. For a
// text this driver wrote, or an index key; a stored value is read strictly
// (readNumber, readDigits).
double parseNumber(const char *text, int length);

// The most decimals an N field declares (a width of 20 less a digit and the
// point), and the most significant digits 128 bits hold. A field's text is
// read with its own digits, however many decimals its field declares, up to
// these: a text of more (".1234567890123456789" in a field of 20, which no
// dBASE writer leaves) is refused as damaged by readNumber and readDigits
// alike, rather than read one way as a double and another as digits.
constexpr int kMostDecimals = 18;
constexpr int kMostDigits = 38;

// Where the number of an N text stands, as scanNumber finds it.
struct NumberText
{
    const char *first = nullptr; // the sign, or the first digit or point
    const char *end = nullptr; // past the last digit or point
    bool blank = true; // nothing but padding: 0
    bool negative = false;
    int decimals = 0; // digits after the point
    int significant = 0; // digits after the leading zeros
};
// The one scanner of N texts, which every reading of a number field goes
// through: blanks or NULs, then an optional sign, digits and at most one
// decimal point (at least one digit), then blanks, NULs or the end-of-file
// mark a short last record leaves in its last field; or padding alone, a
// blank. False for anything else ("12x.5", "1,50", "1e5", "*****", and an
// end-of-file mark before the digits, "\x1A24.0", which no short record
// leaves).
bool scanNumber(const char *text, int length, NumberText &out);
// True when scanNumber takes the text: a number kept as text (in a C field,
// a typed cell), whatever its number of decimals.
bool isNumberText(const char *text, int length);
// A number kept as text (Val, a typed cell), read as scanNumber finds it
// into the correctly rounded double, however many digits it has: a field's
// limits are not a text's.
bool readNumberText(const char *text, int length, double &out);
// readNumber for the texts its inline pass leaves: the field's number
// scanNumber finds, within kMostDecimals and kMostDigits, as the correctly
// rounded double.
bool readNumberGeneral(const char *text, int length, double &out);

// A number as the digits of its N text write it: a whole number of units of
// its last decimal. "-12.50" is -1250 units of 2 decimals, "  3" is 3 units
// of none, a blank text 0 of none. The decimals are the text's own, which
// may be more than its field declares ("15.96" in a field of one decimal is
// 1596 hundredths): a stored value is the number its text writes. Exact:
// at most kMostDigits significant digits, which 128 bits hold.
struct NumberDigits
{
    __int128 units = 0;
    int decimals = 0;
};
// The digits of an N text straight from its bytes, for a caller that decides
// on the number as stored rather than on the double nearest to it. Takes
// exactly the texts readNumber takes, through the same scanner, so a field
// is one number whichever way it is read; false (out untouched) for any
// other.
bool readDigits(const char *text, int length, NumberDigits &out);

// Inline because a scan reads every N field of every record through it: the
// common case in one pass, blanks or NULs, a plain number of at most 15
// digits, then blanks, NULs or the end-of-file mark a short last record
// leaves. Such digits and their power of ten are exact doubles, so the
// quotient is the correctly rounded value the general reader gives (and a
// whole number needs no division at all). Each text it takes is one
// scanNumber takes, within the field's limits, read as readNumberGeneral
// reads it. False, out untouched, for any other text.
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
