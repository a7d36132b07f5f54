/*
 * Tests the insert command, run as its own process with its temporary files sent to a separate
 * folder. The result of --backup on t.dat is compared with InsertMagicFile called in-process on an
 * identical copy, same.dat. The tool must leave a .bak copy of the original and must take UTF-8
 * file names as they are. Refusals and failures exit 1, and usage errors exit 2. Neither may
 * change the track, add files or leave temporaries behind.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_texts.hpp"
#include "core/formats/magic_file.hpp"
#include "core/formats/track_file.hpp"
#include "core/messages/texts.hpp"
#include "tests/support/recording_messages.hpp"
#include "tests/support/run_process.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/tmpdir_override.hpp"
#include "tests/support/track_fixture.hpp"
#include "tests/support/unwritable_file.hpp"

namespace vantor {
namespace {

using support::readBytes;
using support::TempFolder;

// Runs the tool in the folder, with its temporary files going to tmp.
support::ProcessResult cli(const TempFolder& folder, const TempFolder& tmp,
                           const std::vector<std::string>& arguments) {
    // The tool's temporary files go to tmp, so each test can check afterwards that none were left.
    return support::runProcess(VANTOR_CLI_PATH, arguments, folder.path(),
                               support::temporaryFolderEnvironment(tmp.path()));
}

// The magic data text inserted by these tests, with no descriptions.
const std::string Magic = formatMagicFile(support::blockWithEntries(3, 7), Descriptions{});

TEST(InsertCommandTest, InsertsAsTheDesktopProgramDoes) {
    TempFolder folder;
    TempFolder tmp;
    const auto original = support::trackWithArea(support::filler(40, 1));
    folder.write("t.dat", original);
    // same.dat starts identical to t.dat and is inserted in-process to give the expected bytes.
    folder.write("same.dat", original);
    folder.write("m.md2", Magic);

    const auto result = cli(folder, tmp, {"insert", "t.dat", "m.md2", "--backup"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");

    support::RecordingMessages messages;
    // BackupChoice::None, so same.dat gets no backup and the file list below has only t.bak.
    ASSERT_EQ(InsertMagicFile(folder / "m.md2", folder / "same.dat", BackupChoice::None, messages),
              InsertResult::Inserted);
    EXPECT_EQ(readBytes(folder / "t.dat"), readBytes(folder / "same.dat"));
    // The backup takes the track's name with .dat replaced by .bak, and holds the track as it was
    // before insertion.
    EXPECT_EQ(readBytes(folder / "t.bak"), original);
    // The expected list is in byte order.
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"m.md2", "same.dat", "t.bak", "t.dat"}));
    EXPECT_TRUE(tmp.fileNames().empty());
}

TEST(InsertCommandTest, NamesOutsideAsciiAreTakenAsTheyAre) {
    // UTF-8 on the command line, whatever the system's own encoding of names.
    const std::string track = "piste \xC3\xA9t\xC3\xA9.dat";
    const std::string backup = "piste \xC3\xA9t\xC3\xA9.bak";
    const std::string magic = "donn\xC3\xA9"
                              "es \xC3\xB1.md2";
    TempFolder folder;
    TempFolder tmp;
    const auto original = support::trackWithArea(support::filler(40, 1));
    folder.write(track, original);
    folder.write("same.dat", original);
    folder.write(magic, Magic);

    const auto result = cli(folder, tmp, {"insert", track, magic, "--backup"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");

    support::RecordingMessages messages;
    ASSERT_EQ(InsertMagicFile(folder / magic, folder / "same.dat", BackupChoice::None, messages),
              InsertResult::Inserted);
    EXPECT_EQ(readBytes(folder / track), readBytes(folder / "same.dat"));
    EXPECT_EQ(readBytes(folder / backup), original);
    // In byte order the names starting with d and p come before same.dat.
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{magic, backup, track, "same.dat"}));
}

TEST(InsertCommandTest, RefusalsAndFailuresExitOneAndChangeNothing) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> track;
        std::string magic;
        std::vector<std::string> arguments;
        bool locked;
        int exitCode;
        std::string errStart;
    };
    // A track whose area is empty, which insert accepts.
    const auto good = support::trackWithArea({});
    const std::string error = "Error: ";
    // Only the start of standard error is compared, so a message may go on after it; for usage
    // errors the empty start matches any text.
    const Case cases[] = {
        {"MissingMagicFile",
         good,
         Magic,
         {"insert", "t.dat", "missing.md2"},
         false,
         1,
         error + text::fileNotFound("missing.md2") + "\n"},
        {"NotAMagicFile",
         good,
         "[bumptable]\r\n",
         {"insert", "t.dat", "m.md2", "--backup"},
         false,
         1,
         error + std::string(text::NotAMagicFile) + "\n"},
        {"NotATrackFile",
         support::trackOf(500, 100, 470),
         Magic,
         {"insert", "t.dat", "m.md2", "--backup"},
         false,
         1,
         error + std::string(text::NotATrackFile) + "\n"},
        {"UnwritableTrack",
         good,
         Magic,
         {"insert", "t.dat", "m.md2"},
         true,
         1,
         "Error: t.dat: File access denied\n"},
        {"MissingArgument", good, Magic, {"insert", "t.dat"}, false, 2, ""},
        {"ExtraArgument", good, Magic, {"insert", "t.dat", "m.md2", "x"}, false, 2, ""},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        TempFolder tmp;
        folder.write("t.dat", c.track);
        folder.write("m.md2", c.magic);
        support::ProcessResult result;
        {
            // The lock is made only for the locked case, and it is released when the block ends,
            // before the track is read back.
            std::optional<support::UnwritableFile> locked;
            if (c.locked) {
                locked.emplace(folder / "t.dat");
            }
            result = cli(folder, tmp, c.arguments);
        }
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.err;
        EXPECT_EQ(result.err.substr(0, c.errStart.size()), c.errStart) << c.name;
        EXPECT_EQ(readBytes(folder / "t.dat"), c.track) << c.name;
        // No backup appears even in the cases that pass --backup.
        EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"m.md2", "t.dat"})) << c.name;
        EXPECT_TRUE(tmp.fileNames().empty()) << c.name;
    }
}

} // namespace
} // namespace vantor
