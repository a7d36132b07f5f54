// The info save of a track whose info block holds many pairs, in memory and through the file system
// (read under the lock, rewritten and flushed). Its time must grow with the pairs, not with their
// square: 10 times the pairs, about 10 times the time.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/formats/info_block.hpp"
#include "core/messages/messages.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/track_fixture.hpp"

namespace {

class QuietMessages : public vantor::Messages {
public:
    void show(vantor::MessageKind, std::string_view) override {}
};

std::vector<std::uint8_t> trackWithPairs(std::int64_t pairs) {
    std::string block = "#KX7INFO|Name|Alpha|Laps|53|";
    for (std::int64_t k = 0; k < pairs; ++k) {
        block += "key" + std::to_string(k) + "|value" + std::to_string(k) + "|";
    }
    block += "#";
    return vantor::support::trackWithInfoBlock(block);
}

void BM_InfoSaveInMemory(benchmark::State& state) {
    const std::vector<std::uint8_t> track = trackWithPairs(state.range(0));
    const auto block = vantor::parseInfoBlock(track);
    vantor::InfoList list = block->list;
    list.setValue("Laps", "7");
    for (auto _ : state) {
        benchmark::DoNotOptimize(vantor::withInfoBlock(track, list, block->start));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InfoSaveInMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_InfoSaveThroughTheFile(benchmark::State& state) {
    const vantor::support::TempFolder folder;
    const std::vector<std::uint8_t> track = trackWithPairs(state.range(0));
    const auto path = folder.write("t.dat", track);
    QuietMessages messages;
    for (auto _ : state) {
        state.PauseTiming();
        folder.write("t.dat", track);
        vantor::InfoList list;
        std::uint64_t start = 0;
        vantor::ReadKX7Info(path, list, start);
        const vantor::InfoList read = list;
        list.setValue("Laps", "7");
        state.ResumeTiming();
        if (!vantor::WriteKX7Info(path, read, list, messages)) {
            state.SkipWithError("the save was refused");
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InfoSaveThroughTheFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
