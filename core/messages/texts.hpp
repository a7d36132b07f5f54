#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The texts the user sees, defined once.
namespace vantor::text {

inline constexpr std::string_view ApplicationTitle = "Vantor-2000";
inline constexpr std::string_view ErrorCaption = "Error";
inline constexpr std::string_view WarningCaption = "Warning";
inline constexpr std::string_view InformationCaption = "Information";
inline constexpr std::string_view ApplicationErrorCaption = "Application Error";

inline constexpr std::string_view FileNotFound = "File not found!";

// An output that is one of the operation's inputs would destroy what is being read.
std::string outputIsAnInput(const std::string& output, const std::string& input);

// A write to standard output failed, in the system's words; the output is incomplete.
std::string writeError(const std::string& systemText);

// A temp file that a killed rewrite left beside the file it was to replace.
std::string leftoverTempFile(const std::string& leftover);

// A description holds a byte that ends a line (CR) or the file (1A) for the magic data file's
// reader; it is left out so that the file reads back as the block it was written from.
std::string descriptionBytesDropped(int number);

// The backup the user asked for could not be made, so the insertion did not go on.
std::string backupFailed(const std::string& backupName, const std::string& reason);

// The info save found a different block from the one that was read and shown.
inline constexpr std::string_view InfoBlockChanged = "The track file changed since its info block was read.";
// The same for the magic data an editor saves back over what it read.
inline constexpr std::string_view TrackMagicDataChanged =
    "The track file changed since its magic data was read.";
inline constexpr std::string_view MagicFileChanged = "The magic data file changed since it was read.";

inline constexpr std::string_view MagicFileHeader = "[kx7-2000 magic file]";
inline constexpr std::string_view BumpTableHeader = "[bumptable]";
inline constexpr std::string_view NotAMagicFile = "This file doesn't appear to be a valid KX7 Magic file!";

inline constexpr std::string_view NoInfoBlock = "Track doesn't contain KX7info data";

// The size check's note, naming the one size that the program works with.
std::string notTheRightExecutable(std::uint64_t expectedSize);

// A text that would end an info block field early and so break the block apart.
std::string infoTextBreaksBlock(std::string_view text);
inline constexpr std::string_view NotATrackFile = "This doesn't appear to be a valid KX7 track file!";
inline constexpr std::string_view NoCustomMagicData = "This track file does NOT contain custom magic data!";

// NotATrackFile, then the file's name and what was found in it.
std::string invalidTrackFile(const std::string& fileName, const std::string& finding);

// A bump value of 65535 reads back as the end mark, and everything behind it would be lost.
std::string bumpValueEndsTable(const std::string& fileName, int line);

} // namespace vantor::text
