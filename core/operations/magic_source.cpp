/*
 * Turns a typed name into a source kind and path, then reads that source's magic block. nameSource
 * only classifies the name and looks for the file. loadSource does the reading and refuses a
 * source that holds no block. descriptionsFor then picks which descriptions go beside the values.
 */
#include "core/operations/magic_source.hpp"

#include <vector>

#include "core/formats/game_executable.hpp"
#include "core/formats/track_layout.hpp"
#include "core/messages/texts.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/platform.hpp"
#include "core/util/integer_text.hpp"

namespace vantor {

Refusable<SourceName> nameSource(std::string_view given) {
    const std::filesystem::path file = platform::pathFromUtf8(given);
    const auto fileSource = [&] {
        return SourceName{isMagicFileName(file) ? SourceKind::MagicFile : SourceKind::TrackFile, file, 0,
                          std::string(given)};
    };
    // An existing file wins over the EXE@N reading, so a file whose name holds "@" is still read
    // as a file.
    if (fileExists(file)) {
        return fileSource();
    }
    const auto at = given.rfind('@');
    // The last "@" splits the name, so "a@b@5" is executable "a@b" with track 5. With no "@", or
    // with "@" first and nothing before it, the name stays a file name.
    if (at == std::string_view::npos || at == 0) {
        return fileSource();
    }
    const std::optional<std::int32_t> track = parseInteger(given.substr(at + 1));
    // A tail that is not a whole number, as in "game@x", leaves the name as a file, which
    // loadSource then finds missing.
    if (!track) {
        return fileSource();
    }
    // Only a whole number outside the stock tracks gets this refusal rather than a missing-file
    // message.
    if (!isStockTrack(*track)) {
        return Refusal{"track " + std::to_string(*track) +
                       " has no stock data; EXE@N takes a track number N from 1 to 17."};
    }
    return SourceName{SourceKind::StockData, platform::pathFromUtf8(given.substr(0, at)), *track,
                      std::string(given)};
}

namespace {

// A track's custom block, read without the rest of a file of perhaps megabytes. Raises IoError.
std::optional<MagicBlock> customBlockOfTrackFile(const std::filesystem::path& file) {
    ReadOnlyFile track(file);
    if (!holdsCustomMagicData(ByteSource(track))) {
        return std::nullopt;
    }
    return readCustomMagicBlock(ByteSource(track));
}

} // namespace

Refusable<MagicSource> loadSource(const SourceName& name) {
    // Something other than a regular file there is named as what it is, not as missing.
    if (!regularFileFound(name.file)) {
        return Refusal{std::string(text::FileNotFound)};
    }
    switch (name.kind) {
    case SourceKind::StockData:
        return MagicSource{name, ReadStockBlock(name.file, name.track), std::nullopt};
    case SourceKind::TrackFile: {
        std::optional<MagicBlock> block = customBlockOfTrackFile(name.file);
        if (!block) {
            return Refusal{std::string(text::NoCustomMagicData)};
        }
        return MagicSource{name, std::move(*block), std::nullopt};
    }
    case SourceKind::MagicFile: {
        const std::vector<std::uint8_t> contents = readTextFile(name.file);
        const Refusable<std::vector<std::uint8_t>> compiled = compileMagicText(contents, name.given);
        if (!compiled) {
            return Refusal{compiled.refusal()};
        }
        return MagicSource{name, bareBlockOf(*compiled), readDescriptions(contents)};
    }
    }
    // Reached only for a kind value outside the three handled cases.
    return Refusal{std::string(text::FileNotFound)};
}

const Descriptions& descriptionsFor(const MagicSource& source, const std::optional<Descriptions>& asked,
                                    const Descriptions& settings) {
    if (asked) {
        return *asked;
    }
    // The returned reference points into source, asked or settings, so the caller must keep all
    // three alive while it is used.
    return source.ownDescriptions ? *source.ownDescriptions : settings;
}

} // namespace vantor
