/*
 * Checks stock magic blocks read out of a game executable built by support::writeStockExecutable,
 * whose StockRanges give each track's offset, bytes and whole bump entries. ReadStockBlock is
 * tested for contents, for the round trip through WriteMagicFile and compileMagicText, and for
 * errors on short, missing and non-regular files. CheckExeSize must show one information note for
 * a file of another size. It must show nothing for the expected size, a missing path or a folder.
 * The executable is only read: its permissions and bytes stay as they were.
 */
#include "core/formats/game_executable.hpp"

#include <cstdio>

#include <gtest/gtest.h>

#include "core/formats/magic_file.hpp"
#include "core/platform/io_error.hpp"
#include "tests/support/error_code_of.hpp"
#include "tests/support/fifo.hpp"
#include "tests/support/recording_messages.hpp"
#include "tests/support/stock_executable.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/unwritable_file.hpp"

namespace vantor {
namespace {

using support::errorCodeOf;
using support::readBytes;
using support::RecordingMessages;
using support::stockBytes;
using support::StockRanges;
using support::TempFolder;
using support::writeStockExecutable;

// Compared verbatim, line breaks included, so any change to the note's wording must be made here
// too.
const std::string WrongSizeNote =
    "This file doesn't appear to be the right one.\r\n\r\nVantor only works with the "
    "decrypted KX7_2000.EXE\r\n(9150464 bytes).";

TEST(GameExecutableTest, EveryTracksStockFileHoldsItsRangeWithoutTheOddLastWord) {
    TempFolder folder;
    const auto exe = folder / "KX7_2000.EXE";
    writeStockExecutable(exe);
    for (const auto& range : StockRanges) {
        SCOPED_TRACE(range.track);
        const std::vector<std::uint8_t> expected = stockBytes(range);
        const MagicBlock block = ReadStockBlock(exe, range.track);
        EXPECT_EQ(block.bytes(), expected);
        EXPECT_EQ(block.bumpEntryCount(), range.bumpEntries);
        // Tracks 6 and 15 end on a whole entry; every other range has one word left over.
        const bool oddWord = range.track != 6 && range.track != 15;
        // Whatever remains after the value area and the whole entries is the odd word: 2 bytes, or
        // 0 for tracks 6 and 15.
        EXPECT_EQ(expected.size() - (ValueAreaSize + BumpEntrySize * range.bumpEntries), oddWord ? 2u : 0u);

        char name[32];
        // Two-digit track numbers: track 3 gives magic2k_03.md2, which stockFileName must match.
        std::snprintf(name, sizeof name, "magic2k_%02d.md2", range.track);
        ASSERT_EQ(stockFileName(range.track), name);
        WriteMagicFile(block, Descriptions{}, folder / name);
        // Compiled back, the file gives the value area and the whole entries alone: the odd word
        // was not printed as an entry of its own.
        const auto compiled = compileMagicText(readBytes(folder / name), name);
        ASSERT_TRUE(compiled) << compiled.refusal();
        // The expected compiled form is the marker, the value area and the whole entries, then a
        // closing 0xFFFF word. The odd word is dropped.
        std::vector<std::uint8_t> marked(MagicMarker.begin(), MagicMarker.end());
        marked.insert(marked.end(), expected.begin(),
                      expected.begin() +
                          static_cast<std::ptrdiff_t>(ValueAreaSize + BumpEntrySize * range.bumpEntries));
        marked.insert(marked.end(), {0xFF, 0xFF});
        EXPECT_EQ(*compiled, marked);
    }
}

// StockRanges is indexed by track minus one. A file cut 100 bytes into the last range leaves track
// 16 whole, while track 17 throws ReadBeyondEnd with the path in its text.
TEST(GameExecutableTest, AnExecutableEndingInsideARangeReadsBeyondItsEnd) {
    TempFolder folder;
    const auto exe = folder / "KX7_2000.EXE";
    const auto& last = StockRanges.back();
    writeStockExecutable(exe, last.offset + 100);
    EXPECT_EQ(ReadStockBlock(exe, 16).bytes(), stockBytes(StockRanges[15]));
    try {
        ReadStockBlock(exe, 17);
        FAIL() << "read past the end";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), IoError::ReadBeyondEnd);
        EXPECT_EQ(error.what(), exe.string() + ": Read beyond end of file");
    }
    // A missing file throws FileNotFound rather than reading as empty.
    EXPECT_EQ(errorCodeOf([&] { ReadStockBlock(folder / "missing.exe", 1); }), IoError::FileNotFound);
}

TEST(GameExecutableTest, OnlyTheExpectedSizePassesTheCheckSilently) {
    TempFolder folder;
    struct Case {
        const char* name;
        std::uint64_t size;
        bool noted;
    };
    // Sizes one byte either side of the expected one, and an empty file, each give the same single
    // note.
    const Case cases[] = {
        {"expected size", support::GameExeSize, false},
        {"one byte short", support::GameExeSize - 1, true},
        {"one byte more", support::GameExeSize + 1, true},
        {"empty", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto exe = folder / "KX7_2000.EXE";
        writeStockExecutable(exe, c.size);
        RecordingMessages messages;
        CheckExeSize(exe, messages);
        if (c.noted) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].first, MessageKind::Information);
            EXPECT_EQ(messages.shown[0].second, WrongSizeNote);
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
    }
    // A wrong size is a note only: the stock blocks still read.
    writeStockExecutable(folder / "big.exe", support::GameExeSize + 1);
    // The oversized file still gives track 6 its usual bytes.
    EXPECT_EQ(ReadStockBlock(folder / "big.exe", 6).bytes(), stockBytes(StockRanges[5]));

    RecordingMessages messages;
    CheckExeSize(folder / "missing.exe", messages);
    // A missing path and a folder both leave CheckExeSize silent.
    CheckExeSize(folder.path(), messages);
    EXPECT_TRUE(messages.shown.empty());
}

TEST(GameExecutableTest, TheExecutableIsOnlyRead) {
    TempFolder folder;
    const auto exe = folder / "KX7_2000.EXE";
    // Two bytes too large, so every CheckExeSize call on this file adds one note.
    writeStockExecutable(exe, support::GameExeSize + 2);
    using std::filesystem::perms;
    std::filesystem::permissions(exe, perms::owner_read | perms::group_read);
    const perms permissions = std::filesystem::status(exe).permissions();
    const std::vector<std::uint8_t> before = readBytes(exe);
    RecordingMessages messages;
    CheckExeSize(exe, messages);
    // Reads every track from 1 to ExeTrackCount from a file whose owner has read permission only.
    for (int track = 1; track <= ExeTrackCount; ++track) {
        ReadStockBlock(exe, track);
    }
    EXPECT_EQ(std::filesystem::status(exe).permissions(), permissions);
    EXPECT_EQ(readBytes(exe), before);

    // A file that cannot be opened for writing at all is still read.
    support::UnwritableFile unwritable(exe);
    CheckExeSize(exe, messages);
    // Two notes: one from the check before, one from this check.
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(ReadStockBlock(exe, 1).bytes(), stockBytes(StockRanges[0]));
}

TEST(GameExecutableTest, AnExecutableThatIsNotARegularFileIsRefusedWithoutWaiting) {
    TempFolder folder;
    const auto exe = folder / "KX7_2000.EXE";
    if (!support::makeFifo(exe)) {
        GTEST_SKIP() << "no FIFOs on this system";
    }
    // Refused as NotARegularFile. Opening a FIFO for reading would otherwise wait for a writer.
    EXPECT_EQ(errorCodeOf([&] { ReadStockBlock(exe, 1); }), IoError::NotARegularFile);
    // The FIFO is still there and unchanged in kind afterwards.
    EXPECT_TRUE(std::filesystem::is_fifo(exe));
}

} // namespace
} // namespace vantor
