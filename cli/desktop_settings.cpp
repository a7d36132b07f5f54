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

Descriptions settingsDescriptions(const std::string& settingsFile) {
    return readSettings(settingsFile.empty() ? desktopSettingsFile() : pathOf(settingsFile)).descriptions;
}

} // namespace vantor::cli
