/*
 * Reads the program's arguments. Two arguments, a track (".DAT") and a magic file in either order,
 * insert the magic file into the track with no backup and put the program in command-line mode.
 * One argument is either a file to edit at start or a name that is neither kind.
 */
#include "app/program_arguments.hpp"

#include "core/formats/magic_file.hpp"
#include "core/formats/track_file.hpp"
#include "core/platform/file_name.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/platform.hpp"

namespace vantor::app {

namespace {

bool isTrackFile(const std::string& name) {
    return upperExtension(name) == ".DAT";
}

bool isMagicFile(const std::string& name) {
    return isMagicFileName(platform::pathFromUtf8(name));
}

} // namespace

void RunCommandLine(const std::vector<std::string>& arguments, Messages& messages) {
    if (arguments.size() != 2) {
        return;
    }
    // Two arguments never open the window, also when the insertion fails.
    CommandLineMode = true;
    std::string track;
    std::string magic;
    // When the pair matches neither order, one name stays empty and is not found, so nothing is
    // inserted. For example, "a.dat b.dat" leaves magic empty.
    if (isTrackFile(arguments[0])) {
        track = arguments[0];
        if (isMagicFile(arguments[1])) {
            magic = arguments[1];
        }
    } else if (isMagicFile(arguments[0])) {
        magic = arguments[0];
        if (isTrackFile(arguments[1])) {
            track = arguments[1];
        }
    }
    // A name that the system can't look up (a failing disk, a loop of links) is a failure, not a file
    // that is not there.
    const auto found = [](const std::filesystem::path& name) {
        return !name.empty() && fileKind(name) == platform::FileKind::Regular;
    };
    const auto magicFile = platform::pathFromUtf8(magic);
    const auto trackFile = platform::pathFromUtf8(track);
    // A missing file or a directory ends the run without inserting and without a message.
    if (found(magicFile) && found(trackFile)) {
        InsertMagicFile(magicFile, trackFile, BackupChoice::None, messages);
    }
}

std::optional<std::string> fileToEditAtStart(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) {
        return std::nullopt;
    }
    const std::string& name = arguments.front();
    // Only a track or magic name that exists is opened.
    if (!(isTrackFile(name) || isMagicFile(name)) || !fileExists(platform::pathFromUtf8(name))) {
        return std::nullopt;
    }
    return name;
}

// The name is not looked up here, so it may not exist.
std::optional<std::string> fileNotToEditAtStart(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1 || isTrackFile(arguments.front()) || isMagicFile(arguments.front())) {
        return std::nullopt;
    }
    return arguments.front();
}

} // namespace vantor::app
