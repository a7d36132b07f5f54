/*
 * Tests the "stock" command by running the command line in a temporary folder that holds a
 * generated stock executable. Each test checks the exit code, the error text and which files the
 * folder holds afterwards. A successful run must write exactly the magic file text that stockFile
 * builds from the executable's stock bytes for the same track. The tests cover the accepted and
 * refused spellings of a track number, an output name that already exists, and failures that must
 * leave no file behind.
 */
#include "cli/stock_command.hpp"

#include <gtest/gtest.h>

#include "core/formats/game_executable.hpp"
#include "core/formats/magic_file.hpp"
#include "tests/cli/run_cli.hpp"
#include "tests/support/stock_executable.hpp"
#include "tests/support/temp_folder.hpp"

namespace vantor {
namespace {

using support::readBytes;
using support::runCli;
using support::stockBytes;
using support::StockRanges;
using support::TempFolder;

// The magic data file that the desktop command writes for a track.
std::vector<std::uint8_t> stockFile(int track) {
    // Track numbers start at 1 and StockRanges at 0, so track 6 reads StockRanges[5].
    const std::string text = formatMagicFile(
        MagicBlock(stockBytes(StockRanges[static_cast<std::size_t>(track - 1)])), Descriptions{});
    return {text.begin(), text.end()};
}

TEST(StockCommandTest, TrackNumbersAreReadByTheStrictConversion) {
    TempFolder folder;
    support::writeStockExecutable(folder / "KX7_2000.EXE");
    struct Case {
        std::string number;
        int track; // 0 when refused
    };
    // A leading space is accepted and a trailing one refused, "$A" and "0x11" are hexadecimal for
    // 10 and 17, and 0 or 18 fall outside 1 to 17.
    const Case cases[] = {
        {"7", 7},  {"17", 17}, {" 5", 5},  {"$A", 10}, {"0x11", 17}, {"0", 0},
        {"18", 0}, {"-1", 0},  {"abc", 0}, {"", 0},    {"5 ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.number + "\"");
        const auto result = runCli(folder, {"stock", "KX7_2000.EXE", c.number});
        if (c.track == 0) {
            EXPECT_EQ(result.exitCode, 2);
            EXPECT_EQ(result.err, "Error: \"" + c.number +
                                      "\" is not a track number; NUMBER is a whole number from 1 to 17.\n");
            // A refused number must write nothing, so the folder still holds only the executable.
            EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"KX7_2000.EXE"});
            continue;
        }
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const auto written = folder / stockFileName(c.track);
        EXPECT_EQ(readBytes(written), stockFile(c.track));
        // Removing the written file keeps the next refused case's folder check down to the
        // executable alone, as when "0" follows "0x11".
        std::filesystem::remove(written);
    }
}

TEST(StockCommandTest, WritesTheNamedOutputAndOverwritesAnEarlierFile) {
    TempFolder folder;
    support::writeStockExecutable(folder / "game.exe");
    folder.write("out.md2", std::string("older contents"));
    const auto result = runCli(folder, {"stock", "game.exe", "6", "out.md2"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(readBytes(folder / "out.md2"), stockFile(6));
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"game.exe", "out.md2"}));
}

TEST(StockCommandTest, FailuresWriteNothing) {
    TempFolder folder;
    // The executable ends 10 bytes into the last stock range, so reading track 17 runs past its
    // end.
    support::writeStockExecutable(folder / "short.exe", StockRanges.back().offset + 10);
    const auto beyond = runCli(folder, {"stock", "short.exe", "17"});
    EXPECT_EQ(beyond.exitCode, 1);
    EXPECT_EQ(beyond.err, "Error: short.exe: Read beyond end of file\n");
    const auto missing = runCli(folder, {"stock", "missing.exe", "1"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "Error: missing.exe: File not found!\n");
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"short.exe"});
    // With no track number the command ends with exit code 2, the same code a refused number
    // gives.
    EXPECT_EQ(runCli(folder, {"stock", "short.exe"}).exitCode, 2);
}

} // namespace
} // namespace vantor
