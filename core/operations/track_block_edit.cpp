/*
 * Edits a track's custom block. The changes are checked first. EditMagicBlock then hands the
 * current block to a callback, which compares it with the caller's read, applies the changes and
 * returns the new marked form. The insert result is mapped to an EditResult.
 */
#include "core/operations/track_block_edit.hpp"

#include "core/formats/track_file.hpp"
#include "core/messages/texts.hpp"
#include "core/operations/magic_comparison.hpp"
#include "core/platform/file_system.hpp"

namespace vantor {

EditResult SetTrackValues(const std::filesystem::path& track, std::span<const ValueChange> changes,
                          const std::optional<std::vector<BumpEntry>>& bumpTable, Messages& messages,
                          const EditConditions& conditions) {
    if (!regularFileFound(track)) {
        messages.show(MessageKind::Error, text::FileNotFound);
        return EditResult::FileNotFound;
    }
    // Checked before EditMagicBlock runs, so a change out of range is refused before the track is
    // touched.
    if (auto refusal = firstChangeRefusal(changes)) {
        messages.show(MessageKind::Error, *refusal);
        return EditResult::Refused;
    }
    // Changed as read under the track's lock, so that a change made in between by another writer
    // survives.
    bool outdated = false;
    const InsertResult result =
        EditMagicBlock(track, conditions.backup, messages,
                       [&](const MagicBlock& current) -> std::optional<std::vector<std::uint8_t>> {
                           // compareBlocks ignores an end mark or stray word behind the last
                           // entry, so only the data decides whether the block changed.
                           if (conditions.asRead && !compareBlocks(current, *conditions.asRead).equal()) {
                               messages.show(MessageKind::Error, text::TrackMagicDataChanged);
                               outdated = true;
                               return std::nullopt;
                           }
                           MagicBlock block = current;
                           applyChanges(block, changes);
                           if (bumpTable) {
                               block.setBumpTable(*bumpTable);
                           }
                           return std::optional(block.markedForm());
                       });
    switch (result) {
    case InsertResult::FileNotFound:
        return EditResult::FileNotFound;
    case InsertResult::Refused:
        // The callback's refusal and every other refusal share InsertResult::Refused; the flag set
        // in the callback tells the outdated case apart.
        return outdated ? EditResult::Outdated : EditResult::Refused;
    case InsertResult::BackupFailed:
        return EditResult::Refused;
    case InsertResult::Inserted:
        break;
    }
    return EditResult::Changed;
}

} // namespace vantor
