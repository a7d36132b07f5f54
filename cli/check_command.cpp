/*
 * Runs the "check" command: it reads the value descriptions and, when --against names one, a
 * reference source, then checks each named file and prints its findings as text lines or as one
 * JSON array. runCheck owns the message stream and the JSON writer that all files share, and each
 * file's messages pass through a FileMessages that puts the file's name in front. setupCheck binds
 * the arguments into a shared Options object, and the run callback reads it only after parsing has
 * filled it.
 */
#include "cli/check_command.hpp"

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_setup.hpp"
#include "cli/command_steps.hpp"
#include "cli/file_messages.hpp"
#include "cli/json_writer.hpp"
#include "core/checks/file_check.hpp"
#include "core/checks/leftover_check.hpp"
#include "core/messages/stream_messages.hpp"
#include "core/messages/texts.hpp"
#include "core/operations/magic_source.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/platform.hpp"

namespace vantor::cli {

namespace {

void writeText(std::ostream& out, const Finding& finding) {
    out << finding.file;
    if (finding.line) {
        out << ':' << *finding.line;
    }
    out << ": " << severityName(finding.severity) << ": " << finding.message;
    if (finding.followsFrom) {
        out << " (follows from line " << *finding.followsFrom << ')';
    }
    out << '\n';
}

// The reference key is written only when a reference source was loaded, and it names that source
// as the user gave it.
void writeJson(JsonWriter& json, const Finding& finding, const MagicSource* reference) {
    json.beginObject();
    json.key("file");
    json.value(finding.file);
    json.key("line");
    json.value(finding.line);
    json.key("offset");
    json.value(finding.offset);
    json.key("severity");
    json.value(severityName(finding.severity));
    json.key("message");
    json.value(finding.message);
    json.key("follows_from");
    json.value(finding.followsFrom);
    if (reference != nullptr) {
        json.key("reference");
        json.value(reference->name.given);
    }
    json.endObject();
}

} // namespace

int runCheck(const std::vector<std::filesystem::path>& files, const CheckOptions& options,
             OutputFormat format, std::ostream& out, std::ostream& err) {
    StreamMessages messages(err);
    const std::optional<DescriptionSources> described =
        readDescriptionSources({options.settingsFile, {}}, messages);
    // A failed description read, or a named reference that cannot be loaded, ends the run before
    // any file is checked. The assignment inside the condition keeps the loaded source so that the
    // context can point into it.
    std::optional<MagicSource> reference;
    if (!described ||
        (!options.against.empty() && !(reference = loadNamedSource(options.against, messages)))) {
        return CheckUnreadable;
    }
    // The context holds pointers into described and reference, so both must outlive the loop
    // below.
    const CheckContext context{&described->settings, reference ? &*reference : nullptr};
    JsonWriter json(out);
    // The array is opened once, before any file, so the findings of every file land in a single
    // JSON list. It is closed at the end even when some files were unreadable.
    if (format == OutputFormat::Json) {
        json.beginArray();
    }
    int exitCode = 0;
    for (const std::filesystem::path& file : files) {
        FileMessages fileMessages(messages, platform::utf8FromPath(file));
        // reportingIoErrors turns an IoError from any step into an error message and 1, which
        // counts as an unreadable file below.
        const int read = reportingIoErrors(fileMessages, [&] {
            if (!regularFileFound(file)) {
                fileMessages.show(MessageKind::Error, text::FileNotFound);
                return 1;
            }
            std::vector<Finding> findings = checkFile(file, platform::utf8FromPath(file), context);
            // Leftover findings are appended after the file's own, so they print after them.
            for (Finding& leftover : leftoverFindings(file)) {
                findings.push_back(std::move(leftover));
            }
            for (const Finding& finding : findings) {
                // Notes never raise the exit code, while any error or warning makes it at least 1.
                if (finding.severity != Severity::Note) {
                    exitCode = std::max(exitCode, 1);
                }
                if (format == OutputFormat::Json) {
                    writeJson(json, finding, context.reference);
                } else {
                    writeText(out, finding);
                }
            }
            return 0;
        });
        // An unreadable file sets CheckUnreadable, and later files cannot lower it, because
        // findings only take the max with 1.
        if (read != 0) {
            exitCode = CheckUnreadable;
        }
    }
    if (format == OutputFormat::Json) {
        json.endArray();
        json.finish();
    }
    return exitCode;
}

void setupCheck(CommandSetup& commands, const std::string& settingsFile) {
    struct Options {
        std::vector<std::string> files;
        bool json = false;
        std::string against;
    };
    // Shared so that the run callback, which outlives this function, still reaches the values the
    // parser fills in.
    const auto options = std::make_shared<Options>();
    CommandSetup& check = commands.command(
        "check",
        "Find what the lenient readers would silently get wrong in magic data files and track files");
    check.texts("FILE", options->files, "Magic data file (*.md2, *.md) or track file", Presence::Required);
    check.flag("--json", options->json, "One JSON list of findings");
    check.text("--against", options->against,
               "Track file, magic data file or EXE@N the files were made from, to compare with",
               Presence::Optional, "REFERENCE");
    // settingsFile is captured by reference, so the string passed in must live until the command
    // runs.
    check.run([options, &settingsFile] {
        return runCheck(pathsOf(options->files), {options->against, pathOf(settingsFile)},
                        options->json ? OutputFormat::Json : OutputFormat::Text, std::cout, std::cerr);
    });
}

} // namespace vantor::cli
