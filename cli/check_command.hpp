#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_setup.hpp"
#include "cli/source_steps.hpp"

namespace vantor::cli {

inline constexpr int CheckUnreadable = 2;

struct CheckOptions {
    // The source the files were made from, as named; empty for none.
    std::string against;
    // Whose descriptions tell a magic data file's lines apart; empty for the desktop program's.
    std::filesystem::path settingsFile;
};

// Prints what the lenient readers would get wrong in each file, one finding a line as
// "FILE:LINE: error: text" (a magic data file) or "FILE: error: text" (a track file), or as one
// JSON list of findings; against a reference, what differs from it too. Exit code 0 when nothing
// but notes was found, 1 when an error or warning was, CheckUnreadable when a file or the
// reference cannot be read (the other files are still checked).
int runCheck(const std::vector<std::filesystem::path>& files, const CheckOptions& options,
             OutputFormat format, std::ostream& out, std::ostream& err);

// Adds the "check" command and its options; settingsFile is the global --settings.
void setupCheck(CommandSetup& commands, const std::string& settingsFile);

} // namespace vantor::cli
