/*
 * Tests the diff command, which compares two sources of a magic data block and lists the values
 * and bump table entries that differ. The sources are a magic data file or a track holding the
 * block. Exit code 0 means equal, 1 means differences were found, and 2 means trouble such as a
 * missing file. SetUp writes a.md2 with three bump table entries and one description, and each
 * test writes the other side. Output is checked both as plain text and as --json.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/formats/magic_file.hpp"
#include "tests/cli/run_cli.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/track_fixture.hpp"

namespace vantor {
namespace {

using support::blockWithEntries;
using support::runCli;
using support::TempFolder;

class DiffCommandTest : public ::testing::Test {
protected:
    // Descriptions are indexed from zero while values are numbered from one, so key 6 is the one
    // printed beside value 7 in OneValueWithItsDescription.
    void SetUp() override {
        descriptions[6] = "Grip";
        WriteMagicFile(blockWithEntries(3, 5), descriptions, folder / "a.md2");
    }
    TempFolder folder;
    Descriptions descriptions;
};

TEST_F(DiffCommandTest, EqualSourcesPrintNothing) {
    // A track holding the same block compares equal to the magic file, so diff compares blocks and
    // not file formats.
    folder.write("a.dat", support::trackWithArea(blockWithEntries(3, 5).markedForm()));
    const auto result = runCli(folder, {"diff", "a.md2", "a.dat"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    // With --json an equal pair still yields a full object, with empty "values" and "differing"
    // lists and both entry counts.
    EXPECT_EQ(
        runCli(folder, {"diff", "--json", "a.md2", "a.dat"}).out,
        "{\"a\":\"a.md2\",\"b\":\"a.dat\",\"values\":[],\"bump_table\":{\"a_entries\":3,\"b_entries\":3,"
        "\"differing\":[]}}\n");
}

TEST_F(DiffCommandTest, OneValueWithItsDescription) {
    MagicBlock b = blockWithEntries(3, 5);
    // Value 7 is 12 in the untouched block, as the expected line shows; it becomes -100 here.
    b.setValue(7, -100);
    folder.write("b.dat", support::trackWithArea(b.markedForm()));
    const auto result = runCli(folder, {"diff", "a.md2", "b.dat"});
    EXPECT_EQ(result.exitCode, 1);
    // Two header lines name the sides as a unified diff does, then one line per differing value:
    // its number, the value in a, the value in b and the description.
    EXPECT_EQ(result.out, "--- a.md2\n+++ b.dat\nvalue   7           12         -100  Grip\n");
    // --json after the file names is accepted as well as before them.
    EXPECT_EQ(runCli(folder, {"diff", "a.md2", "b.dat", "--json"}).out,
              "{\"a\":\"a.md2\",\"b\":\"b.dat\",\"values\":[{\"number\":7,\"description\":\"Grip\",\"a\":12,"
              "\"b\":-100}"
              "],\"bump_table\":{\"a_entries\":3,\"b_entries\":3,\"differing\":[]}}\n");
}

TEST_F(DiffCommandTest, ALongerBumpTableShowsTheEntriesTheOtherLacks) {
    WriteMagicFile(blockWithEntries(5, 5), descriptions, folder / "b.md2");
    const MagicBlock longer = blockWithEntries(5, 5);
    const auto result = runCli(folder, {"diff", "a.md2", "b.md2"});
    EXPECT_EQ(result.exitCode, 1);
    // bumpEntry is zero-based, so index 3 is printed as entry 4 and reported as "index":3 in the
    // JSON.
    const std::string entry4 = std::to_string(longer.bumpEntry(3).first) + ",4";
    const std::string entry5 = std::to_string(longer.bumpEntry(4).first) + ",5";
    // The side that lacks the entry shows "none", and the other side is right-aligned in 11
    // columns; an entry text of 5 characters, for example, gets 6 leading spaces.
    EXPECT_EQ(result.out, "--- a.md2\n+++ b.md2\nbump table: 3 entries in a.md2, 5 in b.md2\n"
                          "entry   4         none  " +
                              std::string(11 - entry4.size(), ' ') + entry4 + "\nentry   5         none  " +
                              std::string(11 - entry5.size(), ' ') + entry5 + "\n");
    const auto json = runCli(folder, {"diff", "--json", "a.md2", "b.md2"});
    // Only the bump table part is searched for, so the values list of this output is not pinned.
    EXPECT_NE(json.out.find(
                  "\"bump_table\":{\"a_entries\":3,\"b_entries\":5,\"differing\":[{\"index\":3,\"a\":null,"
                  "\"b\":[" +
                  entry4 + "]},{\"index\":4,\"a\":null,\"b\":[" + entry5 + "]}]}"),
              std::string::npos)
        << json.out;
}

// A missing file is exit 2, not 1, because 1 is kept for a found difference; nothing goes to
// standard output.
TEST_F(DiffCommandTest, TroubleIsExitCodeTwo) {
    const auto result = runCli(folder, {"diff", "a.md2", "missing.dat"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "Error: missing.dat: File not found!\n");
    EXPECT_EQ(result.out, "");
}

} // namespace
} // namespace vantor
