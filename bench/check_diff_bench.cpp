// The whole `vantor2000-cli check` and `diff` processes on two 2 MB track files, against `cmp -s`
// of the same two files, run side by side. The tracks differ in one value of their custom magic
// data, which lies near their end, so that cmp reads almost all of both as well.

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/process_runs.hpp"
#include "core/formats/magic_block.hpp"
#include "core/formats/track_checksum.hpp"
#include "core/util/little_endian.hpp"

namespace {

namespace fs = std::filesystem;

// Each track is 2 MiB, and its block holds 20 entries of BumpEntrySize after the value area. The
// block is placed 2000 bytes before the end, so its marked form must fit in those bytes or the
// copy runs past the track.
constexpr std::size_t TrackSize = 2 * 1024 * 1024;
constexpr std::size_t BumpEntries = 20;
constexpr std::size_t AreaFromEnd = 2000;

std::vector<std::uint8_t> trackHolding(const vantor::MagicBlock& block) {
    std::vector<std::uint8_t> track(TrackSize);
    for (std::size_t i = 0; i < track.size(); ++i) {
        // Filler bytes that keep changing: i * 7 cycles through the byte values, and i / 251
        // shifts that cycle every 251 bytes.
        track[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    const std::vector<std::uint8_t> marked = block.markedForm();
    const std::size_t area = TrackSize - AreaFromEnd;
    // With TrackSize 2097152, area is 2095152.
    std::copy(marked.begin(), marked.end(), track.begin() + static_cast<std::ptrdiff_t>(area));
    // Header fields: at offset 8 the size less 4 (2097148), and at 20 and 24 the block's start and
    // end less 32 (2095120 and 2095120 plus the marked length).
    vantor::writeU32(track, 8, static_cast<std::uint32_t>(TrackSize - 4));
    vantor::writeU32(track, 20, static_cast<std::uint32_t>(area - 32));
    vantor::writeU32(track, 24, static_cast<std::uint32_t>(area - 32 + marked.size()));
    // The length is given explicitly because the literal starts with a NUL, where a pointer-built
    // view would stop. The 37 bytes are that NUL, 35 visible characters and the literal's
    // terminating NUL.
    constexpr std::string_view Info{"\0#KX7INFO|name|Bench|author|Vantor|#", 37};
    // The info text ends just before the track's last 4 bytes.
    std::copy(Info.begin(), Info.end(), track.end() - 4 - static_cast<std::ptrdiff_t>(Info.size()));
    // The checksum is renewed after every other write, so it is computed over the finished bytes.
    vantor::renewTrackChecksum(track);
    return track;
}

class Workspace {
public:
    Workspace() {
        // Every byte of the block starts at 1. Track b differs from a in value 100, set to 1234,
        // and in the checksum renewed over it.
        vantor::MagicBlock block(
            std::vector<std::uint8_t>(vantor::ValueAreaSize + BumpEntries * vantor::BumpEntrySize, 1));
        const std::vector<std::uint8_t> a = trackHolding(block);
        block.setValue(100, 1234);
        const std::vector<std::uint8_t> b = trackHolding(block);
        vantor::bench::writeFile(path("a.dat"), std::string(a.begin(), a.end()));
        vantor::bench::writeFile(path("b.dat"), std::string(b.begin(), b.end()));
    }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

private:
    vantor::bench::WorkFolder folder_{"check-diff-bench"};
};

// Set by main before any benchmark runs, so the files are written once and outside every timing.
const Workspace* workspace = nullptr;

void BM_CliCheck(benchmark::State& state) {
    for (auto _ : state) {
        vantor::bench::runProcess(
            {VANTOR_CLI_PATH, "check", workspace->path("a.dat"), workspace->path("b.dat")}, state, 0,
            workspace->path("out.txt"));
    }
}

void BM_CliDiff(benchmark::State& state) {
    for (auto _ : state) {
        vantor::bench::runProcess(
            {VANTOR_CLI_PATH, "diff", workspace->path("a.dat"), workspace->path("b.dat")}, state, 1,
            workspace->path("out.txt"));
    }
}

void BM_Cmp(benchmark::State& state) {
    for (auto _ : state) {
        // cmp -s prints nothing and exits with status 1 for files that differ, and no output file
        // is passed here.
        vantor::bench::runProcess({"cmp", "-s", workspace->path("a.dat"), workspace->path("b.dat")}, state,
                                  1);
    }
}

// Real time is measured because the work happens in child processes, whose CPU time the benchmark
// thread does not count. Each benchmark runs for at least 2 seconds.
BENCHMARK(BM_CliCheck)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CliDiff)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Cmp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    // The workspace lives for the whole of main, so the pointer stays valid through every run and
    // the folder is removed only afterwards.
    const Workspace files;
    workspace = &files;
    // The two pairs set check and diff each beside cmp, with 1.5 given to each pair.
    return vantor::bench::runBenchmarks(
        argc, argv,
        {{"check / cmp", "BM_CliCheck", "BM_Cmp", 1.5}, {"diff / cmp", "BM_CliDiff", "BM_Cmp", 1.5}});
}
