/*
 * Converts between code page 850 bytes and Unicode text. Decoding passes bytes below 0x80 through
 * and maps the rest through kHighHalf. Encoding builds, on first use, a copy of that table sorted
 * by code point, and looks up each character in it by binary search. sameText compares without
 * building a string. fromUnicode sizes its buffer at one byte per UTF-16 unit, then lets
 * encodeInto say how many bytes it used.
 */
#include "runtime/Cp850.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {
// Unicode code points of the bytes 0x80 to 0xFF; the lower half is ASCII.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x00C7,
    0x00FC,
    0x00E9,
    0x00E2,
    0x00E4,
    0x00E0,
    0x00E5,
    0x00E7,
    0x00EA,
    0x00EB,
    0x00E8,
    0x00EF,
    0x00EE,
    0x00EC,
    0x00C4,
    0x00C5,
    0x00C9,
    0x00E6,
    0x00C6,
    0x00F4,
    0x00F6,
    0x00F2,
    0x00FB,
    0x00F9,
    0x00FF,
    0x00D6,
    0x00DC,
    0x00F8,
    0x00A3,
    0x00D8,
    0x00D7,
    0x0192,
    0x00E1,
    0x00ED,
    0x00F3,
    0x00FA,
    0x00F1,
    0x00D1,
    0x00AA,
    0x00BA,
    0x00BF,
    0x00AE,
    0x00AC,
    0x00BD,
    0x00BC,
    0x00A1,
    0x00AB,
    0x00BB,
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x00C1,
    0x00C2,
    0x00C0,
    0x00A9,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x00A2,
    0x00A5,
    0x2510,
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x00E3,
    0x00C3,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x00A4,
    0x00F0,
    0x00D0,
    0x00CA,
    0x00CB,
    0x00C8,
    0x0131,
    0x00CD,
    0x00CE,
    0x00CF,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x00A6,
    0x00CC,
    0x2580,
    0x00D3,
    0x00DF,
    0x00D4,
    0x00D2,
    0x00F5,
    0x00D5,
    0x00B5,
    0x00FE,
    0x00DE,
    0x00DA,
    0x00DB,
    0x00D9,
    0x00FD,
    0x00DD,
    0x00AF,
    0x00B4,
    0x00AD,
    0x00B1,
    0x2017,
    0x00BE,
    0x00B6,
    0x00A7,
    0x00F7,
    0x00B8,
    0x00B0,
    0x00A8,
    0x00B7,
    0x00B9,
    0x00B3,
    0x00B2,
    0x25A0,
    0x00A0,
};

// One pair of the reverse table: a code point and the byte whose decoding gives it.
struct ReverseEntry
{
    char16_t unicode;
    unsigned char byte;
};

// The high half sorted by code point, for encoding by binary search.
const std::array<ReverseEntry, 128> &reverseTable()
{
    // A function-local static, so the table is built once, on the first encoding of a non-ASCII
    // character, and C++ makes that initialisation thread-safe.
    static const std::array<ReverseEntry, 128> table = [] {
        std::array<ReverseEntry, 128> t {};
        for (int i = 0; i < 128; ++i)
            t[i] = { kHighHalf[i], static_cast<unsigned char>(0x80 + i) };
        // lower_bound in encodeChar needs this order; unsorted, lookups would miss entries and
        // encode them as '?'.
        std::sort(t.begin(), t.end(),
            [](const ReverseEntry &a, const ReverseEntry &b) { return a.unicode < b.unicode; });
        return t;
    }();
    return table;
}

char encodeChar(char16_t c)
{
    if (c < 0x80)
        return char(c);
    const auto &table = reverseTable();
    // The first entry not below c; it is the answer only if its code point equals c.
    auto it = std::lower_bound(table.begin(), table.end(), c,
        [](const ReverseEntry &e, char16_t v) { return e.unicode < v; });
    if (it != table.end() && it->unicode == c)
        return char(it->byte);
    return '?';
}
} // namespace

namespace Cp850 {

QString toUnicode(const char *bytes, int length)
{
    // Uninitialized is enough because the loop writes all length positions.
    QString text(length, Qt::Uninitialized);
    QChar *out = text.data();
    for (int i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = QChar(b < 0x80 ? char16_t(b) : kHighHalf[b - 0x80]);
    }
    return text;
}

bool sameText(const QString &text, const char *bytes, int length)
{
    // Each byte decodes to exactly one UTF-16 unit, so different lengths can never match.
    if (text.size() != length)
        return false;
    const QChar *in = text.constData();
    for (int i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (in[i].unicode() != (b < 0x80 ? char16_t(b) : kHighHalf[b - 0x80]))
            return false;
    }
    return true;
}

QByteArray fromUnicode(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    const int n = encodeInto(text, bytes.data(), int(text.size()));
    // A surrogate pair is two units but one byte, so n can fall short: three units holding one
    // pair give two bytes.
    bytes.truncate(n);
    return bytes;
}

int encodeInto(const QString &text, char *out, int width)
{
    int n = 0;
    const QChar *in = text.constData();
    const qsizetype size = text.size();
    // Stops once width bytes are written, and the rest of the text is dropped.
    for (qsizetype i = 0; i < size && n < width; ++i) {
        char16_t c = in[i].unicode();
        // A high surrogate with nothing after it goes to encodeChar instead, which finds no entry
        // for it and gives '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < size) {
            ++i; // a character outside the basic plane has no code in 850
            out[n++] = '?';
            continue;
        }
        out[n++] = encodeChar(c);
    }
    return n;
}

} // namespace Cp850
