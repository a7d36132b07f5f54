/*
 * Prints magic data for the "show" command. runShow first reads the description sources, then
 * loads every named source, keeping the ones that load and noting failures. It then writes each
 * loaded source as a text table or as JSON through JsonWriter. Shown pairs a loaded source with
 * the descriptions chosen for it. Both writers go through value numbers 1 to MagicValueCount and
 * then through the bump table entries.
 */
#include "cli/show_command.hpp"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_setup.hpp"
#include "cli/command_steps.hpp"
#include "cli/json_writer.hpp"
#include "core/formats/value_encoding.hpp"
#include "core/messages/stream_messages.hpp"

namespace vantor::cli {

namespace {

// Shown holds only references, so it is built and used within one pass of the output loop.
struct Shown {
    const MagicSource& source;
    const Descriptions& descriptions;
};

void writeJson(JsonWriter& json, const Shown& shown) {
    const MagicBlock& block = shown.source.block;
    json.beginObject();
    json.key("source");
    json.value(shown.source.name.given);
    json.key("values");
    json.beginArray();
    // Value numbers start at 1 while descriptions are indexed from 0, hence k - 1.
    for (int k = 1; k <= MagicValueCount; ++k) {
        const ValueEncoding encoding = valueSlot(k).encoding;
        json.beginObject();
        json.key("number");
        json.value(k);
        json.key("description");
        json.value(shown.descriptions[static_cast<std::size_t>(k - 1)]);
        json.key("encoding");
        json.value(encodingName(encoding));
        json.key("min");
        // min and max come from the value's encoding, not from the block, so they are the same for
        // every source.
        json.value(rangeOf(encoding).min);
        json.key("max");
        json.value(rangeOf(encoding).max);
        json.key("value");
        json.value(block.value(k));
        json.endObject();
    }
    json.endArray();
    json.key("bump_table");
    json.beginArray();
    // Each bump entry is written as a two-element array [first, second].
    for (std::size_t j = 0; j < block.bumpEntryCount(); ++j) {
        json.beginArray();
        json.value(block.bumpEntry(j).first);
        json.value(block.bumpEntry(j).second);
        json.endArray();
    }
    json.endArray();
    json.endObject();
}

void writeText(std::ostream& out, const Shown& shown) {
    const MagicBlock& block = shown.source.block;
    out << shown.source.name.given << '\n';
    // The 128-byte buffer holds only the fixed-width columns; the description is streamed
    // separately, so its length is not limited by the buffer.
    char line[128];
    std::snprintf(line, sizeof line, "%5s %11s  %-15s  %-24s  %s\n", "value", "", "encoding", "range",
                  "description");
    out << line;
    for (int k = 1; k <= MagicValueCount; ++k) {
        const ValueEncoding encoding = valueSlot(k).encoding;
        const ValueRange range = rangeOf(encoding);
        const std::string rangeText = std::to_string(range.min) + " to " + std::to_string(range.max);
        std::snprintf(line, sizeof line, "%5d %11d  %-15s  %-24s  ", k, block.value(k),
                      std::string(encodingName(encoding)).c_str(), rangeText.c_str());
        out << line << shown.descriptions[static_cast<std::size_t>(k - 1)] << '\n';
    }
    // "entry" is written only when the count is exactly one; 0 and 2 both get "entries".
    out << "bump table: " << block.bumpEntryCount()
        << (block.bumpEntryCount() == 1 ? " entry\n" : " entries\n");
    for (std::size_t j = 0; j < block.bumpEntryCount(); ++j) {
        // Entries are numbered from 1; for example, the first is printed as "    1  12,34". The
        // fields are widened to unsigned to match %u.
        std::snprintf(line, sizeof line, "%5zu  %u,%u\n", j + 1, unsigned{block.bumpEntry(j).first},
                      unsigned{block.bumpEntry(j).second});
        out << line;
    }
}

} // namespace

int runShow(const std::vector<std::string>& sources, const DescriptionOptions& descriptions,
            OutputFormat format, std::ostream& out, std::ostream& err) {
    StreamMessages messages(err);
    // A problem with the descriptions ends the command with 1 before any source is loaded, so
    // nothing is printed.
    const std::optional<DescriptionSources> described = readDescriptionSources(descriptions, messages);
    if (!described) {
        return 1;
    }
    std::vector<MagicSource> loaded;
    int exitCode = 0;
    // A source that fails to load sets the exit code to 1, but the remaining sources are still
    // loaded and shown.
    for (const std::string& given : sources) {
        std::optional<MagicSource> source = loadNamedSource(given, messages);
        if (source) {
            loaded.push_back(std::move(*source));
        } else {
            exitCode = 1;
        }
    }

    JsonWriter json(out);
    // The choice of a list rests on how many names were given, not how many loaded: two names with
    // one failure still print an array holding one object.
    const bool list = sources.size() > 1;
    if (format == OutputFormat::Json && list) {
        json.beginArray();
    }
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        const Shown shown{loaded[i], descriptionsFor(loaded[i], described->asked, described->settings)};
        if (format == OutputFormat::Json) {
            writeJson(json, shown);
        } else {
            // A blank line separates consecutive text tables.
            if (i > 0) {
                out << '\n';
            }
            writeText(out, shown);
        }
    }
    if (format == OutputFormat::Json && list) {
        json.endArray();
    }
    // With one source that failed, nothing at all is printed; with several sources that all
    // failed, "[]" and a newline are still printed.
    if (format == OutputFormat::Json && (list || !loaded.empty())) {
        json.finish();
    }
    return exitCode;
}

void setupShow(CommandSetup& commands, const std::string& settingsFile) {
    struct Options {
        std::vector<std::string> sources;
        bool json = false;
        std::string descriptionsFile;
    };
    const auto options = std::make_shared<Options>();
    CommandSetup& show = commands.command("show", "Print the 130 values and the bump table of magic data");
    show.texts("SOURCE", options->sources,
               "Track file, magic data file (*.md2, *.md) or EXE@N, the stock data of track N",
               Presence::Required);
    show.flag("--json", options->json, "Print JSON");
    show.text("--descriptions", options->descriptionsFile,
              "Magic data file whose value lines give the descriptions", Presence::Optional, "MAGIC");
    // settingsFile is captured by reference, so the work sees the value that --settings received
    // during parsing, which happens after this setup.
    show.run([options, &settingsFile] {
        return runShow(options->sources, {pathOf(settingsFile), pathOf(options->descriptionsFile)},
                       options->json ? OutputFormat::Json : OutputFormat::Text, std::cout, std::cerr);
    });
}

} // namespace vantor::cli
