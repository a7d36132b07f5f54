#pragma once

#include <cstdint>
#include <span>

namespace vantor {

class ReadOnlyFile;

// Bytes read at offsets, from contents in memory or from an open file, so that one reader of a
// format serves both and a file of megabytes is read only where the format points. Every read
// checks its range: one the bytes do not hold raises IoError ("Read beyond end of file").
class ByteSource {
public:
    explicit ByteSource(std::span<const std::uint8_t> memory);
    explicit ByteSource(ReadOnlyFile& file);

    std::uint64_t size();
    void readAt(std::uint64_t offset, std::span<std::uint8_t> bytes);
    std::uint16_t readU16(std::uint64_t offset);
    std::uint32_t readU32(std::uint64_t offset);

private:
    std::span<const std::uint8_t> memory_;
    ReadOnlyFile* file_ = nullptr;
};

} // namespace vantor
