/*
 * Writes a synthetic game executable: a file of the given size, sparse where possible, with
 * stockBytes placed at each StockRange's offset and cut off at the end of the file.
 */
#include "tests/support/stock_executable.hpp"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace vantor::support {

std::vector<std::uint8_t> stockBytes(const StockRange& range) {
    std::vector<std::uint8_t> bytes(range.size);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The values run from 1 to 254, so no byte is 0 or FF. For track 1, byte 0 is 1 + 37 % 254
        // = 38 and byte 1 is 1 + 48 = 49.
        bytes[i] = static_cast<std::uint8_t>(1 + (static_cast<std::size_t>(range.track) * 37 + i * 11) % 254);
    }
    return bytes;
}

void writeStockExecutable(const std::filesystem::path& path, std::uint64_t size) {
    { std::ofstream create(path, std::ios::binary | std::ios::trunc); }
    std::error_code error;
    // Sparse where the file system allows it: only the stock ranges hold bytes.
    std::filesystem::resize_file(path, size, error);
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    for (const StockRange& range : StockRanges) {
        // Ranges that start at or past the end are skipped, and one that crosses it is cut; a size
        // of 1500500, for example, keeps 64 of track 1's 294 bytes.
        if (range.offset >= size) {
            continue;
        }
        const std::vector<std::uint8_t> bytes = stockBytes(range);
        const auto fitting =
            static_cast<std::streamsize>(std::min<std::uint64_t>(bytes.size(), size - range.offset));
        file.seekp(static_cast<std::streamoff>(range.offset));
        file.write(reinterpret_cast<const char*>(bytes.data()), fitting);
    }
    file.close();
    // The resize error is checked only here, after the writes, so a failed resize and a failed
    // write throw the same error.
    if (error || !file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace vantor::support
