#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace vantor {

// A failed file operation, carrying the system's error code and its text. Everything that reads
// or writes a user's file raises this one type, so every caller reports failures the same way.
class IoError : public std::runtime_error {
public:
    enum Code : int {
        FileNotFound = 2,
        InvalidFilename = 3,
        TooManyOpenFiles = 4,
        FileAccessDenied = 5,
        ReadBeyondEnd = 100,
        DiskFull = 101,
        InvalidNumericInput = 106,
        // Ours: a device, a FIFO or the like where only a regular file will do.
        NotARegularFile = 200,
        // Ours: a text file past the bound that keeps a reader's memory bounded.
        TextFileTooLarge = 201,
    };

    explicit IoError(int code);

    // The failure of one step on a file, from the operating system's condition and its own words
    // for it. A condition that one of the codes above names keeps that code's text; any other
    // reads "file: step: the system's text".
    static IoError fromSystem(std::errc condition, const std::string& systemText,
                              const std::filesystem::path& file, std::string_view step);

    // A device, a FIFO or the like where only a regular file will do; what was found is named.
    static IoError notARegularFile(const std::filesystem::path& file, std::string_view found);

    // A folder where a file was to be read or written: "File access denied", as the system refuses
    // to read one, naming the file and what it is.
    static IoError folderInstead(const std::filesystem::path& file);

    // The same failure, its text naming the file when it names none yet.
    IoError namingFile(const std::filesystem::path& file) const;

    int code() const noexcept { return code_; }

    // What went wrong, without the file's name: the code's text, or the step and the system's text.
    const std::string& reason() const noexcept { return reason_; }

    static std::string textOf(int code);

private:
    IoError(int code, std::string reason, std::string message);

    int code_;
    std::string reason_;
};

// Runs work on the file at path; an IoError that names no file yet (a read that ran off the end of
// bytes already in memory) is raised again naming it, as every failure the user sees does.
template <typename Work>
auto namingFailures(const std::filesystem::path& path, Work&& work) -> decltype(work()) {
    try {
        return work();
    } catch (const IoError& error) {
        throw error.namingFile(path);
    }
}

} // namespace vantor
