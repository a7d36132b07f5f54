#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "core/formats/magic_block.hpp"
#include "core/messages/messages.hpp"
#include "core/operations/value_change.hpp"

namespace vantor {

// Changes values and, given entries, the bump table of the track's custom block, and rewrites the
// track as an insertion does: in one step, checksum renewed. A change that does not fit its
// encoding, or a track without custom magic data, is refused with a message and nothing changed.
// A track whose block is no longer conditions.asRead is refused with TrackMagicDataChanged.
// Raises IoError, with the track unchanged.
EditResult SetTrackValues(const std::filesystem::path& track, std::span<const ValueChange> changes,
                          const std::optional<std::vector<BumpEntry>>& bumpTable, Messages& messages,
                          const EditConditions& conditions = {});

} // namespace vantor
