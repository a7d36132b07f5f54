#pragma once

#include <filesystem>
#include <string>

#include "core/formats/magic_file.hpp"

namespace vantor::cli {

// The settings file of the desktop program installed beside this program, where its value
// descriptions live; empty when the program's own path is unknown.
std::filesystem::path desktopSettingsFile();

// The value descriptions of the settings file given with --settings, else of the desktop program's.
// Raises IoError.
Descriptions settingsDescriptions(const std::string& settingsFile);

} // namespace vantor::cli
