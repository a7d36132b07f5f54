#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/formats/magic_block.hpp"
#include "core/formats/magic_file.hpp"
#include "core/messages/refusable.hpp"

namespace vantor {

// Where a block of magic data is read from.
enum class SourceKind { TrackFile, MagicFile, StockData };

struct SourceName {
    SourceKind kind = SourceKind::TrackFile;
    // The track file, the magic data file or the game executable.
    std::filesystem::path file;
    // The track number 1 to 17 of stock data.
    int track = 0;
    // The name as given, which every message and output names the source by.
    std::string given;
};

// A name that is an existing file is that file: a magic data file by its extension, else a track
// file. Otherwise EXE@N names the stock data of track N (the strict integer rule, 1 to 17) of the
// game executable EXE; anything else is a file that will be found missing. Refused for EXE@N
// with a whole number N that names no track.
Refusable<SourceName> nameSource(std::string_view given);

struct MagicSource {
    SourceName name;
    MagicBlock block;
    // The descriptions on a magic data file's value lines.
    std::optional<Descriptions> ownDescriptions;
};

// Reads the block of a source: a track's custom block, a magic data file compiled exactly as an
// insertion compiles it, or the stock block from the executable. Refused, with the system's text,
// for a source that holds no readable block: "File not found!", a track without custom magic
// data, a file that the compiler refuses. Raises IoError.
Refusable<MagicSource> loadSource(const SourceName& name);

// The descriptions shown beside a source's values: those asked for, else a magic data file's own,
// else those of the settings.
const Descriptions& descriptionsFor(const MagicSource& source, const std::optional<Descriptions>& asked,
                                    const Descriptions& settings);

} // namespace vantor
