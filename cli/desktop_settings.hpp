#pragma once

#include <filesystem>
#include <string>

#include "cli/command_steps.hpp"

namespace vantor::cli {

// The settings file of the desktop program installed beside this program, where its value
// descriptions live; empty when the program's own path is unknown.
std::filesystem::path desktopSettingsFile();

// The value descriptions of the settings file given with --settings, else of the desktop program's,
// with the file they came from. A file that is there but cannot be read raises IoError naming it.
SettingsDescriptions settingsDescriptions(const std::string& settingsFile);

} // namespace vantor::cli
