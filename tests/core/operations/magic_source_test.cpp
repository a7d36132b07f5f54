/*
 * These tests check nameSource, which turns a given string into a SourceName with a kind, a file
 * and a track. The kind is a magic file, a track file, or stock data taken from an executable by a
 * track number after '@'. They also check loadSource, which reads the block, plus a magic file's
 * own descriptions, from any kind, and descriptionsFor, which chooses the descriptions to use.
 * Refusals carry the same texts the rest of the program shows.
 */
#include "core/operations/magic_source.hpp"

#include <string>

#include <gtest/gtest.h>

#include "core/formats/game_executable.hpp"
#include "core/formats/track_file.hpp"
#include "core/messages/texts.hpp"
#include "core/operations/magic_comparison.hpp"
#include "core/util/little_endian.hpp"
#include "tests/support/error_code_of.hpp"
#include "tests/support/magic_text_fixture.hpp"
#include "tests/support/recording_messages.hpp"
#include "tests/support/stock_executable.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/track_fixture.hpp"

namespace vantor {
namespace {

using support::TempFolder;

// A kind of nullopt marks a name that must be refused; such cases leave file and track empty. The
// name field is used only to name the test case.
struct NamingCase {
    const char* name;
    std::string given;
    std::optional<SourceKind> kind;
    std::string file;
    int track;
};

class SourceNamingTest : public ::testing::TestWithParam<NamingCase> {};

TEST_P(SourceNamingTest, ExistingFilesFirstThenStockData) {
    const TempFolder folder;
    // These files exist so that "odd@5" can be shown winning over a stock-data reading of the same
    // string.
    for (const char* existing : {"KX7_2000.EXE", "odd@5", "car.md2"}) {
        folder.write(existing, "x");
    }
    const NamingCase& c = GetParam();
    // An empty given string is passed as it is; any other is joined to the folder, so the expected
    // file is compared as a full path.
    const std::string given = c.given.empty() ? "" : (folder.path() / c.given).string();
    const Refusable<SourceName> name = nameSource(given);
    ASSERT_EQ(bool(name), c.kind.has_value()) << name.refusal();
    if (!c.kind) {
        // Both refused cases are track numbers outside 1 to 17, and the refusal must state that
        // range.
        EXPECT_NE(name.refusal().find("from 1 to 17"), std::string::npos);
        return;
    }
    EXPECT_EQ(name->kind, *c.kind);
    EXPECT_EQ(name->file, folder.path() / c.file);
    EXPECT_EQ(name->track, c.track);
    EXPECT_EQ(name->given, given);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SourceNamingTest,
    ::testing::Values(NamingCase{"MagicFile", "car.md2", SourceKind::MagicFile, "car.md2", 0},
                      NamingCase{"ShortExtensionAnyCase", "OLD.Md", SourceKind::MagicFile, "OLD.Md", 0},
                      NamingCase{"TrackFile", "monza.dat", SourceKind::TrackFile, "monza.dat", 0},
                      NamingCase{"NoExtensionIsATrack", "monza", SourceKind::TrackFile, "monza", 0},
                      NamingCase{"StockData", "KX7_2000.EXE@5", SourceKind::StockData, "KX7_2000.EXE", 5},
                      NamingCase{"HexadecimalTrackNumber", "KX7_2000.EXE@$11", SourceKind::StockData,
                                 "KX7_2000.EXE", 17},
                      NamingCase{"ExistingFileWinsOverStockData", "odd@5", SourceKind::TrackFile, "odd@5", 0},
                      NamingCase{"NoNumberAfterTheAt", "a@b.md2", SourceKind::MagicFile, "a@b.md2", 0},
                      NamingCase{"TrackNumberTooHigh", "KX7_2000.EXE@18", std::nullopt, "", 0},
                      NamingCase{"TrackNumberZero", "KX7_2000.EXE@0", std::nullopt, "", 0}),
    [](const auto& info) { return info.param.name; });

class MagicSourceTest : public ::testing::Test {
protected:
    // The name is dereferenced without a check, so only names that nameSource accepts may be
    // passed here.
    Refusable<MagicSource> load(const std::string& name) {
        return loadSource(*nameSource((folder / name).string()));
    }
    TempFolder folder;
};

// The same block, once in each place, reads the same.
TEST_F(MagicSourceTest, TrackMagicFileAndStockDataGiveTheSameBlock) {
    support::writeStockExecutable(folder / "KX7_2000.EXE");
    // The stock block of track 5 is written out as a magic file and then inserted into a track.
    // This gives three places that should all yield one block.
    const MagicBlock stock = ReadStockBlock(folder / "KX7_2000.EXE", 5);
    Descriptions descriptions;
    descriptions[0] = "grip";
    WriteMagicFile(stock, descriptions, folder / "five.md2");
    folder.write("five.dat", support::trackOf(400, 100, 100));
    support::RecordingMessages messages;
    ASSERT_EQ(InsertMagicFile(folder / "five.md2", folder / "five.dat", BackupChoice::None, messages),
              InsertResult::Inserted);

    const Refusable<MagicSource> fromExe = load("KX7_2000.EXE@5");
    const Refusable<MagicSource> fromFile = load("five.md2");
    const Refusable<MagicSource> fromTrack = load("five.dat");
    ASSERT_TRUE(fromExe && fromFile && fromTrack);
    // The stock executable fixture's track 5 has 12 bump entries, so an empty block comparing
    // equal would not pass.
    EXPECT_EQ(fromExe->block.bumpEntryCount(), 12u);
    EXPECT_TRUE(compareBlocks(fromExe->block, fromFile->block).equal());
    EXPECT_TRUE(compareBlocks(fromExe->block, fromTrack->block).equal());
    EXPECT_EQ(fromFile->ownDescriptions->at(0), "grip");
    // Only a magic file carries descriptions of its own; a track or stock data gives none.
    EXPECT_FALSE(fromTrack->ownDescriptions);
    EXPECT_FALSE(fromExe->ownDescriptions);
}

// Only the header and the area are read; a block that runs on past its area's end is still read
// to its end mark, as extraction reads it.
TEST_F(MagicSourceTest, TrackBlockIsReadToItsEndMarkWhateverTheAreaWordsSay) {
    const MagicBlock block = support::blockWithEntries(300, 2);
    std::vector<std::uint8_t> track = support::trackWithArea(block.markedForm(), 5000);
    // The word at byte 24 is set to 100. The 300-entry block must still be read whole, because the
    // reading stops at its end mark.
    writeU32(track, 24, 100);
    folder.write("long.dat", track);
    const Refusable<MagicSource> loaded = load("long.dat");
    ASSERT_TRUE(loaded) << loaded.refusal();
    EXPECT_EQ(loaded->block.markedForm(), block.markedForm());

    std::vector<std::uint8_t> unmarked = block.markedForm();
    // Without its last two bytes the block has no end mark. The read then runs past the file's end
    // and throws ReadBeyondEnd instead of returning a refusal.
    unmarked.resize(unmarked.size() - 2);
    folder.write("endless.dat", support::trackWithArea(unmarked, 0));
    EXPECT_EQ(support::errorCodeOf([&] { load("endless.dat"); }), IoError::ReadBeyondEnd);
}

TEST_F(MagicSourceTest, RefusesWithTheSystemsTexts) {
    folder.write("plain.dat", support::trackOf(400, 100, 100));
    // The header differs only in case and by a trailing space, and it is still refused as not a
    // magic file.
    folder.write("wrong.md2", "[kx7-2000 magic file] \r\n");
    folder.write("end.md2", support::magicText({}, {"1,2", "65535,0"}));
    EXPECT_EQ(load("missing.dat").refusal(), text::FileNotFound);
    EXPECT_EQ(load("KX7_2000.EXE@3").refusal(), text::FileNotFound);
    EXPECT_EQ(load("plain.dat").refusal(), text::NoCustomMagicData);
    EXPECT_EQ(load("wrong.md2").refusal(), text::NotAMagicFile);
    EXPECT_EQ(load("end.md2").refusal(), text::bumpValueEndsTable((folder / "end.md2").string(), 137));
}

TEST_F(MagicSourceTest, MagicFileReadExactlyAsInsertionCompilesIt) {
    // The lines are slips in the text: digits followed by letters, a minus before "5x", and 120 on
    // a biased-byte value.
    folder.write("slips.md2", support::magicText({{1, "12abc; grip"}, {2, "-5x;"}, {7, "120; wraps"}}));
    const Refusable<MagicSource> loaded = load("slips.md2");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->block.value(1), 12);
    // The text "-5x" reads as 5, not -5, just as insertion would compile it.
    EXPECT_EQ(loaded->block.value(2), 5);
    // 120 wraps by 256 to -136, as stored in the biased byte.
    EXPECT_EQ(loaded->block.value(7), -136);
    EXPECT_EQ(loaded->ownDescriptions->at(0), "grip");
    // A comment with nothing after the semicolon gives an empty description.
    EXPECT_EQ(loaded->ownDescriptions->at(1), "");
}

// Descriptions asked for win first, then the file's own, then the settings. A track has no
// descriptions of its own, so without a request it falls straight to the settings.
TEST_F(MagicSourceTest, DescriptionsAskedForWinThenTheFilesOwnThenTheSettings) {
    folder.write("own.md2", support::magicText({{1, "0; own"}}));
    folder.write("own.dat", support::trackWithArea(support::blockWithEntries(0, 1).markedForm()));
    Descriptions settings;
    settings[0] = "settings";
    Descriptions asked;
    asked[0] = "asked";
    const MagicSource magic = *load("own.md2");
    const MagicSource track = *load("own.dat");
    EXPECT_EQ(descriptionsFor(magic, asked, settings)[0], "asked");
    EXPECT_EQ(descriptionsFor(magic, std::nullopt, settings)[0], "own");
    EXPECT_EQ(descriptionsFor(track, std::nullopt, settings)[0], "settings");
    EXPECT_EQ(descriptionsFor(track, asked, settings)[0], "asked");
}

} // namespace
} // namespace vantor
