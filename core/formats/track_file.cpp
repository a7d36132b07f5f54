#include "core/formats/track_file.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/magic_file.hpp"
#include "core/formats/track_layout.hpp"
#include "core/formats/track_rewrite.hpp"
#include "core/messages/texts.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/io_error.hpp"
#include "core/platform/platform.hpp"
#include "core/platform/read_only_clearing.hpp"

namespace vantor {

namespace {

namespace fs = std::filesystem;

fs::path backupPathOf(fs::path track) {
    return track.replace_extension(".bak");
}

// Copies the track's contents to its backup file. The user asked for a copy, so going on without
// one would be a failure reported as success: false, after a message naming the file and the
// reason, when it can't be made.
bool madeBackup(const fs::path& trackFile, LockedFile& track, Messages& messages) {
    const fs::path backupFile = backupPathOf(trackFile);
    try {
        // A track named *.bak would be its own backup, and the copy would then be replaced too.
        if (sameFile(backupFile, trackFile)) {
            messages.show(MessageKind::Error, text::backupFailed(platform::utf8FromPath(backupFile),
                                                                 "it is the track file itself"));
            return false;
        }
        const std::uint64_t length = track.size();
        // The copy gets the track's permissions: a private track stays private in its backup.
        replaceFileWith(
            backupFile, "backup file", [&](NewContents& backup) { backup.appendCopy(track, 0, length); },
            trackFile);
        return true;
    } catch (const IoError& error) {
        messages.show(MessageKind::Error,
                      text::backupFailed(platform::utf8FromPath(backupFile), error.reason()));
        return false;
    }
}

// The marked block to splice in, made from the track as read under its lock; nothing after a message.
using BlockFor = std::function<std::optional<std::vector<std::uint8_t>>(LockedFile&)>;

// Splices the block that blockFor makes into the track. The lock is held from the first read until
// the new track is in place, so that no other rewrite of the track is lost.
InsertResult spliceUnderLock(const fs::path& trackFile, BackupChoice backup, Messages& messages,
                             const BlockFor& blockFor) {
    if (!regularFileFound(trackFile)) {
        messages.show(MessageKind::Error, text::FileNotFound);
        return InsertResult::FileNotFound;
    }
    return namingFailures(trackFile, [&] {
        LockedFile locked(trackFile);
        const std::optional<std::vector<std::uint8_t>> block = blockFor(locked);
        if (!block) {
            return InsertResult::Refused;
        }
        const std::uint64_t length = locked.size();
        std::array<std::uint8_t, TrackHeaderSize> header{};
        const auto headerRead =
            std::span(header).first(static_cast<std::size_t>(std::min(length, TrackHeaderSize)));
        locked.readAt(0, headerRead);

        const SplicePlan plan = planSplice(
            length, headerRead, [&] { return holdsCustomMagicData(ByteSource(locked)); }, block->size());
        if (!plan) {
            messages.show(MessageKind::Error,
                          text::invalidTrackFile(platform::utf8FromPath(trackFile), plan.refusal()));
            return InsertResult::Refused;
        }
        const TrackRewrite rewrite = spliceRewrite(length, *block, *plan);

        // Cleared before the backup is made, so that the backup, which takes the track's permissions,
        // can itself be replaced by the next one.
        ReadOnlyClearing writable(trackFile);
        if (backup == BackupChoice::CopyToBak && !madeBackup(trackFile, locked, messages)) {
            return InsertResult::BackupFailed;
        }
        rewrite.applyTo(locked);
        writable.keep();
        return InsertResult::Inserted;
    });
}

} // namespace

InsertResult InsertMagicFile(const fs::path& magicFile, const fs::path& trackFile, BackupChoice backup,
                             Messages& messages) {
    if (!regularFileFound(magicFile) || !regularFileFound(trackFile)) {
        messages.show(MessageKind::Error, text::FileNotFound);
        return InsertResult::FileNotFound;
    }

    const std::optional<std::vector<std::uint8_t>> block = CompileMagicFile(magicFile, messages);
    if (!block) {
        return InsertResult::Refused;
    }
    // The backup would replace the magic data file that the user may still want to edit.
    if (backup == BackupChoice::CopyToBak && sameFile(backupPathOf(trackFile), magicFile)) {
        messages.show(MessageKind::Error, text::backupFailed(platform::utf8FromPath(backupPathOf(trackFile)),
                                                             "it is the magic data file"));
        return InsertResult::BackupFailed;
    }
    return InsertMagicBlock(*block, trackFile, backup, messages);
}

InsertResult InsertMagicBlock(std::span<const std::uint8_t> block, const fs::path& trackFile,
                              BackupChoice backup, Messages& messages) {
    return spliceUnderLock(trackFile, backup, messages, [&](LockedFile&) {
        return std::optional<std::vector<std::uint8_t>>(std::in_place, block.begin(), block.end());
    });
}

InsertResult EditMagicBlock(const fs::path& trackFile, BackupChoice backup, Messages& messages,
                            const MagicBlockEdit& edit) {
    return spliceUnderLock(trackFile, backup, messages,
                           [&](LockedFile& locked) -> std::optional<std::vector<std::uint8_t>> {
                               if (!holdsCustomMagicData(ByteSource(locked))) {
                                   messages.show(MessageKind::Error, text::NoCustomMagicData);
                                   return std::nullopt;
                               }
                               return edit(readCustomMagicBlock(ByteSource(locked)));
                           });
}

} // namespace vantor
