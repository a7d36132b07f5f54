/*
 * Makes the FIFO with mkfifo, mode 0644, returning whether it succeeded.
 */
#include "tests/support/fifo.hpp"

#include <sys/stat.h>

namespace vantor::support {

bool makeFifo(const std::filesystem::path& path) {
    return ::mkfifo(path.c_str(), 0644) == 0;
}

} // namespace vantor::support
