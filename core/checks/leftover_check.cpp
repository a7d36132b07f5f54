/*
 * Turns each abandoned temp file the platform layer reports beside the file into a warning on that
 * file, with no line or offset, naming the leftover by its file name alone.
 */
#include "core/checks/leftover_check.hpp"

#include "core/messages/texts.hpp"
#include "core/platform/platform.hpp"

namespace vantor {

std::vector<Finding> leftoverFindings(const std::filesystem::path& file) {
    std::vector<Finding> findings;
    for (const std::filesystem::path& leftover : platform::abandonedTempFiles(file)) {
        findings.push_back({platform::utf8FromPath(file), std::nullopt, std::nullopt, Severity::Warning,
                            text::leftoverTempFile(platform::utf8FromPath(leftover.filename())),
                            std::nullopt});
    }
    return findings;
}

} // namespace vantor
