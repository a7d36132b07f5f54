// The far end of a FIFO is opened with POSIX calls; Windows keeps its pipes apart from folders.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/file_system.hpp"
#include "core/platform/io_error.hpp"
#include "tests/support/error_code_of.hpp"
#include "tests/support/temp_folder.hpp"

namespace vantor {
namespace {

using support::bytesOf;
using support::errorCodeOf;
using support::TempFolder;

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

} // namespace
} // namespace vantor
