#pragma once

#include <string>
#include <vector>

#include "tests/support/run_process.hpp"
#include "tests/support/temp_folder.hpp"

namespace vantor::support {

// Runs the built command-line tool in the folder.
inline ProcessResult runCli(const TempFolder& folder, const std::vector<std::string>& arguments) {
    return runProcess(VANTOR_CLI_PATH, arguments, folder.path());
}

} // namespace vantor::support
