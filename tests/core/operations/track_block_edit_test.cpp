/*
 * Tests SetTrackValues against a track written into a temporary folder, whose custom area holds
 * the fixture block made by blockWithEntries(3, 5). Each test edits the file on disk, reads its
 * bytes back, and then checks the decoded block, the stored checksum, the file size, or that the
 * bytes did not change. Refusals are also checked through the messages recorded by
 * RecordingMessages. EditConditions carries the block as the caller last read it, together with
 * the backup choice.
 */
#include "core/operations/track_block_edit.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "core/formats/track_checksum.hpp"
#include "core/formats/track_file.hpp"
#include "core/formats/track_layout.hpp"
#include "core/messages/texts.hpp"
#include "tests/support/recording_messages.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/track_fixture.hpp"

namespace vantor {
namespace {

using support::readBytes;

class TrackBlockEditTest : public ::testing::Test {
protected:
    std::filesystem::path customTrack() {
        return folder.write("monza.dat",
                            support::trackWithArea(support::blockWithEntries(3, 5).markedForm()));
    }
    support::TempFolder folder;
    support::RecordingMessages messages;
};

TEST_F(TrackBlockEditTest, ChangesOneValueInEachEncodingAndRenewsTheChecksum) {
    const auto track = customTrack();
    // Value 35 is a plain byte, 0 to 255 as the refusal message below shows, so 255 is its top.
    // 65535 and INT32_MIN likewise sit at the ends of wider ranges, and -151 is a negative value.
    const std::vector<ValueChange> changes = {{1, -151}, {30, 104}, {35, 255}, {40, 65535}, {25, INT32_MIN}};
    ASSERT_EQ(SetTrackValues(track, changes, std::nullopt, messages), EditResult::Changed);
    const std::vector<std::uint8_t> contents = readBytes(track);
    MagicBlock expected = support::blockWithEntries(3, 5);
    // The expected block gets the same changes in memory, so comparing whole marked forms also
    // shows that no entry outside the changes moved.
    applyChanges(expected, changes);
    EXPECT_EQ(readCustomMagicBlock(contents).markedForm(), expected.markedForm());
    EXPECT_EQ(storedTrackChecksum(contents), computeTrackChecksum(contents));
}

TEST_F(TrackBlockEditTest, ReplacesTheBumpTableAndMovesTheTail) {
    const auto track = customTrack();
    const std::vector<std::uint8_t> before = readBytes(track);
    const std::vector<BumpEntry> entries = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
    ASSERT_EQ(SetTrackValues(track, {}, entries, messages), EditResult::Changed);
    const std::vector<std::uint8_t> after = readBytes(track);
    const MagicBlock block = readCustomMagicBlock(after);
    ASSERT_EQ(block.bumpEntryCount(), 5u);
    EXPECT_EQ(block.bumpEntry(4), (BumpEntry{9, 10}));
    // The new table makes the file 8 bytes longer than before, and everything after it shifts by
    // that much.
    EXPECT_EQ(after.size(), before.size() + 8);
    // The tail, less its checksum, moved whole.
    EXPECT_TRUE(std::equal(before.end() - 300, before.end() - 4, after.end() - 300));
}

TEST_F(TrackBlockEditTest, RefusalsLeaveTheTrackAsItWas) {
    const auto track = customTrack();
    const auto plain = folder.write("plain.dat", support::trackOf(400, 100, 100));
    const std::vector<std::uint8_t> trackBefore = readBytes(track);
    const std::vector<std::uint8_t> plainBefore = readBytes(plain);
    const ValueChange outOfRange{35, 256};
    const ValueChange fine{35, 1};
    // {&outOfRange, 1} passes a one-element span from a pointer and a count; 256 is one past the
    // byte range of value 35.
    EXPECT_EQ(SetTrackValues(track, {&outOfRange, 1}, std::nullopt, messages), EditResult::Refused);
    EXPECT_EQ(SetTrackValues(plain, {&fine, 1}, std::nullopt, messages), EditResult::Refused);
    EXPECT_EQ(SetTrackValues(folder / "none.dat", {&fine, 1}, std::nullopt, messages),
              EditResult::FileNotFound);
    EXPECT_EQ(readBytes(track), trackBefore);
    EXPECT_EQ(readBytes(plain), plainBefore);
    // Each of the three refusals records one message; the missing file's text is not checked here.
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[0].second, "value 35 = 256 is outside 0 to 255, the range of a plain byte");
    EXPECT_EQ(messages.shown[1].second, text::NoCustomMagicData);
}

// Given the block as read, an edit of a track whose block another program changed since is
// refused before the backup or the rewrite; the track as read is edited, backed up when asked.
TEST_F(TrackBlockEditTest, RefusesATrackChangedSinceItWasRead) {
    const auto track = customTrack();
    const MagicBlock asRead = support::blockWithEntries(3, 5);
    const ValueChange meanwhile{3, 5};
    // Stands for another program: this edit lands after asRead was taken, so the block on disk no
    // longer matches it.
    ASSERT_EQ(SetTrackValues(track, {&meanwhile, 1}, std::nullopt, messages), EditResult::Changed);
    const std::vector<std::uint8_t> changed = readBytes(track);

    const ValueChange mine{7, 12};
    const EditConditions outdated{asRead, BackupChoice::CopyToBak};
    EXPECT_EQ(SetTrackValues(track, {&mine, 1}, std::nullopt, messages, outdated), EditResult::Outdated);
    EXPECT_EQ(readBytes(track), changed);
    EXPECT_FALSE(std::filesystem::exists(folder / "monza.bak"));
    // Only the Outdated refusal is recorded, so the successful edit above showed no message.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].second, text::TrackMagicDataChanged);

    const EditConditions current{readCustomMagicBlock(changed), BackupChoice::CopyToBak};
    EXPECT_EQ(SetTrackValues(track, {&mine, 1}, std::nullopt, messages, current), EditResult::Changed);
    // The backup holds the track as it was just before this edit, with the other program's change
    // in it.
    EXPECT_EQ(readBytes(folder / "monza.bak"), changed);
    EXPECT_EQ(readCustomMagicBlock(readBytes(track)).value(7), 12);
    EXPECT_EQ(readCustomMagicBlock(readBytes(track)).value(3), 5);
}

} // namespace
} // namespace vantor
