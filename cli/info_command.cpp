/*
 * Runs the "info" command, which prints a track's info block line by line or, when laps or split
 * points are given, changes those fields and writes the block back. runInfo reads the block, keeps
 * a copy as read, and applies only the given changes to the fields parsed from it.
 */
#include "cli/info_command.hpp"

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_setup.hpp"
#include "cli/command_steps.hpp"
#include "core/formats/info_block.hpp"
#include "core/formats/track_info_fields.hpp"
#include "core/messages/stream_messages.hpp"
#include "core/messages/texts.hpp"
#include "core/platform/io_error.hpp"

namespace vantor::cli {

int runInfo(const std::filesystem::path& track, const InfoChanges& changes, std::ostream& out,
            std::ostream& err) {
    StreamMessages messages(err);
    // This command catches IoError itself rather than through reportingIoErrors, with the same
    // result: the message and exit code 1.
    try {
        if (!namedFileFound(track, messages)) {
            return 1;
        }
        InfoList list;
        std::uint64_t infoStart = 0;
        if (!ReadKX7Info(track, list, infoStart)) {
            // A missing info block is shown as a plain message rather than an error, but it still
            // gives exit code 1.
            messages.show(MessageKind::Plain, text::NoInfoBlock);
            return 1;
        }
        // The block as read goes to WriteKX7Info together with the changed list.
        const InfoList read = list;
        // When no option is given, the block is only printed and never written.
        if (!changes.any()) {
            for (const std::string& line : list.lines()) {
                out << line << '\n';
            }
            return 0;
        }
        TrackInfoFields fields = fieldsFromInfo(list);
        // value_or keeps each field that was not given; an empty --laps is still a given value and
        // goes through as typed.
        fields.laps = changes.laps.value_or(fields.laps);
        fields.split1 = changes.split1.value_or(fields.split1);
        fields.split2 = changes.split2.value_or(fields.split2);
        applyFields(list, fields);
        return WriteKX7Info(track, read, list, messages) ? 0 : 1;
    } catch (const IoError& error) {
        messages.show(MessageKind::Error, error.what());
        return 1;
    }
}

void setupInfo(CommandSetup& commands) {
    struct Options {
        std::string track;
        InfoChanges changes;
    };
    const auto options = std::make_shared<Options>();
    CommandSetup& info =
        commands.command("info", "Print a track's info block, or save changed laps and split points");
    info.text("TRACK", options->track, "Track file (*.dat)", Presence::Required);
    info.givenText("--laps", options->changes.laps, "Laps as typed; empty removes the pair");
    info.givenText("--split1", options->changes.split1, "Split point 1, an integer");
    info.givenText("--split2", options->changes.split2, "Split point 2, an integer");
    info.run([options] { return runInfo(pathOf(options->track), options->changes, std::cout, std::cerr); });
}

} // namespace vantor::cli
