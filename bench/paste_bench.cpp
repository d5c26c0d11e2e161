// The paste of one processor's settings into another: 665 set frames through the
// set sender to the simulated bus on a pseudo-terminal paced at 115200 baud. The
// frames' own pauses add up to 2.338 s and each pause outlasts a frame's 1.74 ms
// on the wire, so the pauses alone set the pace; "ratio" is the time until the
// processor has taken the last frame over those 2.338 s.
//
// The first benchmark shows no window; the second runs the paste as the user does,
// from the Edit menu with the main window shown and its curves drawn. Its pauses draw
// before they sleep and take that drawing out of their sleep, so its "ratio" stays
// near 1 whatever the drawing costs: the drawing is what it times (each iteration's
// time is the longest drawing of one of its pauses; goal: within 5 ms, else the run
// fails with "goal missed"), and "drawing_ms" is all the drawing of one paste (the
// time its pauses spend before they sleep: this program links Delay through a
// wrapper, see bench/CMakeLists.txt, that marks the start of each pause).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "Device_Copy_Paste.h"
#include "Device_Store.h"
#include "RS485_Frame.h"
#include "VX46R_Main.h"
#include "rs232.h"
#include "sim_bus.h"
#include "support/shown_main_window.h"

using namespace vx46r;

namespace {

constexpr int port = 9;
constexpr double pause_seconds = 2.338;

bench::Drawing_Watch *watch = nullptr;

}  // namespace

extern "C" int __real__Z5Delayd(double seconds);
extern "C" int __wrap__Z5Delayd(double seconds)
{
    if (watch)
        watch->pause_start = std::chrono::steady_clock::now();
    return __real__Z5Delayd(seconds);
}

namespace {

void BM_Paste_Paced_115200(benchmark::State &state)
{
    // The factory values in every slot; this also leaves no port chosen.
    voidSystem_Control_Parameter_Reset();
    sim::Bus bus;
    bus.add_processor(1);
    bus.add_processor(2);
    RS485_Com_Port_Number = port;
    std::snprintf(RS485_Com_Port_Name, sizeof RS485_Com_Port_Name, "%s", bus.port_path().c_str());
    if (!bus.ok() || OpenComConfig(port, RS485_Com_Port_Name, 115200, 0, 8, 1, 512, 512) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    Copy_Source_Device = 1;
    Copy_Source_Armed = 1;
    Current_Device_Index = 2;

    std::chrono::steady_clock::duration total{};
    int lost = 0;
    for (auto _ : state) {
        bus.clear_frames();
        const auto start = std::chrono::steady_clock::now();
        System_Device_Setting_Copy_Paste_Process();
        if (!bus.wait_for_frames(665, 5000))
            ++lost;
        total += std::chrono::steady_clock::now() - start;
        lost += int(bus.frame_count() != 665);
    }
    CloseCom(port);
    RS485_Com_Port_Number = 0;
    const double mean = std::chrono::duration<double>(total).count() / double(state.iterations());
    state.counters["paste_s"] = mean;
    state.counters["pauses_s"] = pause_seconds;
    state.counters["ratio"] = mean / pause_seconds;
    state.counters["lost"] = lost;
}
BENCHMARK(BM_Paste_Paced_115200)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Timed from the menu choice to the last frame's arrival at the processor: the
// device-list refresh that follows the paste is not in it.
void BM_Paste_Paced_115200_Main_Window_Shown(benchmark::State &state)
{
    bench::with_main_window_shown(state, [&](sim::Bus &bus) {
        Copy_Source_Device = bench::other_device;
        Copy_Source_Armed = 1;
        bench::Drawing_Watch drawing;
        watch = &drawing;
        std::chrono::steady_clock::duration total{};
        int lost = 0;
        for (auto _ : state) {
            bus.clear_frames();
            const auto start = std::chrono::steady_clock::now();
            if (!uitest::choose_menu_item(System_Main_Panel_Handle, Menu_Paste_Device_Setting)) {
                state.SkipWithError(uitest::why().c_str());
                break;
            }
            lost += int(!bus.wait_for_frames(665, 5000) || bus.frame_count() != 665);
            const std::vector<sim::Frame> frames = bus.frames();
            if (frames.empty()) {
                state.SkipWithError("no frame of the paste reached the processor");
                break;
            }
            total += frames.back().when - start;
            state.SetIterationTime(drawing.take_longest_lately());
            bench::let_the_loop_run();
        }
        const double mean = std::chrono::duration<double>(total).count() / double(state.iterations());
        state.counters["paste_s"] = mean;
        state.counters["pauses_s"] = pause_seconds;
        state.counters["ratio"] = mean / pause_seconds;
        state.counters["lost"] = lost;
        state.counters["drawing_ms"] = bench::ms(drawing.total) / double(state.iterations());
        if (!state.error_occurred())
            bench::report_drawing(state, drawing);
        watch = nullptr;
    });
}
BENCHMARK(BM_Paste_Paced_115200_Main_Window_Shown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
