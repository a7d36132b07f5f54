#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/formats/magic_block.hpp"
#include "core/formats/magic_file.hpp"
#include "core/messages/messages.hpp"

namespace vantor::cli {

// Runs a command's work and returns its exit code; a failed file operation is told as an error
// message with the system's text and gives exit code 1.
int reportingIoErrors(Messages& messages, const std::function<int()>& work);

// False, after "File not found!" naming the file, when nothing exists at path. Raises IoError when
// something other than a regular file is there or the system can't tell.
bool namedFileFound(const std::filesystem::path& path, Messages& messages);

// The descriptions written beside the values, with the settings file they were read from: an input
// of the command like any other.
struct SettingsDescriptions {
    Descriptions descriptions;
    std::filesystem::path file;
};

// Writes the block as a magic data file to output, "-" meaning standard output. An output that is
// the same file as input or the settings file is refused with a message; a description that loses
// bytes on the way is warned of. Returns the exit code. Raises IoError.
int writeMagicOutput(const MagicBlock& block, const SettingsDescriptions& descriptions,
                     const std::filesystem::path& output, const std::filesystem::path& input,
                     Messages& messages);

// A name as typed, in UTF-8, as a path: on Windows a path made from a narrow string would read it in
// the system's code page.
std::filesystem::path pathOf(const std::string& text);
std::vector<std::filesystem::path> pathsOf(const std::vector<std::string>& texts);

} // namespace vantor::cli
