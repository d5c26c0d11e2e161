// The paste of one processor's settings into another: 665 set frames through the
// set sender to the simulated bus on a pseudo-terminal paced at 115200 baud. The
// frames' own pauses add up to 2.338 s and each pause outlasts a frame's 1.74 ms
// on the wire, so the pauses alone set the pace; "ratio" is the time until the
// processor has taken the last frame over those 2.338 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "Device_Copy_Paste.h"
#include "Device_Store.h"
#include "RS485_Frame.h"
#include "VX46R_Main.h"
#include "rs232.h"
#include "sim_bus.h"

using namespace vx46r;

namespace {

constexpr int port = 9;
constexpr double pause_seconds = 2.338;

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

}  // namespace
