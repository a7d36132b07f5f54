/*
 * Runs the check command on magic data text files and tracks and compares its exact output.
 * Findings are printed in compiler form, file:line or file alone, then severity and message. Notes
 * alone leave the exit code at 0, errors and warnings give 1, and an unreadable file or reference
 * gives 2. --json prints one array of findings, each with either a line or an offset. --against
 * compares a file with a reference track, text file or executable track and adds only what the
 * comparison finds.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/formats/magic_file.hpp"
#include "core/formats/track_checksum.hpp"
#include "tests/cli/run_cli.hpp"
#include "tests/support/magic_text_fixture.hpp"
#include "tests/support/stock_executable.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/track_fixture.hpp"

namespace vantor {
namespace {

using support::runCli;
using support::TempFolder;

// The slips of a new user: "12abc" typed for value 20 and the line of value 60 deleted. Every value
// line but one is the same, so nothing tells which of them went missing.
std::string slippedFile() {
    std::string text = support::magicText({{20, "12abc     ; grip"}}, {"1200,37"});
    const std::string line60 = "0         ; \r\n";
    std::size_t at = 0;
    for (int line = 1; line < 62; ++line) {
        at = text.find("\r\n", at) + 2;
    }
    return text.erase(at, line60.size());
}

TEST(CheckCommandTest, MagicDataFileFindingsInTheCompilersForm) {
    TempFolder folder;
    folder.write("car.md2", slippedFile());
    const auto result = runCli(folder, {"check", "car.md2"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(
        result.out,
        "car.md2:3: error: values from line 3 on are read one line off: a value line is missing at this "
        "line or below, up to line 132, so from here on every value is read one line early and value 130 "
        "from line 132\n"
        "car.md2:22: error: value 20 \"12abc\" is read as 12: the compiler stops reading at column 3, "
        "\"abc\"\n"
        "car.md2:132: error: value 130 has no \";\" and is read as 0 (follows from line 3)\n"
        "car.md2:135: error: bump line \"1200,37\" is skipped: the compiler reads bump lines from line 136 "
        "on "
        "(follows from line 3)\n");
}

TEST(CheckCommandTest, NotesAloneLeaveTheExitCodeAtZero) {
    TempFolder folder;
    // A track with a magic data area but no info block; the text file has no changes, so only the
    // track's note is printed.
    const auto track = support::trackWithArea(support::blockWithEntries(2, 1).markedForm());
    folder.write("clean.md2", support::magicText({}));
    folder.write("monza.dat", track);
    const auto result = runCli(folder, {"check", "clean.md2", "monza.dat"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The note points just in front of the checksum, which starts four bytes from the end.
    const std::string close = std::to_string(track.size() - 5);
    EXPECT_EQ(result.out, "monza.dat: note: no info block: there is no \"#\" at offset " + close +
                              ", in front of the checksum\n");
}

TEST(CheckCommandTest, JsonIsOneListOfFindingsWithLineOrOffset) {
    TempFolder folder;
    auto track = support::trackWithArea(support::blockWithEntries(2, 1).markedForm());
    // Spoils the stored checksum, giving an error at offset size - 4.
    track.back() ^= 1;
    folder.write("monza.dat", track);
    folder.write("car.md2", support::magicText({{7, "120; \"quoted\\\""}}));
    const auto result = runCli(folder, {"check", "--json", "car.md2", "monza.dat"});
    EXPECT_EQ(result.exitCode, 1);
    const std::string l = std::to_string(track.size());
    // The findings of all files form one JSON array, and each finding has either a line or an
    // offset, the other being null.
    EXPECT_EQ(
        result.out,
        "[{\"file\":\"car.md2\",\"line\":9,\"offset\":null,\"severity\":\"error\",\"message\":\"value 7 = "
        "120 is outside -151 to 104, the range of a biased byte, and is stored as "
        "-136\",\"follows_from\":null},"
        "{\"file\":\"monza.dat\",\"line\":null,\"offset\":" +
            std::to_string(track.size() - 5) +
            ",\"severity\":\"note\",\"message\":\"no info block: there is no \\\"#\\\" at offset " +
            std::to_string(track.size() - 5) +
            ", in front of the checksum\",\"follows_from\":null},"
            "{\"file\":\"monza.dat\",\"line\":null,\"offset\":" +
            std::to_string(track.size() - 4) + ",\"severity\":\"error\",\"message\":\"the stored checksum " +
            checksumText(storedTrackChecksum(track)) + " at offset " + std::to_string(track.size() - 4) +
            " differs from the computed " + checksumText(computeTrackChecksum(track)) +
            "\",\"follows_from\":null}]\n");
}

// The reference a file was made from: a track with custom magic data.
MagicBlock referenceBlock() {
    return support::blockWithEntries(4, 1);
}

// Returns count CRLF-ended lines, starting at the 1-based line from.
std::string lines(const std::string& text, std::size_t from, std::size_t count) {
    std::size_t start = 0;
    for (std::size_t i = 1; i < from; ++i) {
        start = text.find("\r\n", start) + 2;
    }
    std::size_t end = start;
    for (std::size_t i = 0; i < count; ++i) {
        end = text.find("\r\n", end) + 2;
    }
    return text.substr(start, end - start);
}

TEST(CheckCommandTest, AgainstAReferenceFindsWhatNoFileShowsAlone) {
    TempFolder folder;
    folder.write("monza.dat", support::trackWithArea(referenceBlock().markedForm()));
    const std::string written = formatMagicFile(referenceBlock(), Descriptions{});
    // Values 10 and 11 swapped, and the second bump line lost.
    const std::string slipped = lines(written, 1, 11) + lines(written, 13, 1) + lines(written, 12, 1) +
                                lines(written, 14, 123) + lines(written, 138, 2);
    folder.write("car.md2", slipped);
    const auto alone = runCli(folder, {"check", "car.md2"});
    // On its own the file has no finding: each value and bump line reads correctly.
    EXPECT_EQ(alone.exitCode, 0) << alone.out;
    EXPECT_EQ(alone.out, "");
    const auto result = runCli(folder, {"check", "car.md2", "--against", "monza.dat"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(
        result.out,
        "car.md2:12: warning: values 10 and 11 are swapped: 12 and 11 here, 11 and 12 in the reference\n"
        "car.md2:137: error: the reference's bump entry 2, 101,2, is missing here, in front of bump entry "
        "2\n");
    const auto json = runCli(folder, {"check", "car.md2", "--json", "--against", "monza.dat"});
    // With a reference, each JSON finding gains a reference field after follows_from.
    EXPECT_NE(json.out.find("\"follows_from\":null,\"reference\":\"monza.dat\"}"), std::string::npos)
        << json.out;
}

TEST(CheckCommandTest, AFileAgainstItsOwnSourceHasNoFinding) {
    TempFolder folder;
    support::writeStockExecutable(folder.path() / "KX7_2000.EXE");
    folder.write("monza.dat", support::trackWithArea(referenceBlock().markedForm()));
    folder.write("car.md2", formatMagicFile(referenceBlock(), Descriptions{}));
    // Writes stock track 5 of the executable, so that the file can be checked against
    // KX7_2000.EXE@5.
    ASSERT_EQ(runCli(folder, {"stock", "KX7_2000.EXE", "5", "stock.md2"}).exitCode, 0);
    // Each file is checked against its source: text against track, track against text, and a stock
    // file against its executable track.
    for (const auto& [file, reference] :
         {std::pair{"car.md2", "monza.dat"}, std::pair{"monza.dat", "car.md2"},
          std::pair{"stock.md2", "KX7_2000.EXE@5"}}) {
        const auto result = runCli(folder, {"check", file, "--against", reference});
        EXPECT_EQ(result.exitCode, 0) << file << " against " << reference << ": " << result.err;
        // The track's own note on its missing info block, and nothing from the reference.
        EXPECT_EQ(result.out, runCli(folder, {"check", file}).out) << file << " against " << reference;
    }
}

// The insertion refuses a bump value 65535, so such a file gives no block to compare: it is told
// by its own finding alone, and the comparison never reads a block that is not there.
TEST(CheckCommandTest, AFileTheInsertionRefusesIsCheckedAgainstAReferenceByItsOwnFindings) {
    TempFolder folder;
    folder.write("monza.dat", support::trackWithArea(referenceBlock().markedForm()));
    // The bump value 65535 is a finding on its own.
    folder.write("car.md2", support::magicText({}, {"1,2", "3,65535"}));
    const auto result = runCli(folder, {"check", "car.md2", "--against", "monza.dat"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    // Same output as with no reference: the comparison adds nothing.
    EXPECT_EQ(result.out, runCli(folder, {"check", "car.md2"}).out);
    EXPECT_NE(result.out.find("65535"), std::string::npos) << result.out;
}

TEST(CheckCommandTest, AReferenceThatCannotBeReadEndsTheCheck) {
    TempFolder folder;
    folder.write("car.md2", support::magicText({}));
    const auto result = runCli(folder, {"check", "car.md2", "--against", "missing.dat"});
    // Code 2 and no findings at all, not even for car.md2.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "Error: missing.dat: File not found!\n");
    EXPECT_EQ(result.out, "");
}

TEST(CheckCommandTest, AFileThatCannotBeReadIsNamedAndTheOthersAreStillChecked) {
    TempFolder folder;
    folder.write("car.md2", support::magicText({{7, "120; x"}}));
    const auto result = runCli(folder, {"check", "missing.md2", "car.md2"});
    // Code 2 for the missing file, although car.md2 is still checked and has an error.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "Error: missing.md2: File not found!\n");
    EXPECT_NE(result.out.find("car.md2:9: error:"), std::string::npos);
}

} // namespace
} // namespace vantor
