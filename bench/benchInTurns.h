#pragma once
// Two ways timed in turns within every iteration, so that the shared
// machine's drift falls on both alike: "ours_us" and "plain_us" per
// iteration, and "ratio", ours over plain.
#include <benchmark/benchmark.h>

#include <chrono>

using TurnClock = std::chrono::steady_clock;

inline void ReportTurns(benchmark::State& state, TurnClock::duration ours, TurnClock::duration plain)
{
    const double dIterations = static_cast<double>(state.iterations());
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ours).count() / dIterations;
    state.counters["plain_us"] = std::chrono::duration<double, std::micro>(plain).count() / dIterations;
    state.counters["ratio"] = static_cast<double>(ours.count()) / static_cast<double>(plain.count());
}
