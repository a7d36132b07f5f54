/*
 * Converts between a track's info list and the six texts of its info dialog. fieldsFromInfo first
 * appends a default line for each missing key, so every later value() call finds a line, then
 * shows the stored split points in decimal. applyFields writes the texts back and turns the split
 * points into "0x"-prefixed hexadecimal. Both directions handle the two split points as a pair: if
 * either can't be read, both become "0".
 */
#include "core/formats/track_info_fields.hpp"

#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "core/util/integer_text.hpp"

namespace vantor {

namespace {

constexpr std::string_view NameKey = "Name";
constexpr std::string_view CountryKey = "Country";
constexpr std::string_view AuthorKey = "Author";
constexpr std::string_view LapsKey = "Laps";
constexpr std::string_view Split1Key = "Split1";
constexpr std::string_view Split2Key = "Split2";

// Missing keys are appended in this order. A Split default of "0" reads back through shownSplit as
// "0".
constexpr std::pair<std::string_view, std::string_view> DefaultLines[] = {
    {NameKey, ""}, {CountryKey, ""}, {AuthorKey, ""}, {LapsKey, "0"}, {Split1Key, "0"}, {Split2Key, "0"},
};

constexpr std::string_view HexPrefix = "0x";

// The shown text of a stored split point: empty for an empty value, else its hexadecimal digits
// in signed decimal. Only a lower-case "0x" counts as the prefix.
std::optional<std::string> shownSplit(InfoList& list, std::string_view key) {
    std::string stored = list.value(key);
    if (stored.empty()) {
        return std::string{};
    }
    // Everything up to and including the first "0x" is dropped, and the list itself is rewritten,
    // so reading changes the stored line. For example, "0x1F" is stored back as "1F" and shown as
    // "31".
    if (const auto prefix = stored.find(HexPrefix); prefix != std::string::npos) {
        list.setValue(key, std::string_view(stored).substr(prefix + HexPrefix.size()));
        stored = list.value(key);
    }
    // A failed read gives nullopt, which makes fieldsFromInfo show both split points as "0".
    const std::optional<std::int32_t> value = parseInteger("$" + stored);
    if (!value) {
        return std::nullopt;
    }
    return std::to_string(*value);
}

std::string storedSplit(std::int32_t value) {
    char digits[16];
    // The value is cast through uint32_t, so a negative value prints as its 32-bit pattern: -1
    // gives "FFFFFFFF" and 26 gives "001A". Sixteen bytes hold the eight digits and the
    // terminator.
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
    return std::string(HexPrefix) + digits;
}

} // namespace

TrackInfoFields fieldsFromInfo(InfoList& list) {
    for (const auto& [key, value] : DefaultLines) {
        if (!list.contains(key)) {
            list.append(std::string(key) + '=' + std::string(value));
        }
    }
    TrackInfoFields fields;
    fields.name = list.value(NameKey);
    fields.country = list.value(CountryKey);
    fields.author = list.value(AuthorKey);
    fields.laps = list.value(LapsKey);
    const std::optional<std::string> split1 = shownSplit(list, Split1Key);
    const std::optional<std::string> split2 = shownSplit(list, Split2Key);
    // Both split points come from the same test. For example, Split1=0x10 with Split2=zz shows "0"
    // and "0", not "16" and "0".
    fields.split1 = split1 && split2 ? *split1 : "0";
    fields.split2 = split1 && split2 ? *split2 : "0";
    return fields;
}

void applyFields(InfoList& list, const TrackInfoFields& fields) {
    list.setValue(NameKey, fields.name);
    list.setValue(CountryKey, fields.country);
    list.setValue(AuthorKey, fields.author);
    list.setValue(LapsKey, fields.laps);
    const std::optional<std::int32_t> split1 = parseInteger(fields.split1);
    const std::optional<std::int32_t> split2 = parseInteger(fields.split2);
    list.setValue(Split1Key, split1 && split2 ? storedSplit(*split1) : "0");
    list.setValue(Split2Key, split1 && split2 ? storedSplit(*split2) : "0");
}

} // namespace vantor
