// Cost of the level, crossover and dynamics editors' work for one user event.
//
// Transfer curve: one recompute of the 157 points (knees blended) and its replot
// with the axis range and four cursors, as every accepted dynamics edit and every
// ratio-slider drag position runs it. Goal: under 50 us. The heap is counted on
// the way: the curve's own computation must allocate nothing; what the replot
// allocates is the platform's copy of the plot for the graph.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "Compressor_Noise_Process.h"
#include "Device_Store.h"
#include "Response_Curves.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "ui_test.h"
#include "userint.h"

namespace {

std::atomic<long> Heap_Allocations{0};

}  // namespace

// Every allocation of the program counts, the platform's included.
void *operator new(std::size_t size)
{
    Heap_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

bool load_main_panel()
{
    if (System_Main_Panel_Handle <= 0)
        System_Main_Panel_Handle = LoadPanel(0, "VX46R.uir", System_Main_Panel);
    return System_Main_Panel_Handle > 0;
}

// Gate and compressor both active with the widest knee: both blending ranges run.
void set_busy_dynamics(uint32_t slot)
{
    Compressor_Noise_Parameter &r = Compressor_Noise_Parameter_Table[slot];
    r.Level_Offset_dB_Val = -6.0;
    r.Noise_Gate_Threshold_dB_Val = -70.0;
    r.Noise_Gate_Ratio_Val = 4.0;
    r.Compressor_Threshold_dB_Val = -20.0;
    r.Compressor_Ratio_Val = 8.0;
    r.Knee_Val = 100.0;
}

void BM_Transfer_Curve_Data_Generate(benchmark::State &state)
{
    set_busy_dynamics(0);
    long allocations = 0;
    for (auto _ : state) {
        const long before = Heap_Allocations.load(std::memory_order_relaxed);
        benchmark::DoNotOptimize(uiSignal_Compressor_Noise_Curve_Data_Generate(0));
        allocations += Heap_Allocations.load(std::memory_order_relaxed) - before;
        benchmark::ClobberMemory();
    }
    state.counters["app_allocs_per_event"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_Transfer_Curve_Data_Generate);

void BM_Transfer_Curve_Recompute_And_Replot(benchmark::State &state)
{
    vx46r::uitest::session session;
    if (!load_main_panel()) {
        state.SkipWithError("VX46R.uir did not load");
        return;
    }
    Current_Device_Index = 0;
    set_busy_dynamics(0);
    long allocations = 0;
    double ratio = 2.0;
    for (auto _ : state) {
        Compressor_Noise_Parameter_Table[0].Compressor_Ratio_Val = ratio;   // a drag moves it
        const long before = Heap_Allocations.load(std::memory_order_relaxed);
        voidSignal_Compressor_Noise_Curve_Update_Process();
        allocations += Heap_Allocations.load(std::memory_order_relaxed) - before;
        ratio = ratio < 99.0 ? ratio + 0.8 : 1.0;
    }
    state.counters["allocs_per_event_platform_plot"] = double(allocations) / double(state.iterations());
    System_Main_Panel_Handle = 0;
}
BENCHMARK(BM_Transfer_Curve_Recompute_And_Replot)->Unit(benchmark::kMicrosecond);

}  // namespace
