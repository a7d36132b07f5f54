/*
 * Maps each value encoding to its name, to the range it holds, and to the value a number reads
 * back as once it is stored in that encoding.
 */
#include "core/formats/value_encoding.hpp"

namespace vantor {

std::string_view encodingName(ValueEncoding encoding) {
    switch (encoding) {
    case ValueEncoding::BiasedByte:
        return "biased byte";
    case ValueEncoding::PlainByte:
        return "plain byte";
    case ValueEncoding::Unsigned16:
        return "unsigned 16-bit";
    case ValueEncoding::Signed32:
        return "signed 32-bit";
    }
    // This is reached only for a value outside the four enumerators.
    return {};
}

ValueRange rangeOf(ValueEncoding encoding) {
    switch (encoding) {
    case ValueEncoding::BiasedByte:
        // A biased byte holds -151 to 104.
        return {-BiasedByteBias, 255 - BiasedByteBias};
    case ValueEncoding::PlainByte:
        return {0, 255};
    case ValueEncoding::Unsigned16:
        return {0, 65535};
    case ValueEncoding::Signed32:
        return {INT32_MIN, INT32_MAX};
    }
    return {0, 0};
}

std::int32_t storedValue(ValueEncoding encoding, std::int32_t v) {
    const auto pattern = static_cast<std::uint32_t>(v);
    switch (encoding) {
    case ValueEncoding::BiasedByte:
        // The bias is added in 32-bit unsigned arithmetic and then cut to a byte. For example,
        // -152 gives 0xFFFFFFFF, which becomes byte 255 and reads back as 104.
        return static_cast<std::uint8_t>(pattern + BiasedByteBias) - BiasedByteBias;
    case ValueEncoding::PlainByte:
        return static_cast<std::uint8_t>(pattern);
    case ValueEncoding::Unsigned16:
        return static_cast<std::uint16_t>(pattern);
    case ValueEncoding::Signed32:
        // Every int32 fits, so the value reads back unchanged.
        return v;
    }
    return v;
}

} // namespace vantor
