// What only POSIX systems have, or only there a test can make: FIFOs, symbolic links without a
// privilege, and a per-process file size limit. Left out of the Windows build.
#include <functional>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/checks/leftover_check.hpp"
#include "core/formats/game_executable.hpp"
#include "core/formats/info_block.hpp"
#include "core/formats/magic_file.hpp"
#include "core/formats/track_file.hpp"
#include "core/formats/track_rewrite.hpp"
#include "core/messages/texts.hpp"
#include "core/operations/track_block_edit.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/io_error.hpp"
#include "core/platform/platform.hpp"
#include "tests/support/error_code_of.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/recording_messages.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/track_fixture.hpp"

namespace vantor {
namespace {

using testing::bytesOf;
using testing::errorCodeOf;
using testing::FileSizeLimit;
using testing::readBytes;
using testing::TempFolder;

// A FIFO is never waited on, and whatever stands where a file is looked for is refused as
// reading it would be; a link is followed.
TEST(FileSystemPosixTest, AFifoIsNoRegularFileAndALinkLeadsToOne) {
    TempFolder folder;
    const auto file = folder.write("a.dat", std::string("x"));
    ASSERT_EQ(::mkfifo((folder / "c.dat").c_str(), 0644), 0);
    std::filesystem::create_symlink(file, folder / "link.dat");
    EXPECT_TRUE(regularFileFound(folder / "link.dat"));
    EXPECT_EQ(errorCodeOf([&] { regularFileFound(folder / "c.dat"); }), IoError::NotARegularFile);
    EXPECT_EQ(errorCodeOf([&] { readFile(folder / "c.dat"); }), IoError::NotARegularFile);
}

TEST(FileSystemPosixTest, SameFileSeesThroughLinks) {
    TempFolder folder;
    const auto file = folder.write("a.dat", std::string("x"));
    folder.write("b.dat", std::string("x"));
    std::filesystem::create_symlink(file, folder / "link.dat");
    std::filesystem::create_hard_link(file, folder / "hard.dat");
    EXPECT_TRUE(sameFile(file, file));
    EXPECT_TRUE(sameFile(folder / "link.dat", file));
    EXPECT_TRUE(sameFile(folder / "hard.dat", folder / "link.dat"));
    EXPECT_FALSE(sameFile(folder / "b.dat", file));
    EXPECT_FALSE(sameFile(folder / "missing.dat", folder / "missing.dat"));
}

// Renaming a new file over a FIFO (or a device) would break whatever uses it.
TEST(FileSystemPosixTest, ReplacingRefusesAFifoAndAnOutputIsWrittenThroughIt) {
    TempFolder folder;
    const auto fifo = folder / "pipe.md2";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(errorCodeOf([&] { replaceFile(fifo, bytesOf("new")); }), IoError::NotARegularFile);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    // Opened for reading and writing, the test's end of the FIFO lets the write go through at once.
    const int reader = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    writeOutputFile(fifo, bytesOf("through"));
    char buffer[16] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 7);
    ::close(reader);
    EXPECT_EQ(std::string(buffer), "through");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"pipe.md2"});
}

TEST(FileSystemPosixTest, ReplaceFollowsALinkAndKeepsIt) {
    TempFolder folder;
    const auto file = folder.write("real.dat", std::string("old"));
    std::filesystem::create_symlink(file, folder / "link.dat");
    replaceFile(folder / "link.dat", bytesOf("new"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.dat"));
    EXPECT_EQ(readBytes(file), bytesOf("new"));
}

TEST(FileSystemPosixTest, FailedWriteLeavesTheOldFileAndNoNewOne) {
    TempFolder folder;
    const std::string old(1000, 'o');
    const auto file = folder.write("a.dat", old);
    const std::vector<std::uint8_t> larger(64 * 1024, 'n');
    int code = 0;
    {
        FileSizeLimit limit(4096);
        code = errorCodeOf([&] { replaceFile(file, larger); });
    }
    EXPECT_EQ(code, IoError::DiskFull);
    EXPECT_EQ(readBytes(file), bytesOf(old));
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"a.dat"});
}

TEST(GameExecutableTest, AnExecutableThatIsNotARegularFileIsRefusedWithoutWaiting) {
    TempFolder folder;
    const auto exe = folder / "KX7_2000.EXE";
    ASSERT_EQ(::mkfifo(exe.c_str(), 0644), 0);
    EXPECT_EQ(errorCodeOf([&] { ReadStockBlock(exe, 1); }), IoError::NotARegularFile);
    EXPECT_TRUE(std::filesystem::is_fifo(exe));
}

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
             return InsertMagicFile(folder / "m.md2", folder / "t.dat", BackupChoice::CopyToBak, messages) ==
                    InsertResult::Inserted;
         }},
        {"info save",
         [](const TempFolder& folder, Messages& messages) {
             InfoList list;
             std::uint64_t start = 0;
             if (!ReadKX7Info(folder / "t.dat", list, start)) {
                 return false;
             }
             const InfoList read = list;
             list.setValue("Laps", "7");
             return WriteKX7Info(folder / "t.dat", read, list, messages);
         }},
        {"set",
         [](const TempFolder& folder, Messages& messages) {
             const ValueChange change{3, 7};
             return SetTrackValues(folder / "t.dat", {&change, 1}, std::nullopt, messages) ==
                    EditResult::Changed;
         }},
    };
    const auto setUp = [](const TempFolder& folder) {
        folder.write("t.dat", testing::trackWithAreaAndInfoBlock(testing::blockWithEntries(2, 5).markedForm(),
                                                                 "#KX7INFO|Name|Alpha|Laps|53|#"));
        folder.write("m.md2", formatMagicFile(testing::blockWithEntries(3, 1), Descriptions{}));
        ::chmod((folder / "t.dat").c_str(), 0444);
    };
    for (const Rewrite& rewrite : rewrites) {
        SCOPED_TRACE(rewrite.name);
        TempFolder folder;
        setUp(folder);
        testing::RecordingMessages messages;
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
    folder.write("t.dat", testing::trackWithArea({}));
    folder.write("m.md2", formatMagicFile(testing::blockWithEntries(3, 1), Descriptions{}));
    ::chmod((folder / "t.dat").c_str(), 0600);
    testing::RecordingMessages messages;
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
    const auto track = folder.write("t.dat", testing::trackWithArea({}));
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

    ASSERT_TRUE(renewStoredChecksum(track));
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{".t.dat.Empty0", ".t.dat.Held00",
                                                            ".t.dat.TooLong0", ".u.dat.Ab3xZ9", "t.dat"}));
    ::close(writer);
    ASSERT_TRUE(renewStoredChecksum(track));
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
        const auto track = folder.write(name, testing::trackWithArea({}));
        folder.write("m.md2", formatMagicFile(testing::blockWithEntries(3, 1), Descriptions{}));
        testing::RecordingMessages messages;
        EXPECT_EQ(InsertMagicFile(folder / "m.md2", track, BackupChoice::None, messages),
                  InsertResult::Inserted);
        EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"m.md2", name}));
    }
}

// In a folder whose entries can be added but never renamed or removed, a temp file could neither
// replace the track nor be taken away: the rewrite is refused before one is made.
TEST(AppendOnlyFolderPosixTest, ARewriteThereLeavesNoTempFile) {
    TempFolder folder;
    const auto before = testing::trackWithArea({});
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
    const int code = errorCodeOf([&] { renewStoredChecksum(track); });
    const std::vector<std::string> names = folder.fileNames();
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    EXPECT_EQ(code, IoError::FileAccessDenied);
    EXPECT_EQ(names, std::vector<std::string>{"t.dat"});
    EXPECT_EQ(readBytes(track), before);
}

} // namespace
} // namespace vantor
