/*
 * Keeps an output from overwriting an input. The first check compares a given output path with one
 * input. The second finds an input that standard output already writes to.
 */
#include "core/operations/output_check.hpp"

#include "core/messages/texts.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/platform.hpp"

namespace vantor {

bool outputIsInput(const std::filesystem::path& output, const std::filesystem::path& input,
                   Messages& messages) {
    if (!sameFile(output, input)) {
        return false;
    }
    messages.show(MessageKind::Error,
                  text::outputIsAnInput(platform::utf8FromPath(output), platform::utf8FromPath(input)));
    return true;
}

std::optional<std::filesystem::path> inputAtStandardOutput(const std::vector<std::filesystem::path>& inputs) {
    const auto output = platform::standardOutputFile();
    if (!output) {
        return std::nullopt;
    }
    for (const std::filesystem::path& input : inputs) {
        try {
            // A failed lookup skips only that input; the inputs after it are still compared.
            if (platform::identityOf(input) == output) {
                return input;
            }
        } catch (const platform::SystemError&) {
        }
    }
    return std::nullopt;
}

} // namespace vantor
