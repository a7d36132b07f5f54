#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/formats/magic_block.hpp"
#include "core/messages/messages.hpp"

namespace vantor {

enum class BackupChoice { None, CopyToBak };

enum class InsertResult {
    FileNotFound, // "File not found!" was shown; nothing happened
    Refused,      // the magic data file or the track file was refused with a message; nothing changed
    BackupFailed, // the backup asked for could not be written, as a message said; nothing changed
    Inserted,
};

// Compiles the magic data file and splices the marked block into the track file, replacing the
// track's custom block if it has one. The new track file is built whole in memory and replaces
// the old one in one step. Expected problems are told through messages; file failures raise
// IoError, and the track file then stays as it was.
InsertResult InsertMagicFile(const std::filesystem::path& magicFile, const std::filesystem::path& trackFile,
                             BackupChoice backup, Messages& messages);

// Splices an already compiled marked block into the track file, as InsertMagicFile does after
// compiling.
InsertResult InsertMagicBlock(std::span<const std::uint8_t> markedBlock,
                              const std::filesystem::path& trackFile, BackupChoice backup,
                              Messages& messages);

// Makes the new marked block from the track's custom block as read under the track's lock, or
// tells messages why not and gives nothing.
using MagicBlockEdit = std::function<std::optional<std::vector<std::uint8_t>>(const MagicBlock& current)>;

// Splices the block that edit makes from the track's custom block into the track, reading and
// rewriting under one lock, so that a change made by another writer in between is never undone.
// A track without custom magic data is refused with a message and nothing changed.
InsertResult EditMagicBlock(const std::filesystem::path& trackFile, BackupChoice backup, Messages& messages,
                            const MagicBlockEdit& edit);

} // namespace vantor
