/*
 * These tests check editMagicText, which rewrites the number on chosen value lines and can replace
 * the bump lines, while every other byte of the text stays as it was. It refuses any number the
 * value's encoding cannot hold, and any edit whose text would not compile back. SetMagicFileValues
 * carries such an edit to a file on disk and reports it through an EditResult and the messages
 * shown. If it is given the block as read, it first checks that the file still compiles to that
 * block. Edits from two threads to one file must both survive.
 */
#include "core/operations/magic_file_edit.hpp"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/formats/magic_file.hpp"
#include "core/messages/texts.hpp"
#include "tests/support/magic_text_fixture.hpp"
#include "tests/support/recording_messages.hpp"
#include "tests/support/temp_folder.hpp"

namespace vantor {
namespace {

using support::bytesOf;
using support::magicText;
using support::readBytes;

// A file as the writer makes it, with a description on every line.
std::string describedFile() {
    // Each value line starts with a single 0, then padding spaces, then a described comment. This
    // lets each expected text be built by replacing just that one character.
    std::vector<std::pair<int, std::string>> lines;
    for (int k = 1; k <= MagicValueCount; ++k) {
        lines.emplace_back(k, "0         ; description " + std::to_string(k));
    }
    // The bump table here has the two lines "1200,37" and "5,6".
    return magicText(lines, {"1200,37", "5,6"});
}

// The edited text is compiled the way insertion compiles it, so the tests check what the game
// would get, not only what the text says.
MagicBlock compiled(const std::vector<std::uint8_t>& text) {
    return bareBlockOf(*compileMagicText(text, "car.md2"));
}

std::string textOf(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

struct SetCase {
    int number;
    std::int64_t value;
};

TEST(MagicFileEditTest, ReplacesOnlyTheNumberInEachEncoding) {
    // Each case puts a number at or near its encoding's limit: -151 and 104 for the biased byte,
    // 255, 65535 and INT32_MIN. For example, value 1 set to -151 gives "-151         ; description
    // 1" with the padding and comment untouched.
    const SetCase cases[] = {{1, -151},       {30, 104}, {35, 255}, {40, 65535},
                             {25, INT32_MIN}, {90, -5},  {130, 7}};
    const std::string original = describedFile();
    for (const SetCase& c : cases) {
        const ValueChange change{c.number, c.value};
        const Refusable<std::vector<std::uint8_t>> edit =
            editMagicText(bytesOf(original), "car.md2", {&change, 1}, std::nullopt);
        ASSERT_TRUE(edit) << edit.refusal();
        EXPECT_EQ(compiled(*edit).value(c.number), c.value);
        std::string expected = original;
        const std::string line = "0         ; description " + std::to_string(c.number) + "\r\n";
        // Only the one character '0' at the start of the value's line is replaced, so any other
        // change to the text fails the comparison.
        expected.replace(expected.find(line), 1, std::to_string(c.value));
        EXPECT_EQ(textOf(*edit), expected) << "value " << c.number;
    }
}

TEST(MagicFileEditTest, RefusesWhatItsEncodingCannotHold) {
    // Each case is one past its range: 120 and -152 for the biased byte, 256, -1, 65536 and 2^31.
    // Value numbers 0 and 131 lie outside the numbered values, while 130 is accepted above.
    const SetCase cases[] = {{7, 120},    {7, -152},          {35, 256}, {40, -1},
                             {40, 65536}, {25, 2147483648LL}, {0, 1},    {131, 1}};
    for (const SetCase& c : cases) {
        const ValueChange change{c.number, c.value};
        const Refusable<std::vector<std::uint8_t>> edit =
            editMagicText(bytesOf(describedFile()), "car.md2", {&change, 1}, std::nullopt);
        EXPECT_FALSE(edit) << c.number << " = " << c.value;
    }
    const ValueChange change{7, 120};
    // The refusal names the value, the number, the range and the encoding, taking the range from
    // the same table rangeOf reads.
    EXPECT_EQ(editMagicText(bytesOf(describedFile()), "car.md2", {&change, 1}, std::nullopt).refusal(),
              "value 7 = 120 is outside -151 to 104, the range of a biased byte");
}

TEST(MagicFileEditTest, KeepsWhatSurroundsTheNumberOnAnUntidyLine) {
    // Traced through the edit, "  12abc\t ; grip; more" becomes "  5\t ; grip; more", and "no
    // semicolon" becomes "6; no semicolon". A line with no number gets the number in front: "  ;
    // empty" becomes "7  ; empty".
    const std::string original =
        magicText({{3, "  12abc\t ; grip; more"}, {4, "no semicolon"}, {5, "  ; empty"}});
    const std::vector<ValueChange> changes = {{3, 5}, {4, 6}, {5, 7}};
    const Refusable<std::vector<std::uint8_t>> edit =
        editMagicText(bytesOf(original), "car.md2", changes, std::nullopt);
    ASSERT_TRUE(edit) << edit.refusal();
    const std::string text = textOf(*edit);
    // All three lines are searched for as one run, which also checks their order and their CRLF
    // endings.
    EXPECT_NE(text.find("\r\n  5\t ; grip; more\r\n6; no semicolon\r\n7  ; empty\r\n"), std::string::npos);
}

TEST(MagicFileEditTest, ReplacesTheBumpLinesAndKeepsWhatFollowsTheEndOfTheText) {
    const std::string original = describedFile();
    // The old table "1200,37" and "5,6" is to be replaced entirely, including a 0,0 entry.
    const std::vector<BumpEntry> entries = {{1, 2}, {300, 400}, {0, 0}};
    const Refusable<std::vector<std::uint8_t>> edit =
        editMagicText(bytesOf(original + "\x1A trailer"), "car.md2", {}, std::optional(entries));
    ASSERT_TRUE(edit) << edit.refusal();
    // Everything before the first old bump line stays; the old lines themselves are gone from the
    // result.
    const std::string head = original.substr(0, original.find("1200,37"));
    EXPECT_EQ(textOf(*edit), head + "1,2\r\n300,400\r\n0,0\r\n\x1A trailer");
}

TEST(MagicFileEditTest, RefusesAnEditThatWouldNotReadBack) {
    // Without the empty line behind "[bumptable]" the first new bump line would be skipped.
    std::string shortened = magicText({});
    // The last two bytes are dropped from the fixture text.
    shortened.resize(shortened.size() - 2);
    const std::vector<BumpEntry> entries = {{1, 2}};
    EXPECT_FALSE(editMagicText(bytesOf(shortened), "car.md2", {}, std::optional(entries)));

    std::string cutShort = magicText({});
    // The text is cut so that, as the expected refusal says, it ends before value 120's line.
    cutShort.resize(25 + 14 * 99);
    const ValueChange late{120, 1};
    EXPECT_EQ(editMagicText(bytesOf(cutShort), "car.md2", {&late, 1}, std::nullopt).refusal(),
              "the file ends before the line of value 120");
}

// Three separate refusals are tried: a number out of range, a wrong header, and a missing file.
// None of them may touch a file, and each shows one message. The final successful edit shows that
// the refusals left nothing that blocks a later edit.
TEST(MagicFileEditTest, RefusalsLeaveTheFileAsItWas) {
    const support::TempFolder folder;
    const auto file = folder.write("car.md2", describedFile());
    const auto wrong = folder.write("wrong.md2", "[KX7-2000 magic file]\r\n");
    support::RecordingMessages messages;
    const ValueChange outOfRange{7, 120};
    EXPECT_EQ(SetMagicFileValues(file, {&outOfRange, 1}, std::nullopt, messages), EditResult::Refused);
    const ValueChange fine{7, 12};
    EXPECT_EQ(SetMagicFileValues(wrong, {&fine, 1}, std::nullopt, messages), EditResult::Refused);
    EXPECT_EQ(SetMagicFileValues(folder / "missing.md2", {&fine, 1}, std::nullopt, messages),
              EditResult::FileNotFound);
    EXPECT_EQ(readBytes(file), bytesOf(describedFile()));
    EXPECT_EQ(readBytes(wrong), bytesOf("[KX7-2000 magic file]\r\n"));
    ASSERT_EQ(messages.shown.size(), 3u);
    // Message 0 belongs to the range refusal. Its text is checked against editMagicText above, so
    // only the other two are checked here.
    EXPECT_EQ(messages.shown[1].second, text::NotAMagicFile);
    EXPECT_EQ(messages.shown[2].second, text::FileNotFound);

    EXPECT_EQ(SetMagicFileValues(file, {&fine, 1}, std::nullopt, messages), EditResult::Changed);
    EXPECT_EQ(compiled(readBytes(file)).value(7), 12);
}

// Given the block as read, an edit of a file that another program changed since is refused, so
// that the save does not undo that change; the file as read is edited as before.
TEST(MagicFileEditTest, RefusesAFileChangedSinceItWasRead) {
    const support::TempFolder folder;
    const auto file = folder.write("car.md2", describedFile());
    const MagicBlock asRead = compiled(bytesOf(describedFile()));
    support::RecordingMessages messages;
    const ValueChange meanwhile{3, 5};
    ASSERT_EQ(SetMagicFileValues(file, {&meanwhile, 1}, std::nullopt, messages), EditResult::Changed);
    const std::vector<std::uint8_t> changed = readBytes(file);

    const ValueChange mine{7, 12};
    // The extra argument is the block compiled before the meanwhile edit. It no longer matches the
    // file, so the result is Outdated, nothing is written, and one message is shown.
    EXPECT_EQ(SetMagicFileValues(file, {&mine, 1}, std::nullopt, messages, {asRead}), EditResult::Outdated);
    EXPECT_EQ(readBytes(file), changed);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].second, text::MagicFileChanged);

    // Passed a block compiled from the current bytes, the edit goes ahead and keeps the other
    // program's value 3 = 5.
    EXPECT_EQ(SetMagicFileValues(file, {&mine, 1}, std::nullopt, messages, {compiled(changed)}),
              EditResult::Changed);
    EXPECT_EQ(compiled(readBytes(file)).value(7), 12);
    EXPECT_EQ(compiled(readBytes(file)).value(3), 5);
}

// Two edits of one file at once, each of another value: both must be in the file afterwards, as
// they take turns under the file's lock instead of each writing back what it read before the other.
TEST(MagicFileEditTest, ConcurrentEditsOfOneFileLoseNoUpdate) {
    const support::TempFolder folder;
    const auto file = folder.write("car.md2", describedFile());
    // Forty rounds give the two threads many chances to overlap. Each round writes the round
    // number, so a value left over from the previous round is caught.
    for (int round = 1; round <= 40; ++round) {
        std::atomic<int> ready = 0;
        const auto edit = [&](int number) {
            support::RecordingMessages messages;
            const ValueChange change{number, round};
            // Each thread counts itself in and spins until both have arrived, so the two calls
            // start as close together as possible.
            ++ready;
            while (ready < 2) {
            }
            EXPECT_EQ(SetMagicFileValues(file, {&change, 1}, std::nullopt, messages), EditResult::Changed);
        };
        std::thread first(edit, 40);
        std::thread second(edit, 41);
        first.join();
        second.join();
        const MagicBlock block = compiled(readBytes(file));
        ASSERT_EQ(block.value(40), round) << "round " << round;
        ASSERT_EQ(block.value(41), round) << "round " << round;
    }
}

} // namespace
} // namespace vantor
