/*
 * Describes a track's new contents as an ordered list of kept old ranges and inserted bytes, plus
 * word patches placed by their offset in the new contents. produce walks the pieces one chunk at a
 * time: it reads or copies each chunk, patches any words that fall inside it, adds it to the
 * running checksum and emits it. It then emits the checksum. One applyTo collects the output in
 * memory. The other replaces a locked file and lets unpatched kept chunks be copied from the old
 * file. renewTrackChecksum keeps everything but the old checksum, so only the checksum is
 * recomputed.
 */
#include "core/formats/track_rewrite.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "core/formats/track_checksum.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/io_error.hpp"
#include "core/util/little_endian.hpp"

namespace vantor {

// A kept range is marked by its empty byte vector. An insert of zero bytes also has an empty
// vector, but its count of 0 means produce never reads for it.
void TrackRewrite::keep(std::uint64_t offset, std::uint64_t count) {
    pieces_.push_back({offset, count, {}});
}

void TrackRewrite::insert(std::span<const std::uint8_t> bytes) {
    pieces_.push_back({0, bytes.size(), std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
}

// The count is taken before the vector is moved into the piece, because a moved-from vector may be
// empty.
void TrackRewrite::insert(std::vector<std::uint8_t>&& bytes) {
    const std::uint64_t count = bytes.size();
    pieces_.push_back({0, count, std::move(bytes)});
}

// Words are applied in the order they were set, so a later word that overlaps an earlier one wins.
// Word order is independent of piece order.
void TrackRewrite::setWord(std::uint64_t offset, std::uint32_t value) {
    words_.push_back({offset, value});
}

std::uint64_t TrackRewrite::newLength() const {
    // The count starts at ChecksumSize because produce always emits the checksum behind the
    // pieces. For example, keep(0, 96) alone gives 96 + ChecksumSize.
    std::uint64_t length = ChecksumSize;
    for (const Piece& piece : pieces_) {
        length += piece.count;
    }
    return length;
}

// Every byte passes through one chunk: the words are set in it, it is summed and then emitted,
// together with where in the old contents it lies when it is a kept range left as it was. Such a
// chunk can be copied by the system instead of written: as fast on a plain file system (the
// bytes have been read for the sums anyway), and sharing the old blocks on one that copies on
// write.
template <typename ReadOld, typename Emit> void TrackRewrite::produce(ReadOld&& readOld, Emit&& emit) const {
    std::uint64_t largest = 0;
    for (const Piece& piece : pieces_) {
        largest = std::max(largest, piece.count);
    }
    // The buffer is only as large as the biggest piece, capped at FileChunkSize. With no pieces it
    // is empty and the loops emit only the checksum.
    std::vector<std::uint8_t> chunk(
        static_cast<std::size_t>(std::min<std::uint64_t>(largest, FileChunkSize)));
    RunningTrackChecksum sums;
    // This is the offset in the new contents where the current chunk starts. Word offsets are
    // matched against it.
    std::uint64_t written = 0;
    for (const Piece& piece : pieces_) {
        for (std::uint64_t done = 0; done < piece.count;) {
            const auto part = std::span(chunk).first(
                static_cast<std::size_t>(std::min<std::uint64_t>(piece.count - done, chunk.size())));
            if (piece.bytes.empty()) {
                readOld(piece.offset + done, part);
            } else {
                std::copy_n(piece.bytes.begin() + static_cast<std::ptrdiff_t>(done), part.size(),
                            part.begin());
            }
            // A patched chunk no longer equals the old bytes, so it must not be offered as a copy
            // of them.
            bool patched = false;
            for (const Word& word : words_) {
                std::array<std::uint8_t, 4> bytes{};
                writeU32(bytes, 0, word.value);
                for (std::size_t k = 0; k < bytes.size(); ++k) {
                    const std::uint64_t at = word.offset + k;
                    // A word that straddles a chunk boundary is patched in two parts. For example,
                    // a word at 20 with a 22-byte first chunk gets bytes 20 and 21 there, and
                    // bytes 22 and 23 in the next chunk, where written is 22.
                    if (at >= written && at - written < part.size()) {
                        part[static_cast<std::size_t>(at - written)] = bytes[k];
                        patched = true;
                    }
                }
            }
            // The chunk is summed after patching, so the checksum covers the new word values.
            sums.add(part);
            emit(std::span<const std::uint8_t>(part), piece.bytes.empty() && !patched
                                                          ? std::optional<std::uint64_t>(piece.offset + done)
                                                          : std::nullopt);
            written += part.size();
            done += part.size();
        }
    }
    // The checksum is stored as the 16-bit byte sum, then the 16-bit rotating sum, each
    // little-endian.
    std::array<std::uint8_t, ChecksumSize> checksum{};
    writeU16(checksum, 0, sums.value().byteSum);
    writeU16(checksum, 2, sums.value().rotatingSum);
    emit(std::span<const std::uint8_t>(checksum), std::nullopt);
}

std::vector<std::uint8_t> TrackRewrite::applyTo(std::span<const std::uint8_t> old) const {
    std::vector<std::uint8_t> result;
    // The full length is reserved up front, so the vector grows only once.
    result.reserve(static_cast<std::size_t>(newLength()));
    produce(
        [&](std::uint64_t offset, std::span<std::uint8_t> part) {
            const auto source = byteRange(old, offset, part.size());
            std::copy(source.begin(), source.end(), part.begin());
        },
        [&](std::span<const std::uint8_t> bytes, std::optional<std::uint64_t>) {
            result.insert(result.end(), bytes.begin(), bytes.end());
        });
    return result;
}

void TrackRewrite::applyTo(LockedFile& track) const {
    track.replaceWith("track file", [&](NewContents& out) {
        // Old bytes are read from the same locked file. An unpatched kept chunk is copied from it
        // by offset instead of being written out.
        produce([&](std::uint64_t offset, std::span<std::uint8_t> part) { track.readAt(offset, part); },
                [&](std::span<const std::uint8_t> bytes, std::optional<std::uint64_t> keptFrom) {
                    if (keptFrom) {
                        out.appendCopy(track, *keptFrom, bytes.size());
                    } else {
                        out.append(bytes);
                    }
                });
    });
}

bool renewTrackChecksum(const std::filesystem::path& path) {
    return namingFailures(path, [&] {
        LockedFile locked(path);
        const std::uint64_t length = locked.size();
        // A file too short for a checksum with data in front of it is left alone.
        if (length < MinimumChecksummedSize) {
            return false;
        }
        TrackRewrite rewrite;
        // One kept piece covers everything but the old checksum, and no words are set. The new
        // length therefore equals the old one, with a freshly computed checksum behind.
        rewrite.keep(0, length - ChecksumSize);
        rewrite.applyTo(locked);
        return true;
    });
}

bool WriteTrackChecksum(const std::filesystem::path& path) {
    try {
        return renewTrackChecksum(path);
    } catch (const IoError&) {
        return false;
    }
}

} // namespace vantor
