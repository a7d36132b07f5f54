/*
 * Serves reads at offsets either from an open file or from a memory span, depending on whether
 * file_ is set. The 16- and 32-bit reads fetch their bytes through readAt and decode them as
 * little-endian.
 */
#include "core/util/byte_source.hpp"

#include <algorithm>
#include <array>

#include "core/platform/file_system.hpp"
#include "core/util/little_endian.hpp"

namespace vantor {

ByteSource::ByteSource(std::span<const std::uint8_t> memory)
    : memory_(memory) {}

ByteSource::ByteSource(ReadOnlyFile& file)
    : file_(&file) {}

std::uint64_t ByteSource::size() {
    return file_ != nullptr ? file_->size() : memory_.size();
}

void ByteSource::readAt(std::uint64_t offset, std::span<std::uint8_t> bytes) {
    if (file_ != nullptr) {
        file_->readAt(offset, bytes);
        return;
    }
    // byteRange throws IoError when the range leaves the memory, and it does so before anything is
    // copied into bytes.
    const std::span<const std::uint8_t> range = byteRange(memory_, offset, bytes.size());
    std::copy(range.begin(), range.end(), bytes.begin());
}

std::uint16_t ByteSource::readU16(std::uint64_t offset) {
    std::array<std::uint8_t, 2> word{};
    readAt(offset, word);
    return vantor::readU16(word, 0);
}

std::uint32_t ByteSource::readU32(std::uint64_t offset) {
    std::array<std::uint8_t, 4> word{};
    readAt(offset, word);
    return vantor::readU32(word, 0);
}

} // namespace vantor
