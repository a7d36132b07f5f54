/*
 * Checks one track file, given as bytes or as a path, and returns findings that each carry an
 * offset. checkTrack drives the work. It reads the header and asks planSplice whether the header
 * words place the magic data area soundly. When the file is long enough, it checks the stored
 * checksum and the info block. When the plan stands and the area holds custom magic data, it
 * checks that block's end mark against the area's end. Both entry points hand over the checksums
 * through a callable, which checkTrack calls only for tracks that are long enough.
 */
#include "core/checks/track_file_check.hpp"

#include <algorithm>
#include <functional>
#include <optional>

#include "core/formats/info_block.hpp"
#include "core/formats/magic_block.hpp"
#include "core/formats/track_checksum.hpp"
#include "core/formats/track_layout.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/io_error.hpp"
#include "core/util/byte_source.hpp"
#include "core/util/little_endian.hpp"

// The track's layout is drawn in core/formats/track_layout.hpp. A track file is read only where
// the checks look (the header, the area, the end) and its checksum as its bytes stream past, so
// that checking a large track costs little more than reading it once.

namespace vantor {

namespace {

// The info block closes with the '#' in front of the checksum.
constexpr std::uint64_t InfoCloseDistance = ChecksumSize + 1;
// The end of a track read for its info block.
constexpr std::uint64_t InfoTail = 64 * 1024;

std::string at(std::uint64_t offset) {
    return "offset " + std::to_string(offset);
}

std::vector<std::uint8_t> bytesAt(ByteSource& track, std::uint64_t offset, std::uint64_t count) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    track.readAt(offset, bytes);
    return bytes;
}

// The finding sits on the stored checksum itself, the last ChecksumSize bytes of the track.
void checkChecksum(FindingList& findings, std::uint64_t length, const TrackFileChecksums& sums) {
    if (sums.stored != sums.computed) {
        findings.atOffset(length - ChecksumSize, Severity::Error,
                          "the stored checksum " + checksumText(sums.stored) + " at " +
                              at(length - ChecksumSize) + " differs from the computed " +
                              checksumText(sums.computed));
    }
}

// The custom block's end mark is its only length: it should be the last word of the area.
void checkCustomBlock(FindingList& findings, ByteSource& track, std::uint64_t areaStart,
                      std::uint64_t areaEnd) {
    const std::uint64_t bumpTable = areaStart + BumpTableOffset;
    std::uint64_t blockEnd = 0;
    try {
        // The block's bytes run through its end mark, so blockEnd lies just behind the FFFF and
        // endMark, two bytes before it, is the mark itself; an IoError means the reader ran off
        // the file looking for the mark.
        blockEnd = areaStart + MagicMarker.size() + readCustomMagicBlock(track).bytes().size();
    } catch (const IoError&) {
        findings.atOffset(areaStart, Severity::Error,
                          "the custom magic data at " + at(areaStart) +
                              " has no end mark FFFF behind its values: it runs to the end of the file");
        return;
    }
    const std::uint64_t endMark = blockEnd - 2;
    if (blockEnd == areaEnd) {
        return;
    }
    if (blockEnd > areaEnd) {
        findings.atOffset(areaEnd, Severity::Error,
                          "the custom magic data at " + at(areaStart) + " runs past the end of its area at " +
                              at(areaEnd) + " to its end mark at " + at(endMark));
        return;
    }
    // An earlier FFFF is taken for a bump value only if the area's last word is also FFFF and
    // starts on an entry boundary of the bump table; the first test keeps the unsigned
    // subtractions from wrapping when the area ends in front of the table.
    const bool areaEndsInMark = areaEnd >= bumpTable + 2 && (areaEnd - 2 - bumpTable) % BumpEntrySize == 0 &&
                                track.readU16(areaEnd - 2) == EndMark;
    if (areaEndsInMark) {
        // The division rounds down, so a mark in either number of an entry names that entry;
        // example: the early mark in entry index 2 and the area's mark at entry index 5 report
        // entry 3 and 3 lost entries.
        const std::uint64_t entry = (endMark - bumpTable) / BumpEntrySize;
        const std::uint64_t lost = (areaEnd - 2 - bumpTable) / BumpEntrySize - entry;
        findings.atOffset(endMark, Severity::Error,
                          "bump entry " + std::to_string(entry + 1) + " holds 65535 at " + at(endMark) +
                              ", the end mark: the bump table is read as ending there and the " +
                              std::to_string(lost) + " entries from it on are lost");
        return;
    }
    // A block that stops short without an FFFF closing the area is only a warning.
    findings.atOffset(blockEnd, Severity::Warning,
                      "the custom magic data ends at " + at(blockEnd) + ", before the end of its area at " +
                          at(areaEnd));
}

// The info block stands in front of the checksum: the end of the track holds it, but for a very
// long one, which the whole track then does.
std::optional<InfoBlock> infoBlockOf(ByteSource& track) {
    const std::uint64_t length = track.size();
    // Example: a track of 100 KiB is first parsed from offset 36 KiB on; a track of 64 KiB or less
    // is read whole at once.
    const std::uint64_t tailStart = length > InfoTail ? length - InfoTail : 0;
    try {
        return parseInfoBlock(bytesAt(track, tailStart, length - tailStart));
    } catch (const IoError&) {
        // For a tail, a throw may only mean that the tag lies in front of it, so the whole track
        // is parsed next; a throw from that parse, or from a tail that already was the whole
        // track, reaches checkInfoBlock.
        if (tailStart == 0) {
            throw;
        }
    }
    return parseInfoBlock(bytesAt(track, 0, length));
}

void checkInfoBlock(FindingList& findings, ByteSource& track) {
    // close is the offset of the '#' that closes the block; checkTrack calls this only for tracks
    // of at least MinimumChecksummedSize bytes.
    const std::uint64_t close = track.size() - InfoCloseDistance;
    try {
        if (!infoBlockOf(track)) {
            findings.atOffset(close, Severity::Note,
                              "no info block: there is no \"#\" at " + at(close) +
                                  ", in front of the checksum");
        }
    } catch (const IoError& error) {
        findings.atOffset(close, Severity::Error,
                          "the info block closed by the \"#\" at " + at(close) +
                              " cannot be read: " + error.what());
    }
}

// checksums is asked only of a track of at least 5 bytes.
std::vector<Finding> checkTrack(ByteSource track, const std::function<TrackFileChecksums()>& checksums,
                                const std::string& file) {
    FindingList findings(file);
    const std::uint64_t length = track.size();
    // Clipped to the length, so that a file shorter than the header is read only as far as it
    // goes.
    const std::vector<std::uint8_t> header = bytesAt(track, 0, std::min(length, TrackHeaderSize));
    const SplicePlan plan = planSplice(
        length, header, [&] { return holdsCustomMagicData(track); }, 0);
    if (!plan) {
        // The finding points at the header word it blames. For a file shorter than the header that
        // is offset 0. It is the area-end word when the end it gives reaches into the checksum or
        // past the file, and the area-start word otherwise.
        const std::uint64_t offset = length < TrackHeaderSize ? 0
                                     : readU32(header, AreaEndOffset) + AreaBias + ChecksumSize > length
                                         ? AreaEndOffset
                                         : AreaStartOffset;
        findings.atOffset(offset, Severity::Error,
                          length < TrackHeaderSize
                              ? plan.refusal()
                              : "the header words at offsets 20 and 24 are wrong: " + plan.refusal());
    }
    // Shorter tracks cannot hold a checksum, so neither it nor the info block in front of it is
    // looked at.
    if (length >= MinimumChecksummedSize) {
        checkChecksum(findings, length, checksums());
        checkInfoBlock(findings, track);
    }
    if (plan) {
        const std::uint64_t areaStart = readU32(header, AreaStartOffset) + AreaBias;
        const std::uint64_t areaEnd = readU32(header, AreaEndOffset) + AreaBias;
        // Only an area that starts inside the file is probed for custom magic data.
        if (areaStart < length && holdsCustomMagicData(track)) {
            checkCustomBlock(findings, track, areaStart, areaEnd);
        }
    }
    return findings.take();
}

} // namespace

std::vector<Finding> checkTrackContents(std::span<const std::uint8_t> contents, const std::string& file) {
    return checkTrack(
        ByteSource(contents),
        [&] {
            return TrackFileChecksums{contents.size(), storedTrackChecksum(contents),
                                      computeTrackChecksum(contents)};
        },
        file);
}

std::vector<Finding> checkTrackFile(const std::filesystem::path& path, const std::string& file) {
    ReadOnlyFile track(path);
    // The file stays open through the check, while the checksums are read by readTrackChecksums
    // from the path, not through this ByteSource.
    return checkTrack(
        ByteSource(track), [&] { return readTrackChecksums(path); }, file);
}

} // namespace vantor
