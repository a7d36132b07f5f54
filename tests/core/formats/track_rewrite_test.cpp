#include "core/formats/track_rewrite.hpp"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/formats/track_checksum.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/io_error.hpp"
#include "core/util/little_endian.hpp"
#include "tests/support/error_code_of.hpp"
#include "tests/support/temp_folder.hpp"

namespace vantor {
namespace {

using Bytes = std::vector<std::uint8_t>;
using support::errorCodeOf;
using support::readBytes;
using support::TempFolder;

Bytes counting(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    }
    return bytes;
}

// The new contents in memory and in the file, which must be the same bytes.
Bytes appliedBothWays(const TrackRewrite& rewrite, const Bytes& old) {
    const Bytes inMemory = rewrite.applyTo(old);
    TempFolder folder;
    const auto track = folder.write("t.dat", old);
    {
        LockedFile locked(track);
        rewrite.applyTo(locked);
    }
    EXPECT_EQ(readBytes(track), inMemory);
    return inMemory;
}

// A word set across the seam of a kept range and inserted bytes lands byte for byte, and the
// checksum behind covers the words as set.
TEST(TrackRewriteTest, PiecesWordsAndChecksum) {
    const Bytes old = counting(100);
    TrackRewrite rewrite;
    rewrite.keep(0, 10);
    rewrite.insert(Bytes{0xAA, 0xBB, 0xCC});
    rewrite.keep(50, 20);
    rewrite.setWord(8, 0x11223344);
    EXPECT_EQ(rewrite.newLength(), 10u + 3 + 20 + ChecksumSize);

    const Bytes result = appliedBothWays(rewrite, old);
    Bytes expected = {0, 7, 14, 21, 28, 35, 42, 49, 0x44, 0x33, 0x22, 0x11, 0xCC};
    expected.insert(expected.end(), old.begin() + 50, old.begin() + 70);
    ASSERT_EQ(result.size(), expected.size() + ChecksumSize);
    EXPECT_EQ(Bytes(result.begin(), result.end() - ChecksumSize), expected);
    EXPECT_EQ(storedTrackChecksum(result), computeTrackChecksum(result));
}

// A kept range is copied a chunk at a time, by the system where it can: a chunk with a word set in
// it, here one across the boundary of two chunks, must be written as patched, not copied.
TEST(TrackRewriteTest, AWordAcrossChunksOfAKeptRange) {
    const Bytes old = counting(2 * FileChunkSize + 123);
    TrackRewrite rewrite;
    rewrite.keep(0, old.size() - ChecksumSize);
    rewrite.setWord(FileChunkSize - 2, 0xA1B2C3D4);

    const Bytes result = appliedBothWays(rewrite, old);
    ASSERT_EQ(result.size(), old.size());
    EXPECT_EQ(readU32(result, FileChunkSize - 2), 0xA1B2C3D4u);
    EXPECT_EQ(result[FileChunkSize - 3], old[FileChunkSize - 3]);
    EXPECT_EQ(result[FileChunkSize + 2], old[FileChunkSize + 2]);
    EXPECT_EQ(storedTrackChecksum(result), computeTrackChecksum(result));
}

TEST(TrackRewriteTest, AKeptRangeOutsideTheOldContentsIsReadBeyondEnd) {
    const Bytes old = counting(100);
    TrackRewrite rewrite;
    rewrite.keep(90, 20);
    EXPECT_EQ(errorCodeOf([&] { rewrite.applyTo(old); }), IoError::ReadBeyondEnd);

    TempFolder folder;
    const auto track = folder.write("t.dat", old);
    EXPECT_EQ(errorCodeOf([&] {
                  LockedFile locked(track);
                  rewrite.applyTo(locked);
              }),
              IoError::ReadBeyondEnd);
    EXPECT_EQ(readBytes(track), old);
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"t.dat"});
}

} // namespace
} // namespace vantor
