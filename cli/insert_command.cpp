/*
 * Carries out the "insert" command. setupInsert registers the track, magic and backup options on a
 * shared Options object and gives a closure that calls runInsert once the command line is parsed.
 * runInsert checks that both named files exist, then compiles the magic file into the track.
 * Messages go to the error stream, and reportingIoErrors reports any IoError raised while this
 * runs.
 */
#include "cli/insert_command.hpp"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_setup.hpp"
#include "cli/command_steps.hpp"
#include "core/messages/stream_messages.hpp"

namespace vantor::cli {

int runInsert(const std::filesystem::path& track, const std::filesystem::path& magic, BackupChoice backup,
              std::ostream& err) {
    StreamMessages messages(err);
    return reportingIoErrors(messages, [&] {
        // Both files are checked before anything is inserted, so a missing one leaves the track
        // untouched and gives 1.
        if (!namedFileFound(track, messages) || !namedFileFound(magic, messages)) {
            return 1;
        }
        return InsertMagicFile(magic, track, backup, messages) == InsertResult::Inserted ? 0 : 1;
    });
}

void setupInsert(CommandSetup& commands) {
    struct Options {
        std::string track;
        std::string magic;
        bool backup = false;
    };
    // The setup binds the Options fields by reference, and the run closure keeps the shared object
    // alive after this function returns, so the parsed values are still there when the work runs.
    const auto options = std::make_shared<Options>();
    CommandSetup& insert =
        commands.command("insert", "Compile a magic data file into a track file's custom magic data");
    insert.text("TRACK", options->track, "Track file (*.dat)", Presence::Required);
    insert.text("MAGIC", options->magic, "Magic data file (*.md2)", Presence::Required);
    insert.flag("--backup", options->backup,
                "Copy the track file to the same name with the extension .bak first");
    insert.run([options] {
        return runInsert(pathOf(options->track), pathOf(options->magic),
                         options->backup ? BackupChoice::CopyToBak : BackupChoice::None, std::cerr);
    });
}

} // namespace vantor::cli
