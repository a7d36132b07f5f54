/*
 * Keeps the mode makeOwnerWritable reports, and the destructor puts it back unless keep() has
 * cleared it.
 */
#include "core/platform/read_only_clearing.hpp"

#include <utility>

#include "core/platform/platform.hpp"

namespace vantor {

ReadOnlyClearing::ReadOnlyClearing(std::filesystem::path path)
    : path_(std::move(path))
    , previous_(platform::makeOwnerWritable(path_)) {}

ReadOnlyClearing::~ReadOnlyClearing() {
    if (previous_) {
        platform::restoreAccessMode(path_, *previous_);
    }
}

} // namespace vantor
