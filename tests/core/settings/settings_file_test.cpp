/*
 * Tests reading and writing the program's settings file, whose [config] section holds kx72000exe
 * and lastdir and whose [descriptions] section holds desc1 to desc130. readSettings turns a file
 * into a Settings value. writeSettings sets the two config keys while keeping other lines,
 * sections and the file's encoding. readSettingsStrictly raises an error where the lenient read
 * gives empty settings, and settingsFilePath picks where the file lives. Each test works in its
 * own temporary folder.
 */
#include "core/settings/settings_file.hpp"

#include <string_view>

#include <gtest/gtest.h>

#include "core/platform/io_error.hpp"
#include "core/platform/platform.hpp"
#include "tests/support/fifo.hpp"
#include "tests/support/temp_folder.hpp"

namespace vantor {
namespace {

using namespace std::string_view_literals;
using support::readBytes;
using support::TempFolder;

TEST(SettingsFileTest, ReadsValuesAndCutsDescriptions) {
    TempFolder folder;
    std::string text = "[config]\r\nkx72000exe=/g/KX7_2000.EXE\r\nlastdir=/T/\r\n[descriptions]\r\n";
    // desc0 and desc131 lie outside desc1 to desc130 and are never read; desc130 is given 300
    // characters so that it gets cut.
    text += "desc0=never\r\ndesc1=first\r\ndesc130=" + std::string(300, 'd') + "\r\ndesc131=never\r\n";
    text += "desc2=\xE9t\xE9\r\n";
    const auto file = folder.write("vantor2000.ini", text);

    const Settings settings = readSettings(file);
    EXPECT_EQ(settings.gameExePath, "/g/KX7_2000.EXE");
    EXPECT_EQ(settings.lastDir, "/T/");
    // desc1 lands at index 0, so descriptions[129] holds desc130.
    EXPECT_EQ(settings.descriptions[0], "first");
    // Single bytes outside ASCII are kept as they are, not converted to UTF-8.
    EXPECT_EQ(settings.descriptions[1], "\xE9t\xE9");
    // A description missing from the file reads empty.
    EXPECT_EQ(settings.descriptions[56], "");
    // The 300 characters of desc130 are cut to 255.
    EXPECT_EQ(settings.descriptions[129], std::string(255, 'd'));
}

TEST(SettingsFileTest, MissingFileReadsEmptyAndWriteCreatesIt) {
    TempFolder folder;
    const auto file = folder / "vantor2000.ini";
    // A missing file reads as empty settings without throwing.
    EXPECT_EQ(readSettings(file).gameExePath, "");
    writeSettings(file, "", "/tracks/");
    const auto bytes = readBytes(file);
    // A new file is written with CR LF line ends, the executable key before lastdir.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "[config]\r\nkx72000exe=\r\nlastdir=/tracks/\r\n");
}

TEST(SettingsFileTest, WriteKeepsCommentsAndOtherSections) {
    TempFolder folder;
    const std::string text =
        "; my notes\r\n[descriptions]\r\ndesc1=a\r\n[config]\r\nlastdir=/old/\r\n[x]\r\ny=z\r\n";
    const auto file = folder.write("vantor2000.ini", text);
    writeSettings(file, "/g/KX7_2000.EXE", "/new/");
    const auto bytes = readBytes(file);
    // lastdir changes in place, and kx72000exe, missing before, goes at the end of [config], ahead
    // of [x]. The comment and the other sections stay.
    EXPECT_EQ(
        std::string(bytes.begin(), bytes.end()),
        "; my "
        "notes\r\n[descriptions]\r\ndesc1=a\r\n[config]\r\nlastdir=/new/\r\nkx72000exe=/g/KX7_2000.EXE\r\n"
        "[x]\r\ny=z\r\n");
}

// The file is rewritten only when a value differs from what it holds: a rewrite would replace the
// file (a new inode) and tidy the line of each key it sets.
TEST(SettingsFileTest, WritesOnlyWhenAValueChanged) {
    struct Case {
        const char* name;
        const char* gameExePath;
        const char* lastDir;
        bool written;
    };
    const Case cases[] = {
        {"both the same", "/g/KX7_2000.EXE", "/t/", false},
        {"folder changed", "/g/KX7_2000.EXE", "/u/", true},
        {"executable cleared", "", "/t/", true},
    };
    // The stored key differs in case, blanks and quotes from what writeSettings would write, yet
    // it reads as the same value, so the first case must leave the file untouched.
    const std::string text = "[Config]\r\nKX72000EXE = \"/g/KX7_2000.EXE\"\r\nlastdir=/t/\r\n";
    for (const Case& c : cases) {
        TempFolder folder;
        const auto file = folder.write("vantor2000.ini", text);
        // A rewrite replaces the file, so a changed identity shows that it was written.
        const auto before = platform::identityOf(file);
        writeSettings(file, c.gameExePath, c.lastDir);
        EXPECT_EQ(before != platform::identityOf(file), c.written) << c.name;
        const auto bytes = readBytes(file);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()) == text, !c.written) << c.name;
        const Settings settings = readSettings(file);
        // Whether written or not, the file reads back as the values asked for.
        EXPECT_EQ(settings.gameExePath, c.gameExePath) << c.name;
        EXPECT_EQ(settings.lastDir, c.lastDir) << c.name;
    }
}

TEST(SettingsFileTest, AMissingKeyIsWrittenEvenWhenItsValueIsEmpty) {
    TempFolder folder;
    const auto file = folder.write("vantor2000.ini", std::string("[config]\r\nlastdir=/t/\r\n"));
    // An empty executable path matches what a missing key reads as, yet the key is still added.
    writeSettings(file, "", "/t/");
    const auto bytes = readBytes(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "[config]\r\nlastdir=/t/\r\nkx72000exe=\r\n");
}

// Windows Notepad's "Unicode": the descriptions are read, and the file stays UTF-16.
TEST(SettingsFileTest, Utf16FileIsReadAndStaysUtf16) {
    TempFolder folder;
    // FF FE starts little-endian UTF-16. A digit written right after \0 would join it as an octal
    // escape, so such digits are spelled as hex escapes.
    const std::string_view text =
        "\xFF\xFE[\0c\0o\0n\0f\0i\0g\0]\0\r\0\n\0[\0d\0e\0s\0c\0r\0i\0p\0t\0i\0o\0n\0s\0]\0"
        "\r\0\n\0d\0e\0s\0c\0\x31\0=\0\xE9\0\r\0\n\0"sv;
    const auto file = folder.write("vantor2000.ini", text);
    // The UTF-16 character is given back as UTF-8.
    EXPECT_EQ(readSettings(file).descriptions[0], "\xC3\xA9");
    writeSettings(file, "", "/t/");
    const auto bytes = readBytes(file);
    const std::string_view expected =
        "\xFF\xFE[\0c\0o\0n\0f\0i\0g\0]\0\r\0\n\0k\0x\0\x37\0\x32\0\x30\0\x30\0\x30\0e\0x\0e\0=\0"
        "\r\0\n\0l\0a\0s\0t\0d\0i\0r\0=\0/\0t\0/\0\r\0\n\0[\0d\0e\0s\0c\0r\0i\0p\0t\0i\0o\0n\0s\0]\0"
        "\r\0\n\0d\0e\0s\0c\0\x31\0=\0\xE9\0\r\0\n\0"sv;
    // The two config keys are inserted in [config] in UTF-16, and [descriptions] is kept byte for
    // byte.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    EXPECT_EQ(readSettings(file).lastDir, "/t/");
}

TEST(SettingsFileTest, FailedWriteNamesTheFile) {
    TempFolder folder;
    // The parent is a regular file, so no folder can be made there and the write must fail.
    const auto file = folder / "missing-folder-is-a-file" / "vantor2000.ini";
    folder.write("missing-folder-is-a-file", std::string("x"));
    try {
        writeSettings(file, "", "");
        FAIL() << "no error raised";
    } catch (const SettingsWriteError& error) {
        // The message names the full path of the settings file.
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + file.string());
    }
}

// A FIFO in the settings file's place is neither waited on nor replaced by a regular file.
TEST(SettingsFileTest, ASettingsFileThatIsNotARegularFileIsNeitherReadNorReplaced) {
    TempFolder folder;
    const auto file = folder / "vantor2000.ini";
    if (!support::makeFifo(file)) {
        GTEST_SKIP() << "no FIFOs on this system";
    }
    // Reading the FIFO gives empty settings instead of waiting for a writer.
    EXPECT_EQ(readSettings(file).gameExePath, "");
    EXPECT_THROW(writeSettings(file, "/games/KX7_2000.EXE", "/tracks"), SettingsWriteError);
    // The FIFO is still there, so the failed write did not put a regular file in its place.
    EXPECT_TRUE(std::filesystem::is_fifo(file));
}

// A portable copy is a settings file already beside the program; a folder of that name is not one.
// A command that prints descriptions must not drop all 130 of them without a word because the file
// could not be read; a missing file is normal.
TEST(SettingsFileTest, StrictReadingRefusesAFileThatIsThereButCannotBeRead) {
    TempFolder folder;
    const auto file = folder.write("s.ini", std::string("[descriptions]\r\ndesc1=Grip\r\n"));
    EXPECT_EQ(readSettingsStrictly(file).descriptions[0], "Grip");
    EXPECT_EQ(readSettingsStrictly(folder / "none.ini").descriptions[0], "");

    std::filesystem::create_directory(folder / "folder.ini");
    std::vector<std::filesystem::path> unreadable{folder / "folder.ini"};
    // A FIFO is checked as well only where the system can make one.
    if (support::makeFifo(folder / "fifo.ini")) {
        unreadable.push_back(folder / "fifo.ini");
    }
    for (const auto& path : unreadable) {
        SCOPED_TRACE(path.string());
        try {
            readSettingsStrictly(path);
            ADD_FAILURE() << "read as empty settings";
        } catch (const IoError& error) {
            // Each error names the path first, then a colon and a space.
            EXPECT_TRUE(std::string(error.what()).starts_with(path.string() + ": ")) << error.what();
        }
    }
    // A planned io_error fault makes the strict read of an otherwise readable file fail. The plan
    // is cleared afterwards even if the check fails, since EXPECT does not return, so it does not
    // reach later code.
    platform::setFaultPlan({3, std::errc::io_error});
    EXPECT_THROW(readSettingsStrictly(file), IoError);
    platform::setFaultPlan({});
}

TEST(SettingsFileTest, BesideTheProgramOnlyWhenAFileIsThere) {
    struct Case {
        const char* name;
        const char* beside; // "file", "folder" or "" (nothing beside the program)
        bool used;
    };
    const Case cases[] = {
        {"portable copy", "file", true},
        {"writable program folder", "", false},
        {"folder named like the file", "folder", false},
    };
    for (const Case& c : cases) {
        TempFolder program; // writable, as /usr/bin is for root
        if (std::string_view(c.beside) == "file") {
            program.write("vantor2000.ini", std::string("[config]\r\n"));
        } else if (std::string_view(c.beside) == "folder") {
            std::filesystem::create_directory(program / "vantor2000.ini");
        }
        // The program folder is used only when a regular file of that name is already there.
        // Otherwise the path lies elsewhere, though the file name is the same.
        const auto path = settingsFilePath(program.path());
        EXPECT_EQ(path.filename(), "vantor2000.ini") << c.name;
        EXPECT_EQ(path.parent_path() == program.path(), c.used) << c.name;
    }
}

} // namespace
} // namespace vantor
