#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/formats/magic_block.hpp"
#include "core/formats/track_file.hpp"

namespace vantor {

// A new value for value number 1 to 130; 64-bit, so that a typed number beyond 32 bits is
// refused rather than cut.
struct ValueChange {
    int number;
    std::int64_t value;
};

enum class EditResult {
    FileNotFound, // "File not found!" was told; nothing happened
    Refused,      // told why; the file is unchanged
    Outdated,     // the file no longer holds the block read: told; the file is unchanged
    Changed,
};

// How a file's block is edited beyond the changes themselves.
struct EditConditions {
    // The block as the caller read it. When the file holds another one now, another program
    // changed it meanwhile, and the edit, made from what was read, would undo that change.
    std::optional<MagicBlock> asRead;
    // Tracks only: whether the track is first copied to ".bak".
    BackupChoice backup = BackupChoice::None;
};

// "value 7 = 120 is outside -151 to 104, the range of a biased byte".
std::string outOfRangeText(int number, std::int64_t value);

// Why the change cannot be stored without wrapping: a number outside 1 to 130 or a value
// outside its encoding's range. Empty when it can.
std::optional<std::string> changeRefusal(const ValueChange& change);

// The refusal of the first change that cannot be stored.
std::optional<std::string> firstChangeRefusal(std::span<const ValueChange> changes);

// Stores the changes; each must have passed changeRefusal.
void applyChanges(MagicBlock& block, std::span<const ValueChange> changes);

} // namespace vantor
