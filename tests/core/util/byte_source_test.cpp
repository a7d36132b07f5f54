#include "core/util/byte_source.hpp"

#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/platform/file_system.hpp"
#include "core/platform/io_error.hpp"
#include "tests/support/error_code_of.hpp"
#include "tests/support/temp_folder.hpp"

namespace vantor {
namespace {

using support::errorCodeOf;
using support::TempFolder;

// The same bytes read from memory and from a file give the same words and the same refusals, so
// that a format's one reader serves both.
TEST(ByteSourceTest, MemoryAndFileReadAlike) {
    const std::vector<std::uint8_t> bytes = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70};
    TempFolder folder;
    ReadOnlyFile file(folder.write("b.bin", bytes));
    ByteSource sources[] = {ByteSource(bytes), ByteSource(file)};
    for (ByteSource& source : sources) {
        EXPECT_EQ(source.size(), 7u);
        EXPECT_EQ(source.readU16(5), 0x7060);
        EXPECT_EQ(source.readU32(1), 0x50403020u);
        std::array<std::uint8_t, 3> part{};
        source.readAt(4, part);
        EXPECT_EQ(part, (std::array<std::uint8_t, 3>{0x50, 0x60, 0x70}));
        EXPECT_EQ(errorCodeOf([&] { source.readU16(6); }), IoError::ReadBeyondEnd);
        EXPECT_EQ(errorCodeOf([&] { source.readU32(0xFFFFFFFFFFFFFFFEu); }), IoError::ReadBeyondEnd);
    }
}

} // namespace
} // namespace vantor
