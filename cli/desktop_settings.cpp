/*
 * Finds the settings file beside this program, and reads value descriptions from it or from the
 * file named with --settings.
 */
#include "cli/desktop_settings.hpp"

#include "cli/command_steps.hpp"
#include "core/platform/platform.hpp"
#include "core/settings/settings_file.hpp"

namespace vantor::cli {

std::filesystem::path desktopSettingsFile() {
    const std::filesystem::path folder = platform::programFolder();
    if (folder.empty()) {
        return {};
    }
    return settingsFilePath(folder);
}

SettingsDescriptions settingsDescriptions(const std::string& settingsFile) {
    // An empty --settings means the desktop program's file, which is itself empty when the program
    // folder is unknown.
    const std::filesystem::path file = settingsFile.empty() ? desktopSettingsFile() : pathOf(settingsFile);
    return {readSettingsStrictly(file).descriptions, file};
}

} // namespace vantor::cli
