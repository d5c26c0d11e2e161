// The search against the simulated bus on a pseudo-terminal, with the real reply
// timer and the real event loop (no test seam).
//
// Read-out: one processor paced at 115200 baud; from the bus taking the query of
// id 1 to it taking the probe of the next address, 662 queries and their answers
// cross the line, 662 x 40 bytes x 10 bits / 115200 = 2.30 s of wire time. "ratio"
// is the measured time over that; the goal is at most 1.05.
//
// Empty bus: from the tick that starts the search to the end, 64 reply intervals
// (two per address); "ratio" is the measured time over 64 intervals, within 2 percent.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>

#include "Device_Serach_Connect.h"
#include "Device_Store.h"
#include "RS485_Com_Port.h"
#include "RS485_Frame.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "rs232.h"
#include "rs232_test_seam.h"
#include "sim_bus.h"
#include "temp_files.h"
#include "ui_registry.h"
#include "userint.h"
#include "visa_ports.h"

using namespace vx46r;
using steady = std::chrono::steady_clock;

namespace {

constexpr double readout_wire_seconds = 662.0 * 40 * 10 / 115200.0;

steady::time_point first_tick, search_end;

// The timer's callback as bound from the resource, timing the start and the end.
int timed_timer_callback(int panel, int control, int event, void *data, int d1, int d2)
{
    const bool starts = event == EVENT_TIMER_TICK && Search_Flow_State == 0;
    if (starts)
        first_tick = steady::now();
    Device_Serach_Connect_Timer_CallBack(panel, control, event, data, d1, d2);
    if (!starts && Search_Flow_State == 0)
        search_end = steady::now();
    return 0;
}

// The program's panels and store as after start-up, and a place of its own for the
// simulator's published port.
struct Program {
    vx46r::testing::temp_dir dir;   // removed as the program ends
    Program()
    {
        const std::string &root = dir.path();
        ports::set_roots({root + "/sys", root + "/dev", root + "/pub"});
        resource::register_callbacks();
        ui::add_control_callback("Device_Serach_Connect_Timer_CallBack", timed_timer_callback);
        System_Main_Panel_Handle = LoadPanel(0, "VX46R.uir", System_Main_Panel);
        Device_Connect_Panel_Handle = LoadPanel(0, "VX46R.uir", Device_Connect_Panel);
        Device_Group_Reset_Panel_Handle = LoadPanel(0, "VX46R.uir", Device_Group_Reset_Panel);
        voidSystem_Device_List_Initialize_Process();
        voidSystem_Control_Parameter_Reset();
        voidMain_Panel_Refresh_Process(0);
    }
    bool ok() const { return System_Main_Panel_Handle > 0 && Device_Connect_Panel_Handle > 0; }
    double interval() const
    {
        double seconds = 0;
        GetCtrlAttribute(Device_Connect_Panel_Handle, Device_Serach_Connect_Timer, ATTR_INTERVAL, &seconds);
        return seconds;
    }
    // The popup opened, the simulator's port chosen, Serach/Connect pressed.
    void start_search()
    {
        voidRS485_Com_Port_List_Initialize_Process();
        Device_Serach_Connect_CallBack(Device_Connect_Panel_Handle, Device_Serach_Connect_Button, EVENT_COMMIT,
                                       nullptr, 0, 0);
    }
    bool run_to_end(int timeout_ms)
    {
        return serial::process_events_until(
            [] { return Search_Flow_State == 0 && Search_Progress_Percent == 100; }, timeout_ms);
    }
};

Program &program()
{
    static Program p;
    return p;
}

void BM_Search_Read_Out_One_Processor_Paced_115200(benchmark::State &state)
{
    Program &p = program();
    std::atomic<int64_t> first_query{0}, next_probe{0};
    sim::Bus_Options o;
    o.publish_com = 17;
    o.record_limit = 4;
    o.on_frame = [&](const sim::Frame &f) {
        const int64_t t = f.when.time_since_epoch().count();
        if (f.is_query() && f.address() == 1 && f.id() == 1)
            first_query = t;
        if (f.is_query() && f.address() == 2 && f.id() == 0 && next_probe == 0)
            next_probe = t;
    };
    sim::Bus bus(o);
    bus.add_processor(1);
    if (!p.ok() || !bus.ok()) {
        state.SkipWithError("no panels or no pseudo-terminal");
        return;
    }
    const double interval = p.interval();
    double total = 0;
    int complete = 0;
    for (auto _ : state) {
        first_query = 0;
        next_probe = 0;
        p.start_search();
        const bool read = serial::process_events_until([&] { return next_probe != 0; }, 10000);
        // The other 31 addresses answer nothing; let them go by quickly.
        SetCtrlAttribute(Device_Connect_Panel_Handle, Device_Serach_Connect_Timer, ATTR_INTERVAL, 0.001);
        p.run_to_end(10000);
        SetCtrlAttribute(Device_Connect_Panel_Handle, Device_Serach_Connect_Timer, ATTR_INTERVAL, interval);
        const double seconds = std::chrono::duration<double>(steady::duration(next_probe - first_query)).count();
        state.SetIterationTime(seconds);
        if (read && Device_Info_Table[0].Device_Online == 1) {
            total += seconds;
            ++complete;
        }
    }
    CloseCom(RS485_Com_Port_Number);
    if (complete == 0) {
        state.SkipWithError("the read-out did not complete");
        return;
    }
    state.counters["readout_s"] = total / complete;
    state.counters["wire_s"] = readout_wire_seconds;
    state.counters["ratio"] = total / complete / readout_wire_seconds;
}
BENCHMARK(BM_Search_Read_Out_One_Processor_Paced_115200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Search_Empty_Bus(benchmark::State &state)
{
    Program &p = program();
    sim::Bus_Options o;
    o.publish_com = 17;
    sim::Bus bus(o);
    if (!p.ok() || !bus.ok()) {
        state.SkipWithError("no panels or no pseudo-terminal");
        return;
    }
    const double expected = 64 * p.interval();
    double total = 0;
    for (auto _ : state) {
        p.start_search();
        if (!p.run_to_end(int(expected * 1000) + 5000)) {
            state.SkipWithError("the search did not end");
            break;
        }
        const double seconds = std::chrono::duration<double>(search_end - first_tick).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    CloseCom(RS485_Com_Port_Number);
    const double mean = total / double(state.iterations());
    state.counters["search_s"] = mean;
    state.counters["intervals_s"] = expected;
    state.counters["ratio"] = mean / expected;
}
BENCHMARK(BM_Search_Empty_Bus)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
