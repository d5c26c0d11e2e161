// The program started as a user starts it, headless: the panels loaded from
// VX46R.uir, the main window shown, processors 1 and 2 online on the simulated bus
// (a pseudo-terminal paced at 115200 baud) and processor 2 shown with all ten bands
// switched on, so the EQ graph draws every band's curve, the total and the band
// labels, and the dynamics graph its curve. Pauses sleep as they do in the program
// and draw what they draw there; the benchmark's body runs where the event loop
// would, with the window as the user sees it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

#include "Device_List.h"
#include "Device_Store.h"
#include "EQ_Filter_Type.h"
#include "Parameter_Table.h"
#include "RS485_Com_Port.h"
#include "RS485_Frame.h"
#include "RS485_Parameter_Id.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "c_numbers.h"
#include "own_place.h"
#include "rs232.h"
#include "rs232_test_seam.h"
#include "sim_bus.h"
#include "ui_test.h"

namespace vx46r::bench {

constexpr int shown_port = 9;
constexpr uint32_t shown_device = 2, other_device = 1;

// A processor's own settings: every band on as a parametric peak or dip of its own.
inline void fill_bands(uint32_t slot)
{
    for (uint32_t band = 1; band <= EQ_Band_Count; ++band) {
        EQ_Filter_Parameter &p = EQ_Band_Parameter_Table[band - 1][slot];
        p.EQ_Band_State = 0;
        p.EQ_Band_Filter_Type = Parametric;
        voidParameter_Value_Store(Band_Parameter_Rows[Parametric_Freq_Id], band, slot, 25.0 * (1 << (band - 1)));
        voidParameter_Value_Store(Band_Parameter_Rows[Parametric_Gain_Id], band, slot, band % 2 ? 6.0 : -6.0);
    }
}

// Lets the event loop run for a moment, as between two choices of the user: the
// window is drawn and the pauses' burst is over.
inline void let_the_loop_run(int ms = 30)
{
    serial::process_events_until([] { return false; }, ms);
}

// The time pauses spend bringing the windows up to date before they sleep: from the
// start of a pause (marked by its caller) to the pause hook, which Delay runs once the
// windows are up to date.
struct Drawing_Watch {
    std::chrono::steady_clock::time_point pause_start;
    std::chrono::steady_clock::duration total{}, longest{};
    Drawing_Watch()
    {
        uitest::set_pause_hook([this](double) {
            const auto drawing = std::chrono::steady_clock::now() - pause_start;
            total += drawing;
            longest = std::max(longest, drawing);
            longest_lately_ = std::max(longest_lately_, drawing);
        });
    }
    ~Drawing_Watch() { uitest::set_pause_hook(nullptr); }
    Drawing_Watch(const Drawing_Watch &) = delete;
    Drawing_Watch &operator=(const Drawing_Watch &) = delete;

    // The longest drawing of one pause since the last call, in seconds.
    double take_longest_lately()
    {
        const double seconds = std::chrono::duration<double>(longest_lately_).count();
        longest_lately_ = {};
        return seconds;
    }

private:
    std::chrono::steady_clock::duration longest_lately_{};
};

inline double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A pause takes its drawing out of its sleep, so its length stays what was asked however
// long the drawing takes: the drawing is what is measured against the goal. The longest
// of one pause is held to a few frames; beyond that the run is failed.
constexpr double longest_drawing_goal_ms = 5.0;

inline void report_drawing(benchmark::State &state, const Drawing_Watch &watch)
{
    state.counters["longest_drawing_ms"] = ms(watch.longest);
    state.counters["goal_ms"] = longest_drawing_goal_ms;
    // The message is read under any locale: no printf, whose %f writes a decimal comma.
    if (ms(watch.longest) > longest_drawing_goal_ms)
        state.SkipWithError(("goal missed: a pause drew for " + text::number_text(ms(watch.longest), 3) +
                             " ms, over the " + text::number_text(longest_drawing_goal_ms) + " ms goal")
                                .c_str());
}

// Runs body(bus) with the main window shown as above; false (with the reason set on
// state) when the program or the bus could not start.
inline bool with_main_window_shown(benchmark::State &state, const std::function<void(sim::Bus &)> &body)
{
    vx46r::testing::use_own_place();
    uitest::session session;
    uitest::set_screen(1440, 840);
    bool ran = false;
    uitest::set_run_hook([&] {
        sim::Bus bus;
        bus.add_processor(int(other_device));
        bus.add_processor(int(shown_device));
        std::snprintf(RS485_Com_Port_Name, sizeof RS485_Com_Port_Name, "%s", bus.port_path().c_str());
        if (!bus.ok() || OpenComConfig(shown_port, RS485_Com_Port_Name, 115200, 0, 8, 1, 512, 512) != 0)
            return;
        RS485_Com_Port_Number = shown_port;
        for (uint32_t a : {other_device, shown_device}) {
            Device_Info_Table[a - 1].Device_Online = 1;
            SetTreeItemAttribute(System_Main_Panel_Handle, Device_List, int(a), ATTR_DIMMED, 0);
            fill_bands(a);
        }
        SetActiveTreeItem(System_Main_Panel_Handle, Device_List, int(shown_device), 0);
        Device_List_CallBack(System_Main_Panel_Handle, Device_List, EVENT_COMMIT, nullptr, 0, int(shown_device));
        uitest::set_delay_sleeps(true);
        let_the_loop_run(200);
        ran = true;
        body(bus);
        CloseCom(shown_port);
        RS485_Com_Port_Number = 0;
    });
    if (WinMain(nullptr, nullptr, nullptr, 1) != 0 || !ran) {
        state.SkipWithError("the program or the simulated bus did not start");
        return false;
    }
    return true;
}

}  // namespace vx46r::bench
