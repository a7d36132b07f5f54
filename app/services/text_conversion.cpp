/*
 * Converts between the core's UTF-8 strings and QString, and between QString and single-byte track
 * text. The single-byte mapping is a 32-entry table for bytes 0x80 to 0x9F, and every other byte
 * stands for the code point of equal value. Decoding goes byte by byte through that table.
 * Encoding searches the table first and only then accepts code points below 0x80 or from 0xA0 to
 * 0xFF. Callers run firstCharacterNotSingleByte on a text before toSingleByte converts it. A
 * description is read as UTF-8 only when it holds non-ASCII bytes that form valid UTF-8.
 */
#include "app/services/text_conversion.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include <QStringDecoder>

#include "core/platform/platform.hpp"

// The core's file names and texts are UTF-8 on every system (on Windows it reaches the file system
// through its wide-character calls), so names outside the local code page survive the trip.

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

namespace {

// The characters of bytes 80 to 9F; the rest are their Latin-1 characters.
constexpr std::array<char16_t, 32> HighControlRow = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
constexpr unsigned char HighControlStart = 0x80;

std::optional<unsigned char> singleByteOf(char16_t character) {
    for (std::size_t at = 0; at < HighControlRow.size(); ++at) {
        if (HighControlRow[at] == character) {
            // The table position plus 0x80 gives the byte, so a character found at position 5
            // encodes as 0x85.
            return static_cast<unsigned char>(HighControlStart + at);
        }
    }
    // Code points 0x80 to 0x9F reach this test only when the table lacks them, and they are
    // refused along with everything above 0xFF.
    if (character < HighControlStart || (character >= 0xA0 && character <= 0xFF)) {
        return static_cast<unsigned char>(character);
    }
    return std::nullopt;
}

} // namespace

QString fromSingleByte(std::string_view bytes) {
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        // Bytes 0x80 to 0x9F index the table at code minus 0x80, so byte 0x85 reads entry 5. Every
        // other byte becomes its own code point, which gives exactly one character per byte.
        const bool inRow = code >= HighControlStart && code < HighControlStart + HighControlRow.size();
        text += QChar(inRow ? HighControlRow[code - HighControlStart] : char16_t(code));
    }
    return text;
}

QString firstCharacterNotSingleByte(const QString& text) {
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!singleByteOf(text[at].unicode())) {
            // Every surrogate lies above 0xFF and so fails the test. A pair is returned whole so
            // that the refused character shows complete; a high surrogate at the very end is
            // returned alone.
            const bool pair = text[at].isHighSurrogate() && at + 1 < text.size();
            return text.mid(at, pair ? 2 : 1);
        }
    }
    return {};
}

std::string toSingleByte(const QString& text) {
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    for (const QChar character : text) {
        // value() throws std::bad_optional_access on any character that
        // firstCharacterNotSingleByte would return, so the text must pass that check first.
        bytes += static_cast<char>(singleByteOf(character.unicode()).value());
    }
    return bytes;
}

QString descriptionText(std::string_view bytes) {
    // The decoder is stateless, so an incomplete sequence at the end of this buffer counts as an
    // error instead of being held for a later call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Pure ASCII and invalid UTF-8 both go to fromSingleByte. ASCII reads the same either way.
    return !ascii && !utf8.hasError() ? decoded : fromSingleByte(bytes);
}

QString qFileName(const std::string& name) {
    return qText(name);
}

std::string localFileName(const QString& name) {
    return name.toUtf8().toStdString();
}

std::filesystem::path toPath(const QString& name) {
    // The conversion goes through UTF-8 and the platform's own path conversion, which keeps names
    // outside the local code page.
    return vantor::platform::pathFromUtf8(localFileName(name));
}

QString qPath(const std::filesystem::path& path) {
    return qFileName(vantor::platform::utf8FromPath(path));
}
