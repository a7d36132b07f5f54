/*
 * Makes file bytes fit to show in messages by escaping control bytes and cutting long texts after
 * ShownBytes bytes.
 */
#include "core/util/printable_text.hpp"

namespace vantor {

namespace {

constexpr std::size_t ShownBytes = 80;

} // namespace

std::string printableText(std::string_view text) {
    constexpr std::string_view Digits = "0123456789ABCDEF";
    const bool cut = text.size() > ShownBytes;
    std::string shown;
    for (const char c : text.substr(0, ShownBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged; only 0x00 to 0x1F and 0x7F are escaped, so byte 0x1B
        // becomes \x1B.
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            shown += Digits[byte >> 4];
            shown += Digits[byte & 0xF];
        } else {
            shown += c;
        }
    }
    if (cut) {
        shown += "...";
    }
    return shown;
}

} // namespace vantor
