#pragma once

#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace vantor {

// The process's standard output as a stream whose write failures are kept, not lost: a full disk or
// a closed pipe must end a command with an error, never with a cut output and exit code 0. Writes
// through the platform, so that a test can make them fail.
class StandardOutput : private std::streambuf {
public:
    StandardOutput();
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    std::ostream& stream() { return stream_; }
    // The buffer under stream(), for a stream of the caller's own (std::cout) to write through.
    std::streambuf* buffer() { return this; }

    // Writes out what is still buffered. Returns the system's words for the first failed write,
    // none when every byte was written. Later writes after a failure are dropped.
    std::optional<std::string> finish();

private:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;
    bool writeBuffered();

    std::vector<char> buffer_;
    std::optional<std::string> failure_;
    std::ostream stream_;
};

} // namespace vantor
