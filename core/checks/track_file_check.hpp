#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/checks/finding.hpp"

namespace vantor {

// What would make the track file's magic data or checksum read wrong: header words that put the
// magic data area outside the file or into the checksum, a stored checksum that differs from the
// computed one, a custom block without an end mark or with a bump value equal to it, and an info
// block that cannot be read (a missing one is a note). Every finding has an offset, which its
// message names too.
std::vector<Finding> checkTrackContents(std::span<const std::uint8_t> contents, const std::string& file);

// The same for the track file at path, reading only its header, its magic data area and its end,
// and its checksum in pieces as the bytes stream past. Raises IoError.
std::vector<Finding> checkTrackFile(const std::filesystem::path& path, const std::string& file);

} // namespace vantor
