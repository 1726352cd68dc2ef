#pragma once

#include "runtime/DbfFormat.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// The shapes of the last numbers read from one N field of at most eight
// bytes: where its digits stand and, byte for byte, what stands around them
// (blanks, a sign, the point). A column's numbers repeat a few shapes
// ("  12.30", " -12.30", "   5.30"), and a text of a shape seen before reads
// as that text did but for its digits, which are then taken eight at a time
// instead of one by one. The first text of a shape is read by
// DbfFormat::readNumber, which decides it: the value and the refusal are
// always the ones it gives.
//
// read() needs eight readable bytes at the field's text, whatever its length
// (the bytes past it are ignored).
class NumberShapes
{
public:
    bool read(const char *text, int length, double &out)
    {
        if constexpr (std::endian::native != std::endian::little)
            return DbfFormat::readNumber(text, length, out);
        if (length < 1 || length > 8)
            return DbfFormat::readNumber(text, length, out);
        std::uint64_t w;
        std::memcpy(&w, text, sizeof w);
        w &= bytesBelow(length);
        const std::uint64_t values = w ^ (kOnes * '0'); // a digit's byte becomes its value
        const std::uint64_t digits = digitBytes(values) & bytesBelow(length);
        for (const Shape &s : m_shapes) {
            if (s.digits == digits && (w & ~s.digitBytes) == s.others) {
                std::uint64_t v = values & s.digitBytes;
                v = ((v & s.keep) | ((v & s.moveUp) << 8)) << s.align;
                const double number = double(eightDigits(v)) / s.divisor;
                out = s.negative ? -number : number;
                return true;
            }
        }
        if (DbfFormat::readPlainNumber(text, length, out)) {
            learn(w, digits);
            return true;
        }
        return DbfFormat::readNumberGeneral(text, length, out);
    }

private:
    static constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    static constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    static constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;

    struct Shape
    {
        std::uint64_t digits = 1; // the high bit of each digit's byte; 1 matches nothing
        std::uint64_t digitBytes = 0; // the digits' bytes whole
        std::uint64_t others = 0; // every other byte of the field as it was
        std::uint64_t keep = ~0ULL; // the digits from the point on stay...
        std::uint64_t moveUp = 0; // ...those before it move up over it
        int align = 0; // then up again, until the last digit is the top byte
        double divisor = 1.0; // ten to the number of decimals
        bool negative = false;
    };

    // The bytes below byte n, n 0-8.
    static constexpr std::uint64_t bytesBelow(int n)
    {
        return n >= 8 ? ~0ULL : (1ULL << (8 * n)) - 1;
    }
    // The high bit of each byte of w that is zero; exact, no carry crosses
    // from one byte to the next.
    static constexpr std::uint64_t zeroBytes(std::uint64_t w)
    {
        return ~(((w & kLow7) + kLow7) | w | kLow7);
    }
    // The high bit of each byte of values (a text xor '0') below ten: a digit.
    static constexpr std::uint64_t digitBytes(std::uint64_t values)
    {
        return ~(((values & kLow7) + kOnes * (0x80 - 10)) | values) & kHigh;
    }
    // The number eight digit values spell, the lowest byte the first digit.
    static constexpr std::uint32_t eightDigits(std::uint64_t v)
    {
        v = v * 10 + (v >> 8);
        v = (((v & 0x000000ff000000ffULL) * (100 + (1000000ULL << 32)))
                + (((v >> 16) & 0x000000ff000000ffULL) * (1 + (10000ULL << 32))))
            >> 32;
        return std::uint32_t(v);
    }

    // Keeps the shape of a text the plain reader has just read (w: its bytes
    // within the field), in place of the oldest one.
    void learn(std::uint64_t w, std::uint64_t digits)
    {
        static constexpr double kPowers[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7 };
        Shape s;
        s.digits = digits;
        s.digitBytes = (digits >> 7) * 0xff;
        s.others = w & ~s.digitBytes;
        int last = digits == 0 ? 7 : 7 - std::countl_zero(digits) / 8; // the last digit's byte
        int decimals = 0;
        if (const std::uint64_t point = zeroBytes(w ^ (kOnes * '.')) & ~s.digitBytes & kHigh;
            point != 0 && digits != 0) {
            const int at = std::countr_zero(point) / 8;
            s.keep = ~bytesBelow(at + 1);
            s.moveUp = bytesBelow(at);
            for (int i = at + 1; i < 8; ++i)
                decimals += int((digits >> (8 * i + 7)) & 1);
            if (last < at)
                last = at; // a trailing point: the digits before it move up to it
        }
        s.align = 8 * (7 - last);
        s.divisor = kPowers[decimals];
        s.negative = (zeroBytes(w ^ (kOnes * '-')) & ~s.digitBytes & kHigh) != 0;
        m_shapes[m_next] = s;
        m_next = (m_next + 1) % m_shapes.size();
    }

    std::array<Shape, 4> m_shapes;
    std::size_t m_next = 0;
};
