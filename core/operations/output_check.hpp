#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "core/messages/messages.hpp"

namespace vantor {

// True, after an error message naming both, when output names the same file as input (the same
// path, a link to it or a hard link): writing it would destroy what is being read. Raises IoError
// when the system can't tell.
bool outputIsInput(const std::filesystem::path& output, const std::filesystem::path& input,
                   Messages& messages);

// The first of inputs that is the file standard output writes to (compared by device and inode, so
// that `>> input` is caught whatever path names it); none when standard output is no regular file or
// none of them. An input the system can't look up is none of them: reading it fails on its own.
std::optional<std::filesystem::path> inputAtStandardOutput(const std::vector<std::filesystem::path>& inputs);

} // namespace vantor
