/*
 * Runs the built tool's "set" command in a fresh temporary folder and checks what it leaves
 * behind, both in a magic data text file and in a track's custom block. The two shared tables,
 * InRange and OutOfRange, feed several tests, so one edge case is tried against both kinds of
 * target. Each test writes its inputs, runs the tool, and then reads the files back byte for byte
 * or through the format readers. Refusals are checked for three things: exit code 1 or 2, the
 * exact standard error text, and untouched files.
 */
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/formats/magic_file.hpp"
#include "core/formats/track_checksum.hpp"
#include "core/formats/track_file.hpp"
#include "core/formats/track_layout.hpp"
#include "core/platform/io_error.hpp"
#include "tests/cli/run_cli.hpp"
#include "tests/support/magic_text_fixture.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/track_fixture.hpp"

namespace vantor {
namespace {

using support::bytesOf;
using support::readBytes;
using support::runCli;
using support::TempFolder;

// One assignment as typed on the command line, the value number it names, and the value that must
// be stored afterwards.
struct SetCase {
    const char* assignment;
    int number;
    std::int32_t value;
};

// One value of each encoding, at the edges of their ranges.
const SetCase InRange[] = {{"1=-151", 1, -151},
                           {"33=104", 33, 104},
                           {"36=255", 36, 255},
                           {"40=65535", 40, 65535},
                           {"25=-2147483648", 25, INT32_MIN},
                           {"90=$7FFFFFFF", 90, INT32_MAX}};
// Each assignment lies outside the range of its value's encoding, most by one past an edge. For
// example, 1=-152 is below the biased byte's -151, and 40=65536 is above 65535.
const char* const OutOfRange[] = {"7=120", "1=-152", "35=256", "130=-1", "40=65536", "25=2147483648"};

TEST(SetCommandTest, EditsAMagicDataFileInPlaceInEachEncoding) {
    TempFolder folder;
    const std::string original = support::magicText({{1, "0         ; grip  "}, {40, "0 ; x;y"}}, {"1,2"});
    for (const SetCase& c : InRange) {
        // The file is rewritten before every case, so each edit starts from the original text
        // rather than from the previous case's result.
        folder.write("car.md2", original);
        const auto result = runCli(folder, {"set", "car.md2", c.assignment});
        ASSERT_EQ(result.exitCode, 0) << c.assignment << result.err;
        const auto compiled = compileMagicText(readBytes(folder / "car.md2"), "car.md2");
        ASSERT_TRUE(compiled) << compiled.refusal();
        // The compiled block confirms the stored value. The byte comparison below confirms that
        // nothing else moved.
        EXPECT_EQ(bareBlockOf(*compiled).value(c.number), c.value) << c.assignment;
        // Only the number changed: the line's other bytes and every other line are as they were.
        std::string expected = original;
        // The loop skips c.number + 1 line ends, so value n is on text line n + 1. For number 1 it
        // stops just after the first CR LF.
        std::size_t at = 0;
        for (int line = 1; line < c.number + 2; ++line) {
            at = expected.find("\r\n", at) + 2;
        }
        // Only the single character at the start of the line is replaced, the 0 the fixture writes
        // there, and it is replaced by the decimal value. So "$7FFFFFFF" is expected back as
        // 2147483647.
        expected.replace(at, 1, std::to_string(c.value));
        EXPECT_EQ(readBytes(folder / "car.md2"), bytesOf(expected)) << c.assignment;
    }
}

TEST(SetCommandTest, ChangesATracksBlockAsAnInsertionWould) {
    TempFolder folder;
    folder.write("monza.dat", support::trackWithArea(support::blockWithEntries(3, 5).markedForm()));
    std::vector<std::string> arguments = {"set", "monza.dat"};
    // All six assignments go in one run, so one rewrite must apply every encoding at once.
    for (const SetCase& c : InRange) {
        arguments.push_back(c.assignment);
    }
    const auto result = runCli(folder, arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto contents = readBytes(folder / "monza.dat");
    const MagicBlock block = readCustomMagicBlock(contents);
    for (const SetCase& c : InRange) {
        EXPECT_EQ(block.value(c.number), c.value) << c.assignment;
    }
    // Value 2 is not named in InRange, so it must keep what the fixture block gave it.
    EXPECT_EQ(block.value(2), 7) << "values not named stay";
    // The edit must leave the stored checksum equal to one computed over the new bytes.
    EXPECT_EQ(storedTrackChecksum(contents), computeTrackChecksum(contents));
}

TEST(SetCommandTest, AValueOutsideItsRangeIsRefusedAndNothingChanges) {
    TempFolder folder;
    const auto track = support::trackWithArea(support::blockWithEntries(3, 5).markedForm());
    const std::string magic = support::magicText({});
    folder.write("monza.dat", track);
    folder.write("car.md2", magic);
    for (const char* assignment : OutOfRange) {
        for (const char* target : {"monza.dat", "car.md2"}) {
            // A valid "2=5" comes before the bad assignment. The byte checks at the end show that
            // the refusal drops the valid one too.
            const auto result = runCli(folder, {"set", target, "2=5", assignment});
            EXPECT_EQ(result.exitCode, 1) << target << " " << assignment;
            EXPECT_TRUE(result.err.starts_with(std::string("Error: ") + target + ": value ")) << result.err;
        }
    }
    // The full refusal text is pinned for one case. The loop above only checks its start.
    EXPECT_EQ(runCli(folder, {"set", "car.md2", "7=120"}).err,
              "Error: car.md2: value 7 = 120 is outside -151 to 104, the range of a biased byte\n");
    EXPECT_EQ(readBytes(folder / "monza.dat"), track);
    EXPECT_EQ(readBytes(folder / "car.md2"), bytesOf(magic));
}

TEST(SetCommandTest, BumpTableFromATextFile) {
    TempFolder folder;
    folder.write("monza.dat", support::trackWithArea(support::blockWithEntries(3, 5).markedForm()));
    folder.write("car.md2", support::magicText({}, {"9,9"}));
    folder.write("bumps.txt", "1200,37\n0,0\n40,2\n");
    // 65535 is one past the 65534 limit named in the refusal.
    folder.write("bad.txt", "1200,37\n65535,0\n");
    ASSERT_EQ(runCli(folder, {"set", "monza.dat", "--bump-table", "bumps.txt"}).exitCode, 0);
    const MagicBlock block = readCustomMagicBlock(readBytes(folder / "monza.dat"));
    // The text file's three lines replace the block's whole table.
    ASSERT_EQ(block.bumpEntryCount(), 3u);
    EXPECT_EQ(block.bumpEntry(0), (BumpEntry{1200, 37}));
    EXPECT_EQ(block.value(1), 6) << "values stay";

    ASSERT_EQ(runCli(folder, {"set", "car.md2", "3=4", "--bump-table", "bumps.txt"}).exitCode, 0);
    EXPECT_EQ(readBytes(folder / "car.md2"),
              bytesOf(support::magicText({{3, "4         ; "}}, {"1200,37", "0,0", "40,2"})));

    const auto refused = runCli(folder, {"set", "car.md2", "--bump-table", "bad.txt"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "Error: bad.txt: line 2 \"65535,0\" is not FIRST,SECOND with two whole numbers from 0 to "
              "65534\n");
}

// A bump table file's bytes are echoed in the refusal: a control byte is shown escaped, never sent
// to the terminal as it is.
TEST(SetCommandTest, ABumpTableLineIsEchoedWithItsControlBytesEscaped) {
    TempFolder folder;
    folder.write("car.md2", support::magicText({}, {"9,9"}));
    folder.write("bad.txt", "1200,37\n1,\x1b[2J\a\n");
    const auto refused = runCli(folder, {"set", "car.md2", "--bump-table", "bad.txt"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "Error: bad.txt: line 2 \"1,\\x1B[2J\\x07\" is not FIRST,SECOND with two whole numbers "
              "from 0 to 65534\n");
}

// Something other than a file where one is named is told as what it is, the name given once.
TEST(SetCommandTest, AFolderWhereAFileIsNamedIsToldAsOneNamingItOnce) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "car.md2");
    std::filesystem::create_directory(folder / "monza.dat");
    std::filesystem::create_directory(folder / "bumps.txt");
    folder.write("real.md2", support::magicText({}));
    const std::string denied = IoError::textOf(IoError::FileAccessDenied) + " (a folder)\n";
    // The EXE-style "@3" source names both what was asked for and the file behind it. The other
    // cases name the file once.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"set", "car.md2", "7=1"}, "Error: car.md2: " + denied},
        {{"set", "monza.dat", "7=1"}, "Error: monza.dat: " + denied},
        {{"set", "real.md2", "--bump-table", "bumps.txt"}, "Error: bumps.txt: " + denied},
        {{"show", "monza.dat"}, "Error: monza.dat: " + denied},
        {{"show", "monza.dat@3"}, "Error: monza.dat@3: monza.dat: " + denied},
        {{"check", "car.md2"}, "Error: car.md2: " + denied},
    };
    for (const auto& [arguments, err] : cases) {
        SCOPED_TRACE(arguments[0] + " " + arguments[1]);
        const auto result = runCli(folder, arguments);
        // Only a nonzero exit is required here. The message must match exactly.
        EXPECT_NE(result.exitCode, 0);
        EXPECT_EQ(result.err, err);
    }
}

TEST(SetCommandTest, UsageErrors) {
    TempFolder folder;
    folder.write("car.md2", support::magicText({}));
    // Each of these must end with exit code 2: no assignment, no "=", number 131, a value that is
    // not a number, and an executable's stock data as target.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"set", "car.md2"},
                                                      {"set", "car.md2", "7"},
                                                      {"set", "car.md2", "131=1"},
                                                      {"set", "car.md2", "7=abc"},
                                                      {"set", "KX7_2000.EXE@5", "7=1"}}) {
        EXPECT_EQ(runCli(folder, arguments).exitCode, 2) << arguments.back();
    }
    EXPECT_EQ(readBytes(folder / "car.md2"), bytesOf(support::magicText({})));
}

} // namespace
} // namespace vantor
