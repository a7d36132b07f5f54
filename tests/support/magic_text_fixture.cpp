/*
 * Builds the text of a magic data file: a header, one CRLF-ended line for each magic value, a
 * blank line, a bumptable header and then the given bump lines.
 */
#include "tests/support/magic_text_fixture.hpp"

#include "core/formats/magic_block.hpp"

namespace vantor::support {

std::string magicText(const std::vector<std::pair<int, std::string>>& valueLines,
                      const std::vector<std::string>& bumpLines) {
    std::vector<std::string> values(MagicValueCount, "0         ; ");
    for (const auto& [k, line] : valueLines) {
        // Value numbers count from 1, so k must lie between 1 and MagicValueCount.
        values[static_cast<std::size_t>(k - 1)] = line;
    }
    std::string text = "[kx7-2000 magic file]\r\n\r\n";
    for (const auto& line : values) {
        text += line + "\r\n";
    }
    text += "\r\n[bumptable]\r\n\r\n";
    for (const auto& line : bumpLines) {
        text += line + "\r\n";
    }
    return text;
}

} // namespace vantor::support
