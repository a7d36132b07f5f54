/*
 * Carries out the "set" command. It parses each NUMBER=VALUE into a ValueChange, optionally reads
 * a bump table text file, and applies both to a track file or a magic data file, choosing by the
 * target's name. A bad assignment, having nothing to change, and a target that names the game
 * executable's stock data are all usage errors, found before any file is opened. Later failures
 * pass through namingFailures and reportingIoErrors, so each message names a file.
 */
#include "cli/set_command.hpp"

#include <charconv>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_setup.hpp"
#include "cli/command_steps.hpp"
#include "cli/file_messages.hpp"
#include "core/formats/bump_table_text.hpp"
#include "core/formats/magic_file.hpp"
#include "core/messages/stream_messages.hpp"
#include "core/messages/texts.hpp"
#include "core/operations/magic_file_edit.hpp"
#include "core/operations/magic_source.hpp"
#include "core/operations/track_block_edit.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/io_error.hpp"
#include "core/platform/platform.hpp"
#include "core/util/integer_text.hpp"

namespace vantor::cli {

namespace {

// An integer as typed: the program's integer rule, or a decimal number beyond 32 bits, which the
// range check then refuses rather than cutting it.
std::optional<std::int64_t> typedValue(std::string_view text) {
    // parseInteger is tried first; only when it refuses does the plain decimal parse run. For
    // example, "5000000000" comes back as that 64-bit number, so the range check refuses it
    // instead of cutting it to 32 bits.
    if (const auto value = parseInteger(text)) {
        return *value;
    }
    // from_chars accepts no leading plus, so one is dropped and "+12" becomes 12; a minus sign is
    // left for from_chars to read.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text, a number that overflows 64 bits and trailing characters such as "12x" all give
    // nullopt.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<ValueChange> parsedAssignment(std::string_view assignment) {
    // The text is split at the first '='; for example, "3=4=5" leaves the value text "4=5", which
    // is refused.
    const auto equals = assignment.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const auto number = parseInteger(assignment.substr(0, equals));
    const auto value = typedValue(assignment.substr(equals + 1));
    // Value numbers outside 1 to MagicValueCount are refused here, before any file is read.
    if (!number || *number < 1 || *number > MagicValueCount || !value) {
        return std::nullopt;
    }
    return ValueChange{*number, *value};
}

} // namespace

int runSet(const std::filesystem::path& target, const std::vector<std::string>& assignments,
           const std::filesystem::path& bumpTableFile, std::ostream& err) {
    StreamMessages messages(err);
    FileMessages targetMessages(messages, platform::utf8FromPath(target));
    std::vector<ValueChange> changes;
    for (const std::string& assignment : assignments) {
        const auto change = parsedAssignment(assignment);
        // The first bad assignment ends the command with UsageError, and none of the assignments
        // is applied.
        if (!change) {
            messages.show(MessageKind::Error, "\"" + assignment +
                                                  "\" is not NUMBER=VALUE with a value number from 1 to 130 "
                                                  "and an integer value.");
            return UsageError;
        }
        changes.push_back(*change);
    }
    // An empty bumpTableFile path means --bump-table was not given; with no assignments either,
    // there is nothing to do.
    if (changes.empty() && bumpTableFile.empty()) {
        messages.show(MessageKind::Error, "Nothing to set: give NUMBER=VALUE or --bump-table FILE.");
        return UsageError;
    }
    // The target is classified by the same naming rule that sources use, so an EXE@N target is
    // refused here; a name the rule refuses goes on to be edited as a file.
    const Refusable<SourceName> name = nameSource(platform::utf8FromPath(target));
    if (name && name->kind == SourceKind::StockData) {
        targetMessages.show(MessageKind::Error,
                            "the game executable is never written; set changes a track file "
                            "or a magic data file.");
        return UsageError;
    }
    // A failure names its file, the bump table's too; one that names none is the target's.
    return reportingIoErrors(messages, [&] {
        return namingFailures(target, [&] {
            std::optional<std::vector<BumpEntry>> bumpTable;
            // The bump table is read and parsed completely before the target is touched, so a
            // missing or malformed table gives 1 and leaves the target unchanged.
            if (!bumpTableFile.empty()) {
                FileMessages bumpMessages(messages, platform::utf8FromPath(bumpTableFile));
                if (!regularFileFound(bumpTableFile)) {
                    bumpMessages.show(MessageKind::Error, text::FileNotFound);
                    return 1;
                }
                Refusable<std::vector<BumpEntry>> parsed = parseBumpTableText(readTextFile(bumpTableFile));
                if (!parsed) {
                    bumpMessages.show(MessageKind::Error, parsed.refusal());
                    return 1;
                }
                // bumpTable stays nullopt when no file was given, and it is passed to the edit
                // that way.
                bumpTable = std::move(*parsed);
            }
            // The choice rests only on isMagicFileName; any other name is edited as a track file.
            const EditResult result = isMagicFileName(target)
                                          ? SetMagicFileValues(target, changes, bumpTable, targetMessages)
                                          : SetTrackValues(target, changes, bumpTable, targetMessages);
            return result == EditResult::Changed ? 0 : 1;
        });
    });
}

void setupSet(CommandSetup& commands) {
    struct Options {
        std::string target;
        std::vector<std::string> assignments;
        std::string bumpTableFile;
    };
    // Shared for the same reason as in the other commands: the run closure reads these fields
    // after parsing has filled them.
    const auto options = std::make_shared<Options>();
    CommandSetup& set =
        commands.command("set", "Change values and the bump table of a track file or a magic data file");
    set.text("TARGET", options->target, "Track file or magic data file (*.md2, *.md)", Presence::Required);
    set.texts("NUMBER=VALUE", options->assignments, "Value number 1 to 130 and its new value");
    set.text("--bump-table", options->bumpTableFile,
             "Text file of FIRST,SECOND lines that replaces the bump table", Presence::Optional, "FILE");
    set.run([options] {
        return runSet(pathOf(options->target), options->assignments, pathOf(options->bumpTableFile),
                      std::cerr);
    });
}

} // namespace vantor::cli
