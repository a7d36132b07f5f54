/*
 * Always reports that no FIFO was made, so tests needing one skip.
 */
#include "tests/support/fifo.hpp"

namespace vantor::support {

bool makeFifo(const std::filesystem::path&) {
    return false;
}

} // namespace vantor::support
