// How the benchmarks register and time a conversion.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>

namespace vdi::bench {

// Times `convert`, a call that returns its result, and reports input bytes
// a second.
template <typename Convert>
void timeLoop(benchmark::State& state, std::size_t inputBytes, const Convert& convert) {
    for (auto _ : state) {
        auto result = convert();
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(inputBytes));
}

// A benchmark named direction/label/peer, the names bench/report.py reads.
inline benchmark::internal::Benchmark* add(const std::string& direction, const std::string& label,
                                           const std::string& peer,
                                           std::function<void(benchmark::State&)> run) {
    return benchmark::RegisterBenchmark((direction + "/" + label + "/" + peer).c_str(),
                                        [run](benchmark::State& state) { run(state); });
}

}  // namespace vdi::bench
