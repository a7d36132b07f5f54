/*
 * Builds every IoError that reports a failed file operation. fromSystem passes the system's
 * condition through codeOfCondition: a condition that one of the named codes covers keeps that
 * code's plain text and gains the file's name, while any other keeps the step and the system's own
 * words. Each message reads "file: reason" while reason() stays free of the name. namingFile
 * relies on that split: an error whose what() still equals its reason names no file yet.
 */
#include "core/platform/io_error.hpp"

#include <utility>

#include "core/platform/platform.hpp"

namespace vantor {

namespace {

// Every named code, ours included, lies below this value, so any code from it up is a system
// condition that none of them names.
constexpr int FirstUnnamedCode = 1000;

// The code of the same meaning as the system's condition.
int codeOfCondition(std::errc condition) {
    switch (condition) {
    case std::errc::no_such_file_or_directory:
    case std::errc::not_a_directory:
        return IoError::FileNotFound;
    case std::errc::filename_too_long:
    case std::errc::invalid_argument:
    case std::errc::illegal_byte_sequence:
        return IoError::InvalidFilename;
    case std::errc::too_many_files_open:
    case std::errc::too_many_files_open_in_system:
        return IoError::TooManyOpenFiles;
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
    case std::errc::read_only_file_system:
    case std::errc::is_a_directory:
    case std::errc::text_file_busy:
    case std::errc::device_or_resource_busy:
        return IoError::FileAccessDenied;
    case std::errc::no_space_on_device:
    case std::errc::file_too_large:
        return IoError::DiskFull;
    default:
        // Other numbers keep their own value, moved clear of the codes above so that an
        // unrelated failure never reads as one of them.
        return FirstUnnamedCode + static_cast<int>(condition);
    }
}

} // namespace

IoError::IoError(int code)
    : IoError(code, textOf(code), textOf(code)) {}

IoError::IoError(int code, std::string reason, std::string message)
    : std::runtime_error(message)
    , code_(code)
    , reason_(std::move(reason)) {}

IoError IoError::fromSystem(std::errc condition, const std::string& systemText,
                            const std::filesystem::path& file, std::string_view step) {
    const int code = codeOfCondition(condition);
    // A named code keeps its short text; the step and the system's words are dropped so that
    // callers see one wording for each kind of failure.
    if (code < FirstUnnamedCode) {
        return IoError(code).namingFile(file);
    }
    // Unnamed conditions keep the step, since the system's text alone would not say which stage of
    // a read or rewrite failed.
    std::string reason = std::string(step) + ": " + systemText;
    std::string message = platform::utf8FromPath(file) + ": " + reason;
    return IoError(code, std::move(reason), std::move(message));
}

IoError IoError::notARegularFile(const std::filesystem::path& file, std::string_view found) {
    const std::string reason = std::string(found) + ", " + textOf(NotARegularFile);
    return IoError(NotARegularFile, reason, platform::utf8FromPath(file) + ": " + reason);
}

IoError IoError::folderInstead(const std::filesystem::path& file) {
    const std::string reason = textOf(FileAccessDenied);
    return IoError(FileAccessDenied, reason, platform::utf8FromPath(file) + ": " + reason + " (a folder)");
}

IoError IoError::namingFile(const std::filesystem::path& file) const {
    // The one-argument constructor sets message and reason to the same text, so they differ only
    // once a file is named. An empty path leaves the error as it is, not ": reason".
    if (what() != reason_ || file.empty()) {
        return *this;
    }
    return IoError(code_, reason_, platform::utf8FromPath(file) + ": " + reason_);
}

std::string IoError::textOf(int code) {
    switch (code) {
    case FileNotFound:
        return "File not found";
    case InvalidFilename:
        return "Invalid filename";
    case TooManyOpenFiles:
        return "Too many open files";
    case FileAccessDenied:
        return "File access denied";
    case ReadBeyondEnd:
        return "Read beyond end of file";
    case DiskFull:
        return "Disk full";
    case InvalidNumericInput:
        return "Invalid numeric input";
    case NotARegularFile:
        return "not a regular file, which is neither read nor replaced";
    case TextFileTooLarge:
        return "larger than 64 MB, far beyond any text file of this kind; it is not read";
    default:
        // Reached by the codes from FirstUnnamedCode up, which have no text of their own.
        return "I/O error " + std::to_string(code);
    }
}

} // namespace vantor
