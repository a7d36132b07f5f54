/*
 * Tests the platform file functions on real files in a temporary folder: existence checks, whole
 * and ranged reads, size, replacement that keeps the old file on failure, bounded text reads and
 * same-file checks. Failures are thrown as IoError, and errorCodeOf turns a call into the code it
 * threw, or 0 when it threw nothing. Tests that need FIFOs, symbolic links or a per-process file
 * size limit skip where the system cannot make them.
 */
#include "core/platform/file_system.hpp"

#include <gtest/gtest.h>

#include "core/platform/io_error.hpp"
#include "tests/support/error_code_of.hpp"
#include "tests/support/fifo.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/temp_folder.hpp"

namespace vantor {
namespace {

using support::bytesOf;
using support::errorCodeOf;
using support::readBytes;
using support::TempFolder;

TEST(FileSystemTest, ExistenceMeansARegularFile) {
    TempFolder folder;
    const auto file = folder.write("a.dat", std::string("x"));
    std::filesystem::create_directory(folder / "b.dat");
    EXPECT_TRUE(fileExists(file));
    // A folder under the name counts as no file.
    EXPECT_FALSE(fileExists(folder / "b.dat"));
    EXPECT_FALSE(fileExists(folder / "missing.dat"));
    // An empty path gives false rather than an error.
    EXPECT_FALSE(fileExists(""));
}

// Only a missing file may be told as "File not found!"; whatever else stands there is refused as
// reading it would be.
TEST(FileSystemTest, OnlyAMissingFileIsNotFound) {
    TempFolder folder;
    const auto file = folder.write("a.dat", std::string("x"));
    std::filesystem::create_directory(folder / "b.dat");
    EXPECT_TRUE(regularFileFound(file));
    EXPECT_FALSE(regularFileFound(folder / "missing.dat"));
    // A path under a regular file is reported as not found, with no error thrown.
    EXPECT_FALSE(regularFileFound(file / "below-a-file.dat"));
    // A folder is not missing, so it throws instead of returning false.
    EXPECT_EQ(errorCodeOf([&] { regularFileFound(folder / "b.dat"); }), IoError::FileAccessDenied);
}

TEST(FileSystemTest, ReadFailuresCarryTheSystemCodes) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "b.dat");
    EXPECT_EQ(errorCodeOf([&] { readFile(folder / "missing.dat"); }), IoError::FileNotFound);
    EXPECT_EQ(errorCodeOf([&] { readFile(folder / "b.dat"); }), IoError::FileAccessDenied);
}

TEST(FileSystemTest, RangeReadsGetTheWholeRangeOrFail) {
    TempFolder folder;
    const auto file = folder.write("a.exe", std::string("0123456789"));
    struct Case {
        const char* name;
        std::uint64_t offset;
        std::size_t count;
        std::string bytes; // empty with code set
        int code;
    };
    // Offset 10 with count 0 asks for nothing at the very end and succeeds. Offset 8 with count 3
    // needs bytes 8 to 10 of a 10-byte file, so it fails whole rather than giving two. The last
    // offset is 2^64 - 2: an end taken as offset plus count would wrap to 2, inside the file, yet
    // the read must still fail.
    const Case cases[] = {
        {"inside", 2, 3, "234", 0},
        {"up to the end", 7, 3, "789", 0},
        {"nothing at the end", 10, 0, "", 0},
        {"one byte past the end", 8, 3, "", IoError::ReadBeyondEnd},
        {"starting past the end", 11, 1, "", IoError::ReadBeyondEnd},
        {"offset beyond any file", ~std::uint64_t{0} - 1, 4, "", IoError::ReadBeyondEnd},
    };
    for (const Case& c : cases) {
        // Declared per case, so a failed read leaves it empty and it matches the case's empty
        // bytes.
        std::vector<std::uint8_t> got;
        EXPECT_EQ(errorCodeOf([&] { got = readFileRange(file, c.offset, c.count); }), c.code) << c.name;
        EXPECT_EQ(got, bytesOf(c.bytes)) << c.name;
    }
    EXPECT_EQ(errorCodeOf([&] { readFileRange(folder / "missing.exe", 0, 1); }), IoError::FileNotFound);
    // The folder itself, read as a file, is refused as access denied.
    EXPECT_EQ(errorCodeOf([&] { readFileRange(folder.path(), 0, 1); }), IoError::FileAccessDenied);
    EXPECT_EQ(fileSize(file), 10u);
    EXPECT_EQ(errorCodeOf([&] { fileSize(folder / "missing.exe"); }), IoError::FileNotFound);
}

TEST(FileSystemTest, ReplaceKeepsPermissionsAndLeavesNoOtherFile) {
    TempFolder folder;
    const auto file = folder.write("a.dat", std::string("old contents"));
    using std::filesystem::perms;
    // Owner read-write plus group read differs from a usual new file's mode, so permissions lost
    // in the replacement would show.
    std::filesystem::permissions(file, perms::owner_read | perms::owner_write | perms::group_read);
    const perms before = std::filesystem::status(file).permissions();
    replaceFile(file, bytesOf("new"));
    EXPECT_EQ(readBytes(file), bytesOf("new"));
    EXPECT_EQ(std::filesystem::status(file).permissions(), before);
    // No temporary file is left beside the replaced one.
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"a.dat"});
}

TEST(FileSystemTest, ReplaceIntoAMissingFolderFails) {
    TempFolder folder;
    // A missing parent folder reports FileNotFound, the same code as a missing file.
    EXPECT_EQ(errorCodeOf([&] { replaceFile(folder / "no" / "a.md2", bytesOf("x")); }),
              IoError::FileNotFound);
}

// A text file is read whole; one past the bound is refused before any of it is read, so that a
// reader's memory never grows with what it is given.
TEST(FileSystemTest, ATextFilePastTheBoundIsRefusedNamingIt) {
    TempFolder folder;
    const auto file = folder.write("huge.md2", std::string("[kx7-2000 magic file]\r\n"));
    EXPECT_EQ(readTextFile(file), bytesOf("[kx7-2000 magic file]\r\n"));
    // Exactly TextFileLimit bytes is still read, so the limit is inclusive.
    std::filesystem::resize_file(file, TextFileLimit);
    EXPECT_EQ(readTextFile(file).size(), TextFileLimit);
    std::filesystem::resize_file(file, TextFileLimit + 1);
    try {
        readTextFile(file);
        ADD_FAILURE() << "read past the bound";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), IoError::TextFileTooLarge);
        // The message is the path, a colon and a space, then the code's text.
        EXPECT_EQ(error.what(), file.string() + ": " + IoError::textOf(IoError::TextFileTooLarge));
    }
}

// Windows reserves symbolic links to a privilege, and MinGW's library cannot make them.
bool madeSymlink(const std::filesystem::path& target, const std::filesystem::path& link) {
    // Failure is returned, not thrown, so callers can skip the test.
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    return !error;
}

// A FIFO is never waited on, and whatever stands where a file is looked for is refused as
// reading it would be; a link is followed.
TEST(FileSystemTest, AFifoIsNoRegularFileAndALinkLeadsToOne) {
    TempFolder folder;
    const auto file = folder.write("a.dat", std::string("x"));
    // Both are needed, and either one failing skips the whole test.
    if (!support::makeFifo(folder / "c.dat") || !madeSymlink(file, folder / "link.dat")) {
        GTEST_SKIP() << "no FIFOs or symbolic links on this system";
    }
    EXPECT_TRUE(regularFileFound(folder / "link.dat"));
    EXPECT_EQ(errorCodeOf([&] { regularFileFound(folder / "c.dat"); }), IoError::NotARegularFile);
    EXPECT_EQ(errorCodeOf([&] { readFile(folder / "c.dat"); }), IoError::NotARegularFile);
}

TEST(FileSystemTest, SameFileSeesThroughLinks) {
    TempFolder folder;
    const auto file = folder.write("a.dat", std::string("x"));
    folder.write("b.dat", std::string("x"));
    if (!madeSymlink(file, folder / "link.dat")) {
        GTEST_SKIP() << "no symbolic links on this system";
    }
    // A hard link is a second name for the same file, so it must also match the symbolic link's
    // target.
    std::filesystem::create_hard_link(file, folder / "hard.dat");
    EXPECT_TRUE(sameFile(file, file));
    EXPECT_TRUE(sameFile(folder / "link.dat", file));
    EXPECT_TRUE(sameFile(folder / "hard.dat", folder / "link.dat"));
    EXPECT_FALSE(sameFile(folder / "b.dat", file));
    // A missing file is not the same as itself: with nothing to compare, the answer is false.
    EXPECT_FALSE(sameFile(folder / "missing.dat", folder / "missing.dat"));
}

TEST(FileSystemTest, ReplaceFollowsALinkAndKeepsIt) {
    TempFolder folder;
    const auto file = folder.write("real.dat", std::string("old"));
    if (!madeSymlink(file, folder / "link.dat")) {
        GTEST_SKIP() << "no symbolic links on this system";
    }
    replaceFile(folder / "link.dat", bytesOf("new"));
    // The link is written through, not replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.dat"));
    EXPECT_EQ(readBytes(file), bytesOf("new"));
}

TEST(FileSystemTest, FailedWriteLeavesTheOldFileAndNoNewOne) {
    if (!support::FileSizeLimit::available()) {
        GTEST_SKIP() << "no per-process file size limit on this system";
    }
    TempFolder folder;
    const std::string old(1000, 'o');
    const auto file = folder.write("a.dat", old);
    const std::vector<std::uint8_t> larger(64 * 1024, 'n');
    int code = 0;
    {
        // The 4096-byte limit lets the 1000-byte old file stand but stops the 64 KiB write. It
        // holds only inside this block, so the checks below run without it.
        support::FileSizeLimit limit(4096);
        code = errorCodeOf([&] { replaceFile(file, larger); });
    }
    // Hitting the size limit is reported as DiskFull.
    EXPECT_EQ(code, IoError::DiskFull);
    EXPECT_EQ(readBytes(file), bytesOf(old));
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"a.dat"});
}

} // namespace
} // namespace vantor
