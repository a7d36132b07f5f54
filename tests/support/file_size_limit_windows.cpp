#include "tests/support/file_size_limit.hpp"

#include <stdexcept>

namespace vantor::support {

bool FileSizeLimit::available() {
    return false;
}

// A test that takes a limit without asking fails here instead of running unlimited and passing for
// the wrong reason.
FileSizeLimit::FileSizeLimit(std::uint64_t) {
    throw std::logic_error("Windows has no per-process file size limit");
}

FileSizeLimit::~FileSizeLimit() = default;

} // namespace vantor::support
