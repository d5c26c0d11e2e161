// The program headless with an in-memory port, a device made current, and the
// helpers the block editor tests act and read through.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "../ops/ops_fixture.h"
#include "Device_Store.h"
#include "Response_Curves.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "ui_test.h"

namespace vx46r::testing {

inline const uitest::control_state &ctl(int id) { return uitest::control(System_Main_Panel_Handle, id); }
inline const uitest::graph_model &main_graph(int id) { return uitest::graph(System_Main_Panel_Handle, id); }

inline void set_group(std::initializer_list<uint8_t> members)
{
    Device_Group_Setting.Device_Group_Active = 1;
    Device_Group_Setting.Device_Group_Member_Count = uint32_t(members.size());
    uint32_t i = 0;
    for (uint8_t m : members)
        Device_Group_Setting.Device_Group_Members[i++] = m;
}

// What a newly started process holds and a start-up leaves alone: no current
// device, no group, no total curve plotted for any slot. Earlier runs of the
// program in this test process must not leak into the next one.
inline void fresh_process()
{
    Current_Device_Index = 0;
    Device_Group_Setting.Device_Group_Active = 0;
    Device_Group_Setting.Device_Group_Member_Count = 0;
    for (int &handle : Total_EQ_Filter_Curve_Plot_Handle)
        handle = -1;
}

inline application_run run_fresh(std::function<void()> body)
{
    fresh_process();
    return run_application(std::move(body));
}

// Runs body with `address` current (online when asked), nothing sent or recorded yet.
inline void run_on_device(uint32_t address, bool online, const std::function<void()> &body)
{
    fresh_process();
    run_with_port([&] {
        if (address != 0) {
            if (online)
                put_online(address);
            make_current(address);
        }
        sent_frames();
        uitest::clear_records();
        body();
    });
}

// A value the control's widget cannot hold (beyond its limits), as the editor would
// meet it: written into the control, then the control's commit.
inline void commit_value(int control, double value)
{
    SetCtrlVal(System_Main_Panel_Handle, control, value);
    const uitest::control_state &c = ctl(control);
    c.callback(System_Main_Panel_Handle, control, EVENT_COMMIT, nullptr, 0, 0);
}

inline void commit_index(int control, int index)
{
    SetCtrlAttribute(System_Main_Panel_Handle, control, ATTR_CTRL_INDEX, index);
    ctl(control).callback(System_Main_Panel_Handle, control, EVENT_COMMIT, nullptr, 0, 0);
}

#define ACT(action) ASSERT_TRUE(action) << vx46r::uitest::why()

}  // namespace vx46r::testing
