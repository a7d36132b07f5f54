#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/formats/magic_block.hpp"
#include "core/formats/track_rewrite.hpp"
#include "core/messages/refusable.hpp"
#include "core/util/byte_source.hpp"

// Track file layout, as far as magic data goes (L = file length, little-endian words):
//   offset  8  u32  checksum position: L - 4
//   offset 20  u32  S, area start: the magic data area begins at file offset S + 32
//   offset 24  u32  E, area end: the area ends (exclusive) at file offset E + 32
//   S + 32          the area: "QZ02" when it holds custom magic data, then the 260-byte value
//                   area (S + 36), the bump entries (S + 296, 4 bytes each) and the end mark FFFF
//   E + 32 .. L     the tail: the track's later data and its info block, moved whole
//   L - 4           checksum: byte sum and rotating sum over everything in front of it
// A track without custom data keeps whatever lies between S and E; the new block goes behind it.

namespace vantor {

inline constexpr std::uint64_t ChecksumPositionOffset = 8;
inline constexpr std::uint64_t AreaStartOffset = 20;
inline constexpr std::uint64_t AreaEndOffset = 24;
inline constexpr std::uint64_t TrackHeaderSize = AreaEndOffset + 4;
// The area words count from this file offset.
inline constexpr std::uint64_t AreaBias = 32;
// From the area's start: the bump table, behind the marker and the value area.
inline constexpr std::uint64_t BumpTableOffset = MagicMarker.size() + ValueAreaSize;

// Where a marked block goes: the file is cut at cut, the block follows, then the tail from tail on.
struct Splice {
    std::uint32_t insertionPoint = 0;
    std::uint64_t cut = 0;
    std::uint64_t tail = 0;
};

// The splice, or why the contents can't be a track file.
using SplicePlan = Refusable<Splice>;

// Decides the splice of a block of blockSize bytes into a track of length bytes from its header
// (its first bytes, up to 28) and, asked only when the area starts inside the file, whether the
// area starts with the marker.
SplicePlan planSplice(std::uint64_t length, std::span<const std::uint8_t> header,
                      const std::function<bool()>& areaHoldsMarker, std::size_t blockSize);

// The same for a track's contents in memory.
SplicePlan planSplice(std::span<const std::uint8_t> track, std::size_t blockSize);

// The new track of length bytes: the front up to the cut, the block, then the tail but for its old
// checksum, with the header words at 8, 20 and 24 set on the way and the checksum renewed.
TrackRewrite spliceRewrite(std::uint64_t length, std::span<const std::uint8_t> block, const Splice& splice);

// The same, applied to a track's contents in memory.
std::vector<std::uint8_t> spliced(std::span<const std::uint8_t> track, std::span<const std::uint8_t> block,
                                  const Splice& splice);

// True when the track's magic data area starts with the marker, reading the header word and the 4
// bytes alone. Raises IoError ("Read beyond end of file") when fewer than 4 bytes follow the area
// start.
bool holdsCustomMagicData(ByteSource track);
bool holdsCustomMagicData(std::span<const std::uint8_t> track);
bool holdsCustomMagicData(const std::filesystem::path& trackFile);

// The custom block of a track that holds one: value area, bump entries and end mark, read from the
// area alone. Raises IoError ("Read beyond end of file") when no end mark follows the value area.
MagicBlock readCustomMagicBlock(ByteSource track);
MagicBlock readCustomMagicBlock(std::span<const std::uint8_t> track);
MagicBlock readCustomMagicBlock(const std::filesystem::path& trackFile);

} // namespace vantor
