#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/cli_texts.hpp"
#include "core/formats/magic_file.hpp"
#include "core/messages/texts.hpp"
#include "core/platform/io_error.hpp"
#include "tests/cli/run_cli.hpp"
#include "tests/support/stock_executable.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/track_fixture.hpp"

// Where the magic data file of extract and stock goes: a device, a FIFO or a link to one is written
// through and stays what it was; "-" is standard output; an input of the command is never written.

namespace vantor {
namespace {

namespace fs = std::filesystem;
using support::readBytes;
using support::runCli;
using support::TempFolder;

const MagicBlock Block = support::blockWithEntries(5, 4);
const std::string BlockText = formatMagicFile(Block, Descriptions{});
const std::string StockText =
    formatMagicFile(MagicBlock(support::stockBytes(support::StockRanges[2])), Descriptions{});

// A folder holding a track with custom data, a game executable and a settings file.
void writeInputs(const TempFolder& folder) {
    folder.write("t.dat", support::trackWithArea(Block.markedForm()));
    support::writeStockExecutable(folder / "KX7_2000.EXE");
    folder.write(
        "s.ini",
        std::string("[config]\r\nkx72000exe=/games/KX7_2000.EXE\r\n[descriptions]\r\ndesc1=Grip\r\n"));
}

struct StandardOutputRun {
    int exitCode = -1;
    std::string err;
};

// Runs the tool in the folder with its standard output appended to the file at output, as `>>` does.
StandardOutputRun runCliInto(const TempFolder& folder, const std::vector<std::string>& arguments,
                             const fs::path& output) {
    TempFolder capture;
    const auto errPath = capture / "err";
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(output.c_str(), O_WRONLY | O_APPEND);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::chdir(folder.path().c_str()) != 0) {
            ::_exit(127);
        }
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(VANTOR_CLI_PATH)};
        std::vector<std::string> copies = arguments;
        for (std::string& argument : copies) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        ::execv(VANTOR_CLI_PATH, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const auto errBytes = readBytes(errPath);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(errBytes.begin(), errBytes.end())};
}

struct Command {
    const char* name;
    std::vector<std::string> arguments; // the output follows
    const std::string& text;
};

const Command Commands[] = {
    {"Extract", {"extract", "t.dat"}, BlockText},
    {"Stock", {"stock", "KX7_2000.EXE", "3"}, StockText},
};

std::vector<std::string> with(std::vector<std::string> arguments, const std::string& output) {
    arguments.push_back(output);
    return arguments;
}

bool isCharacterDevice(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

TEST(OutputFilesTest, AMinusWritesToStandardOutput) {
    for (const Command& command : Commands) {
        SCOPED_TRACE(command.name);
        TempFolder folder;
        writeInputs(folder);
        const auto result = runCli(folder, with(command.arguments, "-"));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, command.text);
        EXPECT_FALSE(fs::exists(folder / "-"));
    }
}

// Device nodes need root; they are made inside the test's own folder, never in /dev.
TEST(OutputFilesTest, ADeviceOrALinkToOneIsWrittenThroughAndStaysADevice) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a device node needs root";
    }
    for (const Command& command : Commands) {
        for (const bool throughLink : {false, true}) {
            SCOPED_TRACE(std::string(command.name) + (throughLink ? " through a link" : ""));
            TempFolder folder;
            writeInputs(folder);
            const auto node = folder / "null";
            ASSERT_EQ(::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
            fs::create_symlink(node, folder / "link.md2");

            const auto result = runCli(folder, with(command.arguments, throughLink ? "link.md2" : "null"));
            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_TRUE(isCharacterDevice(node));
            EXPECT_TRUE(fs::is_symlink(folder / "link.md2"));
        }
    }
}

TEST(OutputFilesTest, AFailingDeviceIsReportedAndStaysADevice) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a device node needs root";
    }
    TempFolder folder;
    writeInputs(folder);
    // The "full" device: every write fails as on a full disk.
    const auto node = folder / "full";
    ASSERT_EQ(::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    const auto result = runCli(folder, {"extract", "t.dat", "full"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Error: full: Disk full\n");
    EXPECT_TRUE(isCharacterDevice(node));
}

TEST(OutputFilesTest, AFifoIsWrittenThroughToItsReader) {
    for (const Command& command : Commands) {
        SCOPED_TRACE(command.name);
        TempFolder folder;
        writeInputs(folder);
        const auto fifo = folder / "pipe.md2";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        // Opened for reading and writing, the reader never waits for a writer and never sees the
        // end; it stops once the whole text is there or nothing comes for a while.
        const int reader = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        std::string received;
        std::thread reading([&] {
            pollfd wanted{reader, POLLIN, 0};
            char buffer[4096];
            while (received.size() < command.text.size() && ::poll(&wanted, 1, 5000) > 0) {
                const ssize_t got = ::read(reader, buffer, sizeof buffer);
                if (got > 0) {
                    received.append(buffer, static_cast<std::size_t>(got));
                }
            }
        });
        const auto result = runCli(folder, with(command.arguments, "pipe.md2"));
        reading.join();
        ::close(reader);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(received, command.text);
        EXPECT_TRUE(fs::is_fifo(fifo));
    }
}

TEST(OutputFilesTest, AnOutputThatIsAnInputIsRefusedAndNothingChanges) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* input;
        // Makes the output from the input, where it is another name for it.
        void (*link)(const fs::path& input, const fs::path& output);
    };
    const auto none = [](const fs::path&, const fs::path&) {};
    const auto symlink = [](const fs::path& input, const fs::path& output) {
        fs::create_symlink(input, output);
    };
    const auto hardLink = [](const fs::path& input, const fs::path& output) {
        fs::create_hard_link(input, output);
    };
    const Case cases[] = {
        {"ExtractOverTheTrack", {"extract", "t.dat", "t.dat"}, "t.dat", none},
        {"ExtractOverALinkToTheTrack", {"extract", "t.dat", "link.md2"}, "t.dat", symlink},
        {"ExtractOverAHardLinkToTheTrack", {"extract", "t.dat", "hard.md2"}, "t.dat", hardLink},
        {"StockOverTheExecutable", {"stock", "KX7_2000.EXE", "3", "KX7_2000.EXE"}, "KX7_2000.EXE", none},
        {"StockOverALinkToTheExecutable",
         {"stock", "KX7_2000.EXE", "3", "link.md2"},
         "KX7_2000.EXE",
         symlink},
        {"StockOverAHardLinkToTheExecutable",
         {"stock", "KX7_2000.EXE", "3", "hard.md2"},
         "KX7_2000.EXE",
         hardLink},
        {"ExtractOverTheSettingsFile", {"extract", "t.dat", "--settings", "s.ini", "s.ini"}, "s.ini", none},
        {"StockOverALinkToTheSettingsFile",
         {"--settings", "s.ini", "stock", "KX7_2000.EXE", "3", "link.md2"},
         "s.ini",
         symlink},
        {"ExtractOverAHardLinkToTheSettingsFile",
         {"--settings", "s.ini", "extract", "t.dat", "hard.md2"},
         "s.ini",
         hardLink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        writeInputs(folder);
        const std::string output = c.arguments.back();
        if (output != c.input) {
            c.link(folder / c.input, folder / output);
        }
        const auto before = readBytes(folder / c.input);
        const auto names = folder.fileNames();

        const auto result = runCli(folder, c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "Error: " + text::outputIsAnInput(output, c.input) + "\n");
        EXPECT_EQ(readBytes(folder / c.input), before);
        EXPECT_EQ(folder.fileNames(), names);
    }
}

// `>> input` makes standard output one of the command's inputs: writing would break a track's
// checksum or grow the game executable. Refused before anything is written, the input unchanged.
TEST(OutputFilesTest, StandardOutputOntoAnInputIsRefused) {
    struct Case {
        std::vector<std::string> arguments;
        const char* input;
        int exitCode;
    };
    const Case cases[] = {
        {{"extract", "t.dat", "-"}, "t.dat", 1},
        {{"info", "t.dat"}, "t.dat", 1},
        {{"show", "t.dat"}, "t.dat", 1},
        {{"show", "KX7_2000.EXE@3", "--json"}, "KX7_2000.EXE", 1},
        {{"checksum", "t.dat"}, "t.dat", 1},
        {{"check", "t.dat"}, "t.dat", 2},
        {{"diff", "t.dat", "KX7_2000.EXE@3"}, "KX7_2000.EXE", 2},
        {{"stock", "KX7_2000.EXE", "3", "-"}, "KX7_2000.EXE", 1},
        {{"--settings", "s.ini", "extract", "t.dat", "-"}, "s.ini", 1},
        {{"--settings", "s.ini", "show", "t.dat"}, "s.ini", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
        TempFolder folder;
        writeInputs(folder);
        const auto before = readBytes(folder / c.input);
        const auto result = runCliInto(folder, c.arguments, folder / c.input);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.err, "Error: " + text::standardOutputIsAnInput(c.input) + "\n");
        EXPECT_EQ(readBytes(folder / c.input), before);
    }
}

// On a full disk every command that prints fails with the system's words, never exit code 0 with a
// cut output; check and diff, whose 1 is a finding, give 2.
TEST(OutputFilesTest, AStandardOutputThatCannotBeWrittenFailsTheCommand) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a device node needs root";
    }
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    const Case cases[] = {
        {{"info", "t.dat"}, 1},
        {{"show", "t.dat"}, 1},
        {{"show", "t.dat", "--json"}, 1},
        {{"check", "t.dat", "--json"}, 2},
        {{"diff", "t.dat", "KX7_2000.EXE@3"}, 2},
        {{"checksum", "t.dat"}, 1},
        {{"extract", "t.dat", "-"}, 1},
        {{"--help"}, 1},
        {{"--version"}, 1},
    };
    TempFolder folder;
    writeInputs(folder);
    folder.write("t.dat", support::trackWithAreaAndInfoBlock(Block.markedForm(), "#KX7INFO|Name|Alpha|#"));
    const auto full = folder / "full";
    ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const auto result = runCliInto(folder, c.arguments, full);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.err.ends_with("Error: " + text::writeError("No space left on device") + "\n"))
            << result.err;
    }
    EXPECT_TRUE(isCharacterDevice(full));
}

// A settings file that is there but cannot be read would drop every description without a word.
TEST(OutputFilesTest, ASettingsFileThatCannotBeReadIsRefused) {
    TempFolder folder;
    writeInputs(folder);
    ASSERT_EQ(::mkfifo((folder / "fifo.ini").c_str(), 0644), 0);
    const auto fromFifo = runCli(folder, {"--settings", "fifo.ini", "extract", "t.dat", "out.md2"});
    EXPECT_EQ(fromFifo.exitCode, 1);
    EXPECT_TRUE(fromFifo.err.starts_with("Error: fifo.ini: a FIFO")) << fromFifo.err;

    // The desktop program's own settings file, which is a folder here.
    fs::create_directories(folder / "config" / "vantor2000" / "vantor2000.ini");
    const auto fromFolder =
        support::runProcess(VANTOR_CLI_PATH, {"stock", "KX7_2000.EXE", "3", "out.md2"}, folder.path(),
                            {{"XDG_CONFIG_HOME", (folder / "config").string()}});
    EXPECT_EQ(fromFolder.exitCode, 1);
    EXPECT_EQ(fromFolder.err, "Error: " + (folder / "config" / "vantor2000" / "vantor2000.ini").string() +
                                  ": " + IoError::textOf(IoError::FileAccessDenied) + " (a folder)\n");
    EXPECT_FALSE(fs::exists(folder / "out.md2"));

    // A missing one is normal.
    const auto none = support::runProcess(VANTOR_CLI_PATH, {"stock", "KX7_2000.EXE", "3", "out.md2"},
                                          folder.path(), {{"XDG_CONFIG_HOME", (folder / "none").string()}});
    EXPECT_EQ(none.exitCode, 0) << none.err;
}

// A description holding 1A would make the file end there for every reader: it is written without the
// byte, with a warning, and the file inserts as the block it came from.
TEST(OutputFilesTest, ADescriptionThatWouldCutTheFileIsWrittenWithoutTheByte) {
    TempFolder folder;
    writeInputs(folder);
    folder.write("s.ini", std::string("[descriptions]\r\ndesc2=Front\x1agrip\r\n"));
    const auto result = runCli(folder, {"--settings", "s.ini", "extract", "t.dat", "out.md2"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "Warning: " + text::descriptionBytesDropped(2) + "\n");
    const auto compiled = compileMagicText(readBytes(folder / "out.md2"), "out.md2");
    ASSERT_TRUE(compiled) << compiled.refusal();
    EXPECT_EQ(*compiled, Block.markedForm());
}

} // namespace
} // namespace vantor
