#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/formats/info_block.hpp"
#include "core/formats/magic_file.hpp"
#include "core/formats/track_file.hpp"
#include "core/formats/track_layout.hpp"
#include "core/messages/texts.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/io_error.hpp"
#include "tests/cli/run_cli.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/track_fixture.hpp"
#include "tests/support/unwritable_file.hpp"

// How the tool's rewrites of a track end when something gets in their way: a signal, another
// writer, a backup that can't be made. Each must say so, and leave the track whole and nothing else.

namespace vantor {
namespace {

namespace fs = std::filesystem;
using support::readBytes;
using support::runCli;
using support::TempFolder;
using Bytes = std::vector<std::uint8_t>;

const std::string Magic = formatMagicFile(support::blockWithEntries(3, 7), Descriptions{});

// The tool started in the folder without waiting for it, its standard error kept in a pipe.
struct StartedCli {
    pid_t pid = 0;
    int err = -1;

    // Waits for the end; the exit status as waitpid gives it.
    int wait(std::string& errText) const {
        char buffer[256];
        for (ssize_t got; (got = ::read(err, buffer, sizeof buffer)) > 0;) {
            errText.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(err);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
};

// A limit on the size of the files the tool writes (ulimit -f); none when zero.
StartedCli startCli(const TempFolder& folder, const std::vector<std::string>& arguments,
                    rlim_t fileSizeLimit = 0) {
    std::vector<char*> argv{const_cast<char*>(VANTOR_CLI_PATH)};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int err[2];
    if (::pipe(err) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(err[1], STDERR_FILENO);
        if (fileSizeLimit != 0) {
            // As a shell's ulimit leaves it: the limit set, the signal at its default.
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_DFL);
        }
        if (::chdir(folder.path().c_str()) == 0) {
            ::execv(VANTOR_CLI_PATH, argv.data());
        }
        ::_exit(127);
    }
    ::close(err[1]);
    return {child, err[0]};
}

bool signalled(int status, int signal) {
    return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

// True once some process waits for the lock of the file: /proc/locks lists waiters with "->".
bool someoneWaitsForTheLockOf(const fs::path& file) {
    struct stat status {};
    ::stat(file.c_str(), &status);
    const std::string inode = ":" + std::to_string(status.st_ino) + " ";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);) {
            if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos) {
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(RewriteInterruptionTest, ASignalDuringAnInsertionLeavesNothingBehind) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        TempFolder folder;
        // Large enough that the new track takes a while to write and flush.
        const Bytes original = support::trackWithArea({}, 16 << 20);
        folder.write("t.dat", original);
        folder.write("m.md2", Magic);

        const StartedCli cli = startCli(folder, {"insert", "t.dat", "m.md2"});
        bool seen = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!seen && std::chrono::steady_clock::now() < deadline) {
            for (const auto& entry : fs::directory_iterator(folder.path())) {
                seen = seen || entry.path().filename().string().starts_with(".t.dat.");
            }
        }
        ::kill(cli.pid, signal);
        std::string err;
        const int status = cli.wait(err);
        ASSERT_TRUE(seen) << "the new track file never showed";
        ASSERT_TRUE(signalled(status, signal)) << "the insertion ended before the signal came";

        EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"m.md2", "t.dat"}));
        EXPECT_EQ(fileSize(folder / "t.dat"), original.size());
    }
}

// The temp files of the track's naming in the folder.
std::vector<std::string> tempNames(const TempFolder& folder) {
    std::vector<std::string> names;
    for (const std::string& name : folder.fileNames()) {
        if (name.starts_with(".t.dat.")) {
            names.push_back(name);
        }
    }
    return names;
}

// SIGKILL can't be caught: the new track file the killed insertion was writing stays. The check
// warns of it, and the next rewrite of the track removes it, as its writer is gone.
TEST(TrackRewriteTest, WhatAKilledInsertionLeftIsReportedAndRemovedByTheNextRewrite) {
    TempFolder folder;
    const Bytes original = support::trackWithArea({}, 48 << 20);
    folder.write("t.dat", original);
    folder.write("m.md2", Magic);

    // The magic data file is read before the new track file is made; the kill comes once it shows.
    const StartedCli cli = startCli(folder, {"insert", "t.dat", "m.md2"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (tempNames(folder).empty() && std::chrono::steady_clock::now() < deadline) {
    }
    ::kill(cli.pid, SIGKILL);
    std::string err;
    const int status = cli.wait(err);
    ASSERT_TRUE(signalled(status, SIGKILL)) << "the insertion ended before the kill";
    const std::vector<std::string> left = tempNames(folder);
    ASSERT_EQ(left.size(), 1u) << "the killed insertion left no temp file";
    // Made and locked at once, but it may be killed before its first byte.
    if (fileSize(folder / left[0]) == 0) {
        folder.write(left[0], std::string("a byte or two"));
    }
    EXPECT_EQ(readBytes(folder / "t.dat"), original);

    const auto checked = runCli(folder, {"check", "t.dat"});
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_NE(checked.out.find("t.dat: warning: " + text::leftoverTempFile(left[0])), std::string::npos)
        << checked.out;

    const auto inserted = runCli(folder, {"insert", "t.dat", "m.md2"});
    EXPECT_EQ(inserted.exitCode, 0) << inserted.err;
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"m.md2", "t.dat"}));
}

// A write past the file size limit is a failed write like any other: told, the temp file removed.
TEST(TrackRewriteTest, AnInsertionPastTheFileSizeLimitFailsAndLeavesNothing) {
    TempFolder folder;
    const Bytes original = support::trackWithArea({}, 4 << 20);
    folder.write("t.dat", original);
    folder.write("m.md2", Magic);
    const StartedCli cli = startCli(folder, {"insert", "t.dat", "m.md2"}, 1 << 20);
    std::string err;
    const int status = cli.wait(err);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << err;
    EXPECT_EQ(err, "Error: t.dat: " + IoError::textOf(IoError::DiskFull) + "\n");
    EXPECT_EQ(readBytes(folder / "t.dat"), original);
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"m.md2", "t.dat"}));
}

// The command read the block, then waited for the lock while another save changed it: its save
// would undo that change, so it is refused and the tool fails.
TEST(RewriteInterruptionTest, AnInfoSaveWhoseBlockChangedMeanwhileFails) {
    TempFolder folder;
    const auto track = folder.write("t.dat", support::trackWithInfoBlock("#KX7INFO|Name|Alpha|Laps|53|#"));
    Bytes changed;
    StartedCli cli;
    {
        LockedFile held(track);
        cli = startCli(folder, {"info", "t.dat", "--laps", "9"});
        EXPECT_TRUE(someoneWaitsForTheLockOf(track));
        const Bytes contents = held.read();
        InfoList laps;
        laps.append("Name=Alpha");
        laps.append("Laps=60");
        changed = *withInfoBlock(contents, laps, parseInfoBlock(contents)->start);
        held.replace(changed, "track file");
    }
    std::string err;
    const int status = cli.wait(err);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_EQ(err, "Error: " + std::string(text::InfoBlockChanged) + "\n");
    EXPECT_EQ(readBytes(track), changed);
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"t.dat"});

    const auto shown = runCli(folder, {"info", "t.dat"});
    EXPECT_EQ(shown.out, "Name=Alpha\nLaps=60\n");
}

// The command waited for the lock while another writer changed a different value: the block it
// changes is the one it reads under the lock, so both changes survive.
TEST(RewriteInterruptionTest, ASetThatWaitedKeepsTheChangeMadeMeanwhile) {
    TempFolder folder;
    const MagicBlock original = support::blockWithEntries(3, 7);
    const auto track =
        folder.write("t.dat", support::trackWithAreaAndInfoBlock(original.markedForm(), "#KX7INFO|Laps|5|#"));
    const std::int32_t mine = original.value(3) + 1;
    const std::int32_t theirs = original.value(4) + 1;
    StartedCli cli;
    {
        LockedFile held(track);
        cli = startCli(folder, {"set", "t.dat", "3=" + std::to_string(mine)});
        EXPECT_TRUE(someoneWaitsForTheLockOf(track));
        const Bytes contents = held.read();
        MagicBlock changed = readCustomMagicBlock(contents);
        changed.setValue(4, theirs);
        const Bytes marked = changed.markedForm();
        held.replace(spliced(contents, marked, *planSplice(contents, marked.size())), "track file");
    }
    std::string err;
    const int status = cli.wait(err);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;

    const MagicBlock result = readCustomMagicBlock(track);
    EXPECT_EQ(result.value(3), mine);
    EXPECT_EQ(result.value(4), theirs);
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"t.dat"});
}

TEST(RewriteInterruptionTest, AnInsertionWhoseBackupFailsFailsAndChangesNothing) {
    TempFolder folder;
    const Bytes original = support::trackWithArea(support::filler(30, 1));
    folder.write("t.dat", original);
    folder.write("t.bak", std::string("an older backup"));
    folder.write("m.md2", Magic);
    support::ProcessResult result;
    {
        support::UnwritableFile unwritable(folder / "t.bak");
        result = runCli(folder, {"insert", "t.dat", "m.md2", "--backup"});
    }
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Error: " + text::backupFailed("t.bak", "File access denied") + "\n");
    EXPECT_EQ(readBytes(folder / "t.dat"), original);
    EXPECT_EQ(readBytes(folder / "t.bak"), support::bytesOf("an older backup"));
}

} // namespace
} // namespace vantor
