/*
 * Converts magic data between its text file and block bytes. formatMagicFile and readDescriptions
 * on one side and compileMagicText on the other find every line purely by position. The writer's
 * line order and the constants here must therefore stay in step with the layout below. Compiling
 * fills a zeroed MagicBlock value by value, then appends the text's bump entries and an end mark
 * to its marked form. CompileMagicFile and WriteMagicFile add the file access and messages.
 */
#include "core/formats/magic_file.hpp"

#include <string_view>

#include "core/messages/texts.hpp"
#include "core/platform/file_name.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/platform.hpp"
#include "core/util/integer_text.hpp"
#include "core/util/little_endian.hpp"
#include "core/util/pad_string.hpp"
#include "core/util/text_lines.hpp"

namespace vantor {

bool isMagicFileName(const std::filesystem::path& file) {
    // The extension is compared in upper case, so '.md2' and '.Md2' match too.
    const std::string extension = upperExtension(platform::utf8FromPath(file));
    return extension == ".MD2" || extension == ".MD";
}

// Layout of a magic data file (single-byte text, every line ending in CR LF):
//   line 1        "[kx7-2000 magic file]"
//   line 2        empty
//   lines 3..132  value k on line 2 + k: the decimal number padded with spaces to 10 characters,
//                 "; " and description k
//   line 133      empty
//   line 134      "[bumptable]"
//   line 135      empty
//   line 136..    one bump entry a line: first number "," second number
// The compiler checks line 1 alone; every other line is read by position.

namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr std::size_t NumberWidth = 10;
constexpr int LinesBetweenValuesAndBumps = 3;

std::string_view trimControlAndSpace(std::string_view text) {
    // Bytes are compared as unsigned so those of 128 and up are kept, not trimmed as negative
    // chars.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.remove_suffix(1);
    }
    return text;
}

std::int32_t valueOfLine(std::string_view line) {
    const std::optional<std::string_view> number = valueNumberText(line);
    return number ? scanMagicNumber(*number) : 0;
}

BumpEntry entryOfLine(std::string_view line) {
    const auto comma = line.find(',');
    // Without a comma the whole line is the second number; each result is cut to its low 16 bits.
    const std::string_view first =
        comma == std::string_view::npos ? std::string_view{} : line.substr(0, comma);
    const std::string_view second = comma == std::string_view::npos ? line : line.substr(comma + 1);
    return {static_cast<std::uint16_t>(scanMagicNumber(first)),
            static_cast<std::uint16_t>(scanMagicNumber(second))};
}

void appendU16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
    // Low byte first: 0x1234 appends 34 then 12.
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// A CR ends a line and 1A the whole file for the reader: in a description either would move or
// cut off everything behind it.
constexpr std::string_view UnwritableBytes{"\r\x1a", 2};

} // namespace

std::optional<std::string_view> valueNumberText(std::string_view line) {
    const auto semicolon = line.find(';');
    if (semicolon == std::string_view::npos) {
        return std::nullopt;
    }
    return trimControlAndSpace(line.substr(0, semicolon));
}

void warnOfDescriptionsLosingBytes(const Descriptions& descriptions, Messages& messages) {
    for (int k = 1; k <= MagicValueCount; ++k) {
        // Checks the same bytes formatMagicFile erases, giving one warning per affected
        // description.
        if (descriptions[static_cast<std::size_t>(k - 1)].find_first_of(UnwritableBytes) !=
            std::string::npos) {
            messages.show(MessageKind::Warning, text::descriptionBytesDropped(k));
        }
    }
}

std::string formatMagicFile(const MagicBlock& block, const Descriptions& descriptions) {
    std::string text;
    text.reserve(8192);
    auto line = [&text](std::string_view content) {
        text += content;
        text += LineEnd;
    };
    line(text::MagicFileHeader);
    line("");
    for (int k = 1; k <= MagicValueCount; ++k) {
        std::string description = descriptions[static_cast<std::size_t>(k - 1)];
        // Erasing rather than escaping keeps each description on its own line, so every value
        // stays at its fixed position.
        std::erase_if(description, [](char c) { return UnwritableBytes.find(c) != std::string_view::npos; });
        line(PadString(std::to_string(block.value(k)), NumberWidth, " ", PadSide::Right) + "; " +
             description);
    }
    line("");
    line(text::BumpTableHeader);
    line("");
    // The end mark is not written as a line, since compiling appends it again.
    for (std::size_t j = 0; j < block.bumpEntryCount(); ++j) {
        const BumpEntry entry = block.bumpEntry(j);
        line(std::to_string(entry.first) + "," + std::to_string(entry.second));
    }
    return text;
}

void WriteMagicFile(const MagicBlock& block, const Descriptions& descriptions,
                    const std::filesystem::path& path) {
    const std::string text = formatMagicFile(block, descriptions);
    writeOutputFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool hasMagicFileHeader(std::span<const std::uint8_t> source) {
    return TextLines(source).next() == text::MagicFileHeader;
}

Refusable<std::vector<std::uint8_t>> compileMagicText(std::span<const std::uint8_t> source,
                                                      const std::string& fileName) {
    if (!hasMagicFileHeader(source)) {
        return Refusal{std::string(text::NotAMagicFile)};
    }
    TextLines lines(source);
    lines.next();
    lines.next();

    // Every slot is overwritten below; a number too large for its slot wraps as setValue stores
    // it.
    MagicBlock block(std::vector<std::uint8_t>(ValueAreaSize, 0));
    for (int k = 1; k <= MagicValueCount; ++k) {
        block.setValue(k, valueOfLine(lines.next()));
    }
    for (int skipped = 0; skipped < LinesBetweenValuesAndBumps; ++skipped) {
        lines.next();
    }

    std::vector<std::uint8_t> marked = block.markedForm();
    // markedForm of an entry-free block is the marker, the value area and FF FF; dropping those
    // two bytes lets the entries go where the end mark stood.
    marked.erase(marked.end() - 2, marked.end()); // the end mark goes behind the entries
    int endMarkLine = 0;
    while (!lines.atEnd()) {
        const std::string line = lines.next();
        // Empty lines anywhere in the table are skipped, not read as entries.
        if (line.empty()) {
            continue;
        }
        const BumpEntry entry = entryOfLine(line);
        // Only the first offending line is kept, and reading goes on to the end before the refusal
        // is returned.
        if ((entry.first == EndMark || entry.second == EndMark) && endMarkLine == 0) {
            endMarkLine = lines.lineNumber();
        }
        appendU16(marked, entry.first);
        appendU16(marked, entry.second);
    }
    // Two entries give 4 + 260 + 8 + 2 = 274 bytes.
    appendU16(marked, EndMark);

    if (endMarkLine != 0) {
        return Refusal{text::bumpValueEndsTable(fileName, endMarkLine)};
    }
    return marked;
}

MagicBlock bareBlockOf(std::span<const std::uint8_t> markedBlock) {
    // The marker bytes are dropped unchecked. The end mark stays behind and bumpEntryCount ignores
    // it, so a 274-byte marked block leaves 270 bytes and (270 - 260) / 4 = 2 entries.
    const auto bare = markedBlock.subspan(MagicMarker.size());
    return MagicBlock(std::vector<std::uint8_t>(bare.begin(), bare.end()));
}

Descriptions readDescriptions(std::span<const std::uint8_t> source) {
    TextLines lines(source);
    // These are the same two lines compileMagicText skips, so description k comes from value k's
    // line; the header is not checked here.
    lines.next();
    lines.next();
    Descriptions descriptions;
    for (std::string& description : descriptions) {
        const std::string line = lines.next();
        const auto semicolon = line.find(';');
        if (semicolon == std::string::npos) {
            continue;
        }
        std::string_view text = std::string_view(line).substr(semicolon + 1);
        if (text.starts_with(' ')) {
            text.remove_prefix(1);
        }
        description = text.substr(0, MaximumDescriptionLength);
    }
    return descriptions;
}

std::optional<std::vector<std::uint8_t>> CompileMagicFile(const std::filesystem::path& source,
                                                          Messages& messages) {
    Refusable<std::vector<std::uint8_t>> compiled =
        compileMagicText(readTextFile(source), platform::utf8FromPath(source));
    if (!compiled) {
        messages.show(MessageKind::Error, compiled.refusal());
        return std::nullopt;
    }
    return std::move(*compiled);
}

} // namespace vantor
