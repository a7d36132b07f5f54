/*
 * Builds the command-line tool's messages that need a file or command name inserted, with
 * fileNotFound reusing the shared FileNotFound text.
 */
#include "cli/cli_texts.hpp"

#include "core/messages/texts.hpp"

namespace vantor::text {

std::string fileNotFound(const std::string& fileName) {
    return fileName + ": " + std::string(FileNotFound);
}

std::string unknownCommand(std::string_view name) {
    return "vantor2000-cli: unknown command \"" + std::string(name) +
           "\"; run vantor2000-cli --help for the commands.";
}

std::string standardOutputIsAnInput(const std::string& input) {
    return "Standard output is the file " + input +
           ", which the command reads; writing to it would change what is being read. Nothing was written.";
}

} // namespace vantor::text
