// Start-up to the main window shown: the three panels loaded from the resource
// file (the main one with all ten band strips), the control set-up, the device
// table, the factory defaults and the first refresh, headless.
#include <benchmark/benchmark.h>

#include <chrono>

#include "VX46R_Main.h"
#include "own_place.h"
#include "ui_test.h"

namespace {

void BM_StartUpToMainWindowShown(benchmark::State &state)
{
    vx46r::testing::use_own_place();
    for (auto _ : state) {
        vx46r::uitest::session session;
        vx46r::uitest::set_screen(1440, 840);
        std::chrono::steady_clock::time_point shown;
        vx46r::uitest::set_run_hook([&] { shown = std::chrono::steady_clock::now(); });
        const auto start = std::chrono::steady_clock::now();
        if (WinMain(nullptr, nullptr, nullptr, 1) != 0)
            state.SkipWithError("start-up failed");
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
}
BENCHMARK(BM_StartUpToMainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
