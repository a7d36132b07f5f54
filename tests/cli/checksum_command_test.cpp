/*
 * Runs the checksum command of the built tool on tiny track files in a temporary folder and checks
 * the exit code, the printed lines and the bytes left on disk. A matching stored checksum gives
 * exit 0. A differing one gives exit 1 and leaves the file as it was, until --fix rewrites the
 * stored bytes. Usage errors give exit 2.
 */
#include <gtest/gtest.h>

#include "tests/cli/run_cli.hpp"
#include "tests/support/temp_folder.hpp"

namespace vantor {
namespace {

using support::bytesOf;
using support::readBytes;
using support::runCli;
using support::TempFolder;

// Seven bytes: "abc" followed by the four bytes the tool prints as the computed checksum, so the
// stored and computed values agree for this track.
const std::string Renewed("abc\x26\x01\xB3\x1B", 7);

TEST(ChecksumCommandTest, MatchingChecksumExitsZero) {
    TempFolder folder;
    folder.write("t.dat", Renewed);
    const auto result = runCli(folder, {"checksum", "t.dat"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "stored:   26 01 B3 1B\ncomputed: 26 01 B3 1B\n");
}

TEST(ChecksumCommandTest, DifferingChecksumExitsOneAndFixRenewsIt) {
    TempFolder folder;
    // Same payload as Renewed, but the four stored bytes are zero, so the checksum must differ.
    const auto track = folder.write("t.dat", std::string("abc\0\0\0\0", 7));
    const auto verify = runCli(folder, {"checksum", "t.dat"});
    EXPECT_EQ(verify.exitCode, 1);
    EXPECT_EQ(verify.out, "stored:   00 00 00 00\ncomputed: 26 01 B3 1B\n");
    EXPECT_FALSE(verify.err.empty());
    // Verifying alone must not write anything, even when the checksum is wrong.
    EXPECT_EQ(readBytes(track), bytesOf(std::string_view("abc\0\0\0\0", 7)));

    const auto fix = runCli(folder, {"checksum", "t.dat", "--fix"});
    EXPECT_EQ(fix.exitCode, 0) << fix.err;
    // After --fix the file equals Renewed: only the four stored bytes were replaced, with the
    // computed 26 01 B3 1B.
    EXPECT_EQ(readBytes(track), bytesOf(Renewed));
}

TEST(ChecksumCommandTest, RefusalsAndUsageErrors) {
    TempFolder folder;
    folder.write("short.dat", std::string("abcd"));
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string err;
    };
    const Case cases[] = {
        {{"checksum", "missing.dat"}, 1, "Error: missing.dat: File not found!\n"},
        {{"checksum", "short.dat"}, 1, ""},
        {{"checksum"}, 2, ""},
        {{"frobnicate"}, 2, ""},
        {{}, 2, ""},
    };
    for (const Case& c : cases) {
        const auto result = runCli(folder, c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << ::testing::PrintToString(c.arguments);
        // An empty expected text means only the exit code is pinned for that case.
        if (!c.err.empty()) {
            EXPECT_EQ(result.err, c.err);
        }
    }
    // The four-byte file is refused with exit 1 and must come through the refusal unchanged.
    EXPECT_EQ(readBytes(folder / "short.dat"), bytesOf("abcd"));
}

} // namespace
} // namespace vantor
