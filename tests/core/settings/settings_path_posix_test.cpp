/*
 * Checks which settings file path settingsFilePath picks for a program folder, one parameterised
 * case per arrangement of what lies beside the program and of XDG_CONFIG_HOME. The fixture saves
 * HOME and XDG_CONFIG_HOME in SetUp and puts them back in TearDown, so each case may change them
 * freely. The test fills three temporary folders, sets both variables, builds the path its
 * expected field names and compares it with the result.
 */
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/settings_file.hpp"
#include "tests/support/temp_folder.hpp"

// Where the settings live on systems that keep them under $XDG_CONFIG_HOME or ~/.config; Windows
// keeps them in %APPDATA%.
namespace vantor {
namespace {

using support::TempFolder;

// Where the settings live, with HOME and XDG_CONFIG_HOME set per case and restored afterwards.
struct PathCase {
    const char* name;
    const char* beside;        // "file", "folder" or "" (nothing beside the program)
    const char* xdgConfigHome; // nullptr: unset; "$T" stands for an absolute folder
    const char* expected;      // "beside", "xdg" or "home"
};

// gtest calls this to print a case by its name in failure output instead of dumping its bytes.
void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsPathTest : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, so TearDown can tell it from one set to an
            // empty value and unset it again.
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_P(SettingsPathTest, BesideTheProgramOnlyWhenAFileIsThere) {
    const PathCase& c = GetParam();
    TempFolder program; // writable, as /usr/bin is for root
    TempFolder home;
    TempFolder config;
    if (std::string_view(c.beside) == "file") {
        program.write("vantor2000.ini", std::string("[config]\r\n"));
    } else if (std::string_view(c.beside) == "folder") {
        // A folder with the file's name must not count as the file: the FolderNamedLikeTheFile
        // case expects the XDG path instead.
        std::filesystem::create_directory(program / "vantor2000.ini");
    }
    ::setenv("HOME", home.path().c_str(), 1);
    // Apart from unset and the temporary folder, the text is passed through as written, so the
    // empty and relative cases reach settingsFilePath as given; both expect the home fallback.
    if (c.xdgConfigHome == nullptr) {
        ::unsetenv("XDG_CONFIG_HOME");
    } else if (std::string_view(c.xdgConfigHome) == "$T") {
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    } else {
        ::setenv("XDG_CONFIG_HOME", c.xdgConfigHome, 1);
    }

    const std::string_view expected = c.expected;
    // For example, RelativeConfigHome expects home/.config/vantor2000/vantor2000.ini, the same
    // path as when XDG_CONFIG_HOME is not set at all.
    const std::filesystem::path wanted = expected == "beside" ? program / "vantor2000.ini"
                                         : expected == "xdg"
                                             ? config / "vantor2000" / "vantor2000.ini"
                                             : home / ".config" / "vantor2000" / "vantor2000.ini";
    EXPECT_EQ(settingsFilePath(program.path()), wanted);
}

// Each case's name becomes the test name's suffix, matching what PrintTo shows in failure output.
INSTANTIATE_TEST_SUITE_P(Places, SettingsPathTest,
                         ::testing::Values(PathCase{"PortableCopy", "file", "$T", "beside"},
                                           PathCase{"WritableProgramFolder", "", "$T", "xdg"},
                                           PathCase{"FolderNamedLikeTheFile", "folder", "$T", "xdg"},
                                           PathCase{"NoConfigHome", "", nullptr, "home"},
                                           PathCase{"EmptyConfigHome", "", "", "home"},
                                           PathCase{"RelativeConfigHome", "", "relative/config", "home"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantor
