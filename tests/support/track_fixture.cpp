/*
 * Builds byte images of track files and magic blocks for tests. Each track builder writes its
 * fields with the little-endian helpers and calls renewTrackChecksum last, so the checksum covers
 * every change made before it. trackWithArea builds on trackOf, and trackWithAreaAndInfoBlock
 * builds on trackWithArea.
 */
#include "tests/support/track_fixture.hpp"

#include <algorithm>

#include "core/formats/track_checksum.hpp"
#include "core/util/little_endian.hpp"

namespace vantor::support {

std::vector<std::uint8_t> filler(std::size_t count, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        // i * 7 steps each byte away from its neighbour, and i / 251 adds one more every 251
        // bytes, so a range moved by 256 bytes still differs. For seed 3, bytes 0 to 2 are 3, 10
        // and 17.
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 251);
    }
    return bytes;
}

std::vector<std::uint8_t> trackWithInfoBlock(std::string_view block) {
    constexpr std::string_view header = "TRK\x01head....tail";
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.push_back(0);
    bytes.insert(bytes.end(), block.begin(), block.end());
    bytes.resize(bytes.size() + ChecksumSize);
    // The word at 8 gets the length without the checksum bytes, which is where the checksum
    // begins. For example, a 10-byte block gives 16 + 1 + 10 = 27.
    writeU32(bytes, 8, static_cast<std::uint32_t>(bytes.size() - ChecksumSize));
    renewTrackChecksum(bytes);
    return bytes;
}

std::vector<std::uint8_t> trackOf(std::size_t length, std::uint32_t start, std::uint32_t end) {
    std::vector<std::uint8_t> track = filler(length, 3);
    writeU32(track, 8, 0xDEADBEEF);
    // The area start and end words sit at 20 and 24, so length must be at least 28.
    writeU32(track, 20, start);
    writeU32(track, 24, end);
    renewTrackChecksum(track);
    return track;
}

std::vector<std::uint8_t> trackWithArea(const std::vector<std::uint8_t>& area, std::size_t tailSize) {
    constexpr std::uint32_t Start = 100;
    std::vector<std::uint8_t> track =
        trackOf(Start + 32 + area.size() + tailSize, Start, Start + static_cast<std::uint32_t>(area.size()));
    std::copy(area.begin(), area.end(), track.begin() + Start + 32);
    // Renewed again because copying the area changed bytes after trackOf computed the checksum.
    renewTrackChecksum(track);
    return track;
}

std::vector<std::uint8_t> trackWithAreaAndInfoBlock(const std::vector<std::uint8_t>& area,
                                                    std::string_view block) {
    std::vector<std::uint8_t> track = trackWithArea(area);
    // Drops the old checksum so the zero byte and the block follow the tail directly, then room
    // for a new checksum is added.
    track.resize(track.size() - ChecksumSize);
    track.push_back(0);
    track.insert(track.end(), block.begin(), block.end());
    track.resize(track.size() + ChecksumSize);
    renewTrackChecksum(track);
    return track;
}

MagicBlock blockWithEntries(std::size_t entries, std::int32_t seed) {
    // All zero at first, sized for the value area plus `entries` bump entries of BumpEntrySize
    // bytes each.
    MagicBlock block(std::vector<std::uint8_t>(ValueAreaSize + entries * BumpEntrySize, 0));
    for (int k = 1; k <= MagicValueCount; ++k) {
        block.setValue(k, seed + k);
    }
    // Values are set through MagicBlock, but the entries are written into a copy of its bytes,
    // which then becomes a new block.
    std::vector<std::uint8_t> bytes = block.bytes();
    for (std::size_t j = 0; j < entries; ++j) {
        // The first word is seed * 100 + j and the second is j + 1, both truncated to 16 bits. For
        // example, seed 2 gives (200, 1), (201, 2).
        writeU16(bytes, ValueAreaSize + j * BumpEntrySize, static_cast<std::uint16_t>(seed * 100 + j));
        writeU16(bytes, ValueAreaSize + j * BumpEntrySize + 2, static_cast<std::uint16_t>(j + 1));
    }
    return MagicBlock(bytes);
}

} // namespace vantor::support
