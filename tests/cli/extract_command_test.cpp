/*
 * Tests the extract command, which writes the custom magic data block held in a track out as a
 * magic data file. The file must have exactly the bytes formatMagicFile gives for that block and
 * the descriptions read from a settings file. The settings come from --settings, given before or
 * after the command, or else from a settings file beside the program. Further tests cover a round
 * trip through insert and a read-only track. Failing cases must leave no output file and the track
 * untouched.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_texts.hpp"
#include "core/formats/magic_file.hpp"
#include "core/messages/texts.hpp"
#include "tests/cli/run_cli.hpp"
#include "tests/support/run_process.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/track_fixture.hpp"
#include "tests/support/unwritable_file.hpp"

namespace vantor {
namespace {

using support::bytesOf;
using support::readBytes;
using support::runCli;
using support::runProcess;
using support::TempFolder;

// An INI text with CRLF line ends; its desc1 and desc130 keys are expected to land at
// descriptions[0] and descriptions[129], as settingsDescriptions shows.
const char* const SettingsText =
    "[config]\r\nlastdir=/x\r\n[descriptions]\r\ndesc1=Grip\r\ndesc130=Last one\r\n";

// The descriptions the tool should read from SettingsText: keys numbered from one go to zero-based
// indices.
Descriptions settingsDescriptions() {
    Descriptions descriptions;
    descriptions[0] = "Grip";
    descriptions[129] = "Last one";
    return descriptions;
}

// A track holding the block as its custom magic data.
std::vector<std::uint8_t> trackHolding(const MagicBlock& block) {
    return support::trackWithArea(block.markedForm());
}

TEST(ExtractCommandTest, WritesTheBlockWithTheDescriptionsOfTheSettingsFile) {
    TempFolder folder;
    const MagicBlock block = support::blockWithEntries(4, 3);
    folder.write("t.dat", trackHolding(block));
    folder.write("s.ini", std::string(SettingsText));

    // --settings given after the command's own arguments.
    const auto result = runCli(folder, {"extract", "t.dat", "out.md2", "--settings", "s.ini"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // No warnings are expected on standard error.
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(readBytes(folder / "out.md2"), bytesOf(formatMagicFile(block, settingsDescriptions())));
}

TEST(ExtractCommandTest, RoundTripThroughInsertGivesTheSameFile) {
    TempFolder folder;
    // The expected output is exactly the text that went in, so insert followed by extract must
    // keep every byte, descriptions included.
    const std::string magic = formatMagicFile(support::blockWithEntries(0, 11), settingsDescriptions());
    folder.write("m.md2", magic);
    // The track starts with a filler area and no custom data; insert puts the block there.
    folder.write("t.dat", support::trackWithArea(support::filler(20, 2)));
    folder.write("s.ini", std::string(SettingsText));

    ASSERT_EQ(runCli(folder, {"insert", "t.dat", "m.md2"}).exitCode, 0);
    // --settings given before the command name works too.
    const auto result = runCli(folder, {"--settings", "s.ini", "extract", "t.dat", "out.md2"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readBytes(folder / "out.md2"), bytesOf(magic));
}

TEST(ExtractCommandTest, ReadOnlyTrackCanBeExtracted) {
    TempFolder folder;
    const MagicBlock block = support::blockWithEntries(1, 5);
    const auto track = trackHolding(block);
    folder.write("t.dat", track);
    support::ProcessResult result;
    {
        support::UnwritableFile locked(folder / "t.dat");
        result = runCli(folder, {"extract", "t.dat", "out.md2"});
    }
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Without --settings and without a settings file where the tool looks, the output carries no
    // descriptions.
    EXPECT_EQ(readBytes(folder / "out.md2"), bytesOf(formatMagicFile(block, Descriptions{})));
    EXPECT_EQ(readBytes(folder / "t.dat"), track);
}

TEST(ExtractCommandTest, DefaultDescriptionsAreTheDesktopProgramsBesideIt) {
    // A copy of the tool in its own folder, with the desktop program's settings file beside it.
    TempFolder install;
    // The tool is copied into a folder of its own, so the settings file written beside the copy is
    // the only one it can find.
    const auto program = install / "vantor2000-cli";
    std::filesystem::copy_file(VANTOR_CLI_PATH, program);
    install.write("vantor2000.ini", std::string(SettingsText));

    TempFolder folder;
    const MagicBlock block = support::blockWithEntries(2, 1);
    folder.write("t.dat", trackHolding(block));
    // Run from another folder, so the settings cannot come from the working folder.
    const auto result = runProcess(program, {"extract", "t.dat", "out.md2"}, folder.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readBytes(folder / "out.md2"), bytesOf(formatMagicFile(block, settingsDescriptions())));
}

TEST(ExtractCommandTest, FailuresWriteNoOutputFile) {
    // The area holds only the four bytes QZ02 and then zero padding, with no end mark, so reading
    // the block runs past the end of the file.
    auto noEndMark = support::trackWithArea(std::vector<std::uint8_t>{'Q', 'Z', '0', '2'}, 4);
    noEndMark.resize(noEndMark.size() + 300, 0);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> track;
        std::vector<std::string> arguments;
        int exitCode;
        std::string err;
    };
    // A track whose area holds filler and no custom magic data.
    const auto plain = support::trackWithArea(support::filler(50, 4));
    const std::string error = "Error: ";
    // A --settings file that does not exist is a usage error (exit 2), unlike a missing default
    // settings file; a missing output name is a usage error as well.
    const Case cases[] = {
        {"NoCustomData",
         plain,
         {"extract", "t.dat", "out.md2"},
         1,
         error + std::string(text::NoCustomMagicData) + "\n"},
        {"MissingTrack",
         plain,
         {"extract", "missing.dat", "out.md2"},
         1,
         error + text::fileNotFound("missing.dat") + "\n"},
        {"AreaStartAtTheEnd",
         support::trackOf(400, 368, 50),
         {"extract", "t.dat", "out.md2"},
         1,
         "Error: t.dat: Read beyond end of file\n"},
        {"NoEndMark",
         noEndMark,
         {"extract", "t.dat", "out.md2"},
         1,
         "Error: t.dat: Read beyond end of file\n"},
        {"MissingSettingsFile", plain, {"--settings", "none.ini", "extract", "t.dat", "out.md2"}, 2, ""},
        {"MissingOutput", plain, {"extract", "t.dat"}, 2, ""},
    };
    // Each case gets a fresh folder, so the file name check sees only what the case left behind.
    for (const Case& c : cases) {
        TempFolder folder;
        folder.write("t.dat", c.track);
        const auto result = runCli(folder, c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.err;
        if (!c.err.empty()) {
            EXPECT_EQ(result.err, c.err) << c.name;
        }
        // No output file may remain, not even a partial or temporary one.
        EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"t.dat"}) << c.name;
        EXPECT_EQ(readBytes(folder / "t.dat"), c.track) << c.name;
    }
}

} // namespace
} // namespace vantor
