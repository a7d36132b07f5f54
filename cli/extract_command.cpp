/*
 * Runs the "extract" command, which writes a track file's custom magic data as a magic data file,
 * either one track to a named output or many tracks into a folder. runExtract checks the track and
 * then hands the block to writeMagicOutput, which refuses an output that is also an input.
 * runExtractAll first checks the output names for clashes, then creates the folder, then calls
 * runExtract for each track. The setup's callback reads the descriptions once and picks the mode
 * by whether --output-dir was given.
 */
#include "cli/extract_command.hpp"

#include <algorithm>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/cli_texts.hpp"
#include "cli/command_setup.hpp"
#include "cli/command_steps.hpp"
#include "cli/desktop_settings.hpp"
#include "cli/output_folder.hpp"
#include "core/formats/track_file.hpp"
#include "core/formats/track_layout.hpp"
#include "core/messages/stream_messages.hpp"
#include "core/messages/texts.hpp"
#include "core/platform/platform.hpp"

namespace vantor::cli {

int runExtract(const std::filesystem::path& track, const std::filesystem::path& output,
               const SettingsDescriptions& descriptions, std::ostream& err) {
    StreamMessages messages(err);
    // The existence and custom-data checks come first, so nothing is written for a missing track
    // or one without custom data.
    return reportingIoErrors(messages, [&] {
        if (!namedFileFound(track, messages)) {
            return 1;
        }
        if (!holdsCustomMagicData(track)) {
            messages.show(MessageKind::Error, text::NoCustomMagicData);
            return 1;
        }
        return writeMagicOutput(readCustomMagicBlock(track), descriptions, output, track, messages);
    });
}

int runExtractAll(const std::vector<std::filesystem::path>& tracks, const std::filesystem::path& outputFolder,
                  const SettingsDescriptions& descriptions, std::ostream& err) {
    StreamMessages messages(err);
    std::set<std::filesystem::path> outputs;
    for (const std::filesystem::path& track : tracks) {
        // Clashes are found by stem alone, so a/x.dat and b/x.dat both map to x.md2, and the whole
        // run is refused before the folder is made.
        if (!outputs.insert(std::filesystem::path(track.stem()) += ".md2").second) {
            messages.show(MessageKind::Error, platform::utf8FromPath(track) +
                                                  ": another track of the same name would write " +
                                                  platform::utf8FromPath(outputFolder / track.stem()) +
                                                  ".md2 too; nothing was written.");
            return 1;
        }
    }
    // The folder is created only after every name has passed, so a refused run leaves no new
    // folder behind.
    if (!createOutputFolder(outputFolder, messages)) {
        return 1;
    }
    int exitCode = 0;
    for (const std::filesystem::path& track : tracks) {
        // Each track is tried even after one fails, and the highest code counts; for example, 0,
        // 1, 0 gives 1.
        exitCode = std::max(exitCode,
                            runExtract(track, outputFolder / (std::filesystem::path(track.stem()) += ".md2"),
                                       descriptions, err));
    }
    return exitCode;
}

void setupExtract(CommandSetup& commands, const std::string& settingsFile) {
    struct Options {
        std::vector<std::string> files;
        std::string folder;
    };
    const auto options = std::make_shared<Options>();
    CommandSetup& extract = commands.command(
        "extract", "Write a track file's custom magic data as a magic data file: TRACK OUTPUT, or "
                   "TRACK... --output-dir DIR for NAME.md2 in DIR");
    extract.texts("TRACK", options->files,
                  "Track file (*.dat), then the magic data file to write (*.md2), - for standard output",
                  Presence::Required);
    extract.text("--output-dir", options->folder,
                 "Write each TRACK as NAME.md2 into this folder, created when missing", Presence::Optional,
                 "DIR");
    extract.run([options, &settingsFile] {
        // The descriptions are read once for all tracks, before any track is looked at.
        const SettingsDescriptions descriptions = settingsDescriptions(settingsFile);
        // With --output-dir every positional argument is a track; without it, exactly TRACK and
        // OUTPUT must be given.
        if (!options->folder.empty()) {
            return runExtractAll(pathsOf(options->files), pathOf(options->folder), descriptions, std::cerr);
        }
        if (options->files.size() != 2) {
            std::cerr << text::ExtractUsage << '\n';
            return UsageError;
        }
        return runExtract(pathOf(options->files[0]), pathOf(options->files[1]), descriptions, std::cerr);
    });
}

} // namespace vantor::cli
