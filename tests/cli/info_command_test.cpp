/*
 * Tests the info command on a track holding a KX7INFO block: a '#'-delimited list of '|'-separated
 * key and value pairs. Without options the command prints the pairs as key=value lines in file
 * order and writes nothing. --laps, --split1 and --split2 rewrite the block the way the desktop
 * dialog saves it. Refusals exit 1 and usage errors exit 2, and neither touches the files.
 */
#include "cli/info_command.hpp"

#include <gtest/gtest.h>

#include "tests/cli/run_cli.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/track_fixture.hpp"

namespace vantor {
namespace {

using support::bytesOf;
using support::readBytes;
using support::runCli;
using support::TempFolder;
using support::trackWithInfoBlock;

// Split1 is stored in 0x form and Split2 as bare hex; printing shows both as stored.
const std::string Block = "#KX7INFO|Name|Alpha|Laps|53|Split1|0x0040|Split2|2A|#";

TEST(InfoCommandTest, PrintsTheLinesInFileOrder) {
    TempFolder folder;
    const auto track = folder.write("t.dat", trackWithInfoBlock(Block));
    const auto result = runCli(folder, {"info", "t.dat"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Name=Alpha\nLaps=53\nSplit1=0x0040\nSplit2=2A\n");
    // Printing alone leaves the track byte for byte as it was.
    EXPECT_EQ(readBytes(track), trackWithInfoBlock(Block));
}

TEST(InfoCommandTest, SavesTheChangedFieldsAsTheDialogDoes) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string block;
    };
    // Once a field changes, split points are written as 0x with four hex digits: 2A becomes 0x002A
    // and -1 becomes 0xFFFFFFFF. An empty --laps drops the pair. For "40 ", with its trailing
    // space, both split points are expected as plain 0.
    const Case cases[] = {
        {"laps and a negative split point",
         {"--laps", "12", "--split1", "-1"},
         "#KX7INFO|Name|Alpha|Laps|12|Split1|0xFFFFFFFF|Split2|0x002A|#"},
        {"empty laps removes the pair", {"--laps", ""}, "#KX7INFO|Name|Alpha|Split1|0x0040|Split2|0x002A|#"},
        {"a split point that is no integer",
         {"--split2", "40 "},
         "#KX7INFO|Name|Alpha|Laps|53|Split1|0|Split2|0|#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto track = folder.write("t.dat", trackWithInfoBlock(Block));
        std::vector<std::string> arguments = {"info", "t.dat"};
        // Options follow the track name.
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto result = runCli(folder, arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(readBytes(track), trackWithInfoBlock(c.block));
    }
}

TEST(InfoCommandTest, MissingKeysAreAddedInOrder) {
    TempFolder folder;
    const auto track = folder.write("t.dat", trackWithInfoBlock("#KX7INFO|Name|Alpha|#"));
    // "$40" is read as hex, giving 0x0040. The missing Laps and Split2 are added after Name in the
    // order Laps, Split1, Split2, with 0 and 0x0000.
    const auto result = runCli(folder, {"info", "t.dat", "--split1", "$40"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readBytes(track),
              trackWithInfoBlock("#KX7INFO|Name|Alpha|Laps|0|Split1|0x0040|Split2|0x0000|#"));
}

TEST(InfoCommandTest, RefusalsLeaveTheTrackAlone) {
    TempFolder folder;
    // The area that would hold the block holds "no block" instead.
    const auto plain = folder.write("plain.dat", trackWithInfoBlock("no block"));
    const auto track = folder.write("t.dat", trackWithInfoBlock(Block));
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string err;
    };
    // A laps value containing '|' would read as extra pairs once written into the block, so it is
    // refused with exit 1.
    const Case cases[] = {
        {{"info", "plain.dat"}, 1, "Vantor-2000: Track doesn't contain KX7info data\n"},
        {{"info", "plain.dat", "--laps", "3"}, 1, "Vantor-2000: Track doesn't contain KX7info data\n"},
        {{"info", "missing.dat"}, 1, "Error: missing.dat: File not found!\n"},
        {{"info", "t.dat", "--laps", "5|Name|Evil"}, 1, ""},
        {{"info"}, 2, ""},
        {{"info", "t.dat", "--laps"}, 2, ""},
    };
    for (const Case& c : cases) {
        const auto result = runCli(folder, c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << ::testing::PrintToString(c.arguments);
        // Every refusal says something on standard error, even where the exact text is not pinned.
        EXPECT_FALSE(result.err.empty());
        if (!c.err.empty()) {
            EXPECT_EQ(result.err, c.err);
        }
    }
    EXPECT_EQ(readBytes(plain), trackWithInfoBlock("no block"));
    EXPECT_EQ(readBytes(track), trackWithInfoBlock(Block));
    // No backup or temporary file may be left in the folder.
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"plain.dat", "t.dat"}));
}

} // namespace
} // namespace vantor
