/*
 * Tests three integer readers. parseInteger either converts a whole string to an int32 or refuses
 * it. scanMagicNumber reads as far as it can and gives a number for every text here, 0 when
 * nothing is read. readMagicNumber reports where such a reading stopped. The first two are
 * table-driven parameterised tests; the third loops over its own table and also checks that its
 * value equals scanMagicNumber's for the same text.
 */
#include "core/util/integer_text.hpp"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace vantor {
namespace {

struct ParseCase {
    const char* name;
    std::string text;
    // nullopt means the text must be refused.
    std::optional<std::int32_t> expected;
};

class ParseIntegerTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseIntegerTest, ConvertsOrRefuses) {
    // The values are compared as optionals, so a refusal and a result of zero differ.
    EXPECT_EQ(parseInteger(GetParam().text), GetParam().expected);
}

// The table sets out parseInteger's rules. Spaces are allowed only in front, and a sign only
// before decimal digits. The hex prefixes are $, 0x, 0X and a lone x. Hex is taken as a 32-bit
// pattern, so $FFFFFFFF is -1 while $100000000 is refused, and decimal must stay within the int32
// range.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseIntegerTest,
    ::testing::Values(
        ParseCase{"Decimal", "17", 17}, ParseCase{"LeadingSpaces", "  5", 5},
        ParseCase{"TrailingSpace", "5 ", std::nullopt}, ParseCase{"Empty", "", std::nullopt},
        ParseCase{"SpacesOnly", "   ", std::nullopt}, ParseCase{"Plus", "+8", 8},
        ParseCase{"Minus", "-1", -1}, ParseCase{"SignAlone", "-", std::nullopt},
        ParseCase{"Dollar", "$A", 10}, ParseCase{"ZeroX", "0x11", 17}, ParseCase{"UpperZeroX", "0X1f", 31},
        ParseCase{"LoneX", "x40", 64}, ParseCase{"PrefixAlone", "$", std::nullopt},
        ParseCase{"ZeroXAlone", "0x", std::nullopt}, ParseCase{"SignBeforeHex", "-$5", std::nullopt},
        ParseCase{"HexBadDigit", "$4G", std::nullopt}, ParseCase{"Letters", "abc", std::nullopt},
        ParseCase{"Int32Min", "-2147483648", INT32_MIN}, ParseCase{"Int32Max", "2147483647", INT32_MAX},
        ParseCase{"PastInt32Max", "2147483648", std::nullopt},
        ParseCase{"PastInt32Min", "-2147483649", std::nullopt}, ParseCase{"HexPattern", "$FFFFFFFF", -1},
        ParseCase{"HexHighBit", "$80000000", INT32_MIN},
        ParseCase{"HexPast32Bits", "$100000000", std::nullopt},
        ParseCase{"HexLeadingZeros", "$000000040", 64}),
    [](const auto& info) { return info.param.name; });

struct ScanCase {
    const char* name;
    std::string text;
    // The value read; it is 0 where nothing could be read.
    std::int32_t expected;
};

class ScanMagicNumberTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanMagicNumberTest, ReadsLeniently) {
    EXPECT_EQ(scanMagicNumber(GetParam().text), GetParam().expected);
}

// Reading stops at the first unfit character and keeps what came before it. A sign is kept only
// when the digits run to the end of the text, hex reads eight digits at most, and a tab in front
// counts as text and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScanMagicNumberTest,
    ::testing::Values(ScanCase{"Decimal", "42", 42}, ScanCase{"Negative", "-7", -7},
                      ScanCase{"Plus", "+7", 7}, ScanCase{"Empty", "", 0}, ScanCase{"SpacesOnly", "   ", 0},
                      ScanCase{"LeadingSpaces", "  12", 12}, ScanCase{"StopsAtLetter", "12abc", 12},
                      ScanCase{"SignDroppedWhenStopped", "-5x", 5}, ScanCase{"SignDroppedAtSpace", "-5 ", 5},
                      ScanCase{"LoneX", "x", 0}, ScanCase{"LoneSign", "-", 0},
                      ScanCase{"Dollar", "$FFFF", 0xFFFF}, ScanCase{"ZeroX", "0x1F", 31},
                      ScanCase{"HexStopsAtBadDigit", "$12G4", 0x12},
                      ScanCase{"HexEightDigitsAtMost", "$123456789", 0x12345678},
                      ScanCase{"HexPattern", "$FFFFFFFF", -1}, ScanCase{"SignBeforeHex", "-$5", 0},
                      ScanCase{"SignBeforeZeroX", "+0x5", 0}, ScanCase{"Int32Min", "-2147483648", INT32_MIN},
                      // Decimal digits accumulate modulo 2^32.
                      ScanCase{"WrapsPast32Bits", "4294967297", 1},
                      ScanCase{"WrapsToNegative", "2147483648", INT32_MIN},
                      ScanCase{"TabIsNoSpace", "\t5", 0}),
    [](const auto& info) { return info.param.name; });

struct ReadingCase {
    const char* name;
    std::string text;
    // Index where the reading stopped.
    std::size_t end;
    // Number of digits taken, not counting a sign or a hex prefix.
    std::size_t digitCount;
    // True here when the decimal number as written lies outside the int32 range, even where the
    // sign is then dropped.
    bool beyond32Bits;
};

// Where the reading stops is what a check reports; the value itself is tested above.
TEST(ReadMagicNumberTest, TellsWhereTheReadingStopped) {
    // For example, "$123456789" stops at index 9, after the prefix and eight digits, leaving the
    // ninth digit unread; "-$5" stops at 1, just past the sign, having taken no digit.
    const ReadingCase cases[] = {
        {"Whole", "  -42", 5, 2, false},
        {"StopsAtLetter", "12abc", 2, 2, false},
        {"LoneSign", "-", 1, 0, false},
        {"SignBeforeHex", "-$5", 1, 0, false},
        {"NinthHexDigit", "$123456789", 9, 8, false},
        {"Int32Min", "-2147483648", 11, 10, false},
        {"PastInt32Max", "2147483648", 10, 10, true},
        {"PastInt32MinStopped", "-2147483649x", 11, 10, true},
        {"Empty", "", 0, 0, false},
    };
    for (const ReadingCase& c : cases) {
        const MagicNumberReading reading = readMagicNumber(c.text);
        EXPECT_EQ(reading.end, c.end) << c.name;
        EXPECT_EQ(reading.digitCount, c.digitCount) << c.name;
        EXPECT_EQ(reading.beyond32Bits, c.beyond32Bits) << c.name;
        // Ties the reading's value to scanMagicNumber, so the two cannot drift apart.
        EXPECT_EQ(reading.value, scanMagicNumber(c.text)) << c.name;
    }
}

} // namespace
} // namespace vantor
