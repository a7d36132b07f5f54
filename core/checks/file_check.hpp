#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/checks/finding.hpp"
#include "core/formats/magic_file.hpp"
#include "core/operations/magic_source.hpp"

namespace vantor {

// What a file is held against besides its own contents: the descriptions of the settings, which a
// magic data file is written with, and the source it was made from.
struct CheckContext {
    const Descriptions* settingsDescriptions = nullptr;
    const MagicSource* reference = nullptr;
};

// The check that fits the file: a magic data file's when its name ends in ".md2" or ".md", a
// track file's otherwise; with a reference, what differs from it too, a finding that follows from
// a shift already named marked as following from it.
std::vector<Finding> checkFileContents(std::span<const std::uint8_t> contents, const std::string& file,
                                       const CheckContext& context = {});

// The same for the file at path, named file in the findings; a track file is read only where the
// checks look. Raises IoError.
std::vector<Finding> checkFile(const std::filesystem::path& path, const std::string& file,
                               const CheckContext& context = {});

} // namespace vantor
