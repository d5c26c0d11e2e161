// One pause of 50 ms, as a save's or a reset's pause is, with the main window shown
// and its curves drawn: the windows are brought up to date first, and that drawing is
// what is timed (each iteration's time is its pause's drawing; goal: the longest within
// 5 ms, else the run fails with "goal missed"). The drawing counts toward the pause, so
// "ratio" (the pause's length over 50 ms) stays near 1 whatever it costs.
// The pause starts as the program starts it: the wait cursor just set, and, in the
// second run, a label just written (the device's name) as well.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "support/shown_main_window.h"

using namespace vx46r;

namespace {

constexpr double pause_seconds = 0.05;

void BM_Pause_50ms_Main_Window_Shown(benchmark::State &state)
{
    const bool label_written = state.range(0) != 0;
    bench::with_main_window_shown(state, [&](sim::Bus &) {
        std::chrono::steady_clock::duration total{}, longest{};
        bench::Drawing_Watch watch;
        int n = 0;
        for (auto _ : state) {
            SetWaitCursor(1);
            if (label_written)
                SetCtrlVal(System_Main_Panel_Handle, Device_Name_Display, ++n % 2 ? "Stage Left" : "Stage Right");
            const auto start = watch.pause_start = std::chrono::steady_clock::now();
            Delay(pause_seconds);
            const auto paused = std::chrono::steady_clock::now() - start;
            SetWaitCursor(0);
            state.SetIterationTime(watch.take_longest_lately());
            total += paused;
            longest = std::max(longest, paused);
            bench::let_the_loop_run();
        }
        const double mean = std::chrono::duration<double>(total).count() / double(state.iterations());
        state.counters["ratio"] = mean / pause_seconds;
        state.counters["longest_ratio"] = std::chrono::duration<double>(longest).count() / pause_seconds;
        state.counters["drawing_ms"] = bench::ms(watch.total) / double(state.iterations());
        bench::report_drawing(state, watch);
    });
}
BENCHMARK(BM_Pause_50ms_Main_Window_Shown)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

}  // namespace
