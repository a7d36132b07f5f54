/*
 * Runs a program on POSIX by forking. The child applies the environment changes, points standard
 * input at /dev/null and standard output and error at files in a temporary folder, changes into
 * the working folder and execs the program. The parent waits for the child and reads the two files
 * back through capturedResult.
 */
#include "tests/support/run_process.hpp"

#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_folder.hpp"

extern char** environ;

namespace vantor::support {

ProcessResult runProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingFolder,
                         const std::map<std::string, std::string>& environment) {
    TempFolder capture;
    const auto outPath = capture / "out";
    const auto errPath = capture / "err";

    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    // The environment changes happen only in the child, so the test process keeps its own
    // variables.
    if (child == 0) {
        for (const auto& [name, value] : environment) {
            if (value.empty()) {
                ::unsetenv(name.c_str());
            } else {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
        }
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A failed setup ends the child with 127, the same code a failed execv gives.
        if (in < 0 || out < 0 || err < 0 || ::chdir(workingFolder.c_str()) != 0) {
            ::_exit(127);
        }
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> argv;
        std::string programText = program.string();
        argv.push_back(programText.data());
        // execv takes non-const char pointers, so the arguments are copied into strings the child
        // may point into.
        std::vector<std::string> copies = arguments;
        for (auto& argument : copies) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        ::execv(programText.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);

    // A child killed by a signal reports 128 plus the signal number, as shells do; SIGKILL, for
    // example, gives 137.
    return capturedResult(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), outPath, errPath);
}

} // namespace vantor::support
