#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/checks/finding.hpp"
#include "core/formats/magic_block.hpp"

namespace vantor {

// Where the checked file holds each value and bump entry, so that a finding names its place: the
// lines of a magic data file or the offsets of a track file.
struct DataPlaces {
    enum class Kind { Line, Offset };
    Kind kind = Kind::Line;
    // Value k's place at index k - 1.
    std::vector<std::uint64_t> values;
    std::vector<std::uint64_t> bumpEntries;
    // Behind the last bump entry.
    std::uint64_t tableEnd = 0;
};

// What differs between the checked block and the reference it was made from, grouped so that one
// slip is one finding: a run of values one place off (a value line lost or added), two values
// swapped, a bump entry lost, doubled or moved, a bump table cut short. Differences that look
// like edits are notes.
void compareWithReference(const MagicBlock& checked, const MagicBlock& reference, const DataPlaces& places,
                          FindingList& findings);

} // namespace vantor
