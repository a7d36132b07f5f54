// The program's start-up, run as a real process without a display or with one that does not
// answer: the command-line insertion, the refusal to open a window, --help and --version.

#include <gtest/gtest.h>

#include "app/services/app_texts.hpp"
#include "core/formats/magic_block.hpp"
#include "core/formats/magic_file.hpp"
#include "core/messages/texts.hpp"
#include "core/platform/file_name.hpp"
#include "core/platform/io_error.hpp"
#include "core/platform/platform.hpp"
#include "core/version.hpp"
#include "tests/support/run_process.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/track_fixture.hpp"
#include "tests/support/unwritable_file.hpp"

namespace vantor::support {
namespace {

namespace fs = std::filesystem;

// A track without custom magic data, and magic data files of two bump entries.
std::vector<std::uint8_t> plainTrack() {
    // Any test can rebuild this exact track to check that a run left the file untouched; tests
    // compare only its size or its whole bytes.
    return trackWithArea(filler(8, 50));
}
std::string magicText(std::int32_t seed) {
    // Seed 9 is used everywhere, so every magic file is the same; the second argument of
    // formatMagicFile is left empty.
    return formatMagicFile(blockWithEntries(2, seed), {});
}

// A track grows by the marked block of magicText(): marker, value area, two bump entries, end mark.
constexpr std::size_t InsertedSize = EmptyMarkedBlockSize + 2 * BumpEntrySize;

// Each test gets its own files_ folder, which is also the program's working directory. The program
// itself is copied once for the whole suite.
class StartupTest : public ::testing::Test {
protected:
    // The program runs from a folder of its own, so that a settings file it wrote would show. On
    // Windows, Qt's libraries and plugins and the runtime they need come along.
    static void SetUpTestSuite() {
        // Google Test calls the suite hooks as static functions, so the folder and the file list
        // live behind static pointers. They are created here and deleted in TearDownTestSuite.
        programFolder_ = new TempFolder;
        const fs::path built(VANTOR_APP_PATH);
        program_ = programFolder_->path() / built.filename();
        fs::copy_file(built, program_);
        for (const fs::directory_entry& entry : fs::directory_iterator(built.parent_path())) {
            const fs::path name = entry.path().filename();
            // Only DLLs and the platforms and styles folders are copied, recursively, from the
            // build folder next to the copy. On other systems no .dll exists, so only those two
            // folders come along, if they are there.
            if (entry.path().extension() == ".dll" || name == "platforms" || name == "styles") {
                fs::copy(entry.path(), programFolder_->path() / name, fs::copy_options::recursive);
            }
        }
        // This snapshot is taken after copying. Any file the program later writes into its own
        // folder during any test makes the teardown comparison fail.
        programFiles_ = new std::vector<std::string>(programFolder_->fileNames());
    }
    static void TearDownTestSuite() {
        // The comparison must run before the folder is deleted.
        EXPECT_EQ(programFolder_->fileNames(), *programFiles_);
        delete programFiles_;
        delete programFolder_;
    }

    // Without a display unless one is named; a command-line run's messages on standard error
    // where a desktop is always there.
    ProcessResult run(const std::vector<std::string>& arguments, const std::string& display = "") const {
        // An empty display clears DISPLAY. WAYLAND_DISPLAY and QT_QPA_PLATFORM are always cleared,
        // so Qt cannot find another platform. Messages go to standard error only where
        // platform::desktopAlwaysPresent() is true, because there a window would otherwise show
        // them.
        return runProcess(program_, arguments, files_.path(),
                          {{"DISPLAY", display},
                           {"WAYLAND_DISPLAY", ""},
                           {"QT_QPA_PLATFORM", ""},
                           {"VANTOR_MESSAGES_TO_STDERR", platform::desktopAlwaysPresent() ? "1" : ""}});
    }
    // Full paths are passed, so the program gets the same files whatever its working directory.
    std::string file(const std::string& name) const { return (files_ / name).string(); }

    TempFolder files_;
    static TempFolder* programFolder_;
    static fs::path program_;
    static std::vector<std::string>* programFiles_;
};

// Both pointers stay null until SetUpTestSuite runs.
TempFolder* StartupTest::programFolder_ = nullptr;
fs::path StartupTest::program_;
std::vector<std::string>* StartupTest::programFiles_ = nullptr;

struct PairCase {
    const char* name;
    std::string first;
    std::string second;
};

// Gives Google Test readable arguments for a failing case instead of a byte dump.
void PrintTo(const PairCase& c, std::ostream* out) {
    *out << c.first << ' ' << c.second;
}

class InsertionPairTest : public StartupTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(InsertionPairTest, InsertsWithoutBackupOrMessage) {
    const PairCase& c = GetParam();
    // The track is whichever argument has a .DAT extension in any case: for "T.DaT" it is the
    // first, for "m.md" then "t.dat" the second.
    const bool trackFirst = upperExtension(c.first) == ".DAT";
    const std::string track = trackFirst ? c.first : c.second;
    const std::string magic = trackFirst ? c.second : c.first;
    const auto original = plainTrack();
    files_.write(track, original);
    files_.write(magic, magicText(9));

    const ProcessResult result = run({file(c.first), file(c.second)});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "");
    // Only the size is checked: the track must grow by exactly InsertedSize.
    EXPECT_EQ(readBytes(files_ / track).size(), original.size() + InsertedSize);
    // No backup, no scratch file left behind.
    EXPECT_EQ(files_.fileNames().size(), 2u);
}

// The cases vary argument order, letter case, the older .md extension and blanks in names; each
// instance is named after its name field.
INSTANTIATE_TEST_SUITE_P(Pairs, InsertionPairTest,
                         ::testing::Values(PairCase{"TrackFirst", "t.dat", "m.md2"},
                                           PairCase{"MagicFirst", "m.md2", "t.dat"},
                                           PairCase{"MixedCase", "T.DaT", "M.Md2"},
                                           PairCase{"OldExtension", "m.md", "t.dat"},
                                           PairCase{"OldExtensionUpperCase", "t.dat", "M.MD"},
                                           PairCase{"Blanks", "my track.dat", "my magic.md2"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NothingCase {
    const char* name;
    // Names ending in '/' are made as folders, the others as tracks or magic files by their
    // extension.
    std::vector<std::string> create;
    std::string first;
    std::string second;
};

void PrintTo(const NothingCase& c, std::ostream* out) {
    *out << c.first << ' ' << c.second;
}

class NothingDoneTest : public StartupTest, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(NothingDoneTest, EndsQuietlyWithFilesUnchanged) {
    const NothingCase& c = GetParam();
    for (const std::string& name : c.create) {
        if (name.ends_with('/')) {
            fs::create_directory(files_ / name);
        } else {
            files_.write(name, upperExtension(name) == ".DAT" ? plainTrack() : bytesOf(magicText(9)));
        }
    }
    // Names are taken after setup, so a backup or a new file shows as a difference.
    const auto before = files_.fileNames();

    const ProcessResult result = run({file(c.first), file(c.second)});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(files_.fileNames(), before);
    for (const std::string& name : c.create) {
        if (!name.ends_with('/') && upperExtension(name) == ".DAT") {
            // Each track is compared byte for byte; folders and magic files are not checked.
            EXPECT_EQ(readBytes(files_ / name), plainTrack()) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, NothingDoneTest,
    ::testing::Values(NothingCase{"TwoTracks", {"a.dat", "b.dat"}, "a.dat", "b.dat"},
                      NothingCase{"TwoMagicFiles", {"a.md2", "b.md2"}, "a.md2", "b.md2"},
                      NothingCase{"OtherExtension", {"a.txt", "m.md2"}, "a.txt", "m.md2"},
                      NothingCase{"MagicFileMissing", {"t.dat"}, "t.dat", "m.md2"},
                      NothingCase{"TrackFileMissing", {"m.md2"}, "m.md2", "t.dat"},
                      NothingCase{"FolderNamedLikeATrack", {"x.dat/", "m.md2"}, "x.dat", "m.md2"}),
    [](const auto& info) { return std::string(info.param.name); });

class WindowWithoutDisplayTest : public StartupTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(WindowWithoutDisplayTest, SaysWhyAndFails) {
    if (platform::desktopAlwaysPresent()) {
        GTEST_SKIP() << "the window always opens here";
    }
    files_.write("t.dat", plainTrack());
    const std::vector<std::string> all = {file("t.dat"), file("m.md2"), file("x.md2")};
    // The first GetParam() of three arguments are passed: none, the track alone, or three names.
    // None of these is a pair, so the program tries to open its window.
    const ProcessResult result = run({all.begin(), all.begin() + std::ptrdiff_t(GetParam())});
    EXPECT_EQ(result.exitCode, 1);
    // The exact text and exit code 1 are checked, and the track stays as written.
    EXPECT_EQ(result.err, std::string(text::NoDisplay) + "\n");
    EXPECT_EQ(readBytes(files_ / "t.dat"), plainTrack());
}

// Two is left out because two arguments start a command-line run, not the window.
INSTANTIATE_TEST_SUITE_P(ArgumentCounts, WindowWithoutDisplayTest, ::testing::Values(0u, 1u, 3u));

TEST_F(StartupTest, RefusedMagicFileIsToldOnStandardError) {
    files_.write("t.dat", plainTrack());
    // A magic file with other content is refused with an "Error: " line, yet the run still ends
    // with 0 and the track is unchanged.
    files_.write("m.md2", std::string("[something else]\r\n"));
    const ProcessResult result = run({file("t.dat"), file("m.md2")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "Error: " + std::string(text::NotAMagicFile) + "\n");
    EXPECT_EQ(readBytes(files_ / "t.dat"), plainTrack());
}

// An existence test that fails for another reason than "no such file" (here a loop of links) is a
// failure, not a file that is not there: the run must not end with 0 and nothing inserted.
TEST_F(StartupTest, ANameThatCannotBeLookedUpIsAnApplicationError) {
    files_.write("m.md2", magicText(9));
    std::error_code refused;
    // create_symlink(target, link) makes t.dat point to loop.dat. If even this fails, the platform
    // does not allow links, so the test is skipped.
    fs::create_symlink(files_ / "loop.dat", files_ / "t.dat", refused);
    if (refused) {
        GTEST_SKIP() << "Windows keeps symbolic links to a privilege";
    }
    // The second link closes the loop, so looking up t.dat fails for another reason than a missing
    // file.
    fs::create_symlink(files_ / "t.dat", files_ / "loop.dat");
    const ProcessResult result = run({file("t.dat"), file("m.md2")});
    EXPECT_EQ(result.exitCode, 1);
    // Only the start is compared, because the operating system's own text follows the name.
    EXPECT_TRUE(result.err.starts_with("Application Error: " + file("t.dat") + ": ")) << result.err;
}

TEST_F(StartupTest, FileFailureIsAnApplicationError) {
    files_.write("t.dat", plainTrack());
    files_.write("m.md2", magicText(9));
    ProcessResult result;
    {
        // The lock is scoped so it is released before t.dat is read back.
        UnwritableFile locked(files_ / "t.dat");
        result = run({file("t.dat"), file("m.md2")});
    }
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Application Error: " + file("t.dat") + ": " +
                              IoError::textOf(IoError::FileAccessDenied) + "\n");
    EXPECT_EQ(readBytes(files_ / "t.dat"), plainTrack());
}

// An X display number that no server on this machine serves.
std::string unservedDisplay() {
    int number = 99;
    // The search starts at 99 and skips every number whose X socket exists: if X99 is present, the
    // result is ":100".
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
        ++number;
    }
    return ":" + std::to_string(number);
}

class UnreachableDisplayTest : public StartupTest, public ::testing::WithParamInterface<std::size_t> {};

// Qt would abort (exit code 134) with a text about its platform plugins.
TEST_P(UnreachableDisplayTest, NamesTheDisplayAndFails) {
    if (platform::desktopAlwaysPresent()) {
        GTEST_SKIP() << "no display is named here";
    }
    files_.write("t.dat", plainTrack());
    files_.write("m.md2", magicText(9));
    const std::vector<std::string> all = {file("t.dat"), file("m.md2"), file("x.md2")};
    const std::string display = unservedDisplay();

    // Unlike WindowWithoutDisplayTest, two arguments are included here too. Even a command-line
    // pair must fail with exit 1 when the named display cannot be reached.
    const ProcessResult result = run({all.begin(), all.begin() + std::ptrdiff_t(GetParam())}, display);

    EXPECT_EQ(result.exitCode, 1);
    // Only the end is compared, because other text may come before the program's own line.
    EXPECT_TRUE(result.err.ends_with(text::displayUnreachable("DISPLAY", display) + "\n")) << result.err;
    EXPECT_EQ(readBytes(files_ / "t.dat"), plainTrack());
}

INSTANTIATE_TEST_SUITE_P(ArgumentCounts, UnreachableDisplayTest, ::testing::Values(0u, 1u, 2u, 3u));

struct InformationCase {
    const char* name;
    std::vector<std::string> arguments;
    bool unreachableDisplay;
    int exitCode;
    // For help this is only the start of the output; a version run must print the whole line and
    // nothing more.
    std::string outStart; // what standard output starts with
    std::string err;
};

void PrintTo(const InformationCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string VersionLine = "Vantor-2000 " + std::string(Version) + "\n";
const std::string NoDisplayLine = std::string(text::NoDisplay) + "\n";

class InformationTest : public StartupTest, public ::testing::WithParamInterface<InformationCase> {};

TEST_P(InformationTest, OnlyTheExactSingleArgumentAsks) {
    const InformationCase& c = GetParam();
    // Cases that expect the no-display line cannot happen where a desktop is always present.
    if (c.err == NoDisplayLine && platform::desktopAlwaysPresent()) {
        GTEST_SKIP() << "the window always opens here";
    }
    const ProcessResult result = run(c.arguments, c.unreachableDisplay ? unservedDisplay() : "");
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_TRUE(result.out.starts_with(c.outStart)) << result.out;
    if (c.outStart == VersionLine) {
        EXPECT_EQ(result.out, VersionLine);
    }
    if (c.outStart == "Usage: ") {
        // The help offers only what the program answers: -h, -v and --help-all start the window.
        EXPECT_NE(result.out.find("--version"), std::string::npos);
        // Each of these option texts must be absent from the help output.
        for (const char* unanswered : {"-h,", "-v,", "--help-all"}) {
            EXPECT_EQ(result.out.find(unanswered), std::string::npos) << unanswered;
        }
    }
    EXPECT_EQ(result.err, c.err);
    // No case may leave a file in the working folder.
    EXPECT_TRUE(files_.fileNames().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, InformationTest,
    ::testing::Values(InformationCase{"Version", {"--version"}, false, 0, VersionLine, ""},
                      InformationCase{"Help", {"--help"}, false, 0, "Usage: ", ""},
                      // Answered before any display is opened.
                      InformationCase{
                          "VersionWithUnreachableDisplay", {"--version"}, true, 0, VersionLine, ""},
                      InformationCase{"HelpWithUnreachableDisplay", {"--help"}, true, 0, "Usage: ", ""},
                      // Anything else starts as before: the window, or a command-line run of two.
                      InformationCase{"ShortVersion", {"-v"}, false, 1, "", NoDisplayLine},
                      InformationCase{"HelpAll", {"--help-all"}, false, 1, "", NoDisplayLine},
                      InformationCase{"VersionAndMore", {"--version", "x", "y"}, false, 1, "", NoDisplayLine},
                      InformationCase{"HelpBesideAFile", {"--help", "m.md2"}, false, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantor::support
