/*
 * Runs the "checksum" command, which compares the checksum stored in a track file with one
 * computed from its contents and, with --fix, rewrites the stored one. runChecksums calls
 * runChecksum for each track and keeps the highest exit code. setupChecksum binds the arguments
 * into a shared Options object that the run callback reads.
 */
#include "cli/checksum_command.hpp"

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_setup.hpp"
#include "cli/command_steps.hpp"
#include "core/formats/track_checksum.hpp"
#include "core/formats/track_rewrite.hpp"
#include "core/messages/messages.hpp"
#include "core/messages/stream_messages.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/io_error.hpp"
#include "core/platform/platform.hpp"

namespace vantor::cli {

int runChecksum(const std::filesystem::path& track, ChecksumAction action, std::ostream& out,
                std::ostream& err) {
    StreamMessages messages(err);
    // Every step runs inside reportingIoErrors, so a read or write failure ends with its message
    // and 1.
    return reportingIoErrors(messages, [&] {
        if (!namedFileFound(track, messages)) {
            return 1;
        }
        const TrackFileChecksums checksums = readTrackChecksums(track);
        // A file shorter than MinimumChecksummedSize is refused before anything is printed to out.
        if (checksums.length < MinimumChecksummedSize) {
            messages.show(MessageKind::Error, platform::utf8FromPath(track) + " is " +
                                                  std::to_string(checksums.length) +
                                                  " bytes long; a track file holds at least 5 bytes.");
            return 1;
        }
        const TrackChecksum& stored = checksums.stored;
        const TrackChecksum& computed = checksums.computed;
        // Both checksums are printed before any verdict, also when they match.
        out << "stored:   " << checksumText(stored) << '\n' << "computed: " << checksumText(computed) << '\n';
        if (stored == computed) {
            return 0;
        }
        // Only Fix rewrites the file, and a successful renewal counts as success even though the
        // stored value differed.
        if (action == ChecksumAction::Fix) {
            if (!renewTrackChecksum(track)) {
                messages.show(MessageKind::Error,
                              "Unable to write the checksum of " + platform::utf8FromPath(track));
                return 1;
            }
            out << "renewed\n";
            return 0;
        }
        messages.show(MessageKind::Error,
                      "The checksum of " + platform::utf8FromPath(track) + " does not match its contents.");
        return 1;
    });
}

int runChecksums(const std::vector<std::filesystem::path>& tracks, ChecksumAction action, std::ostream& out,
                 std::ostream& err) {
    int exitCode = 0;
    for (const std::filesystem::path& track : tracks) {
        // With a single track the name header is left out, so the output is just the two checksum
        // lines.
        if (tracks.size() > 1) {
            out << platform::utf8FromPath(track) << ":\n";
        }
        // The max keeps a failure from an earlier track; for example, codes 1 then 0 give 1.
        exitCode = std::max(exitCode, runChecksum(track, action, out, err));
    }
    return exitCode;
}

void setupChecksum(CommandSetup& commands) {
    struct Options {
        std::vector<std::string> tracks;
        bool fix = false;
    };
    const auto options = std::make_shared<Options>();
    CommandSetup& checksum =
        commands.command("checksum", "Print the stored and the computed checksum of track files");
    checksum.texts("TRACK", options->tracks, "Track files (*.dat)", Presence::Required);
    checksum.flag("--fix", options->fix, "Renew the stored checksum when it differs");
    checksum.run([options] {
        return runChecksums(pathsOf(options->tracks),
                            options->fix ? ChecksumAction::Fix : ChecksumAction::Verify, std::cout,
                            std::cerr);
    });
}

} // namespace vantor::cli
