/*
 * Shared helpers for the benchmarks: starting a program found on the path and checking its exit
 * code, writing a whole file, a temporary work folder in the current folder, and a console
 * reporter that keeps each benchmark's real time. runBenchmarks ties them together: the reporter
 * collects times while the benchmarks run, and only after that are the ratios between two stored
 * times printed.
 */
#include "bench/process_runs.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawnp so that the child gets this process's environment.
extern char** environ;

namespace vantor::bench {

void runProcess(std::vector<std::string> arguments, benchmark::State& state, int expectedExitCode,
                const std::filesystem::path& standardOutput) {
    // The pointers point into the by-value copy `arguments`, which lives until the function
    // returns. The list ends in a null entry, as exec expects.
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    // With an empty path, the child inherits this process's standard output.
    if (!standardOutput.empty()) {
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, standardOutput.c_str(),
                                           O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp reports failure through its return value, and when it fails there is no child
    // to wait for.
    if (spawned != 0) {
        state.SkipWithError(("cannot start " + arguments[0]).c_str());
        return;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal fails this test too, whatever the expected code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expectedExitCode) {
        state.SkipWithError((arguments[0] + " failed").c_str());
    }
}

void writeFile(const std::filesystem::path& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

WorkFolder::WorkFolder(const std::string& prefix) {
    // mkdtemp fills in the six X's in place, so afterwards `pattern` holds the created folder's
    // path.
    std::string pattern = (std::filesystem::current_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a work folder in " +
                                 std::filesystem::current_path().string());
    }
    path_ = pattern;
}

WorkFolder::~WorkFolder() {
    // Uses the error_code overload so that the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const std::string name = run.run_name.function_name;
        // Once a median is stored for a name, later single runs no longer replace it. With
        // repetitions, each repeated run updates the time until the "median" aggregate arrives and
        // fixes it.
        if (run.run_type == Run::RT_Iteration && !medians_.contains(name)) {
            times_[name] = run.GetAdjustedRealTime();
        } else if (run.aggregate_name == "median") {
            times_[name] = run.GetAdjustedRealTime();
            medians_[name] = true;
        }
    }
}

double RatioReporter::timeOf(const std::string& name) const {
    const auto found = times_.find(name);
    return found == times_.end() ? 0 : found->second;
}

void RatioReporter::printRatio(const std::string& what, const std::string& numerator,
                               const std::string& denominator, double goal) const {
    const double top = timeOf(numerator);
    const double bottom = timeOf(denominator);
    // timeOf gives 0 for a name never reported, so a ratio is printed only when both benchmarks
    // ran.
    if (top > 0 && bottom > 0) {
        // Flushing first makes the reporter's stream output appear before this printf line.
        std::cout << std::flush;
        std::printf("%s: %.2f (goal: at most %.2f)\n", what.c_str(), top / bottom, goal);
    }
}

int runBenchmarks(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Ratio& ratio : ratios) {
        reporter.printRatio(ratio.what, ratio.numerator, ratio.denominator, ratio.goal);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace vantor::bench
