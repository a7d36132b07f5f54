#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "cli/command_setup.hpp"
#include "cli/source_steps.hpp"

namespace vantor::cli {

inline constexpr int DiffTrouble = 2;

// Prints the values in which the two sources differ, one a line with number, description and both
// values, then the bump table difference; or the same as JSON. Exit code 0 when they are equal, 1
// when they differ, DiffTrouble when one cannot be read.
int runDiff(std::string_view a, std::string_view b, const DescriptionOptions& descriptions,
            OutputFormat format, std::ostream& out, std::ostream& err);

// Adds the "diff" command and its options; settingsFile is the one given with --settings.
void setupDiff(CommandSetup& commands, const std::string& settingsFile);

} // namespace vantor::cli
