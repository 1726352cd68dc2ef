/*
 * Converts between dBASE III tables and the driver's values. checkFields validates a field list,
 * and makeLayout or parseFields turns fields into a Layout of byte offsets starting at 1.
 * buildHeader and parsePrologue write and read the header, whose counts and lengths are
 * little-endian. decode, decodeStrict and encode move one field's fixed-width text to and from a
 * QVariant. Number text is read by scanNumber, shared by the strict readers and readDigits, with
 * plainNumber as an exact fast path and from_chars behind it; formatNumber gives up decimals until
 * the text fits the field.
 */
#include "runtime/DbfFormat.h"

#include "runtime/Cp850.h"
#include "runtime/XBaseFunctions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace DbfFormat {
namespace {

    // Low byte first, as the header stores it: 0x1234 goes out as 0x34, then 0x12.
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

    // Each byte goes through quint8 first, so a byte above 0x7F in a signed char is not
    // sign-extended into the bits above it.
    quint16 getU16(const char *p)
    {
        return quint16(quint8(p[0]) | (quint8(p[1]) << 8));
    }

    quint32 getU32(const char *p)
    {
        return quint32(quint8(p[0])) | (quint32(quint8(p[1])) << 8) | (quint32(quint8(p[2])) << 16)
            | (quint32(quint8(p[3])) << 24);
    }

    // One to ten ASCII characters with a letter first, then letters, digits or underscores. "A_1"
    // passes, while "_A", "1A" and an eleven-character name fail.
    bool validName(const QString &name)
    {
        if (name.isEmpty() || name.size() > 10)
            return false;
        for (qsizetype i = 0; i < name.size(); ++i) {
            const QChar c = name.at(i);
            const bool letter = (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
            const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
            if (!(letter || (i > 0 && (digit || c == QLatin1Char('_')))))
                return false;
        }
        return true;
    }

    // Expects f.type already upper-case, as checkFields passes it; an empty string means the field
    // is acceptable.
    QString checkOne(const DBField &f)
    {
        if (!validName(f.name))
            return QStringLiteral("nome di campo non valido: \"%1\"").arg(f.name);
        switch (f.type) {
        case 'C':
            if (f.length < 1 || f.length > 254 || f.decimals != 0)
                return QStringLiteral(
                    "il campo %1 (C) deve essere lungo da 1 a 254 caratteri senza "
                    "decimali")
                    .arg(f.name);
            return {};
        case 'N':
        case 'F':
            // Decimals must leave room for a digit and the point: length 5 allows at most 3
            // decimals, as in "0.125". With no decimals, any length from 1 to 20 passes.
            if (f.length < 1 || f.length > 20 || f.decimals < 0
                || (f.decimals > 0 && f.decimals > f.length - 2))
                return QStringLiteral("il campo %1 (N) ha lunghezza o decimali non validi")
                    .arg(f.name);
            return {};
        case 'D':
            if (f.length != 8 || f.decimals != 0)
                return QStringLiteral("il campo %1 (D) deve essere lungo 8").arg(f.name);
            return {};
        case 'L':
            if (f.length != 1 || f.decimals != 0)
                return QStringLiteral("il campo %1 (L) deve essere lungo 1").arg(f.name);
            return {};
        default:
            return QStringLiteral("il campo %1 ha un tipo non gestito (%2)")
                .arg(f.name, QString(QLatin1Char(f.type)));
        }
    }

    // Spaces and NULs both count as blank, and a length of zero is blank.
    bool isBlank(const char *text, int length)
    {
        for (int i = 0; i < length; ++i) {
            if (text[i] != ' ' && text[i] != '\0')
                return false;
        }
        return true;
    }

    bool toNumber(const QVariant &value, double &out)
    {
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
            out = value.toDouble();
            return true;
        case QMetaType::Bool:
            return false;
        case QMetaType::QString: {
            const QString t = value.toString().trimmed();
            if (t.isEmpty()) {
                out = 0;
                return true;
            }
            bool ok = false;
            out = t.toDouble(&ok);
            return ok;
        }
        default: {
            bool ok = false;
            out = value.toDouble(&ok);
            return ok;
        }
        }
    }

} // namespace

// Type letters are compared upper-cased on a copy, and a name that appears twice in any case is
// refused. total starts at 1 like makeLayout's first offset, so the 65535 limit applies to the
// whole record length that buildHeader stores in 16 bits.
QString checkFields(const DBStructure &fields)
{
    if (fields.empty())
        return QStringLiteral("la tabella non ha campi");
    if (fields.size() > 1024)
        return QStringLiteral("la tabella ha troppi campi");
    int total = 1;
    for (size_t i = 0; i < fields.size(); ++i) {
        DBField f = fields[i];
        if (f.type >= 'a' && f.type <= 'z')
            f.type = char(f.type - 'a' + 'A');
        const QString why = checkOne(f);
        if (!why.isEmpty())
            return why;
        for (size_t j = 0; j < i; ++j) {
            if (fields[j].name.compare(f.name, Qt::CaseInsensitive) == 0)
                return QStringLiteral("il campo %1 compare due volte").arg(f.name);
        }
        total += f.length;
    }
    if (total > 65535)
        return QStringLiteral("il record è troppo lungo");
    return {};
}

// Does no checking of its own: names and type letters are upper-cased, and each field starts where
// the previous one ends, from byte 1. Three fields make a header of 32 + 3 * 32 + 1 = 129 bytes,
// the last byte being the end mark.
Layout makeLayout(const DBStructure &fields)
{
    Layout layout;
    layout.fields = fields;
    int offset = 1;
    for (DBField &f : layout.fields) {
        f.name = f.name.toUpper();
        if (f.type >= 'a' && f.type <= 'z')
            f.type = char(f.type - 'a' + 'A');
        layout.offsets.push_back(offset);
        offset += f.length;
    }
    layout.recordLength = offset;
    layout.headerLength = 32 + 32 * int(fields.size()) + 1;
    return layout;
}

// An invalid date is written as 1980-01-01. The year is stored as years after 1900, clamped to
// 0..255, so 2024 is 124 and 2300 is 255.
void setCountAndDate(char *head, quint32 count, const QDate &date)
{
    const QDate d = date.isValid() ? date : QDate(1980, 1, 1);
    head[1] = char(qBound(0, d.year() - 1900, 255));
    head[2] = char(d.month());
    head[3] = char(d.day());
    putU32(head + 4, count);
}

QByteArray buildHeader(const Layout &layout, quint32 count, const QDate &lastUpdate)
{
    // Zero-filled, so reserved bytes and the padding after each name are NUL. A name is cut to 10
    // bytes, which keeps byte 10 of its descriptor NUL.
    QByteArray h(layout.headerLength, '\0');
    char *p = h.data();
    p[0] = char(kVersion);
    setCountAndDate(p, count, lastUpdate);
    putU16(p + 8, quint16(layout.headerLength));
    putU16(p + 10, quint16(layout.recordLength));
    p[29] = char(kLanguage850);
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        const DBField &f = layout.fields[i];
        char *d = p + 32 + 32 * i;
        const QByteArray name = f.name.toLatin1();
        std::memcpy(d, name.constData(), size_t(qMin<qsizetype>(name.size(), 10)));
        d[11] = f.type;
        d[16] = char(f.length);
        d[17] = char(f.decimals);
    }
    p[layout.headerLength - 1] = kHeaderEnd;
    return h;
}

// Reads only the first 32 bytes. The low three bits of byte 0 must be 3. 65 bytes is the smallest
// header, that of one field, and 2 bytes the smallest record, byte 0 plus one character.
bool parsePrologue(
    const QByteArray &head, int &headerLength, int &recordLength, quint32 &count, QString &error)
{
    if (head.size() < 32) {
        error = QStringLiteral("il file è troppo corto per essere una tabella");
        return false;
    }
    const auto version = quint8(head[0]);
    if ((version & 0x07) != 0x03) {
        error = QStringLiteral("il file non è una tabella dBASE III");
        return false;
    }
    count = getU32(head.constData() + 4);
    headerLength = getU16(head.constData() + 8);
    recordLength = getU16(head.constData() + 10);
    if (headerLength < 65 || recordLength < 2) {
        error = QStringLiteral("l'intestazione della tabella è danneggiata");
        return false;
    }
    return true;
}

// header is taken at its full header length. Descriptors are read 32 bytes at a time from byte 32,
// until the end mark or until fewer than 32 bytes remain. Their lengths, added from byte 1, must
// come to recordLength exactly, or the header counts as damaged.
bool parseFields(const QByteArray &header, int recordLength, Layout &layout, QString &error)
{
    layout = Layout();
    layout.headerLength = int(header.size());
    layout.recordLength = recordLength;
    int offset = 1;
    for (int pos = 32; pos + 32 <= header.size(); pos += 32) {
        const char *d = header.constData() + pos;
        if (d[0] == kHeaderEnd)
            break;
        DBField f;
        int n = 0;
        while (n < 11 && d[n] != '\0')
            ++n;
        // A name runs up to 11 bytes or the first NUL, then is trimmed and upper-cased.
        f.name = QString::fromLatin1(d, n).trimmed().toUpper();
        f.type = d[11];
        if (f.type >= 'a' && f.type <= 'z')
            f.type = char(f.type - 'a' + 'A');
        f.length = quint8(d[16]);
        f.decimals = quint8(d[17]);
        if (f.type == 'C')
            f.decimals = 0; // some writers keep a high length byte there
        if (f.type != 'C' && f.type != 'N' && f.type != 'F' && f.type != 'D' && f.type != 'L') {
            error = QStringLiteral("il campo %1 ha un tipo non gestito (%2)")
                        .arg(f.name, QString(QLatin1Char(f.type)));
            return false;
        }
        if (f.length < 1) {
            error = QStringLiteral("il campo %1 ha lunghezza zero").arg(f.name);
            return false;
        }
        // A date is always eight digits; any other width cannot be read or
        // written as a date, so the table is refused rather than misread.
        if (f.type == 'D' && f.length != 8) {
            error = QStringLiteral("il campo data %1 è lungo %2 invece di 8")
                        .arg(f.name)
                        .arg(f.length);
            return false;
        }
        layout.fields.push_back(f);
        layout.offsets.push_back(offset);
        offset += f.length;
    }
    if (layout.fields.empty() || offset != recordLength) {
        error = QStringLiteral("l'intestazione della tabella è danneggiata");
        return false;
    }
    return true;
}

// Checks the date itself, so 1900-02-29 is refused (1900 divides by 100 but not by 400) while
// 2000-02-29 is kept. Any day not in its month gives a null QDate.
QDate calendarDate(int year, int month, int day)
{
    static constexpr int kMonthDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return QDate();
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    if (day > kMonthDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return QDate();
    // The day number of the proleptic Gregorian calendar, counted from a
    // March-first year so that the leap day ends it.
    const int a = (14 - month) / 12;
    const qint64 y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    // For 2000-01-01: a = 1, y = 6799 and m = 10, and 1 + 306 + 2481635 + 1699 - 67 + 16 - 32045 =
    // 2451545, that day's Julian day number.
    return QDate::fromJulianDay(
        day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045);
}

namespace {
    // The date of a D text "yyyymmdd"; null when blank or not a real date.
    QDate decodeDate(const char *text, int length)
    {
        // Only the first eight bytes are read, and any non-digit among them, as in "2024 1 5",
        // gives a null date.
        if (length < 8 || isBlank(text, length))
            return QDate();
        int v[8];
        for (int i = 0; i < 8; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return QDate();
            v[i] = text[i] - '0';
        }
        return calendarDate(
            v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]);
    }

    // The plain decimal numbers that fill N fields ("-12.50", "  3"), read
    // without the general parser: a sign, digits and at most one point,
    // nothing else, between first and end. With at most 15 significant digits
    // and 22 decimals both the digits and the power of ten are exact doubles,
    // so their quotient is the correctly rounded value, the same double the
    // general parser gives. False (out untouched) for anything else, which
    // the callers then read the general way.
    bool plainNumber(const char *first, const char *end, double &out)
    {
        static constexpr double kPowers[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
            1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
        const char *p = first;
        bool negative = false;
        if (p < end && (*p == '-' || *p == '+'))
            negative = *p++ == '-';
        unsigned long long digits = 0;
        int significant = 0; // digits after the leading zeros
        int decimals = -1; // digits after the point; -1 before it
        bool anyDigit = false;
        for (; p < end; ++p) {
            const char c = *p;
            if (c >= '0' && c <= '9') {
                // A sixteenth significant digit sends the text to the general parser, which keeps
                // digits below 10^15. Leading zeros do not count: "0005" has one significant digit
                // and "100" has three.
                if (significant == 15)
                    return false;
                digits = digits * 10 + unsigned(c - '0');
                if (digits != 0)
                    ++significant;
                if (decimals >= 0)
                    ++decimals;
                anyDigit = true;
            } else if (c == '.' && decimals < 0) {
                decimals = 0;
            } else {
                return false;
            }
        }
        // A lone sign or point has no digit and is refused. "-12.50" gives digits 1250 and
        // decimals 2, so 1250 / 1e2 = 12.5, negated to -12.5.
        if (!anyDigit || decimals > 22)
            return false;
        const double v = double(digits) / kPowers[decimals < 0 ? 0 : decimals];
        out = negative ? -v : v;
        return true;
    }
} // namespace

// Blank or padding-only text is 0. Otherwise the plain path is tried first, then from_chars in its
// general format. That format also takes exponents ("1e5" is 100000) and stops at the first
// character it cannot use, so "12abc" reads as 12; text it cannot start on reads as 0.
double parseNumber(const char *text, int length)
{
    int i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\0'))
        ++i;
    int end = length;
    while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\0'))
        --end;
    if (i >= end)
        return 0.0;
    double v = 0.0;
    if (plainNumber(text + i, text + end, v))
        return v;
    const char *first = text + i;
    if (*first == '+')
        ++first;
    const auto r = std::from_chars(first, text + end, v);
    if (r.ec != std::errc())
        return 0.0;
    return v;
}

// Leading blanks and NULs are skipped, and trailing padding may also include kFileEnd. Blank text
// returns true with first == end. For "  -3.50 " the result is negative, with 3 significant digits
// and 2 decimals. "-", "." and "1.2.3" return false and leave out unchanged.
bool scanNumber(const char *text, int length, NumberText &out)
{
    const char *p = text;
    const char *end = text + length;
    while (p < end && (*p == ' ' || *p == '\0'))
        ++p;
    // Blanks, NULs and an end-of-file mark that a short last record left in
    // the field end the text; before the number only blanks and NULs stand,
    // so a mark followed by digits is no padding but a damaged text.
    const auto padding = [](char c) { return c == ' ' || c == '\0' || c == kFileEnd; };
    const char *last = end;
    while (last > p && padding(last[-1]))
        --last;
    NumberText read;
    read.first = read.end = p;
    if (p == last) {
        out = read;
        return true;
    }
    read.blank = false;
    if (*p == '-' || *p == '+')
        read.negative = *p++ == '-';
    bool point = false;
    bool digit = false;
    for (; p < last; ++p) {
        if (*p >= '0' && *p <= '9') {
            digit = true;
            // Zeros before the first non-zero digit are not counted, so "0.05" has one significant
            // digit and two decimals.
            if (read.significant > 0 || *p != '0')
                ++read.significant;
            if (point)
                ++read.decimals;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!digit)
        return false;
    read.end = last;
    out = read;
    return true;
}

bool isNumberText(const char *text, int length)
{
    NumberText read;
    return scanNumber(text, length, read);
}

namespace {
    // The one reading of an N field's text, whether as a double or as its
    // digits: scanNumber's number, within what a field holds.
    bool scanFieldNumber(const char *text, int length, NumberText &out)
    {
        // Beyond what scanNumber checks, refuses more than kMostDecimals decimals or kMostDigits
        // significant digits; readNumberText skips this check.
        return scanNumber(text, length, out) && out.decimals <= kMostDecimals
            && out.significant <= kMostDigits;
    }

    // The correctly rounded double of the number scanNumber found.
    bool valueOf(const NumberText &read, double &out)
    {
        if (read.blank) {
            out = 0.0;
            return true;
        }
        double v = 0.0;
        if (!plainNumber(read.first, read.end, v)) {
            // More digits than a double holds exactly. from_chars takes no
            // '+' and no trailing point, both of which only drop out.
            const char *first = read.first + (*read.first == '+' || *read.first == '-' ? 1 : 0);
            const char *last = read.end[-1] == '.' ? read.end - 1 : read.end;
            const auto r = std::from_chars(first, last, v, std::chars_format::fixed);
            // The whole text must be consumed, or the value is refused.
            if (r.ec != std::errc() || r.ptr != last)
                return false;
            v = read.negative ? -v : v;
        }
        out = v;
        return true;
    }
} // namespace

bool readNumberGeneral(const char *text, int length, double &out)
{
    NumberText read;
    return scanFieldNumber(text, length, read) && valueOf(read, out);
}

bool readNumberText(const char *text, int length, double &out)
{
    NumberText read;
    return scanNumber(text, length, read) && valueOf(read, out);
}

// units is the number without its point: "-12.50" gives units -1250 and decimals 2. The sign and
// the point are skipped as non-digits, and the field limits of scanFieldNumber apply first.
bool readDigits(const char *text, int length, NumberDigits &out)
{
    NumberText read;
    if (!scanFieldNumber(text, length, read))
        return false;
    NumberDigits digits;
    digits.decimals = read.decimals;
    for (const char *p = read.first; p < read.end; ++p) {
        if (*p >= '0' && *p <= '9')
            digits.units = digits.units * 10 + (*p - '0');
    }
    if (read.negative)
        digits.units = -digits.units;
    out = digits;
    return true;
}

// A blank field is a valid empty date, returning true with a null out. Any other text returns true
// only when it is a real date; otherwise out is null.
bool readDate(const char *text, int length, QDate &out)
{
    out = QDate();
    if (isBlank(text, length))
        return true;
    out = decodeDate(text, length);
    return out.isValid();
}

// Numbers go through readNumber and dates through readDate, so unreadable text returns false with
// an invalid QVariant. decode would give 0 or a null date for the same text. C and L fields cannot
// fail.
bool decodeStrict(const DBField &field, const char *text, QVariant &value)
{
    switch (field.type) {
    case 'N':
    case 'F': {
        double v = 0.0;
        const bool ok = readNumber(text, field.length, v);
        value = ok ? QVariant(v) : QVariant();
        return ok;
    }
    case 'D': {
        QDate d;
        const bool ok = readDate(text, field.length, d);
        value = ok ? QVariant(d) : QVariant();
        return ok;
    }
    default:
        value = decode(field, text);
        return true;
    }
}

namespace {
    // The digits of a rounded number scaled by 10^decimals, written without
    // printf: the driver formats every N field of every record it writes.
    int formatScaled(long long scaled, int decimals, char *buf)
    {
        char digits[32];
        int n = 0;
        const bool negative = scaled < 0;
        // Negating in unsigned arithmetic also handles the smallest long long, whose positive
        // value does not fit in a long long.
        unsigned long long v
            = negative ? 0ULL - (unsigned long long)scaled : (unsigned long long)scaled;
        do {
            digits[n++] = char('0' + v % 10);
            v /= 10;
        } while (v > 0 || n <= decimals);
        int len = 0;
        if (negative)
            buf[len++] = '-';
        for (int i = n - 1; i >= 0; --i) {
            buf[len++] = digits[i];
            if (i == decimals && decimals > 0)
                buf[len++] = '.';
        }
        return len;
    }
} // namespace

// Tries decimals, then one fewer each time down to none, and takes the first text that fits,
// right-aligned with leading spaces. 123.456 in length 6 with 2 decimals is "123.46", and in
// length 5 it drops to "123.5". 123456 in length 5 fails at every step, as do NaN and infinities.
bool formatNumber(double value, int length, int decimals, char *out)
{
    if (!std::isfinite(value))
        return false;
    char buf[400];
    for (int d = decimals; d >= 0; --d) {
        const double r = Round(value, d);
        int n = 0;
        // Below 1e15 with fewer than 16 decimals, the value is scaled to an integer and written
        // digit by digit; larger values go to to_chars.
        if (std::abs(r) < 1e15 && d < 16) {
            static constexpr double kPowers[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
            const long long scaled = std::llround(r * kPowers[d]);
            n = formatScaled(scaled, d, buf);
            if (scaled == 0 && n > 0 && buf[0] == '-')
                n = formatScaled(0, d, buf); // never "-0.0"
        } else {
            // to_chars writes what printf's "%.*f" writes in the C locale,
            // whatever locale the process is in.
            const auto written = std::to_chars(
                buf, buf + sizeof buf, r == 0.0 ? 0.0 : r, std::chars_format::fixed, d);
            n = written.ec == std::errc() ? int(written.ptr - buf) : -1;
        }
        if (n > 0 && n < int(sizeof buf) && n <= length) {
            std::memset(out, ' ', size_t(length - n));
            std::memcpy(out + (length - n), buf, size_t(n));
            return true;
        }
    }
    return false;
}

// The lenient reading: damaged number text gives 0 and a bad date a null QDate. An L field is true
// only for T, t, Y or y in its first byte, so a blank or '?' reads as false.
QVariant decode(const DBField &field, const char *text)
{
    switch (field.type) {
    case 'C':
        return Cp850::toUnicode(text, field.length);
    case 'N':
    case 'F':
        return parseNumber(text, field.length);
    case 'D':
        return decodeDate(text, field.length);
    case 'L':
        return text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y';
    default:
        return {};
    }
}

// Fills exactly field.length bytes of out, and sets error only when it returns false. A null value
// writes a blank field for every handled type.
bool encode(const DBField &field, const QVariant &value, char *out, QString &error)
{
    const int len = field.length;
    switch (field.type) {
    case 'C': {
        if (value.isNull()) {
            std::memset(out, ' ', size_t(len));
            return true;
        }
        // A date in a C field is written through DToC and cut to the field's length.
        if (value.typeId() == QMetaType::QDate) {
            const QByteArray t = DToC(value.toDate()).toLatin1();
            const int n = int(qMin<qsizetype>(t.size(), len));
            std::memcpy(out, t.constData(), size_t(n));
            std::memset(out + n, ' ', size_t(len - n));
            return true;
        }
        // Text longer than the field is cut, as every dBASE writer does.
        const int n = Cp850::encodeInto(value.toString(), out, len);
        std::memset(out + n, ' ', size_t(len - n));
        return true;
    }
    case 'N':
    case 'F': {
        if (value.isNull()) {
            std::memset(out, ' ', size_t(len));
            return true;
        }
        double v = 0;
        if (!toNumber(value, v)) {
            error = QStringLiteral("il valore \"%1\" non è un numero").arg(value.toString());
            return false;
        }
        if (!formatNumber(v, len, field.decimals, out)) {
            error = QStringLiteral("il valore %1 non entra nel campo %2 (N %3.%4)")
                        .arg(QString::number(v, 'g', 15), field.name)
                        .arg(len)
                        .arg(field.decimals);
            return false;
        }
        return true;
    }
    case 'D': {
        QDate d;
        // Dates and date-times give their date. A string with '/' goes through CToD and any other
        // string through SToD, while an empty string leaves a blank field; other non-null types
        // are refused.
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
            d = value.toDate();
        } else if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (!t.isEmpty()) {
                d = t.contains(QLatin1Char('/')) ? CToD(t) : SToD(t);
                if (!d.isValid()) {
                    error = QStringLiteral("\"%1\" non è una data").arg(t);
                    return false;
                }
            }
        } else if (!value.isNull()) {
            error = QStringLiteral("il valore per il campo %1 non è una data").arg(field.name);
            return false;
        }
        if (!d.isValid()) {
            std::memset(out, ' ', size_t(len));
            return true;
        }
        const QByteArray t = DToS(d).toLatin1();
        // Anything but eight characters from DToS is refused rather than written into an
        // eight-byte field.
        if (t.size() != 8) {
            error = QStringLiteral("la data non entra nel campo %1").arg(field.name);
            return false;
        }
        std::memcpy(out, t.constData(), 8);
        std::memset(out + 8, ' ', size_t(len - 8));
        return true;
    }
    case 'L': {
        bool b = false;
        // The strings T, Y, .T. and S, trimmed and in any case, are true and every other string is
        // false; other types follow QVariant::toBool.
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed().toUpper();
            b = t == QLatin1String("T") || t == QLatin1String("Y") || t == QLatin1String(".T.")
                || t == QLatin1String("S");
        } else {
            b = value.toBool();
        }
        // A null value writes a blank, neither T nor F.
        out[0] = value.isNull() ? ' ' : (b ? 'T' : 'F');
        std::memset(out + 1, ' ', size_t(len - 1));
        return true;
    }
    default:
        error = QStringLiteral("tipo di campo non gestito");
        return false;
    }
}

} // namespace DbfFormat
