/*
 * Builds a ProcessResult from an exit code and the two files that took standard output and
 * standard error, copying their bytes unchanged into its strings.
 */
#include "tests/support/run_process.hpp"

#include "tests/support/temp_folder.hpp"

namespace vantor::support {

ProcessResult capturedResult(int exitCode, const std::filesystem::path& outPath,
                             const std::filesystem::path& errPath) {
    ProcessResult result;
    result.exitCode = exitCode;
    const auto outBytes = readBytes(outPath);
    const auto errBytes = readBytes(errPath);
    result.out.assign(outBytes.begin(), outBytes.end());
    result.err.assign(errBytes.begin(), errBytes.end());
    return result;
}

} // namespace vantor::support
