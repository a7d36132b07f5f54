/*
 * Turns a bump table typed as text into bump entries, line by line, splitting each line at its
 * first comma into two numbers read by parseBumpNumber; the first line that fails refuses the
 * whole table.
 */
#include "core/formats/bump_table_text.hpp"

#include <string_view>

#include "core/util/integer_text.hpp"
#include "core/util/printable_text.hpp"

namespace vantor {

std::optional<std::uint16_t> parseBumpNumber(std::string_view text) {
    // Only trailing spaces are cut here; everything else is left to parseInteger.
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    const std::optional<std::int32_t> value = parseInteger(text);
    // The bound excludes EndMark itself, so no parsed number can end the table early.
    if (!value || *value < 0 || *value >= EndMark) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(*value);
}

Refusable<std::vector<BumpEntry>> parseBumpTableText(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<BumpEntry> entries;
    int lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        // With no further LF, find gives npos and min clamps it to the size, so a last line
        // without LF is taken whole and start passes the size, ending the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Blank lines are skipped but still counted, so a refusal names the line as it stands in
        // the text.
        if (line.find_first_not_of(' ') == std::string_view::npos) {
            continue;
        }
        const auto comma = line.find(',');
        const auto first =
            comma == std::string_view::npos ? std::nullopt : parseBumpNumber(line.substr(0, comma));
        const auto second =
            comma == std::string_view::npos ? std::nullopt : parseBumpNumber(line.substr(comma + 1));
        if (!first || !second) {
            return Refusal{"line " + std::to_string(lineNumber) + " \"" + printableText(line) +
                           "\" is not FIRST,SECOND with two whole numbers from 0 to 65534"};
        }
        entries.push_back({*first, *second});
    }
    return entries;
}

} // namespace vantor
