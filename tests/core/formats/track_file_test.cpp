/*
 * Tests splicing a compiled magic data file into a track file with InsertMagicFile and
 * InsertMagicBlock, and reading the block back with holdsCustomMagicData and readCustomMagicBlock.
 * Each fixture test writes its track and magic file into a fresh folder and runs one insertion. It
 * then checks the result, the recorded messages, and which files remain in that folder and in the
 * temporary folder the fixture makes current. Parameterised tables cover where the block lands and
 * which tracks or magic files are refused. Further tests cover backups, read-only, locked and
 * non-regular tracks, injected platform faults and two insertions running at once.
 */
#include "core/formats/track_file.hpp"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/formats/info_block.hpp"
#include "core/formats/magic_file.hpp"
#include "core/formats/track_checksum.hpp"
#include "core/formats/track_layout.hpp"
#include "core/messages/texts.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/io_error.hpp"
#include "core/platform/platform.hpp"
#include "core/util/little_endian.hpp"
#include "tests/support/error_code_of.hpp"
#include "tests/support/fifo.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/recording_messages.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/tmpdir_override.hpp"
#include "tests/support/track_fixture.hpp"
#include "tests/support/unwritable_file.hpp"

namespace vantor {
namespace {

using support::blockWithEntries;
using support::errorCodeOf;
using support::FileSizeLimit;
using support::filler;
using support::readBytes;
using support::RecordingMessages;
using support::TempFolder;
using support::trackOf;
using support::trackWithArea;
using support::UnwritableFile;
using Bytes = std::vector<std::uint8_t>;

// Renders a block in the magic data file's text form with empty descriptions, so tests can write
// it out as m.md2.
std::string magicTextOf(const MagicBlock& block) {
    return formatMagicFile(block, Descriptions{});
}

// What the compiler makes of the magic data file: the bytes the track must receive.
Bytes markedBlockOf(const std::string& magicText) {
    // The result is dereferenced unchecked, so every text passed here must compile.
    return *compileMagicText(support::bytesOf(magicText), "m.md2");
}

// Each test gets its own track folder and its own temporary folder, so that a file left behind in
// either shows.
class TrackFileTest : public ::testing::Test {
protected:
    // Writes both files, then inserts without a backup; the caller checks the returned result and
    // the recorded messages.
    InsertResult insert(const Bytes& track, const std::string& magicText) {
        folder.write("t.dat", track);
        folder.write("m.md2", magicText);
        return InsertMagicFile(folder / "m.md2", folder / "t.dat", BackupChoice::None, messages);
    }

    Bytes trackNow() const { return readBytes(folder / "t.dat"); }

    // Inserts while the hindrance is in place: the insertion must fail with the code and leave the
    // track as it was and no other file anywhere.
    void expectFailedInsertion(const Bytes& track, int code,
                               const std::function<std::shared_ptr<void>()>& hinder) {
        // The magic file is a valid one, so the failure comes from the hindrance and not from the
        // input.
        folder.write("t.dat", track);
        folder.write("m.md2", magicTextOf(blockWithEntries(3, 1)));
        int raised = 0;
        {
            // The hindrance is held only inside this scope, so it is gone again before the track
            // and the folders are compared.
            const auto hindrance = hinder();
            raised = errorCodeOf(
                [&] { InsertMagicFile(folder / "m.md2", folder / "t.dat", BackupChoice::None, messages); });
        }
        EXPECT_EQ(raised, code);
        EXPECT_EQ(trackNow(), track);
        EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"m.md2", "t.dat"}));
        EXPECT_TRUE(tmp.fileNames().empty());
    }

    TempFolder tmp;
    TempFolder folder;
    support::TmpDirOverride tmpDir{tmp.path()};
    RecordingMessages messages;
};

// P and E count from byte 32 of the track, as stored in header words 20 and 24; the test adds 32
// to get file positions.
struct InsertionCase {
    const char* name;
    Bytes track;
    // Number of bump table entries; the compiled block is 266 bytes plus 4 per entry.
    std::size_t bumpEntries;
    std::uint32_t insertionPoint; // P
    std::uint32_t oldAreaEnd;     // E
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const InsertionCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<InsertionCase> insertionCases() {
    const Bytes plainArea = filler(40, 90);
    Bytes markerAtStart = trackOf(600, 0xFFFFFFE0, 200);
    // An area start that wrapped round 2^32 would point here.
    std::copy(MagicMarker.begin(), MagicMarker.end(), markerAtStart.begin());
    // Writing the marker changed checksummed bytes, so the stored checksum is renewed to match.
    renewTrackChecksum(markerAtStart);
    // Where the area starts with the marker, P is the area start and E its end, so the old block
    // is replaced (5 entries: 100 + 286 = 386). Otherwise P and E are both the area end and the
    // block goes behind the area. The trackOf cases put the area start at the checksum (464 + 32 =
    // 496 in 500 bytes), at the end of the file or far beyond it.
    return {
        {"NoCustomDataGoesBehindTheArea", trackWithArea(plainArea), 2, 140, 140},
        {"EmptyBumpTable", trackWithArea(plainArea), 0, 140, 140},
        {"CustomDataIsReplaced", trackWithArea(blockWithEntries(5, 9).markedForm()), 2, 100, 386},
        // The tail runs across several of the chunks in which the track is rewritten.
        {"TailLongerThanTwoChunks",
         trackWithArea(blockWithEntries(5, 9).markedForm(), 2 * FileChunkSize + 999), 3, 100, 386},
        {"CustomDataReplacedByAnEmptyTable", trackWithArea(blockWithEntries(1, 9).markedForm()), 0, 100, 370},
        {"EmptyArea", trackWithArea({}), 1, 100, 100},
        {"EmptyAreaInFrontOfTheChecksum", trackOf(500, 464, 464), 1, 464, 464},
        {"AreaStartAtTheChecksum", trackOf(500, 464, 100), 1, 100, 100},
        {"AreaStartAtTheEndOfTheFile", trackOf(500, 468, 60), 1, 60, 60},
        {"AreaStartFarBehindTheEnd", trackOf(500, 9000, 60), 1, 60, 60},
        {"AreaStartNearTwoToThe32", markerAtStart, 1, 200, 200},
    };
}

class InsertionTest : public TrackFileTest, public ::testing::WithParamInterface<InsertionCase> {};

// Worked through for CustomDataIsReplaced with 2 entries: the block is 274 bytes, cut = 132 and
// tail = 418. The track therefore shrinks by 12, and word 24 becomes 100 + 274 = 374.
TEST_P(InsertionTest, SplicesTheCompiledBlockAndKeepsEverythingElse) {
    const InsertionCase& c = GetParam();
    const std::string magic = magicTextOf(blockWithEntries(c.bumpEntries, 4));
    const Bytes block = markedBlockOf(magic);
    // The block is 4 marker bytes, 260 bytes before the table, 4 per entry and a 2-byte end mark.
    ASSERT_EQ(block.size(), 266 + 4 * c.bumpEntries);

    ASSERT_EQ(insert(c.track, magic), InsertResult::Inserted);
    // A successful insertion shows no message.
    EXPECT_TRUE(messages.shown.empty());
    const Bytes result = trackNow();

    // Header offsets count from byte 32, so the file positions are 32 higher.
    const std::size_t cut = c.insertionPoint + 32u;
    const std::size_t tail = c.oldAreaEnd + 32u;
    // The bytes from cut to tail are the old area that is dropped; when the block is put behind
    // the area, there are none.
    ASSERT_EQ(result.size(), c.track.size() + block.size() - (tail - cut));
    // Word 8 holds the file size less the 4-byte checksum.
    EXPECT_EQ(readU32(result, 8), result.size() - 4);
    EXPECT_EQ(readU32(result, 20), c.insertionPoint);
    EXPECT_EQ(readU32(result, 24), c.insertionPoint + block.size());
    EXPECT_EQ(storedTrackChecksum(result), computeTrackChecksum(result));

    // The header words aside, the front stays, the block follows, then the tail but for its checksum.
    Bytes front(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(cut));
    Bytes oldFront(c.track.begin(), c.track.begin() + static_cast<std::ptrdiff_t>(cut));
    // These three header words change with the insertion, so they are zeroed in both copies before
    // the fronts are compared.
    for (std::size_t word : {8, 20, 24}) {
        writeU32(front, word, 0);
        writeU32(oldFront, word, 0);
    }
    EXPECT_EQ(front, oldFront);
    EXPECT_EQ(Bytes(result.begin() + static_cast<std::ptrdiff_t>(cut),
                    result.begin() + static_cast<std::ptrdiff_t>(cut + block.size())),
              block);
    // The tail is taken from the end of the result because its start moves by the size change.
    EXPECT_EQ(Bytes(result.end() - static_cast<std::ptrdiff_t>(c.track.size() - tail), result.end() - 4),
              Bytes(c.track.begin() + static_cast<std::ptrdiff_t>(tail), c.track.end() - 4));

    // Extraction hands back exactly what followed the marker.
    EXPECT_TRUE(holdsCustomMagicData(folder / "t.dat"));
    EXPECT_EQ(readCustomMagicBlock(folder / "t.dat").bytes(), Bytes(block.begin() + 4, block.end()));

    // A second insertion of the same file replaces the block with itself.
    ASSERT_EQ(InsertMagicFile(folder / "m.md2", folder / "t.dat", BackupChoice::None, messages),
              InsertResult::Inserted);
    // The area now starts with the marker, so the whole area is replaced and the file comes out
    // byte for byte the same.
    EXPECT_EQ(trackNow(), result);
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"m.md2", "t.dat"}));
    EXPECT_TRUE(tmp.fileNames().empty());
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Tracks, InsertionTest, ::testing::ValuesIn(insertionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Write bits are removed for everyone; the insertion still succeeds and leaves the owner write bit
// set.
TEST_F(TrackFileTest, InsertionMakesAReadOnlyTrackWritable) {
    folder.write("t.dat", trackWithArea({}));
    using std::filesystem::perms;
    std::filesystem::permissions(folder / "t.dat",
                                 perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove);
    folder.write("m.md2", magicTextOf(blockWithEntries(1, 2)));
    ASSERT_EQ(InsertMagicFile(folder / "m.md2", folder / "t.dat", BackupChoice::None, messages),
              InsertResult::Inserted);
    EXPECT_NE(std::filesystem::status(folder / "t.dat").permissions() & perms::owner_write, perms::none);
}

TEST_F(TrackFileTest, BackupLiesBesideTheTrackWithTheExtensionBak) {
    struct Case {
        const char* track;
        const char* backup;
    };
    // The last extension, whatever its case, becomes .bak, and a name without an extension gets
    // .bak appended.
    const Case cases[] = {{"t.dat", "t.bak"}, {"track", "track.bak"}, {"my.track.DAT", "my.track.bak"}};
    const Bytes original = trackWithArea({});
    const std::string magic = magicTextOf(blockWithEntries(1, 2));
    folder.write("m.md2", magic);
    for (const Case& c : cases) {
        folder.write(c.track, original);
        // An older backup is already present, to show that it is overwritten with the track as it
        // was before the insertion.
        folder.write(c.backup, std::string("an older backup"));
        ASSERT_EQ(InsertMagicFile(folder / "m.md2", folder / c.track, BackupChoice::CopyToBak, messages),
                  InsertResult::Inserted)
            << c.track;
        EXPECT_EQ(readBytes(folder / c.backup), original) << c.track;
        EXPECT_NE(readBytes(folder / c.track), original) << c.track;
    }
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"m.md2", "my.track.DAT", "my.track.bak", "t.bak",
                                                            "t.dat", "track", "track.bak"}));
}

TEST_F(TrackFileTest, TheBackupOfATrackLongerThanAChunkIsWhole) {
    // The track is longer than three chunks, so a copy that stopped after one chunk or dropped the
    // remainder would show.
    const Bytes original = trackWithArea({}, 3 * FileChunkSize + 5);
    folder.write("t.dat", original);
    folder.write("m.md2", magicTextOf(blockWithEntries(1, 2)));
    ASSERT_EQ(InsertMagicFile(folder / "m.md2", folder / "t.dat", BackupChoice::CopyToBak, messages),
              InsertResult::Inserted);
    EXPECT_EQ(readBytes(folder / "t.bak"), original);
}

TEST_F(TrackFileTest, NoBackupUnlessAsked) {
    ASSERT_EQ(insert(trackWithArea({}), magicTextOf(blockWithEntries(1, 2))), InsertResult::Inserted);
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"m.md2", "t.dat"}));
}

struct RefusalCase {
    const char* name;
    std::optional<Bytes> track; // none: no track file
    std::string magic;          // empty: no magic data file
    InsertResult result;
    // Only the start of the single message is compared, since some messages go on with details.
    std::string_view message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<RefusalCase> refusalCases() {
    const std::string magic = magicTextOf(blockWithEntries(2, 1));
    const Bytes good = trackWithArea({});
    // Area start 300 lies behind area end 100, and the marked block written at 300 + 32 = 332
    // gives that start custom data.
    Bytes customBehindEnd = trackOf(800, 300, 100);
    const Bytes marked = blockWithEntries(0, 1).markedForm();
    std::copy(marked.begin(), marked.end(), customBehindEnd.begin() + 332);
    renewTrackChecksum(customBehindEnd);
    // Appends a table line whose bump value 65535 equals the end mark a reader stops at; the
    // compiler rejects it with a message that begins Line.
    std::string endMarkInTable = magic + "65535,3\r\n";
    // An end at 466 + 32 = 498 falls inside the checksum at bytes 496 to 499. Starts at 497 and
    // 498 are refused, though starts at 496 and 500 are accepted in the insertion cases. A 27-byte
    // file stops short of the last byte of header word 24.
    return {
        {"MissingMagicFile", good, "", InsertResult::FileNotFound, text::FileNotFound},
        {"MissingTrack", std::nullopt, magic, InsertResult::FileNotFound, text::FileNotFound},
        {"WrongMagicHeader", good, "[kx7 magic file]\r\n" + magic, InsertResult::Refused,
         text::NotAMagicFile},
        {"BumpValue65535", good, endMarkInTable, InsertResult::Refused, "Line "},
        {"TooShortForTheHeader", filler(27, 1), magic, InsertResult::Refused, text::NotATrackFile},
        {"AreaEndBeyondTheEnd", trackOf(500, 100, 470), magic, InsertResult::Refused, text::NotATrackFile},
        {"AreaEndInTheChecksum", trackOf(500, 100, 466), magic, InsertResult::Refused, text::NotATrackFile},
        {"AreaEndNearTwoToThe32", trackOf(500, 100, 0xFFFFFFF0), magic, InsertResult::Refused,
         text::NotATrackFile},
        {"AreaStartThreeBytesBeforeTheEnd", trackOf(500, 465, 100), magic, InsertResult::Refused,
         text::NotATrackFile},
        {"AreaStartTwoBytesBeforeTheEnd", trackOf(500, 466, 100), magic, InsertResult::Refused,
         text::NotATrackFile},
        {"CustomDataBehindTheAreaEnd", customBehindEnd, magic, InsertResult::Refused, text::NotATrackFile},
    };
}

class RefusalTest : public TrackFileTest, public ::testing::WithParamInterface<RefusalCase> {};

// A backup is asked for, so the refusal has to come before any backup is written.
TEST_P(RefusalTest, LeavesEveryFileAsItWas) {
    const RefusalCase& c = GetParam();
    if (c.track) {
        folder.write("t.dat", *c.track);
    }
    if (!c.magic.empty()) {
        folder.write("m.md2", c.magic);
    }
    const auto namesBefore = folder.fileNames();

    EXPECT_EQ(InsertMagicFile(folder / "m.md2", folder / "t.dat", BackupChoice::CopyToBak, messages),
              c.result);
    // Exactly one error message is expected, not just the right result.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, MessageKind::Error);
    EXPECT_EQ(messages.shown[0].second.substr(0, c.message.size()), c.message) << messages.shown[0].second;
    if (c.track) {
        EXPECT_EQ(trackNow(), *c.track);
    }
    // The names before hold no t.bak, so equality shows that no backup was made.
    EXPECT_EQ(folder.fileNames(), namesBefore);
    EXPECT_TRUE(tmp.fileNames().empty());
}

INSTANTIATE_TEST_SUITE_P(Tracks, RefusalTest, ::testing::ValuesIn(refusalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder exists, so "File not found!" would be wrong: it is refused as the system refuses to read it.
TEST_F(TrackFileTest, AFolderIsNoTrackFile) {
    std::filesystem::create_directory(folder / "t.dat");
    folder.write("m.md2", magicTextOf(blockWithEntries(0, 1)));
    // The folder surfaces as a thrown IoError rather than as a result, and no message is recorded.
    EXPECT_EQ(errorCodeOf(
                  [&] { InsertMagicFile(folder / "m.md2", folder / "t.dat", BackupChoice::None, messages); }),
              IoError::FileAccessDenied);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(tmp.fileNames().empty());
}

TEST_F(TrackFileTest, FailedWriteLeavesTheTrackAndNoOtherFile) {
    // Where the per-process size limit cannot be set, the test is skipped.
    if (!support::FileSizeLimit::available()) {
        GTEST_SKIP() << "no per-process file size limit on this system";
    }
    // The track is larger than the 4096-byte limit, so rewriting it fails with DiskFull. The
    // helper then checks that the old track is intact and that no partial file remains.
    expectFailedInsertion(trackWithArea({}, 8000), IoError::DiskFull,
                          [] { return std::make_shared<FileSizeLimit>(4096); });
}

TEST_F(TrackFileTest, UnwritableTrackIsRefusedUnchanged) {
    // The file stays unwritable only while the insertion runs, because the helper's scope ends the
    // hindrance.
    expectFailedInsertion(trackWithArea({}), IoError::FileAccessDenied,
                          [&] { return std::make_shared<UnwritableFile>(folder / "t.dat"); });
}

// The user asked for a copy: going on without one would tell them a copy exists when none does.
TEST_F(TrackFileTest, ABackupThatCannotBeWrittenStopsTheInsertion) {
    struct Case {
        const char* name;
        const char* track;
        const char* magic;
        // Sets up the hindrance; a non-null result is kept alive until the insertion has run.
        std::function<std::shared_ptr<void>()> obstacle;
        std::string reason;
    };
    // For a track named t.bak, the backup name is the track itself; in the last case the magic
    // file holds that name. Both are refused with a reason instead of being overwritten.
    const Case cases[] = {
        {"UnwritableBackup", "t.dat", "m.md2",
         [&]() -> std::shared_ptr<void> {
             folder.write("t.bak", std::string("an older backup"));
             return std::make_shared<UnwritableFile>(folder / "t.bak");
         },
         "File access denied"},
        {"FolderInTheWay", "t.dat", "m.md2",
         [&]() -> std::shared_ptr<void> {
             std::filesystem::create_directory(folder / "t.bak");
             return nullptr;
         },
         "File access denied"},
        {"TrackIsItsOwnBackup", "t.bak", "m.md2", [] { return nullptr; }, "it is the track file itself"},
        {"MagicFileIsTheBackup", "t.dat", "t.bak", [] { return nullptr; }, "it is the magic data file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder, directories included, since a previous case may have left a t.bak
        // directory.
        for (const std::string& name : folder.fileNames()) {
            std::filesystem::remove_all(folder / name);
        }
        const Bytes track = trackWithArea(filler(30, 3));
        folder.write(c.track, track);
        const std::string magic = magicTextOf(blockWithEntries(2, 2));
        folder.write(c.magic, magic);
        const auto obstacle = c.obstacle();
        const auto names = folder.fileNames();
        messages.shown.clear();

        EXPECT_EQ(InsertMagicFile(folder / c.magic, folder / c.track, BackupChoice::CopyToBak, messages),
                  InsertResult::BackupFailed);
        // Every case names t.bak, the backup name that t.dat or t.bak leads to.
        EXPECT_EQ(messages.shown,
                  (decltype(messages.shown){
                      {MessageKind::Error, text::backupFailed((folder / "t.bak").string(), c.reason)}}));
        EXPECT_EQ(readBytes(folder / c.track), track);
        EXPECT_EQ(readBytes(folder / c.magic), support::bytesOf(magic));
        // No file is created or removed, so no new backup exists either.
        EXPECT_EQ(folder.fileNames(), names);
    }
}

TEST_F(TrackFileTest, ATrackThatIsNotARegularFileIsRefusedWithoutWaiting) {
    // makeFifo returns false where FIFOs cannot be made, and the test is skipped.
    if (!support::makeFifo(folder / "t.dat")) {
        GTEST_SKIP() << "no FIFOs on this system";
    }
    folder.write("m.md2", magicTextOf(blockWithEntries(2, 2)));
    try {
        // Opening a FIFO for reading blocks until a writer appears, so the insertion has to reject
        // it before reading or the test would hang.
        InsertMagicFile(folder / "m.md2", folder / "t.dat", BackupChoice::None, messages);
        ADD_FAILURE() << "a FIFO was taken for a track";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), IoError::NotARegularFile);
        // The text gives the path, the kind of file and the code's standard text.
        EXPECT_EQ(error.what(),
                  (folder / "t.dat").string() + ": a FIFO, " + IoError::textOf(IoError::NotARegularFile));
    }
    EXPECT_TRUE(messages.shown.empty());
    // The FIFO is left in place.
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "t.dat"));
}

// A failure the system's texts name keeps its text behind the file's name; any other gives the file,
// the step and the system's own words, never a bare number; "File not found!" is only told for a
// missing file.
TEST_F(TrackFileTest, FailuresTellTheFileTheStepAndTheSystemsReason) {
    const Bytes track = trackWithArea(filler(30, 3));
    const std::string magic = magicTextOf(blockWithEntries(2, 2));
    folder.write("m.md2", magic);
    folder.write("t.dat", track);
    // An empty plan injects nothing, so this first run counts the platform calls that one
    // insertion makes.
    platform::setFaultPlan({});
    ASSERT_EQ(InsertMagicFile(folder / "m.md2", folder / "t.dat", BackupChoice::None, messages),
              InsertResult::Inserted);
    const std::uint64_t calls = platform::platformCallCount();

    std::set<std::string> texts;
    // Fails each call number up to that count in turn, once per error; the track is rewritten
    // first so each run starts from the same file.
    for (std::uint64_t failing = 1; failing <= calls; ++failing) {
        for (const std::errc error : {std::errc::io_error, std::errc::permission_denied}) {
            folder.write("t.dat", track);
            messages.shown.clear();
            platform::setFaultPlan({failing, error});
            try {
                InsertMagicFile(folder / "m.md2", folder / "t.dat", BackupChoice::None, messages);
            } catch (const IoError& raised) {
                // Only thrown texts are gathered; a returned result is not checked here.
                texts.insert(raised.what());
            }
            platform::setFaultPlan({});
            for (const auto& [kind, text] : messages.shown) {
                // A failing call is never reported as a missing file.
                EXPECT_NE(text, text::FileNotFound) << "call " << failing;
            }
        }
    }
    const std::string trackName = (folder / "t.dat").string();
    // I/O errors name the step that failed, while permission denial maps to the texts' own File
    // access denied behind the file name.
    EXPECT_TRUE(texts.contains(trackName + ": cannot write the new track file: Input/output error"));
    EXPECT_TRUE(texts.contains(trackName + ": cannot look up the file: Input/output error"));
    EXPECT_TRUE(texts.contains(trackName + ": File access denied"));
    for (const std::string& text : texts) {
        // The expected texts use the wording Input/output error, and none may carry I/O error.
        EXPECT_EQ(text.find("I/O error"), std::string::npos) << text;
    }
}

TEST_F(TrackFileTest, InsertionNeedsNoTemporaryFolder) {
    folder.write("t.dat", trackWithArea({}));
    folder.write("m.md2", magicTextOf(blockWithEntries(1, 1)));
    // The override points at a folder that does not exist, so any use of a temporary folder would
    // fail.
    const support::TmpDirOverride gone(tmp / "gone");
    EXPECT_EQ(InsertMagicFile(folder / "m.md2", folder / "t.dat", BackupChoice::None, messages),
              InsertResult::Inserted);
}

// The lock is taken per opening, so a second opening in this process waits as another process
// would; the rewrite that waited while the track was replaced works on the new track.
TEST_F(TrackFileTest, AnInsertionThatWaitedForTheLockWorksOnTheTrackThatReplacedTheOldOne) {
    // The info block says Laps=1, so the later replacement can be told apart from the original.
    const Bytes original = support::trackWithAreaAndInfoBlock(filler(20, 2), "#KX7INFO|Laps|1|#");
    const auto track = folder.write("t.dat", original);
    const Bytes marked = blockWithEntries(3, 4).markedForm();
    std::atomic<bool> done = false;
    InsertResult result = InsertResult::FileNotFound;
    std::thread inserter;
    {
        // held keeps the track locked until the end of this scope.
        LockedFile held(track);
        inserter = std::thread([&] {
            RecordingMessages own;
            // result is read only after join, and done only through the atomic.
            result = InsertMagicBlock(marked, track, BackupChoice::None, own);
            done = true;
        });
        // Gives an insertion that ignored the lock time to finish; done still being false shows
        // that it waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(done) << "the insertion did not wait for the lock";
        // The lock keeps out other rewrites only: a reader still gets the whole track.
        EXPECT_EQ(readBytes(track), original);
        InfoList laps;
        laps.append("Laps=2");
        // Still holding the lock, the track is replaced by one whose info block says Laps=2,
        // placed where the old info block started.
        held.replace(*withInfoBlock(held.read(), laps, parseInfoBlock(original)->start), "track file");
    }
    // The lock is released when the scope ends, so the waiting insertion runs on the replaced
    // track.
    inserter.join();
    EXPECT_EQ(result, InsertResult::Inserted);
    const Bytes now = trackNow();
    // Laps=2 survives and the block is added, so the insertion worked on the new track.
    EXPECT_EQ(parseInfoBlock(now)->list.value("Laps"), "2");
    EXPECT_EQ(readCustomMagicBlock(now).bytes(), Bytes(marked.begin() + 4, marked.end()));
    // Only the track remains, so neither rewrite leaves a file behind.
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"t.dat"});
}

TEST_F(TrackFileTest, InsertionsAtOnceIntoTracksOfOneFolderKeepTheirOwnBlocks) {
    // The insertion is repeated so that the two threads' rewrites have many chances to overlap.
    constexpr int Rounds = 40;
    struct Job {
        std::string track;
        std::string magic;
        Bytes expected;
        int wrong = 0;
        int failed = 0;
    };
    Job jobs[2] = {{"a.dat", "a.md2", {}}, {"b.dat", "b.md2", {}}};
    for (int i = 0; i < 2; ++i) {
        // The jobs get 0 and 40 entries, so a block that landed in the other track would differ in
        // size.
        const std::string text = magicTextOf(blockWithEntries(static_cast<std::size_t>(i * 40), i + 1));
        const Bytes marked = markedBlockOf(text);
        // The expected extraction is the compiled block without its 4 marker bytes.
        jobs[i].expected.assign(marked.begin() + 4, marked.end());
        folder.write(jobs[i].magic, text);
        folder.write(jobs[i].track, trackWithArea({}, 20000));
    }
    auto run = [&](Job& job) {
        RecordingMessages own;
        for (int round = 0; round < Rounds; ++round) {
            try {
                InsertMagicFile(folder / job.magic, folder / job.track, BackupChoice::None, own);
                // Reads back right after each insertion; a wrong block means data from the other
                // job reached this track.
                if (readCustomMagicBlock(folder / job.track).bytes() != job.expected) {
                    ++job.wrong;
                }
            } catch (const IoError&) {
                ++job.failed;
            }
        }
    };
    // Both threads take their job by reference, and each writes only its own counters.
    std::thread first(run, std::ref(jobs[0]));
    std::thread second(run, std::ref(jobs[1]));
    first.join();
    second.join();
    for (const Job& job : jobs) {
        EXPECT_EQ(job.wrong, 0) << job.track;
        EXPECT_EQ(job.failed, 0) << job.track;
    }
    EXPECT_TRUE(tmp.fileNames().empty());
}

TEST(CustomMagicDataTest, BlockEndsAtTheFirstEndMark) {
    // 1500 entries run past the first piece in which the end mark is looked for.
    for (const std::size_t entries : {std::size_t{3}, std::size_t{1500}}) {
        TempFolder folder;
        const Bytes marked = blockWithEntries(entries, 5).markedForm();
        const auto track = folder.write("t.dat", trackWithArea(marked, 5000));
        EXPECT_TRUE(holdsCustomMagicData(track)) << entries;
        EXPECT_EQ(readCustomMagicBlock(track).bytes(), Bytes(marked.begin() + 4, marked.end())) << entries;

        // A bump value of 65535 reads as the end mark: the entries behind it are lost.
        Bytes stopped = marked;
        // Offset 4 skips the marker and 260 the bytes before the table; the rest reaches the last
        // entry's second 16-bit value. With 3 entries that is 4 + 260 + 8 + 2 = 274.
        writeU16(stopped, 4 + 260 + 4 * (entries - 1) + 2, 0xFFFF);
        folder.write("t.dat", trackWithArea(stopped));
        // The block now ends at that value: 260 + 4 per entry, so 272 for 3 entries.
        EXPECT_EQ(readCustomMagicBlock(track).bytes().size(), 260 + 4 * entries) << entries;
    }
    TempFolder folder;
    // An area without the marker holds no custom data.
    EXPECT_FALSE(holdsCustomMagicData(folder.write("t.dat", trackWithArea(filler(300, 1)))));
}

TEST(CustomMagicDataTest, ReadsPastTheEndFail) {
    // The area holds 4 bytes with no end mark, followed by 9001 zero bytes, none of which forms an
    // end mark.
    Bytes noEndMark = trackWithArea(Bytes{'Q', 'Z', '0', '2'}, 4);
    noEndMark.resize(noEndMark.size() + 9001, 0);
    struct Case {
        const char* name;
        Bytes track;
        // True means holdsCustomMagicData itself fails with ReadBeyondEnd; false means it returns
        // normally and only the block read fails.
        bool markerReadFails;
    };
    // 0xFFFFFFE0 + 32 wraps to 0 in 32 bits; that case is expected to fail rather than read at
    // offset 0.
    const Case cases[] = {
        {"ShortHeader", filler(22, 1), true},
        {"AreaStartAtTheEnd", trackOf(400, 368, 50), true},
        {"AreaStartTwoBytesBeforeTheEnd", trackOf(400, 366, 50), true},
        {"AreaStartNearTwoToThe32", trackOf(400, 0xFFFFFFE0, 50), true},
        {"NoEndMarkBeforeAnOddLastByte", noEndMark, false},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const auto track = folder.write("t.dat", c.track);
        EXPECT_EQ(errorCodeOf([&] { holdsCustomMagicData(track); }),
                  c.markerReadFails ? IoError::ReadBeyondEnd : 0)
            << c.name;
        // Every case fails when the block is read.
        EXPECT_EQ(errorCodeOf([&] { readCustomMagicBlock(track); }), IoError::ReadBeyondEnd) << c.name;
    }
}

} // namespace
} // namespace vantor
