/*
 * Holds steps the commands share: turning an IoError into an exit code, checking that an input
 * exists, writing a magic data file after refusing outputs that would overwrite an input, and
 * making paths from names typed in UTF-8.
 */
#include "cli/command_steps.hpp"

#include <iostream>
#include <string>

#include "cli/cli_texts.hpp"
#include "core/operations/output_check.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/io_error.hpp"
#include "core/platform/platform.hpp"

namespace vantor::cli {

int reportingIoErrors(Messages& messages, const std::function<int()>& work) {
    try {
        // Only IoError is caught here; any other exception passes on to the caller.
        return work();
    } catch (const IoError& error) {
        messages.show(MessageKind::Error, error.what());
        return 1;
    }
}

bool namedFileFound(const std::filesystem::path& path, Messages& messages) {
    if (!regularFileFound(path)) {
        messages.show(MessageKind::Error, text::fileNotFound(platform::utf8FromPath(path)));
        return false;
    }
    return true;
}

int writeMagicOutput(const MagicBlock& block, const SettingsDescriptions& descriptions,
                     const std::filesystem::path& output, const std::filesystem::path& input,
                     Messages& messages) {
    // Standard output cannot be an input file, so the overlap checks are skipped for "-". The
    // settings file is checked only when descriptions were read from one.
    if (output != "-" &&
        (outputIsInput(output, input, messages) ||
         (!descriptions.file.empty() && outputIsInput(output, descriptions.file, messages)))) {
        return 1;
    }
    // The warning comes before writing, for either destination, so it shows even when the output
    // goes to standard output.
    warnOfDescriptionsLosingBytes(descriptions.descriptions, messages);
    if (output == "-") {
        // Through std::cout, whose write failures main reports as the tool's own.
        std::cout << formatMagicFile(block, descriptions.descriptions);
        return 0;
    }
    WriteMagicFile(block, descriptions.descriptions, output);
    return 0;
}

std::filesystem::path pathOf(const std::string& text) {
    return platform::pathFromUtf8(text);
}

std::vector<std::filesystem::path> pathsOf(const std::vector<std::string>& texts) {
    std::vector<std::filesystem::path> paths;
    paths.reserve(texts.size());
    std::transform(texts.begin(), texts.end(), std::back_inserter(paths), pathOf);
    return paths;
}

} // namespace vantor::cli
