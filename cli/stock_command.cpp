/*
 * Writes a track's stock magic data from the game executable as a magic data file. runStock checks
 * the number, confirms the executable exists, reads the stock block and writes it, with the file
 * work wrapped by reportingIoErrors. runStockInto covers the folder and "all" cases by calling
 * runStock once per track with a path in the folder, and stops at the first nonzero exit code.
 * setupStock binds the arguments to a shared Options struct. When the command runs, it rejects
 * conflicting OUTPUT, --output-dir and "all" combinations, then picks one of the two functions.
 */
#include "cli/stock_command.hpp"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_texts.hpp"
#include "cli/command_setup.hpp"
#include "cli/command_steps.hpp"
#include "cli/desktop_settings.hpp"
#include "cli/output_folder.hpp"
#include "core/formats/game_executable.hpp"
#include "core/messages/stream_messages.hpp"
#include "core/util/integer_text.hpp"

namespace vantor::cli {

int runStock(const std::filesystem::path& exe, std::string_view number, const std::filesystem::path& output,
             const SettingsDescriptions& descriptions, std::ostream& err) {
    StreamMessages messages(err);
    // parseInteger gives none for text that is no whole number, and isStockTrack then bounds the
    // result. So "0" or "18" get the same usage message as "abc".
    const std::optional<std::int32_t> track = parseInteger(number);
    if (!track || !isStockTrack(*track)) {
        messages.show(MessageKind::Error,
                      "\"" + std::string(number) +
                          "\" is not a track number; NUMBER is a whole number from 1 to 17.");
        return UsageError;
    }
    // The lambda's return value becomes the exit code, and the file operations inside it run under
    // reportingIoErrors, which reports their failure through messages.
    return reportingIoErrors(messages, [&] {
        if (!namedFileFound(exe, messages)) {
            return 1;
        }
        const MagicBlock block = ReadStockBlock(exe, *track);
        // An empty output means the default name stockFileName gives for the track, written to the
        // current folder.
        return writeMagicOutput(block, descriptions,
                                output.empty() ? std::filesystem::path(stockFileName(*track)) : output, exe,
                                messages);
    });
}

int runStockInto(const std::filesystem::path& exe, std::string_view number,
                 const std::filesystem::path& outputFolder, const SettingsDescriptions& descriptions,
                 std::ostream& err) {
    const bool all = number == "all";
    const std::optional<std::int32_t> track = parseInteger(number);
    // An invalid number other than "all" goes to runStock with no output, which prints the usual
    // usage message and returns UsageError, before any folder is created.
    if (!all && (!track || !isStockTrack(*track))) {
        return runStock(exe, number, {}, descriptions, err);
    }
    StreamMessages messages(err);
    // An empty folder means the current folder, which needs no creating; stockFileName is then
    // joined onto an empty path.
    if (!outputFolder.empty() && !createOutputFolder(outputFolder, messages)) {
        return 1;
    }
    // For "all" the loop runs from 1 to ExeTrackCount, otherwise once for the single track. The
    // conditional never dereferences track when all is true, where track may be none.
    for (int n = all ? 1 : *track; n <= (all ? ExeTrackCount : *track); ++n) {
        // Each track is passed back as text, so runStock parses and range-checks it again and
        // gives it its own StreamMessages on err.
        const int exitCode =
            runStock(exe, std::to_string(n), outputFolder / stockFileName(n), descriptions, err);
        if (exitCode != 0) {
            return exitCode;
        }
    }
    return 0;
}

void setupStock(CommandSetup& commands, const std::string& settingsFile) {
    struct Options {
        std::string exe;
        std::string number;
        std::string output;
        std::string folder;
    };
    // The run lambda holds the shared Options by value and settingsFile by reference, so the
    // string passed in must live until the command runs.
    const auto options = std::make_shared<Options>();
    CommandSetup& stock =
        commands.command("stock", "Write a track's stock magic data from the game executable");
    stock.text("EXE", options->exe, "Game executable (KX7_2000.EXE)", Presence::Required);
    stock.text("NUMBER", options->number, "Track number, 1 to 17, or all", Presence::Required);
    stock.text("OUTPUT", options->output,
               "Magic data file to write (default magic2k_NN.md2), - for standard output");
    stock.text("--output-dir", options->folder, "Write magic2k_NN.md2 into this folder, created when missing",
               Presence::Optional, "DIR");
    stock.run([options, &settingsFile] {
        // The descriptions are read only when the command runs, once parsing has filled
        // settingsFile.
        const SettingsDescriptions descriptions = settingsDescriptions(settingsFile);
        // OUTPUT and --output-dir both name where to write, so together they conflict; "all" with
        // one OUTPUT file is refused because every track would go to the same file.
        if (!options->folder.empty() && !options->output.empty()) {
            std::cerr << text::StockOutputTwice << '\n';
            return UsageError;
        }
        if (options->number == "all" && !options->output.empty()) {
            std::cerr << text::StockAllToOneFile << '\n';
            return UsageError;
        }
        // Both "all" and a given folder take the folder route, and an empty folder there means the
        // current folder.
        if (options->number == "all" || !options->folder.empty()) {
            return runStockInto(pathOf(options->exe), options->number, pathOf(options->folder), descriptions,
                                std::cerr);
        }
        return runStock(pathOf(options->exe), options->number, pathOf(options->output), descriptions,
                        std::cerr);
    });
}

} // namespace vantor::cli
