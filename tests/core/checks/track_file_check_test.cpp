/*
 * Tests checkTrackContents and checkTrackFile on tracks that trackWithArea builds with a magic
 * data area at offset 132 and a closing checksum. Each case changes a clean custom track in one
 * place: a header word, the area's bump values or end mark, the info block or the checksum. It
 * renews the checksum when only that change should be found. Findings must come at the expected
 * file offsets, and the message must repeat each offset. A second test expects reading the file
 * from disk in pieces to give the same findings as reading its whole contents.
 */
#include "core/checks/track_file_check.hpp"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/formats/track_checksum.hpp"
#include "core/util/little_endian.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/track_fixture.hpp"

namespace vantor {
namespace {

using support::blockWithEntries;
using support::trackWithArea;

// trackWithArea puts the magic data area at file offset 132.
constexpr std::uint64_t AreaStart = 132;

struct ExpectedFinding {
    std::uint64_t offset;
    Severity severity;
    std::string says;
};

struct TrackCase {
    const char* name;
    std::vector<std::uint8_t> track;
    std::vector<ExpectedFinding> expected;
};

// Ends the track's tail with an info block and renews the checksum.
std::vector<std::uint8_t> withInfoBlock(std::vector<std::uint8_t> track) {
    // The explicit length of 22 keeps the leading NUL; a view built from the literal alone would
    // stop at it.
    constexpr std::string_view Block{"\0#KX7INFO|name|Monza|#", 22};
    // The block ends right before the checksum, which is then renewed so that it matches the new
    // bytes.
    std::copy(Block.begin(), Block.end(),
              track.end() - static_cast<std::ptrdiff_t>(ChecksumSize + Block.size()));
    renewTrackChecksum(track);
    return track;
}

std::vector<std::uint8_t> customTrack() {
    return withInfoBlock(trackWithArea(blockWithEntries(3, 5).markedForm()));
}

// Writes a 32-bit word and renews the checksum, so the word is the only fault.
std::vector<std::uint8_t> changed(std::vector<std::uint8_t> track, std::uint64_t offset, std::uint32_t word) {
    writeU32(track, offset, word);
    renewTrackChecksum(track);
    return track;
}

std::vector<TrackCase> trackCases() {
    const std::vector<std::uint8_t> clean = customTrack();
    const std::uint64_t length = clean.size();

    std::vector<std::uint8_t> badChecksum = clean;
    // Flips a bit of the stored checksum without renewing it.
    badChecksum.back() ^= 0x01;

    std::vector<std::uint8_t> endMarkAsBump = blockWithEntries(3, 5).markedForm();
    // Byte 270 of the marked form is entry 2's bump value, which the expected finding reports at
    // AreaStart + 270.
    writeU16(endMarkAsBump, 4 + 260 + 4 + 2, 0xFFFF);

    std::vector<std::uint8_t> noEndMark = blockWithEntries(3, 5).markedForm();
    noEndMark.pop_back();
    noEndMark.pop_back();

    std::vector<std::uint8_t> unreadableInfo = trackWithArea(blockWithEntries(0, 5).markedForm());
    // Places '#' in the last byte before the checksum, in a track without an info block, so the
    // check tries to read a block that has no room.
    unreadableInfo[unreadableInfo.size() - 5] = '#';
    renewTrackChecksum(unreadableInfo);

    // A 20-byte file gives the notes at offsets 0 and 15, the last byte before the 4-byte
    // checksum.
    std::vector<std::uint8_t> tooShort = support::filler(20, 3);
    renewTrackChecksum(tooShort);

    // Area offsets in the header words at 20 and 24 sit 32 bytes below file offsets: a start word
    // of length - 32 - 3 is reported as offset length - 3.
    return {
        {"CustomBlockAndInfoBlockAreClean", clean, {}},
        {"TooShortForTheHeaderWords",
         tooShort,
         {{0, Severity::Error, "20 bytes long, too short for the 28 bytes of the track header"},
          {15, Severity::Note, "no info block"}}},
        {"NoInfoBlockIsANote",
         trackWithArea(blockWithEntries(3, 5).markedForm()),
         {{length - 5, Severity::Note, "no info block"}}},
        {"StoredChecksumDiffers", badChecksum, {{length - 4, Severity::Error, "differs from the computed"}}},
        {"AreaEndsBehindTheFile",
         changed(clean, 24, 0x7FFFFFF0),
         {{24, Severity::Error, "behind the end of the file"}}},
        {"AreaEndsInsideTheChecksum",
         changed(clean, 24, static_cast<std::uint32_t>(length - 32 - 2)),
         {{24, Severity::Error, "inside the checksum"}}},
        {"AreaStartsInsideTheChecksum",
         changed(changed(clean, 24, 0), 20, static_cast<std::uint32_t>(length - 32 - 3)),
         {{20, Severity::Error, "starts at offset " + std::to_string(length - 3)}}},
        {"BumpValueEqualToTheEndMark",
         withInfoBlock(trackWithArea(endMarkAsBump)),
         {{AreaStart + 4 + 260 + 6, Severity::Error, "bump entry 2 holds 65535"}}},
        {"CustomBlockWithoutEndMark",
         withInfoBlock(trackWithArea(noEndMark, 40)),
         {{AreaStart, Severity::Error, "has no end mark FFFF"}}},
        {"InfoBlockThatCannotBeRead",
         unreadableInfo,
         {{unreadableInfo.size() - 5, Severity::Error, "cannot be read: Read beyond end of file"}}},
    };
}

class TrackFileCheckTest : public ::testing::TestWithParam<TrackCase> {};

TEST_P(TrackFileCheckTest, FindsWhatWouldReadWrong) {
    const TrackCase& c = GetParam();
    const std::vector<Finding> findings = checkTrackContents(c.track, "monza.dat");
    // Checks the count first and shows the first message if it differs.
    ASSERT_EQ(findings.size(), c.expected.size()) << (findings.empty() ? "" : findings[0].message);
    for (std::size_t i = 0; i < findings.size(); ++i) {
        EXPECT_EQ(findings[i].file, "monza.dat");
        EXPECT_EQ(findings[i].line, std::nullopt);
        EXPECT_EQ(findings[i].offset, c.expected[i].offset) << findings[i].message;
        EXPECT_EQ(findings[i].severity, c.expected[i].severity);
        EXPECT_NE(findings[i].message.find(c.expected[i].says), std::string::npos) << findings[i].message;
        // The offset is in the text too, for a reader without the JSON.
        EXPECT_NE(findings[i].message.find(std::to_string(c.expected[i].offset)), std::string::npos)
            << findings[i].message;
    }
}

// The file is read only in pieces: the header, the area, the end and the checksum as it streams.
TEST_P(TrackFileCheckTest, ReadingTheFileInPiecesFindsTheSame) {
    // Writes the case to disk and requires findings equal, field by field, to those from the whole
    // contents.
    const TrackCase& c = GetParam();
    support::TempFolder folder;
    folder.write("monza.dat", c.track);
    EXPECT_EQ(checkTrackFile(folder.path() / "monza.dat", "monza.dat"),
              checkTrackContents(c.track, "monza.dat"));
}

// An info block longer than the end that is read for it first is read from the whole track.
TEST(TrackFileCheckTest, LongInfoBlockIsReadWhole) {
    std::vector<std::uint8_t> track = trackWithArea(blockWithEntries(2, 1).markedForm(), 100'000);
    // The block is 1 + 14 + 80 000 + 2 = 80 017 bytes long and is copied in front of the checksum.
    const std::string block = std::string(1, '\0') + "#KX7INFO|name|" + std::string(80'000, 'x') + "|#";
    std::copy(block.begin(), block.end(),
              track.end() - static_cast<std::ptrdiff_t>(ChecksumSize + block.size()));
    renewTrackChecksum(track);
    support::TempFolder folder;
    folder.write("monza.dat", track);
    const std::vector<Finding> findings = checkTrackFile(folder.path() / "monza.dat", "monza.dat");
    // A well-formed long block must give no findings at all.
    EXPECT_EQ(findings, std::vector<Finding>{}) << findings.front().message;
}

// Runs both parameterized tests for every track case, named after it.
INSTANTIATE_TEST_SUITE_P(Tracks, TrackFileCheckTest, ::testing::ValuesIn(trackCases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace vantor
