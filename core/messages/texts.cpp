/*
 * Builds the user texts that have a file name, a number or a system text put into them. The fixed
 * texts are constants in the header.
 */
#include "core/messages/texts.hpp"

namespace vantor::text {

std::string outputIsAnInput(const std::string& output, const std::string& input) {
    return "The output " + output + " is the same file as the input " + input +
           "; writing it would destroy what is being read. Nothing was written.";
}

std::string writeError(const std::string& systemText) {
    return "write error: " + systemText;
}

std::string leftoverTempFile(const std::string& leftover) {
    return "the temp file " + leftover +
           " beside it was left by a rewrite that was killed; the next rewrite of this file removes it";
}

std::string descriptionBytesDropped(int number) {
    return "Description " + std::to_string(number) +
           " holds a CR or 1A byte, which would end its line or the whole magic data file for the "
           "reader; the byte was left out.";
}

std::string backupFailed(const std::string& backupName, const std::string& reason) {
    return "The backup file " + backupName + " could not be written: " + reason +
           ". The track file was not changed.";
}

std::string bumpValueEndsTable(const std::string& fileName, int line) {
    return "Line " + std::to_string(line) + " of " + fileName +
           " holds the bump value 65535, which the game reads as the end of the bump table: "
           "the entries behind it would be lost. Use a value from 0 to 65534.";
}

std::string notTheRightExecutable(std::uint64_t expectedSize) {
    // The lines are broken with CR LF like the other message texts. StreamMessages reduces each CR
    // LF to LF for a terminal.
    return "This file doesn't appear to be the right one.\r\n\r\nVantor only works with the decrypted "
           "KX7_2000.EXE\r\n(" +
           std::to_string(expectedSize) + " bytes).";
}

std::string infoTextBreaksBlock(std::string_view text) {
    return "The info text \"" + std::string(text) +
           "\" holds a '|' or a '#', which the info block uses to separate its fields; nothing was written.";
}

std::string invalidTrackFile(const std::string& fileName, const std::string& finding) {
    // The fixed NotATrackFile line comes first, then the next line holds "name: finding", for
    // example "a.trk: the file is 3 bytes long, …".
    return std::string(NotATrackFile) + "\r\n" + fileName + ": " + finding;
}
} // namespace vantor::text
