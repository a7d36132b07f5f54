#include "cli/cli_texts.hpp"

#include "core/messages/texts.hpp"

namespace vantor::text {

std::string fileNotFound(const std::string& fileName) {
    return fileName + ": " + std::string(FileNotFound);
}

} // namespace vantor::text
