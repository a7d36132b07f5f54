#include "core/formats/track_layout.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "core/formats/track_checksum.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/io_error.hpp"
#include "core/util/little_endian.hpp"

namespace vantor {

TrackRewrite spliceRewrite(std::uint64_t length, std::span<const std::uint8_t> block, const Splice& splice) {
    TrackRewrite rewrite;
    rewrite.keep(0, splice.cut);
    rewrite.insert(block);
    rewrite.keep(splice.tail, length - ChecksumSize - splice.tail);
    rewrite.setWord(ChecksumPositionOffset, static_cast<std::uint32_t>(rewrite.newLength() - ChecksumSize));
    rewrite.setWord(AreaStartOffset, splice.insertionPoint);
    rewrite.setWord(AreaEndOffset, static_cast<std::uint32_t>(splice.insertionPoint + block.size()));
    return rewrite;
}

std::vector<std::uint8_t> spliced(std::span<const std::uint8_t> track, std::span<const std::uint8_t> block,
                                  const Splice& splice) {
    return spliceRewrite(track.size(), block, splice).applyTo(track);
}

// All offsets are 64-bit, so that a word near 2^32 can't wrap round to a harmless-looking offset.
SplicePlan planSplice(std::uint64_t length, std::span<const std::uint8_t> header,
                      const std::function<bool()>& areaHoldsMarker, std::size_t blockSize) {
    if (length < TrackHeaderSize) {
        return Refusal{"the file is " + std::to_string(length) + " bytes long, too short for the " +
                       std::to_string(TrackHeaderSize) + " bytes of the track header."};
    }
    const std::uint64_t checksumStart = length - ChecksumSize;
    const std::uint32_t start = readU32(header, AreaStartOffset);
    const std::uint32_t end = readU32(header, AreaEndOffset);
    const std::uint64_t areaStart = start + AreaBias;
    const std::uint64_t areaEnd = end + AreaBias;
    if (areaEnd > checksumStart) {
        return Refusal{"the magic data area ends at offset " + std::to_string(areaEnd) +
                       (areaEnd > length
                            ? ", behind the end of the file (" + std::to_string(length) + " bytes)."
                            : ", inside the checksum in the last 4 bytes.")};
    }
    // The marker of an area that starts right at the checksum can still be read: the checksum's 4
    // bytes are compared with it. One that starts later has fewer than 4 bytes behind it.
    if (areaStart > checksumStart && areaStart < length) {
        return Refusal{"the magic data area starts at offset " + std::to_string(areaStart) +
                       ", inside the checksum in the last 4 bytes."};
    }
    if (length + blockSize > std::numeric_limits<std::uint32_t>::max()) {
        return Refusal{"the file would grow past the 4 GB that its header words can address."};
    }
    // An area start at or behind the end of the file means no custom data: the block goes behind E.
    const bool custom = areaStart < length && areaHoldsMarker();
    if (custom && start > end) {
        return Refusal{"its custom magic data starts at offset " + std::to_string(areaStart) +
                       ", behind the end of its magic data area at offset " + std::to_string(areaEnd) + "."};
    }
    const std::uint32_t point = custom ? start : end;
    return Splice{point, point + AreaBias, areaEnd};
}

SplicePlan planSplice(std::span<const std::uint8_t> track, std::size_t blockSize) {
    return planSplice(
        track.size(),
        track.first(static_cast<std::size_t>(std::min<std::uint64_t>(track.size(), TrackHeaderSize))),
        [&] { return holdsCustomMagicData(track); }, blockSize);
}

bool holdsCustomMagicData(ByteSource track) {
    std::array<std::uint8_t, MagicMarker.size()> marker{};
    track.readAt(track.readU32(AreaStartOffset) + AreaBias, marker);
    return startsWithMagicMarker(marker);
}

bool holdsCustomMagicData(std::span<const std::uint8_t> track) {
    return holdsCustomMagicData(ByteSource(track));
}

bool holdsCustomMagicData(const std::filesystem::path& trackFile) {
    return namingFailures(trackFile, [&] {
        ReadOnlyFile file(trackFile);
        return holdsCustomMagicData(ByteSource(file));
    });
}

MagicBlock readCustomMagicBlock(ByteSource track) {
    const std::uint64_t first = track.readU32(AreaStartOffset) + AreaBias + MagicMarker.size();
    // The end mark is the only length the block has: the words behind the value area are read in
    // growing pieces until it shows.
    std::vector<std::uint8_t> piece(4096);
    const std::uint64_t length = track.size();
    for (std::uint64_t at = first + ValueAreaSize;;) {
        const std::uint64_t left = length > at ? length - at : 0;
        // A word cut off by the end of the file can't be read.
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), left & ~std::uint64_t{1}));
        if (count == 0) {
            throw IoError(IoError::ReadBeyondEnd);
        }
        track.readAt(at, std::span(piece).first(count));
        for (std::size_t word = 0; word < count; word += 2) {
            if (readU16(piece, word) == EndMark) {
                std::vector<std::uint8_t> bytes(static_cast<std::size_t>(at + word + 2 - first));
                track.readAt(first, bytes);
                return MagicBlock(std::move(bytes));
            }
        }
        at += count;
        piece.resize(std::min(piece.size() * 2, FileChunkSize));
    }
}

MagicBlock readCustomMagicBlock(std::span<const std::uint8_t> track) {
    return readCustomMagicBlock(ByteSource(track));
}

MagicBlock readCustomMagicBlock(const std::filesystem::path& trackFile) {
    return namingFailures(trackFile, [&] {
        ReadOnlyFile file(trackFile);
        return readCustomMagicBlock(ByteSource(file));
    });
}

} // namespace vantor
