#pragma once

#include <cstdint>

namespace vantor::support {

// Limits the size of files this process may write, as a full disk would, for as long as it lives.
// POSIX only (setrlimit): Windows has no such limit, and a test that needs one skips itself there.
class FileSizeLimit {
public:
    // False where the system has no per-process limit to set.
    static bool available();

    explicit FileSizeLimit(std::uint64_t bytes);
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit();

private:
    std::uint64_t savedSoftLimit_ = 0;
    std::uint64_t savedHardLimit_ = 0;
    void (*previousHandler_)(int) = nullptr;
};

} // namespace vantor::support
