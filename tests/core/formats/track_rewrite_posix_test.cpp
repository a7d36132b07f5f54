// A rewritten track's mode, its backup's permissions, the temp files of killed writers, names at the
// system's limit and append-only folders: made with POSIX calls, so left out of the Windows build.
#include <functional>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/checks/leftover_check.hpp"
#include "core/formats/info_block.hpp"
#include "core/formats/magic_file.hpp"
#include "core/formats/track_file.hpp"
#include "core/formats/track_rewrite.hpp"
#include "core/messages/texts.hpp"
#include "core/operations/track_block_edit.hpp"
#include "core/platform/io_error.hpp"
#include "core/platform/platform.hpp"
#include "tests/support/error_code_of.hpp"
#include "tests/support/recording_messages.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/track_fixture.hpp"
#include "tests/support/track_rewrites.hpp"

namespace vantor {
namespace {

using support::errorCodeOf;
using support::readBytes;
using support::TempFolder;

mode_t modeOf(const std::filesystem::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// The rewrite clears a track's read-only bit as the game's tools do; one that fails must give it
// back, so that a refusal changes nothing, the file's metadata included.
TEST(TrackModePosixTest, AFailedRewriteGivesAReadOnlyTrackItsModeBack) {
    struct Rewrite {
        const char* name;
        std::function<bool(const TempFolder&, Messages&)> run;
    };
    const Rewrite rewrites[] = {
        {"insertion",
         [](const TempFolder& folder, Messages& messages) {
             return support::insertMagicData(folder, messages, BackupChoice::CopyToBak);
         }},
        {"info save", support::saveSevenLaps},
        {"set",
         [](const TempFolder& folder, Messages& messages) {
             const ValueChange change{3, 7};
             return SetTrackValues(folder / "t.dat", {&change, 1}, std::nullopt, messages) ==
                    EditResult::Changed;
         }},
    };
    const auto setUp = [](const TempFolder& folder) {
        folder.write("t.dat", support::trackWithAreaAndInfoBlock(support::blockWithEntries(2, 5).markedForm(),
                                                                 "#KX7INFO|Name|Alpha|Laps|53|#"));
        folder.write("m.md2", formatMagicFile(support::blockWithEntries(3, 1), Descriptions{}));
        ::chmod((folder / "t.dat").c_str(), 0444);
    };
    for (const Rewrite& rewrite : rewrites) {
        SCOPED_TRACE(rewrite.name);
        TempFolder folder;
        setUp(folder);
        support::RecordingMessages messages;
        platform::setFaultPlan({});
        ASSERT_TRUE(rewrite.run(folder, messages));
        const std::uint64_t calls = platform::platformCallCount();
        EXPECT_EQ(modeOf(folder / "t.dat"), 0644u);
        for (std::uint64_t failing = 1; failing <= calls; ++failing) {
            TempFolder fresh;
            setUp(fresh);
            platform::setFaultPlan({failing, std::errc::io_error});
            bool done = false;
            try {
                done = rewrite.run(fresh, messages);
            } catch (const IoError&) {
            }
            platform::setFaultPlan({});
            if (!done) {
                EXPECT_EQ(modeOf(fresh / "t.dat"), 0444u) << "call " << failing;
            }
        }
    }
}

TEST(TrackModePosixTest, ABackupTakesTheTracksPermissions) {
    TempFolder folder;
    folder.write("t.dat", support::trackWithArea({}));
    folder.write("m.md2", formatMagicFile(support::blockWithEntries(3, 1), Descriptions{}));
    ::chmod((folder / "t.dat").c_str(), 0600);
    support::RecordingMessages messages;
    ASSERT_EQ(InsertMagicFile(folder / "m.md2", folder / "t.dat", BackupChoice::CopyToBak, messages),
              InsertResult::Inserted);
    EXPECT_EQ(modeOf(folder / "t.bak"), 0600u);
    EXPECT_EQ(modeOf(folder / "t.dat"), 0600u);
}

// A temp file of the track's naming that holds bytes and whose writer holds no lock on it was left
// by a killed run: the next rewrite removes it and the check warns of it. One a writer still holds,
// one without bytes (its writer may not have locked it yet) and any other name stay.
TEST(LeftoverPosixTest, ARewriteRemovesOnlyTheTempFilesOfKilledWriters) {
    TempFolder folder;
    const auto track = folder.write("t.dat", support::trackWithArea({}));
    folder.write(".t.dat.Ab3xZ9", std::string("half a track"));
    const auto held = folder.write(".t.dat.Held00", std::string("being written"));
    folder.write(".t.dat.Empty0", std::string());
    folder.write(".t.dat.TooLong0", std::string("not our name"));
    folder.write(".u.dat.Ab3xZ9", std::string("another file's"));
    const int writer = ::open(held.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    const std::vector<Finding> findings = leftoverFindings(track);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].severity, Severity::Warning);
    EXPECT_EQ(findings[0].message, text::leftoverTempFile(".t.dat.Ab3xZ9"));

    ASSERT_TRUE(renewTrackChecksum(track));
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{".t.dat.Empty0", ".t.dat.Held00",
                                                            ".t.dat.TooLong0", ".u.dat.Ab3xZ9", "t.dat"}));
    ::close(writer);
    ASSERT_TRUE(renewTrackChecksum(track));
    EXPECT_EQ(folder.fileNames(),
              (std::vector<std::string>{".t.dat.Empty0", ".t.dat.TooLong0", ".u.dat.Ab3xZ9", "t.dat"}));
}

// The temp file's name adds 8 bytes to the track's; at the end of the system's limit its stem is
// shortened, so that every file that can be opened can be rewritten.
TEST(LongNamePosixTest, ATrackWhoseNameFillsTheLimitIsRewritten) {
    for (const std::size_t length : {240u, 248u, 255u}) {
        SCOPED_TRACE(length);
        TempFolder folder;
        const std::string name = std::string(length - 4, 'n') + ".dat";
        const auto track = folder.write(name, support::trackWithArea({}));
        folder.write("m.md2", formatMagicFile(support::blockWithEntries(3, 1), Descriptions{}));
        support::RecordingMessages messages;
        EXPECT_EQ(InsertMagicFile(folder / "m.md2", track, BackupChoice::None, messages),
                  InsertResult::Inserted);
        EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"m.md2", name}));
    }
}

// In a folder whose entries can be added but never renamed or removed, a temp file could neither
// replace the track nor be taken away: the rewrite is refused before one is made.
TEST(AppendOnlyFolderPosixTest, ARewriteThereLeavesNoTempFile) {
    TempFolder folder;
    const auto before = support::trackWithArea({});
    const auto track = folder.write("t.dat", before);
    const int fd = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        ::close(fd);
        GTEST_SKIP() << "this file system has no append-only folders";
    }
    int appendOnly = flags | FS_APPEND_FL;
    if (::ioctl(fd, FS_IOC_SETFLAGS, &appendOnly) != 0) {
        ::close(fd);
        GTEST_SKIP() << "making a folder append-only needs root";
    }
    const int code = errorCodeOf([&] { renewTrackChecksum(track); });
    const std::vector<std::string> names = folder.fileNames();
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    EXPECT_EQ(code, IoError::FileAccessDenied);
    EXPECT_EQ(names, std::vector<std::string>{"t.dat"});
    EXPECT_EQ(readBytes(track), before);
}

} // namespace
} // namespace vantor
