#pragma once

#include <filesystem>
#include <vector>

#include "core/checks/finding.hpp"

namespace vantor {

// A warning for each temp file beside the file that a killed rewrite of it left behind: such a file
// can be as large as the track and is removed by the file's next rewrite.
std::vector<Finding> leftoverFindings(const std::filesystem::path& file);

} // namespace vantor
