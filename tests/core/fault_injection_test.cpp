/*
 * Each entry of the Operations table runs on a freshly emptied folder. A clean run with an empty
 * fault plan gives the number of platform calls and the folder contents afterwards. The entry then
 * runs again for every pair of a call number and an error from Errors. runUnder installs the plan,
 * runs the operation and treats a thrown std::exception like a false return, then reads the call
 * count and clears the plan. The snapshots taken before and after the clean run are the only
 * contents a file may hold after a failed run. The temporary directory, redirected into the
 * fixture's tmp folder, must be empty after every run.
 */
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "core/formats/game_executable.hpp"
#include "core/formats/info_block.hpp"
#include "core/formats/magic_file.hpp"
#include "core/formats/track_checksum.hpp"
#include "core/formats/track_file.hpp"
#include "core/formats/track_layout.hpp"
#include "core/formats/track_rewrite.hpp"
#include "core/operations/magic_file_edit.hpp"
#include "core/operations/output_check.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/platform.hpp"
#include "core/platform/standard_output.hpp"
#include "core/settings/settings_file.hpp"
#include "tests/support/recording_messages.hpp"
#include "tests/support/stock_executable.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/tmpdir_override.hpp"
#include "tests/support/track_fixture.hpp"
#include "tests/support/track_rewrites.hpp"

// Every file operation of the core is run once to count its platform calls, then once for each call
// failing in turn with each of a few errors. Whatever fails, the operation must say so (or succeed
// with its whole result, where the failure was harmless), every file must hold its old or its
// whole new contents, and no temporary file may be left anywhere.

namespace vantor {
namespace {

namespace fs = std::filesystem;
using support::readBytes;
using support::RecordingMessages;
using support::TempFolder;
using Bytes = std::vector<std::uint8_t>;
using Snapshot = std::map<std::string, Bytes>;

// One operation under test. The loop calls setUp before every run, clean or faulted, so each run
// starts from the same files.
struct Operation {
    // Used in SCOPED_TRACE and in the printed per-operation summary.
    const char* name;
    // Writes the files the operation starts from.
    std::function<void(const TempFolder&)> setUp;
    // Runs the operation as its command does; true when it reports success.
    std::function<bool(const TempFolder&, Messages&)> run;
    // Writes nowhere the loop can look: every failing call must then be reported.
    bool writesOutsideTheFolder = false;
};

// The settings file whose descriptions extraction and stock data print: a read of it that failed
// unseen would drop them from the file written.
const std::string SettingsText =
    "[config]\r\nkx72000exe=/old\r\n[descriptions]\r\ndesc1=Grip\r\ndesc7=Top speed\r\n";

// Formatted once and shared by the Insertion, InsertionWithBackup and MagicFileEdit set-ups; it is
// built without descriptions.
const std::string MagicText = formatMagicFile(support::blockWithEntries(6, 3), Descriptions{});

// The checksum is the last bytes of a track, so changing the final byte breaks it. The renewal
// then has something to change, and the check that the clean run altered the folder can pass.
Bytes trackWithBrokenChecksum() {
    Bytes track = support::trackWithArea(support::filler(20, 2));
    track.back() ^= 0x5A;
    return track;
}

// Both reads come before the output check and the write. A failing read therefore throws before
// out.md2 is touched, and runUnder counts the throw as a reported failure.
bool extraction(const TempFolder& folder, Messages& messages) {
    const Descriptions descriptions = readSettingsStrictly(folder / "s.ini").descriptions;
    const Bytes track = readFile(folder / "t.dat");
    // out.md2 and t.dat differ, so this is false on the clean run, which must succeed.
    if (outputIsInput(folder / "out.md2", folder / "t.dat", messages)) {
        return false;
    }
    WriteMagicFile(readCustomMagicBlock(track), descriptions, folder / "out.md2");
    return true;
}

// Follows the stock data command: settings, size note, block of track 3, output check, then the
// write to the track's stock file name inside the folder.
bool stockData(const TempFolder& folder, Messages& messages) {
    const Descriptions descriptions = readSettingsStrictly(folder / "s.ini").descriptions;
    // Only adds a note through messages; the block is read whatever size the file has.
    CheckExeSize(folder / "KX7_2000.EXE", messages);
    const MagicBlock block = ReadStockBlock(folder / "KX7_2000.EXE", 3);
    if (outputIsInput(folder / stockFileName(3), folder / "KX7_2000.EXE", messages)) {
        return false;
    }
    WriteMagicFile(block, descriptions, folder / stockFileName(3));
    return true;
}

// Success means the edit reported Changed. An unchanged file counts as a failure as much as a
// refused or failed edit does.
bool magicFileEdit(const TempFolder& folder, Messages& messages) {
    // Value 7 is set to 99, passed below as a span of one change.
    const ValueChange change{7, 99};
    return SetMagicFileValues(folder / "m.md2", {&change, 1}, std::nullopt, messages) == EditResult::Changed;
}

// Writes to the process's standard output, which no snapshot sees; hence its entry sets
// writesOutsideTheFolder.
bool standardOutput(const TempFolder&, Messages&) {
    StandardOutput output;
    output.stream() << "fault injection: a line on standard output\n";
    // A true result from finish marks a failed output, so its negation is the success the loop
    // expects.
    return !output.finish();
}

// StandardOutput is the only entry that sets writesOutsideTheFolder; every other entry must change
// a file in the folder.
const Operation Operations[] = {
    {"Insertion",
     [](const TempFolder& folder) {
         folder.write("t.dat", support::trackWithArea(support::filler(20, 2)));
         folder.write("m.md2", MagicText);
     },
     [](const TempFolder& folder, Messages& messages) {
         return support::insertMagicData(folder, messages, BackupChoice::None);
     }},
    {"InsertionWithBackup",
     [](const TempFolder& folder) {
         folder.write("t.dat", support::trackWithArea(support::filler(20, 2)));
         // An existing t.bak means the backup step replaces a file. After a failure it must hold
         // either this text or the backup taken by the clean run.
         folder.write("t.bak", std::string("an older backup"));
         folder.write("m.md2", MagicText);
     },
     [](const TempFolder& folder, Messages& messages) {
         return support::insertMagicData(folder, messages, BackupChoice::CopyToBak);
     }},
    {"InfoSave",
     [](const TempFolder& folder) {
         // A track whose info block support::saveSevenLaps reads and saves again.
         folder.write("t.dat", support::trackWithInfoBlock("#KX7INFO|Name|Alpha|Laps|53|#"));
     },
     support::saveSevenLaps},
    {"ChecksumRenewal", [](const TempFolder& folder) { folder.write("t.dat", trackWithBrokenChecksum()); },
     [](const TempFolder& folder, Messages&) { return renewTrackChecksum(folder / "t.dat"); }},
    {"Extraction",
     [](const TempFolder& folder) {
         folder.write("t.dat", support::trackWithArea(support::blockWithEntries(4, 9).markedForm()));
         // An existing output file means extraction overwrites rather than creates. After a
         // failure, out.md2 must be this old text or the clean run's result.
         folder.write("out.md2", std::string("an older magic data file"));
         folder.write("s.ini", SettingsText);
     },
     extraction},
    {"StockData",
     [](const TempFolder& folder) {
         support::writeStockExecutable(folder / "KX7_2000.EXE");
         folder.write("s.ini", SettingsText);
     },
     stockData},
    {"MagicFileEdit", [](const TempFolder& folder) { folder.write("m.md2", MagicText); }, magicFileEdit},
    {"StandardOutput", [](const TempFolder&) {}, standardOutput, true},
    {"SettingsWrite",
     [](const TempFolder& folder) {
         // The settings file that writeSettings replaces, with a description that the rewrite must
         // carry over.
         folder.write("vantor2000.ini",
                      std::string("[config]\r\nkx72000exe=/old\r\n[descriptions]\r\ndesc1=Grip\r\n"));
     },
     [](const TempFolder& folder, Messages&) {
         writeSettings(folder / "vantor2000.ini", "/games/KX7_2000.EXE", "/tracks");
         // writeSettings gives no result, so any failure it notices must surface as an exception
         // for runUnder to count.
         return true;
     }},
};

// Three errors tried at every call, so an operation making n calls is tried at 3n points.
const std::errc Errors[] = {std::errc::io_error, std::errc::no_space_on_device, std::errc::permission_denied};

// Maps every name in the folder to its bytes. Two snapshots are equal only when the same names
// hold the same bytes, so a file left behind shows as an extra name.
Snapshot snapshotOf(const TempFolder& folder) {
    Snapshot files;
    for (const std::string& name : folder.fileNames()) {
        files[name] = readBytes(folder / name);
    }
    return files;
}

// remove_all also clears subfolders, so the next setUp starts from an empty folder.
void empty(const TempFolder& folder) {
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        fs::remove_all(entry.path());
    }
}

struct Outcome {
    bool succeeded = false;
    // Platform calls made during the run, read from platform::platformCallCount.
    std::uint64_t calls = 0;
};

// Installs the plan, runs, reads the call count and clears the plan. The snapshots and the next
// setUp then run without faults.
Outcome runUnder(const Operation& operation, const TempFolder& folder, const platform::FaultPlan& plan) {
    RecordingMessages messages;
    platform::setFaultPlan(plan);
    Outcome outcome;
    try {
        outcome.succeeded = operation.run(folder, messages);
    } catch (const std::exception&) {
        outcome.succeeded = false;
    }
    outcome.calls = platform::platformCallCount();
    platform::setFaultPlan({});
    return outcome;
}

class FaultInjectionTest : public ::testing::Test {
protected:
    // A throw not derived from std::exception leaves runUnder before it clears the plan; clearing
    // it here keeps later tests unfaulted.
    void TearDown() override { platform::setFaultPlan({}); }

    // The folder the operations read and write.
    TempFolder folder;
    TempFolder tmp;
    // Declared after tmp because members are built in declaration order, and this initialiser
    // needs tmp's path already set.
    support::TmpDirOverride tmpDir{tmp.path()};
};

TEST_F(FaultInjectionTest, EveryFailingCallLeavesOldOrWholeNewFilesAndNothingElse) {
    std::uint64_t pointsTried = 0;
    for (const Operation& operation : Operations) {
        SCOPED_TRACE(operation.name);
        empty(folder);
        operation.setUp(folder);
        const Snapshot before = snapshotOf(folder);
        // The empty plan fails nothing; this run's call count sets how many points are tried
        // below.
        const Outcome clean = runUnder(operation, folder, {});
        ASSERT_TRUE(clean.succeeded);
        const std::uint64_t calls = clean.calls;
        const Snapshot after = snapshotOf(folder);
        // The operation must change something in the folder, or a failed run could not be told
        // from a clean one.
        ASSERT_TRUE(operation.writesOutsideTheFolder || before != after);

        // The plan fails the failing-th call, counted from 1. With 4 calls, points 1 to 4 are each
        // tried with the three errors, giving 12 runs.
        for (std::uint64_t failing = 1; failing <= calls; ++failing) {
            for (const std::errc error : Errors) {
                SCOPED_TRACE("call " + std::to_string(failing) + " failing with " +
                             std::make_error_code(error).message());
                empty(folder);
                operation.setUp(folder);
                const Outcome outcome = runUnder(operation, folder, {failing, error});
                // A run that stopped before the planned call never met the fault, so that point
                // would have tested nothing.
                ASSERT_GE(outcome.calls, failing) << "the planned failure was never reached";
                const bool succeeded = outcome.succeeded;
                ++pointsTried;
                // Output outside the folder cannot be checked for completeness, so every injected
                // failure there must be reported.
                EXPECT_FALSE(operation.writesOutsideTheFolder && succeeded) << "a failed write passed unseen";
                const Snapshot now = snapshotOf(folder);
                if (succeeded) {
                    // Only a failure that changes nothing the user could act on may pass unreported.
                    EXPECT_EQ(now, after);
                } else {
                    // A name absent from both snapshots, such as a leftover temporary file, fails
                    // both comparisons.
                    for (const auto& [name, bytes] : now) {
                        const bool old = before.contains(name) && before.at(name) == bytes;
                        const bool whole = after.contains(name) && after.at(name) == bytes;
                        EXPECT_TRUE(old || whole) << name << " is neither as it was nor as it should become";
                    }
                }
                // Checked after every run, successful or not, through the override set up by the
                // fixture.
                EXPECT_TRUE(fs::is_empty(tmp.path()));
            }
        }
        // Prints the call count and the calls times three points tried for each operation.
        std::cout << "fault injection, " << operation.name << ": " << calls << " calls, "
                  << calls * std::size(Errors) << " points\n";
    }
    std::cout << "fault injection: " << std::size(Operations) << " operations, " << pointsTried
              << " points tried\n";
}

} // namespace
} // namespace vantor
