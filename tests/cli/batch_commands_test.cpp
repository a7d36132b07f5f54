/*
 * Runs the command-line program in a temporary folder and checks its batch commands. extract
 * writes one magic data file per track into an output folder it creates, and refuses clashing
 * names before writing anything. stock all writes every stock track of an executable, either into
 * a given folder or into the working one. checksum over several tracks prints a block headed by
 * each file's name. An unknown command ends with code 2 and a hint.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/formats/game_executable.hpp"
#include "core/formats/magic_file.hpp"
#include "tests/cli/run_cli.hpp"
#include "tests/support/stock_executable.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/track_fixture.hpp"

namespace vantor {
namespace {

using support::bytesOf;
using support::readBytes;
using support::runCli;
using support::TempFolder;

TEST(BatchCommandsTest, ExtractWritesOneMagicDataFilePerTrackIntoANewFolder) {
    TempFolder folder;
    folder.write("monza.dat", support::trackWithArea(support::blockWithEntries(2, 1).markedForm()));
    // An upper-case .DAT extension still gives the name spa.md2.
    folder.write("spa.DAT", support::trackWithArea(support::blockWithEntries(4, 2).markedForm()));
    // Neither out nor out/new exists yet; extract creates both.
    const auto result = runCli(folder, {"extract", "monza.dat", "spa.DAT", "--output-dir", "out/new"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Each output is exactly what formatting the track's block with no descriptions gives.
    EXPECT_EQ(readBytes(folder / "out/new/monza.md2"),
              bytesOf(formatMagicFile(support::blockWithEntries(2, 1), Descriptions{})));
    EXPECT_EQ(readBytes(folder / "out/new/spa.md2"),
              bytesOf(formatMagicFile(support::blockWithEntries(4, 2), Descriptions{})));
}

TEST(BatchCommandsTest, ExtractRefusesTwoTracksOfOneNameBeforeWritingAnything) {
    TempFolder folder;
    folder.write("monza.dat", support::trackWithArea(support::blockWithEntries(2, 1).markedForm()));
    std::filesystem::create_directory(folder / "old");
    // The same base name in another folder, so both tracks would be written as monza.md2.
    folder.write("old/monza.dat", support::trackWithArea(support::blockWithEntries(2, 3).markedForm()));
    const auto result = runCli(folder, {"extract", "monza.dat", "old/monza.dat", "--output-dir", "out"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("old/monza.dat: another track of the same name"), std::string::npos);
    // The clash is found before any output, so not even the output folder is made.
    EXPECT_FALSE(std::filesystem::exists(folder / "out"));
}

TEST(BatchCommandsTest, StockAllWritesTheSeventeenUsualNames) {
    TempFolder folder;
    support::writeStockExecutable(folder / "KX7_2000.EXE");
    const auto result = runCli(folder, {"stock", "KX7_2000.EXE", "all", "--output-dir", "stock"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> names;
    for (int track = 1; track <= ExeTrackCount; ++track) {
        names.push_back(stockFileName(track));
        // Each stock file equals the block read from the executable for that track, formatted with
        // no descriptions.
        EXPECT_EQ(readBytes(folder / "stock" / stockFileName(track)),
                  bytesOf(formatMagicFile(ReadStockBlock(folder / "KX7_2000.EXE", track), Descriptions{})));
    }
    // Without --output-dir the files go to the working folder, next to the executable.
    TempFolder here;
    support::writeStockExecutable(here / "KX7_2000.EXE");
    ASSERT_EQ(runCli(here, {"stock", "KX7_2000.EXE", "all"}).exitCode, 0);
    // Expected listing: the executable, followed by the stock names in track order.
    names.insert(names.begin(), "KX7_2000.EXE");
    EXPECT_EQ(here.fileNames(), names);
    // An output name after all is a usage error, code 2.
    EXPECT_EQ(runCli(here, {"stock", "KX7_2000.EXE", "all", "x.md2"}).exitCode, 2);
}

TEST(BatchCommandsTest, ChecksumOfSeveralTracksNamesEach) {
    TempFolder folder;
    folder.write("a.dat", support::trackOf(100, 10, 10));
    auto wrong = support::trackOf(100, 10, 10);
    // Flipping one bit of the last byte makes the stored and computed checksums differ, so the
    // exit code is 1.
    wrong.back() ^= 1;
    folder.write("b.dat", wrong);
    const auto result = runCli(folder, {"checksum", "a.dat", "b.dat"});
    EXPECT_EQ(result.exitCode, 1);
    // Each file's report starts with its name on a line of its own.
    EXPECT_TRUE(result.out.starts_with("a.dat:\nstored:   ")) << result.out;
    EXPECT_NE(result.out.find("\nb.dat:\nstored:   "), std::string::npos);
}

TEST(BatchCommandsTest, AnUnknownCommandIsNamed) {
    TempFolder folder;
    // The option in front of the command is passed over, and the misspelled command is named in
    // the message.
    const auto result = runCli(folder, {"--settings", "x.ini", "shwo", "a.dat"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err,
              "vantor2000-cli: unknown command \"shwo\"; run vantor2000-cli --help for the commands.\n");
}

} // namespace
} // namespace vantor
