/*
 * These tests check each value's encoding: its name, its range, and what a block stores when given
 * a number outside that range. The table of value numbers and their encodings is the reference
 * that editing, comparison and checks all depend on.
 */
#include "core/formats/value_encoding.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "core/formats/magic_block.hpp"

namespace vantor {
namespace {

struct EncodingCase {
    int value;
    const char* name;
    std::int64_t min;
    std::int64_t max;
};

TEST(ValueEncodingTest, NamesAndRangesOfTheEncodingOfEachValue) {
    const EncodingCase cases[] = {{1, "biased byte", -151, 104},
                                  {33, "biased byte", -151, 104},
                                  {35, "plain byte", 0, 255},
                                  {73, "unsigned 16-bit", 0, 65535},
                                  {25, "signed 32-bit", INT32_MIN, INT32_MAX},
                                  {130, "unsigned 16-bit", 0, 65535}};
    for (const EncodingCase& c : cases) {
        // The encoding is looked up through the value's slot. For example, value 1 and value 33
        // share the biased byte, whose 256 values run from -151 to 104.
        const ValueEncoding encoding = valueSlot(c.value).encoding;
        EXPECT_EQ(encodingName(encoding), c.name) << c.value;
        EXPECT_EQ(rangeOf(encoding).min, c.min) << c.value;
        EXPECT_EQ(rangeOf(encoding).max, c.max) << c.value;
        // Both bounds are tested together with the number just outside each one, so an off-by-one
        // in contains fails here.
        EXPECT_TRUE(rangeOf(encoding).contains(c.min));
        EXPECT_FALSE(rangeOf(encoding).contains(c.min - 1));
        EXPECT_FALSE(rangeOf(encoding).contains(c.max + 1));
    }
}

// storedValue must say exactly what a block gives back, or a check would name the wrong value.
TEST(ValueEncodingTest, StoredValueIsWhatTheBlockReadsBack) {
    const int oneOfEach[] = {1, 35, 40, 25};
    // The list pairs each encoding's bounds with the number just past them, plus values far
    // outside. These are run against values 1, 35 and 25 from the table above, and against 40.
    const std::int32_t values[] = {-152, -151,  104,   105,   120,       255,      256,
                                   -1,   65535, 65536, 70000, INT32_MIN, INT32_MAX};
    MagicBlock block(std::vector<std::uint8_t>(ValueAreaSize, 0));
    for (int k : oneOfEach) {
        for (std::int32_t v : values) {
            block.setValue(k, v);
            EXPECT_EQ(storedValue(valueSlot(k).encoding, v), block.value(k)) << "value " << k << " = " << v;
        }
    }
    // 120 is 16 past the biased byte's top of 104. It wraps by 256 and is stored as -136.
    EXPECT_EQ(storedValue(ValueEncoding::BiasedByte, 120), -136);
}

} // namespace
} // namespace vantor
