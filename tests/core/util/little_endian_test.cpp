/*
 * Tests the little-endian word helpers. readU16 and readU32 read the low byte first, and writeU16
 * and writeU32 lay words out the same way. All of them, and byteRange, raise IoError ReadBeyondEnd
 * for a range that does not fit and leave the bytes untouched.
 */
#include "core/util/little_endian.hpp"

#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/platform/io_error.hpp"
#include "tests/support/error_code_of.hpp"

namespace vantor {
namespace {

using support::errorCodeOf;

// Two short of the largest offset, so offset plus a width of 2 or 4 wraps past 2^64 and only a
// check that cannot overflow refuses it.
constexpr std::uint64_t Far = std::numeric_limits<std::uint64_t>::max() - 1;

TEST(LittleEndianTest, ReadsTheLowByteFirst) {
    const std::vector<std::uint8_t> bytes = {0x01, 0x02, 0x03, 0x04, 0x05};
    EXPECT_EQ(readU16(bytes, 0), 0x0201);
    EXPECT_EQ(readU16(bytes, 3), 0x0504);
    // Bytes 1 to 4 are 02 03 04 05, and read low byte first they give 0x05040302.
    EXPECT_EQ(readU32(bytes, 1), 0x05040302u);
}

// A range taken from a file may point anywhere: one that does not fit, also one whose end would
// wrap round past 2^64, is the file's "Read beyond end of file" and touches nothing.
TEST(LittleEndianTest, ARangeThatDoesNotFitIsReadBeyondEnd) {
    std::vector<std::uint8_t> bytes(6, 0xAB);
    const struct {
        const char* name;
        std::uint64_t offset;
        std::uint64_t width;
    } cases[] = {
        {"word cut off by the end", 5, 2},
        {"word behind the end", 6, 2},
        {"long word cut off", 3, 4},
        {"offset that wraps", Far, 4},
    };
    for (const auto& c : cases) {
        const auto read = [&] { return c.width == 2 ? readU16(bytes, c.offset) : readU32(bytes, c.offset); };
        EXPECT_EQ(errorCodeOf(read), IoError::ReadBeyondEnd) << c.name;
        const auto write = [&] {
            c.width == 2 ? writeU16(bytes, c.offset, 0) : writeU32(bytes, c.offset, 0);
        };
        EXPECT_EQ(errorCodeOf(write), IoError::ReadBeyondEnd) << c.name;
        // A refused write must leave all six bytes as they were, not write the part that fits.
        EXPECT_EQ(bytes, std::vector<std::uint8_t>(6, 0xAB)) << c.name;
    }
    EXPECT_EQ(errorCodeOf([&] { byteRange(bytes, 2, Far); }), IoError::ReadBeyondEnd);
    // An empty range that ends exactly at the end is allowed.
    EXPECT_TRUE(byteRange(bytes, 6, 0).empty());
}

TEST(LittleEndianTest, WrittenWordsReadBack) {
    std::vector<std::uint8_t> bytes(7, 0);
    writeU32(bytes, 3, 0xDEADBEEF);
    writeU16(bytes, 0, 0xCAFE);
    // 0xCAFE at offset 0 is stored as FE CA; byte 2 stays 0 between the two words.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xFE, 0xCA, 0, 0xEF, 0xBE, 0xAD, 0xDE}));
    EXPECT_EQ(readU32(bytes, 3), 0xDEADBEEFu);
    EXPECT_EQ(readU16(bytes, 0), 0xCAFE);
}

} // namespace
} // namespace vantor
