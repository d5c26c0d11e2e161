// Cost of the level, crossover and dynamics editors' work for one user event.
//
// Low-cut drag: the frequency slider dragged across all 241 positions on an online
// device that leads a group of four. Each position stores, writes four frames,
// recomputes and replots the low-cut and total curves. The port is held in memory
// and reports its output queue empty, so no drain poll waits and no write waits for
// the line; the 1 ms pauses are recorded by the seam, not slept. The time is the
// application's own, with the platform calls it makes. Goal: under 200 us per event.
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
#include "LC_HC_Filter_Process.h"
#include "RS485_Frame.h"
#include "rs232.h"
#include "rs232_test_seam.h"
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
    state.counters["allocs_per_event_in_platform"] = double(allocations) / double(state.iterations());
    System_Main_Panel_Handle = 0;
}
BENCHMARK(BM_Transfer_Curve_Recompute_And_Replot)->Unit(benchmark::kMicrosecond);

void BM_LC_Slider_Drag_Online_Group_Of_Four(benchmark::State &state)
{
    constexpr int port = 12;
    if (vx46r::serial::open_memory_port(port) < 0) {
        state.SkipWithError("no memory port");
        return;
    }
    vx46r::uitest::session session;
    if (!load_main_panel()) {
        state.SkipWithError("VX46R.uir did not load");
        return;
    }
    voidSystem_Control_Parameter_Reset();
    RS485_Com_Port_Number = port;
    for (uint32_t address = 1; address <= 4; ++address) {
        Device_Info_Table[address - 1].Device_Address = uint8_t(address);
        Device_Info_Table[address - 1].Device_Online = 1;
        Device_Group_Setting.Device_Group_Members[address - 1] = uint8_t(address);
    }
    Device_Group_Setting.Device_Group_Active = 1;
    Device_Group_Setting.Device_Group_Member_Count = 4;
    Current_Device_Index = 1;
    LC_HC_Filter_Parameter_Table[1].LC_Filter_State = 0;
    voidLC_Filter_State_and_Curve_Update_Process();

    long events = 0, allocations = 0;
    std::size_t written = 0;
    int position = 0, step = 1;
    for (auto _ : state) {
        // One sweep end to end and back, as a user drags.
        for (int k = 0; k < 241; ++k) {
            position += step;
            if (position > 240 || position < 0) {
                step = -step;
                position += 2 * step;
            }
            SetCtrlAttribute(System_Main_Panel_Handle, LC_Filter_Freq_Slider, ATTR_CTRL_INDEX, position);
            const long before = Heap_Allocations.load(std::memory_order_relaxed);
            LC_Filter_Parameter_CallBack(System_Main_Panel_Handle, LC_Filter_Freq_Slider, EVENT_VAL_CHANGED,
                                         nullptr, 0, 0);
            allocations += Heap_Allocations.load(std::memory_order_relaxed) - before;
            ++events;
        }
        state.PauseTiming();
        written += vx46r::serial::take_memory_port_output(port).size();
        vx46r::uitest::clear_records();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(events);
    state.counters["us_per_event"] = benchmark::Counter(double(events), benchmark::Counter::kIsRate |
                                                                        benchmark::Counter::kInvert);
    // The application's code on this path allocates nothing; these are the platform's
    // copies of the two plots for the graph and the memory port's output.
    state.counters["allocs_per_event_in_platform"] = double(allocations) / double(events);
    if (written != std::size_t(events) * 4 * RS485_Frame_Length)
        state.SkipWithError("not every position wrote four frames");
    CloseCom(port);
    RS485_Com_Port_Number = 0;
    Device_Group_Setting.Device_Group_Active = 0;
    Current_Device_Index = 0;
    System_Main_Panel_Handle = 0;
}
BENCHMARK(BM_LC_Slider_Drag_Online_Group_Of_Four)->Unit(benchmark::kMillisecond);

}  // namespace
