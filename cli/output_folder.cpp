/*
 * Creates a batch's output folder, along with any missing parents, and turns failure into one
 * error message that names the folder.
 */
#include "cli/output_folder.hpp"

#include <string>
#include <system_error>

#include "core/platform/platform.hpp"

namespace vantor::cli {

bool createOutputFolder(const std::filesystem::path& folder, Messages& messages) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // When nothing reports an error but the path is still no folder, the message says a file is in
    // the way.
    if (error || !std::filesystem::is_directory(folder, error)) {
        messages.show(
            MessageKind::Error,
            platform::utf8FromPath(folder) + ": the output folder cannot be created" +
                (error ? ": " + error.message() : std::string(": a file of that name is in the way")) + ".");
        return false;
    }
    return true;
}

} // namespace vantor::cli
