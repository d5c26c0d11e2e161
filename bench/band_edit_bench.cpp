// One value-changed event of a band parameter, as a drag on the Parametric gain
// of band 1 raises it, with the shown device online and in a group of four: the
// value and code stored, four frames written to a pseudo-terminal (the simulated
// bus on the far side), the band curve and the total curve recomputed and
// replotted. The 1 ms pauses after each member are recorded by the test seam
// instead of slept, and the drain polls never wait on a pseudo-terminal, so the
// time is what the program itself spends. Goal: well under 200 us per event.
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

namespace {

constexpr int port = 9;
constexpr int members[] = {2, 5, 7, 9};
constexpr uint32_t current = 5;

// The main panel loaded, four devices online in one group, band 1 on as Parametric.
struct Band_Edit_Setup {
    vx46r::uitest::session ui;
    vx46r::sim::Bus bus{[] {
        vx46r::sim::Bus_Options o;
        o.paced = false;
        o.record_limit = 1;
        return o;
    }()};
    bool ok = false;

    Band_Edit_Setup()
    {
        System_Main_Panel_Handle = LoadPanel(0, "VX46R.uir", System_Main_Panel);
        if (System_Main_Panel_Handle <= 0 || !bus.ok())
            return;
        for (int k = 1; k <= EQ_Graph_Cursor_Count; ++k)
            GetCursorAttribute(System_Main_Panel_Handle, EQ_Graph, k, ATTR_CURSOR_COLOR, &EQ_Graph_Cursor_Color[k - 1]);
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
        EQ1_Filter_Parameter_Table[current].EQ_Band_Filter_Type = Parametric;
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
    Band_Edit_Setup setup;
    if (!setup.ok) {
        state.SkipWithError("no panel or no pseudo-terminal");
        return;
    }
    const int gain = EQ_Band_Control_Table[0].EQ_Parametric_Gain_Control;
    long events = 0;
    allocations = 0;
    double value = 0.0;
    for (auto _ : state) {
        value = value < 11.0 ? value + 0.1 : -12.0;   // every position of the drag is a change
        SetCtrlVal(System_Main_Panel_Handle, gain, value);
        counting = true;
        EQ1_FT1_Parameter_CallBack(System_Main_Panel_Handle, gain, EVENT_VAL_CHANGED, nullptr, 0, 0);
        counting = false;
        ++events;
        if (events % 4096 == 0) {
            state.PauseTiming();
            setup.ui.clear_records();   // the seam's record of pauses
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_event"] = double(allocations.load()) / double(events);
    // The last member's processor holds the last value sent: the frames went out.
    const uint32_t last_code = EQ1_Filter_Parameter_Table[current].Parametric_Gain_Code;
    bool arrived = false;
    for (int wait = 0; wait < 100 && !arrived; ++wait) {
        arrived = setup.bus.code(members[3], int(Band_Parameter_Id_Base(1) + Parametric_Gain_Id)) == last_code;
        if (!arrived)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    state.counters["last_frame_arrived"] = arrived ? 1 : 0;
}
BENCHMARK(BM_Band_Parameter_Value_Changed_Group_Of_Four)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The same event's application work with no platform call: store and encode, the
// three group copies, the band's curve and the total row.
void BM_Band_Parameter_Application_Path(benchmark::State &state)
{
    voidSystem_Control_Parameter_Reset();
    const Parameter_Row &row = Band_Parameter_Rows[Parametric_Gain_Id];
    EQ1_Filter_Parameter_Table[current].EQ_Band_State = 0;
    long events = 0;
    allocations = 0;
    double value = 0.0;
    for (auto _ : state) {
        value = value < 11.0 ? value + 0.1 : -12.0;
        counting = true;
        voidParameter_Value_Store(row, 1, current, value);
        for (int a : members)
            if (uint32_t(a) != current)
                voidParameter_Fields_Copy(row, 1, current, uint32_t(a));
        voidEQ_Filter_Type_Response_Generate(Parametric, Kind_Test_None, EQ1_Filter_Parameter_Table[current],
                                             EQ1_Filter_Freq_Response_Y_Axis_Data[current]);
        voidTotal_EQ_Filter_Freq_Response_Y_Axis_Data_Sum(current);
        counting = false;
        benchmark::DoNotOptimize(Total_EQ_Filter_Freq_Response_Y_Axis_Data[current][120]);
        ++events;
    }
    state.counters["app_allocs_per_event"] = double(allocations.load()) / double(events);
}
BENCHMARK(BM_Band_Parameter_Application_Path)->Unit(benchmark::kMicrosecond);

}  // namespace
