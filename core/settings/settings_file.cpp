/*
 * Maps the settings file onto Settings and back through IniFile. The configuration values come
 * from the config section and the descriptions from the desc1, desc2 and following keys of the
 * descriptions section. The map from IniFile::section has lower-cased keys, so DESC2 is found as
 * well. writeSettings reads the existing file, changes only the two config keys and replaces the
 * file, turning an IoError into SettingsWriteError.
 */
#include "core/settings/settings_file.hpp"

#include "core/platform/file_system.hpp"
#include "core/platform/io_error.hpp"
#include "core/platform/platform.hpp"
#include "core/settings/ini_file.hpp"

namespace vantor {

namespace {

constexpr std::string_view ConfigSection = "config";
constexpr std::string_view DescriptionsSection = "descriptions";
constexpr std::string_view GameExeKey = "kx72000exe";
constexpr std::string_view LastDirKey = "lastdir";

Settings settingsOf(const IniFile& ini) {
    Settings settings;
    settings.gameExePath = ini.read(ConfigSection, GameExeKey);
    settings.lastDir = ini.read(ConfigSection, LastDirKey);
    const auto descriptions = ini.section(DescriptionsSection);
    // Keys desc1 to desc<MagicValueCount> fill slots from 0 onward; for example, desc3 lands in
    // descriptions[2]. A missing key leaves its slot as it was, and other keys are ignored.
    for (int k = 1; k <= MagicValueCount; ++k) {
        const auto found = descriptions.find("desc" + std::to_string(k));
        if (found != descriptions.end()) {
            settings.descriptions[static_cast<std::size_t>(k - 1)] =
                found->second.substr(0, MaximumDescriptionLength);
        }
    }
    return settings;
}

} // namespace

SettingsWriteError::SettingsWriteError(const std::filesystem::path& file)
    : std::runtime_error("Unable to write to " + platform::utf8FromPath(file)) {}

std::filesystem::path settingsFilePath(const std::filesystem::path& programFolder) {
    const auto beside = programFolder / SettingsFileName;
    if (fileExists(beside)) {
        return beside;
    }
    return platform::userConfigFolder() / "vantor2000" / SettingsFileName;
}

Settings readSettings(const std::filesystem::path& file) {
    return settingsOf(IniFile::load(file));
}

Settings readSettingsStrictly(const std::filesystem::path& file) {
    // Only a missing file gives empty settings; anything else goes to readTextFile, whose IoError
    // reaches the caller.
    if (fileKind(file) == platform::FileKind::Missing) {
        return {};
    }
    return settingsOf(IniFile::fromBytes(readTextFile(file)));
}

void writeSettings(const std::filesystem::path& file, std::string_view gameExePath,
                   std::string_view lastDir) {
    try {
        // A file that exists but can't be read must not be rewritten from nothing: every line the
        // write does not set (the descriptions) would be lost.
        IniFile ini;
        if (regularFileFound(file)) {
            ini = IniFile::fromBytes(readTextFile(file));
        }
        // A file that already holds both values is left alone: no write, no flush.
        if (ini.find(ConfigSection, GameExeKey) == gameExePath &&
            ini.find(ConfigSection, LastDirKey) == lastDir) {
            return;
        }
        ini.write(ConfigSection, GameExeKey, gameExePath);
        ini.write(ConfigSection, LastDirKey, lastDir);
        std::error_code ignored;
        // Errors here are ignored, so a folder that cannot be made shows up only through the write
        // that follows.
        std::filesystem::create_directories(file.parent_path(), ignored);
        replaceFile(file, ini.toBytes());
    } catch (const IoError&) {
        throw SettingsWriteError(file);
    }
}

} // namespace vantor
