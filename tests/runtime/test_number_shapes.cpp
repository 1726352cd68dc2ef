#include "runtime/NumberShapes.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

// A field read through the shapes of its last numbers gives, text after
// text, what the byte-by-byte reader gives: the value to the last bit and
// the refusal alike. Every text over an alphabet of the bytes that matter is
// read in turn by one field's shapes, so each is read both as a new shape
// and as one seen before, with changing garbage past the field's end.
namespace {

struct Field
{
    std::array<char, 8> bytes {}; // eight readable bytes, the field first
    int length = 1;
};

std::string shown(const Field &f)
{
    std::string s;
    for (int i = 0; i < f.length; ++i) {
        const unsigned char c = static_cast<unsigned char>(f.bytes[size_t(i)]);
        s += (c >= 0x20 && c < 0x7f) ? std::string(1, char(c)) : "\\x" + std::to_string(c);
    }
    return '"' + s + "\" (" + std::to_string(f.length) + ')';
}

// False, with a failure, when the two readers differ on the text.
bool readsAsTheByteReader(NumberShapes &shapes, const Field &f)
{
    double byShape = 123.0;
    double byByte = 456.0;
    const bool shapeOk = shapes.read(f.bytes.data(), f.length, byShape);
    const bool byteOk = DbfFormat::readNumber(f.bytes.data(), f.length, byByte);
    if (shapeOk != byteOk) {
        ADD_FAILURE() << shown(f) << ": accepted " << shapeOk << " vs " << byteOk;
        return false;
    }
    if (byteOk && std::memcmp(&byShape, &byByte, sizeof byShape) != 0) {
        ADD_FAILURE() << shown(f) << ": " << byShape << " vs " << byByte;
        return false;
    }
    return true;
}

// Every text of the length over the alphabet, twice over (the second time
// every shape has been seen), through one field's shapes.
bool everyText(int length, const std::string &alphabet)
{
    const std::string garbage = std::string("9.-+ \x1a\x80x") + '\0';
    NumberShapes shapes;
    for (int round = 0; round < 2; ++round) {
        Field f;
        f.length = length;
        std::array<size_t, 8> digit {};
        for (size_t count = 0;; ++count) {
            for (int i = 0; i < 8; ++i)
                f.bytes[size_t(i)] = i < length ? alphabet[digit[size_t(i)]]
                                                : garbage[(count + size_t(i)) % garbage.size()];
            if (!readsAsTheByteReader(shapes, f))
                return false;
            int i = 0;
            while (i < length && ++digit[size_t(i)] == alphabet.size())
                digit[size_t(i++)] = 0;
            if (i == length)
                break;
        }
    }
    return true;
}

TEST(NumberShapes, EveryTextOfUpToSixBytes)
{
    const std::string alphabet = std::string(" 079.-+\x1ax") + '\0';
    for (int length = 1; length <= 6; ++length)
        ASSERT_TRUE(everyText(length, alphabet)) << "length " << length;
}

TEST(NumberShapes, EveryTextOfSevenAndEightBytes)
{
    for (int length = 7; length <= 8; ++length)
        ASSERT_TRUE(everyText(length, std::string(" 18.-") + '\0')) << "length " << length;
}

// A column as a writer leaves it: a few shapes over and over with changing
// digits, now and then a damaged or unusual text in one of them.
TEST(NumberShapes, AColumnOfWrittenNumbers)
{
    std::mt19937 random(2412);
    for (int length = 1; length <= 8; ++length) {
        NumberShapes shapes;
        for (int n = 0; n < 40000; ++n) {
            Field f;
            f.length = length;
            const int decimals = length > 2 ? int(random() % 3) : 0;
            const double value = double(int(random() % 200001) - 100000) / 100.0;
            char text[64];
            std::snprintf(text, sizeof text, "%*.*f", length, decimals, value);
            if (int(std::strlen(text)) > length)
                std::snprintf(text, sizeof text, "%*d", length, int(random() % 10));
            std::memcpy(f.bytes.data(), text, size_t(length));
            if (random() % 50 == 0) // damage, or a blank, a NUL, an end mark
                f.bytes[random() % size_t(length)] = "x \0\x1a.-"[random() % 6];
            for (int i = length; i < 8; ++i)
                f.bytes[size_t(i)] = char(random());
            ASSERT_TRUE(readsAsTheByteReader(shapes, f));
        }
    }
}

TEST(NumberShapes, LongerFieldsAreReadByteByByte)
{
    const char text[] = "      -12345.678";
    NumberShapes shapes;
    double v = 0;
    ASSERT_TRUE(shapes.read(text, 16, v));
    EXPECT_EQ(v, -12345.678);
}

} // namespace
