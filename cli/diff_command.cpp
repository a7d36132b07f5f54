/*
 * Runs the "diff" command: it loads two sources, compares their magic blocks value by value and
 * bump table entry by entry, and prints the differences as aligned text or as one JSON object.
 * runDiff reads the descriptions first, then both sources, then picks which descriptions label the
 * values before it compares. The exit code tells equal, different and unreadable apart in both
 * formats.
 */
#include "cli/diff_command.hpp"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_setup.hpp"
#include "cli/command_steps.hpp"
#include "cli/json_writer.hpp"
#include "core/messages/stream_messages.hpp"
#include "core/operations/magic_comparison.hpp"

namespace vantor::cli {

namespace {

// Shows a bump entry as its two numbers joined by a comma, such as 3,7, or as none when that side
// has no entry at that index.
std::string entryText(const std::optional<BumpEntry>& entry) {
    return entry ? std::to_string(entry->first) + "," + std::to_string(entry->second) : "none";
}

// A missing entry becomes JSON null, and a present one a two-number array such as [3,7].
void writeEntry(JsonWriter& json, const std::optional<BumpEntry>& entry) {
    if (!entry) {
        json.null();
        return;
    }
    json.beginArray();
    json.value(entry->first);
    json.value(entry->second);
    json.endArray();
}

void writeJson(JsonWriter& json, const MagicSource& a, const MagicSource& b,
               const MagicComparison& comparison, const Descriptions& descriptions) {
    json.beginObject();
    json.key("a");
    json.value(a.name.given);
    json.key("b");
    json.value(b.name.given);
    json.key("values");
    json.beginArray();
    for (const ValueDifference& difference : comparison.values) {
        json.beginObject();
        json.key("number");
        json.value(difference.number);
        json.key("description");
        // Value numbers count from 1 while descriptions are indexed from 0, so value 1 takes
        // descriptions[0].
        json.value(descriptions[static_cast<std::size_t>(difference.number - 1)]);
        json.key("a");
        json.value(difference.a);
        json.key("b");
        json.value(difference.b);
        json.endObject();
    }
    json.endArray();
    json.key("bump_table");
    json.beginObject();
    json.key("a_entries");
    // Both entry counts are written even when no entry differs.
    json.value(std::uint64_t{comparison.aEntries});
    json.key("b_entries");
    json.value(std::uint64_t{comparison.bEntries});
    json.key("differing");
    json.beginArray();
    for (const BumpDifference& difference : comparison.bumpEntries) {
        json.beginObject();
        json.key("index");
        // The index is written from 0 here, while the text output shows it from 1.
        json.value(std::uint64_t{difference.index});
        json.key("a");
        writeEntry(json, difference.a);
        json.key("b");
        writeEntry(json, difference.b);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    json.endObject();
    json.finish();
}

void writeText(std::ostream& out, const MagicSource& a, const MagicSource& b,
               const MagicComparison& comparison, const Descriptions& descriptions) {
    // The headers in the style of a unified diff name a and b as the user gave them.
    out << "--- " << a.name.given << "\n+++ " << b.name.given << '\n';
    // One buffer serves every formatted row; snprintf cuts a row longer than 63 characters short
    // instead of writing past the buffer.
    char line[64];
    for (const ValueDifference& difference : comparison.values) {
        // The number is padded to 3 characters and each value to 11, so the rows line up in
        // columns before the description.
        std::snprintf(line, sizeof line, "value %3d  %11d  %11d  ", difference.number, difference.a,
                      difference.b);
        out << line << descriptions[static_cast<std::size_t>(difference.number - 1)] << '\n';
    }
    // With no differing bump entries, the whole table section is left out of the text, counts
    // included.
    if (comparison.bumpEntries.empty()) {
        return;
    }
    out << "bump table: " << comparison.aEntries << " entries in " << a.name.given << ", "
        << comparison.bEntries << " in " << b.name.given << '\n';
    for (const BumpDifference& difference : comparison.bumpEntries) {
        // The index is shown from 1, so stored index 0 prints as entry 1.
        std::snprintf(line, sizeof line, "entry %3zu  %11s  %11s\n", difference.index + 1,
                      entryText(difference.a).c_str(), entryText(difference.b).c_str());
        out << line;
    }
}

} // namespace

int runDiff(std::string_view a, std::string_view b, const DescriptionOptions& descriptions,
            OutputFormat format, std::ostream& out, std::ostream& err) {
    StreamMessages messages(err);
    const std::optional<DescriptionSources> described = readDescriptionSources(descriptions, messages);
    if (!described) {
        return DiffTrouble;
    }
    const std::optional<MagicSource> sourceA = loadNamedSource(a, messages);
    const std::optional<MagicSource> sourceB = loadNamedSource(b, messages);
    if (!sourceA || !sourceB) {
        return DiffTrouble;
    }
    // A magic data file among the two brings its descriptions, the first one first.
    const Descriptions& shown = described->asked ? *described->asked
                                : sourceA->ownDescriptions
                                    ? *sourceA->ownDescriptions
                                    : descriptionsFor(*sourceB, std::nullopt, described->settings);
    // The comparison runs only after both sources have loaded, and shown stays bound to
    // descriptions held by described, sourceA or sourceB, all of which are alive here.
    const MagicComparison comparison = compareBlocks(sourceA->block, sourceB->block);
    // JSON is printed even for equal sources, while the text output prints nothing when they are
    // equal.
    if (format == OutputFormat::Json) {
        JsonWriter json(out);
        writeJson(json, *sourceA, *sourceB, comparison, shown);
    } else if (!comparison.equal()) {
        writeText(out, *sourceA, *sourceB, comparison, shown);
    }
    return comparison.equal() ? 0 : 1;
}

void setupDiff(CommandSetup& commands, const std::string& settingsFile) {
    struct Options {
        std::string a;
        std::string b;
        bool json = false;
        std::string descriptionsFile;
    };
    // Shared so that the run callback still reaches the values the parser fills in after this
    // function returns.
    const auto options = std::make_shared<Options>();
    CommandSetup& diff =
        commands.command("diff", "Print the values and bump entries in which two sources differ");
    diff.text("A", options->a, "Track file, magic data file or EXE@N", Presence::Required);
    diff.text("B", options->b, "Track file, magic data file or EXE@N", Presence::Required);
    diff.flag("--json", options->json, "Print JSON");
    diff.text("--descriptions", options->descriptionsFile,
              "Magic data file whose value lines give the descriptions", Presence::Optional, "MAGIC");
    diff.run([options, &settingsFile] {
        return runDiff(options->a, options->b, {pathOf(settingsFile), pathOf(options->descriptionsFile)},
                       options->json ? OutputFormat::Json : OutputFormat::Text, std::cout, std::cerr);
    });
}

} // namespace vantor::cli
