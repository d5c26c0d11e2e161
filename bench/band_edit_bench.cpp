// One value-changed event of a band parameter, as a drag on a level or gain of
// band 1 raises it, with the shown device online and in a group of four: the
// value and code stored, four frames written to a pseudo-terminal (the simulated
// bus on the far side), the band curve and the total curve recomputed and
// replotted. The 1 ms pauses after each member are recorded by the test seam
// instead of slept. Goal: well under 200 us per event of the program's own work,
// for the Parametric gain and for the types whose curves cost most to draw
// (General band pass, Chebyshev).
//
// A pseudo-terminal's output queue is modelled as a line at the port's rate, so
// events back to back take the line time of their four frames (about 6.9 ms at
// 115200 baud). The event is timed from an idle line, without the sender's polls
// of a busy output queue and without the pauses: this program links GetOutQLen
// and Delay through wrappers (see bench/CMakeLists.txt) that take the time spent
// in them out of the event's time. The application path and the redraw with its
// plots split the rest into the program's two halves.
//
// Heap allocations are counted on the event's own thread while it runs:
// "allocs_per_event" over every layer (the platform's widgets, graph model and
// serial queues included) and, in the second benchmark, "app_allocs_per_event"
// for the application's own part of the path (store, encode, group copy, curve,
// total) without the platform calls. Goal for the application's part: none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <chrono>

#include "Device_Store.h"
#include "EQ_Band_Editor.h"
#include "EQ_Filter_Type.h"
#include "EQ_Parameter_Handler.h"
#include "Parameter_Table.h"
#include "RS485_Com_Port.h"
#include "RS485_Frame.h"
#include "Response_Curves.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "rs232.h"
#include "sim_bus.h"
#include "ui_test.h"

namespace {

thread_local bool counting = false;
std::atomic<long> allocations{0};

void *counted_allocation(std::size_t size)
{
    if (counting)
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

}  // namespace

void *operator new(std::size_t size) { return counted_allocation(size); }
void *operator new[](std::size_t size) { return counted_allocation(size); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }

// Time the sender spends on a busy output queue (from the first poll that finds it
// busy to the next poll that finds it empty, or to the write that follows when
// the polls run out) and in pauses, taken out of the event's time; and time in
// the port's writes, kept in it and shown beside it.
namespace {
std::chrono::steady_clock::duration waited{}, in_write{};
bool draining = false;
std::chrono::steady_clock::time_point drain_start;

void drain_end(std::chrono::steady_clock::time_point at)
{
    if (draining)
        waited += at - drain_start;
    draining = false;
}
}  // namespace

extern "C" int __real__Z10GetOutQLeni(int portNumber);
extern "C" int __wrap__Z10GetOutQLeni(int portNumber)
{
    const auto asked = std::chrono::steady_clock::now();
    const int queued = __real__Z10GetOutQLeni(portNumber);
    if (queued > 0 && !draining) {
        draining = true;
        drain_start = asked;
    } else if (queued <= 0) {
        drain_end(std::chrono::steady_clock::now());
    }
    return queued;
}

extern "C" int __real__Z5Delayd(double seconds);
extern "C" int __wrap__Z5Delayd(double seconds)
{
    const auto asked = std::chrono::steady_clock::now();
    const int r = __real__Z5Delayd(seconds);
    if (!draining)   // a drain's own pauses are in its window already
        waited += std::chrono::steady_clock::now() - asked;
    return r;
}

extern "C" int __real__Z6ComWrtiPKci(int portNumber, const char *buffer, int count);
extern "C" int __wrap__Z6ComWrtiPKci(int portNumber, const char *buffer, int count)
{
    const auto asked = std::chrono::steady_clock::now();
    drain_end(asked);
    const int written = __real__Z6ComWrtiPKci(portNumber, buffer, count);
    in_write += std::chrono::steady_clock::now() - asked;
    return written;
}

namespace {

constexpr int port = 9;
constexpr int members[] = {2, 5, 7, 9};
constexpr uint32_t current = 5;

// A dragged control of band 1: the type shown, its ring entry, the control and
// the range the drag walks in 0.1 steps.
struct Dragged {
    uint32_t type, entry;
    int EQ_Band_Controls::*control;
    uint32_t parameter;
    double low, high;
};
const Dragged dragged[] = {
    {Parametric, 1, &EQ_Band_Controls::EQ_Parametric_Gain_Control, Parametric_Gain_Id, -12.0, 12.0},
    {General_BP_BS, 4, &EQ_Band_Controls::EQ_General_BP_BS_Level_Control, General_BP_BS_Level_Id, -15.0, 15.0},
    {ChebyShev_2nd_Order, 7, &EQ_Band_Controls::EQ_ChebyShev_Level_Control, ChebyShev_Level_Id, -15.0, 15.0},
};

double next_value(const Dragged &d, double value) { return value < d.high - 1.0 ? value + 0.1 : d.low; }

// The main panel loaded, four devices online in one group, band 1 on with the type.
struct Band_Edit_Setup {
    vx46r::uitest::session ui;
    vx46r::sim::Bus bus{[] {
        vx46r::sim::Bus_Options o;
        o.paced = false;
        o.record_limit = 1;
        return o;
    }()};
    bool ok = false;

    explicit Band_Edit_Setup(const Dragged &d)
    {
        System_Main_Panel_Handle = LoadPanel(0, "VX46R.uir", System_Main_Panel);
        if (System_Main_Panel_Handle <= 0 || !bus.ok())
            return;
        voidEQ_Graph_Cursor_Color_Read_Process(System_Main_Panel_Handle);
        voidSystem_Device_List_Initialize_Process();
        voidSystem_Control_Parameter_Reset();
        for (int k = 0; k < 4; ++k) {
            bus.add_processor(members[k]);
            Device_Info_Table[members[k] - 1].Device_Online = 1;
            Device_Group_Setting.Device_Group_Members[k] = uint8_t(members[k]);
        }
        Device_Group_Setting.Device_Group_Active = 1;
        Device_Group_Setting.Device_Group_Member_Count = 4;
        Current_Device_Index = current;
        EQ1_Filter_Parameter_Table[current].EQ_Band_State = 0;
        EQ1_Filter_Parameter_Table[current].EQ_Band_Filter_Type = d.type;
        EQ1_Filter_Parameter_Table[current].General_Filter_Kind = 2;   // band pass where General
        voidMain_Panel_Refresh_Process(1);
        DisplayPanel(System_Main_Panel_Handle);
        ok = OpenComConfig(port, bus.port_path().c_str(), 115200, 0, 8, 1, 512, 512) == 0;
        RS485_Com_Port_Number = port;
    }
    ~Band_Edit_Setup()
    {
        CloseCom(port);
        RS485_Com_Port_Number = 0;
        Current_Device_Index = 0;
    }
};

void BM_Band_Parameter_Value_Changed_Group_Of_Four(benchmark::State &state)
{
    const Dragged &d = dragged[state.range(0)];
    Band_Edit_Setup setup(d);
    if (!setup.ok) {
        state.SkipWithError("no panel or no pseudo-terminal");
        return;
    }
    const int control = EQ_Band_Control_Table[0].*d.control;
    long events = 0;
    allocations = 0;
    double value = 0.0;
    std::chrono::steady_clock::duration waited_in_all{};
    for (auto _ : state) {
        value = next_value(d, value);   // every position of the drag is a change
        SetCtrlVal(System_Main_Panel_Handle, control, value);
        while (GetOutQLen(port) > 0)   // the last event's frames off the line
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        waited = {};
        draining = false;
        const auto start = std::chrono::steady_clock::now();
        counting = true;
        iEQ_Band_Parameter_CallBack_Process(1, d.entry, control, EVENT_VAL_CHANGED, 0, 0);
        counting = false;
        const auto event = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(event - waited).count());
        waited_in_all += waited;
        ++events;
        if (events % 4096 == 0) {
            state.PauseTiming();
            setup.ui.clear_records();   // the seam's record of pauses
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_event"] = double(allocations.load()) / double(events);
    state.counters["writes_us_per_event"] =
        std::chrono::duration<double, std::micro>(in_write).count() / double(events);
    in_write = {};
    state.counters["waits_us_per_event"] =
        std::chrono::duration<double, std::micro>(waited_in_all).count() / double(events);
    // The last member's processor holds the last value sent: the frames went out.
    const uint32_t last_code = uiParameter_Code_Read(Band_Parameter_Rows[d.parameter], 1, current);
    bool arrived = false;
    for (int wait = 0; wait < 100 && !arrived; ++wait) {
        arrived = setup.bus.code(members[3], int(Band_Parameter_Id_Base(1) + d.parameter)) == last_code;
        if (!arrived)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    state.counters["last_frame_arrived"] = arrived ? 1 : 0;
}
BENCHMARK(BM_Band_Parameter_Value_Changed_Group_Of_Four)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000);   // each event starts on an idle line

// The same event's application work with no platform call: store and encode, the
// three group copies, the band's curve and the total row.
void BM_Band_Parameter_Application_Path(benchmark::State &state)
{
    const Dragged &d = dragged[state.range(0)];
    voidSystem_Control_Parameter_Reset();
    const Parameter_Row &row = Band_Parameter_Rows[d.parameter];
    EQ1_Filter_Parameter_Table[current].EQ_Band_State = 0;
    EQ1_Filter_Parameter_Table[current].General_Filter_Kind = 2;
    long events = 0;
    allocations = 0;
    double value = 0.0;
    for (auto _ : state) {
        value = next_value(d, value);
        counting = true;
        voidParameter_Value_Store(row, 1, current, value);
        for (int a : members)
            if (uint32_t(a) != current)
                voidParameter_Fields_Copy(row, 1, current, uint32_t(a));
        // Kind 2 draws the General pair as band pass; the others take their first variant.
        voidEQ_Filter_Type_Response_Generate(d.type, Kind_Is_Two, EQ1_Filter_Parameter_Table[current],
                                             EQ1_Filter_Freq_Response_Y_Axis_Data[current]);
        voidTotal_EQ_Filter_Freq_Response_Y_Axis_Data_Sum(current);
        counting = false;
        benchmark::DoNotOptimize(Total_EQ_Filter_Freq_Response_Y_Axis_Data[current][120]);
        ++events;
    }
    state.counters["app_allocs_per_event"] = double(allocations.load()) / double(events);
}
BENCHMARK(BM_Band_Parameter_Application_Path)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The redraw alone, platform included: the band's curve recomputed and replotted,
// its cursor and annotation moved, the total curve summed and replotted, as the
// type's handler does after an accepted edit; nothing is sent.
void BM_Band_Type_Redraw_With_Plots(benchmark::State &state)
{
    const Dragged &d = dragged[state.range(0)];
    Band_Edit_Setup setup(d);
    if (!setup.ok) {
        state.SkipWithError("no panel or no pseudo-terminal");
        return;
    }
    const Parameter_Row &row = Band_Parameter_Rows[d.parameter];
    const Parameter_Redraw_Process redraw = EQ_Parameter_Handler_Index[d.entry]->Redraw;
    double value = 0.0;
    for (auto _ : state) {
        value = next_value(d, value);
        voidParameter_Value_Store(row, 1, current, value);
        redraw(1);
    }
}
BENCHMARK(BM_Band_Type_Redraw_With_Plots)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
