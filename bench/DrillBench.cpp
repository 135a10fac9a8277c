// The tick path's formatter against the C library's, and the key path, on the fake backend.
#include "drill/ElapsedTime.h"
#include "support/DrillScenario.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// Times a run actually shows: a few seconds to a few minutes, every 100 ms or so.
std::int32_t NextMilliseconds(std::int32_t ms)
{
    return ms >= 600'000 ? 0 : ms + 101;
}

void FormatTimeText(benchmark::State& state)
{
    std::int32_t ms = 0;
    for (auto _ : state) {
        std::string text = FormatSeconds(SecondsFromMilliseconds(ms));
        benchmark::DoNotOptimize(text);
        ms = NextMilliseconds(ms);
    }
}
BENCHMARK(FormatTimeText);

void SnprintfFixed(benchmark::State& state)
{
    std::int32_t ms = 0;
    for (auto _ : state) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%6.2f", ms / 1000.0);
        std::string text = buffer;
        benchmark::DoNotOptimize(text);
        ms = NextMilliseconds(ms);
    }
}
BENCHMARK(SnprintfFixed);

// One full run per iteration: START, then A to Z through the form's key routing into FormKeyDown.
void TypeAlphabet(benchmark::State& state)
{
    DrillScenario s;
    s.Open();
    for (auto _ : state) {
        s.Press(vk::Return);
        for (Word key = 'A'; key <= 'Z'; ++key)
            s.KeyDown(key);
    }
    state.SetItemsProcessed(state.iterations() * 26);
}
BENCHMARK(TypeAlphabet);

// A wrong key: the common case while a run is in progress.
void WrongKey(benchmark::State& state)
{
    DrillScenario s;
    s.Open();
    s.Press(vk::Return);
    for (auto _ : state)
        s.KeyDown('Q');
}
BENCHMARK(WrongKey);

} // namespace

BENCHMARK_MAIN();
