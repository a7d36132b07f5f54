/*
 * Checks a magic data file or a track file and, when a reference source is given, adds what
 * differs from it. checkFileContents and checkFile choose the check by file name and run the
 * file's own check. They then take the block the file holds, compiled from text or read from a
 * track's custom magic data, and work out where each value and bump entry sits: lines for magic
 * text, byte offsets for a track. addDifferences merges compareWithReference's findings into the
 * file's own findings. It marks those at or behind a shift the own check named as following from
 * it, and sorts the merged list by place again.
 */
#include "core/checks/file_check.hpp"

#include <algorithm>
#include <tuple>

#include "core/checks/magic_file_check.hpp"
#include "core/checks/reference_check.hpp"
#include "core/checks/track_file_check.hpp"
#include "core/formats/magic_file.hpp"
#include "core/formats/track_layout.hpp"
#include "core/operations/magic_source.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/io_error.hpp"
#include "core/util/little_endian.hpp"
#include "core/util/text_lines.hpp"

namespace vantor {

namespace {

// Value k is always placed at line ValueLineOffset + k, whether or not the file has that many
// lines. A bump entry is placed at each non-empty line from FirstBumpLine on, as the compiler
// reads them.
DataPlaces magicFilePlaces(std::span<const std::uint8_t> contents) {
    DataPlaces places;
    for (int k = 1; k <= MagicValueCount; ++k) {
        places.values.push_back(static_cast<std::uint64_t>(ValueLineOffset + k));
    }
    TextLines lines(contents);
    while (!lines.atEnd()) {
        // next() sits first in the condition so that it runs for every line and advances the
        // reader; lineNumber() then names the line just read.
        const bool bumpLine = !lines.next().empty() && lines.lineNumber() >= FirstBumpLine;
        if (bumpLine) {
            places.bumpEntries.push_back(static_cast<std::uint64_t>(lines.lineNumber()));
        }
    }
    // The table ends behind the last line read, but never before FirstBumpLine, so a file that
    // ends among its values still puts the end where bump lines begin.
    places.tableEnd = static_cast<std::uint64_t>(std::max(lines.lineNumber() + 1, FirstBumpLine));
    return places;
}

// The values start behind the marker, at the header's area start plus AreaBias. Bump entries
// follow the ValueAreaSize bytes of values, BumpEntrySize bytes each. Only the 4 bytes at
// AreaStartOffset are read from header, so checkFile can pass just the first TrackHeaderSize
// bytes.
DataPlaces trackPlaces(std::span<const std::uint8_t> header, const MagicBlock& block) {
    DataPlaces places;
    places.kind = DataPlaces::Kind::Offset;
    const std::uint64_t values = readU32(header, AreaStartOffset) + AreaBias + MagicMarker.size();
    for (int k = 1; k <= MagicValueCount; ++k) {
        places.values.push_back(values + valueSlot(k).offset);
    }
    for (std::size_t i = 0; i < block.bumpEntryCount(); ++i) {
        places.bumpEntries.push_back(values + ValueAreaSize + i * BumpEntrySize);
    }
    places.tableEnd = values + ValueAreaSize + block.bumpEntryCount() * BumpEntrySize;
    return places;
}

const Descriptions* evidenceDescriptions(const CheckContext& context) {
    // A reference that has descriptions of its own takes the place of the settings' descriptions,
    // which may themselves be null.
    return context.reference != nullptr && context.reference->ownDescriptions
               ? &*context.reference->ownDescriptions
               : context.settingsDescriptions;
}

// The differences from the reference; those at or behind the start of a shift already named
// follow from it.
void addDifferences(std::vector<Finding>& findings, const MagicBlock& block, const MagicBlock& reference,
                    const DataPlaces& places, const std::string& file) {
    FindingList differences(file);
    compareWithReference(block, reference, places, differences);
    // The smallest followsFrom among the file's own findings is taken as the shift's start.
    std::optional<int> shiftStart;
    for (const Finding& finding : findings) {
        if (finding.followsFrom && (!shiftStart || *finding.followsFrom < *shiftStart)) {
            shiftStart = finding.followsFrom;
        }
    }
    for (Finding& difference : differences.take()) {
        // Only differences placed by line can follow from a shift; a track's differences carry
        // offsets and are never marked.
        if (shiftStart && difference.line && *difference.line >= *shiftStart) {
            difference.followsFrom = shiftStart;
        }
        findings.push_back(std::move(difference));
    }
    // The sort is stable, so at one place the file's own findings stay ahead of the differences.
    // Optional ordering puts findings without a line, such as a track's offset findings, before
    // any lined one.
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return std::tie(a.line, a.offset) < std::tie(b.line, b.offset);
    });
}

// The block the checked contents give, as an insertion or an extraction reads it; none when they
// give none.
std::optional<MagicBlock> blockOf(std::span<const std::uint8_t> contents, bool magicFile) {
    if (magicFile) {
        // A refused file gives no block: a bump value 65535 too, which the insertion refuses.
        const Refusable<std::vector<std::uint8_t>> compiled = compileMagicText(contents, {});
        // A file the compiler refuses gives no block, so no differences are added and only the
        // text check's findings remain.
        if (!compiled) {
            return std::nullopt;
        }
        return bareBlockOf(*compiled);
    }
    try {
        // Only a track that planSplice accepts and that holds custom magic data gives a block; any
        // other track gets no reference comparison.
        if (planSplice(contents, 0) && holdsCustomMagicData(contents)) {
            return readCustomMagicBlock(contents);
        }
    } catch (const IoError&) {
        // The track's own findings tell why its block cannot be read.
    }
    return std::nullopt;
}

} // namespace

std::vector<Finding> checkFileContents(std::span<const std::uint8_t> contents, const std::string& file,
                                       const CheckContext& context) {
    // The name alone decides which check runs, whatever the bytes are.
    const bool magicFile = isMagicFileName(file);
    const MagicSource* reference = context.reference;
    std::vector<Finding> findings =
        magicFile ? checkMagicText(contents, file,
                                   {evidenceDescriptions(context), reference ? &reference->block : nullptr})
                  : checkTrackContents(contents, file);
    if (reference == nullptr) {
        return findings;
    }
    if (const std::optional<MagicBlock> block = blockOf(contents, magicFile)) {
        // The places come from the contents' own layout, so each difference is named at the line
        // or offset the same reading uses.
        addDifferences(findings, *block, reference->block,
                       magicFile ? magicFilePlaces(contents) : trackPlaces(contents, *block), file);
    }
    return findings;
}

std::vector<Finding> checkFile(const std::filesystem::path& path, const std::string& file,
                               const CheckContext& context) {
    if (isMagicFileName(file)) {
        // A magic data file is read whole and checked as contents, so both entry points give the
        // same findings for it.
        return checkFileContents(readTextFile(path), file, context);
    }
    std::vector<Finding> findings = checkTrackFile(path, file);
    if (context.reference == nullptr) {
        return findings;
    }
    try {
        // Only the header is read here, since trackPlaces needs only the area start; the custom
        // block is read from the path on its own.
        const std::vector<std::uint8_t> header = readFileRange(path, 0, TrackHeaderSize);
        if (holdsCustomMagicData(path)) {
            const MagicBlock block = readCustomMagicBlock(path);
            addDifferences(findings, block, context.reference->block, trackPlaces(header, block), file);
        }
    } catch (const IoError&) {
        // The track's own findings tell why its block cannot be read.
    }
    return findings;
}

} // namespace vantor
