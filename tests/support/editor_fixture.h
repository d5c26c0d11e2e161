// A main window as start-up leaves it, for the editors' tests: the three panels
// loaded headless with the program's callbacks, the store at its factory values,
// every band refreshed from slot 0, and an in-memory serial port chosen, so that
// each frame the editors send can be read back as a processor would see it.
//
//   class LevelEditor : public vx46r::testing::editor_fixture {};
//   TEST_F(LevelEditor, ...) {
//       put_online(5); make_current(5); make_group({3, 5, 7});
//       ASSERT_TRUE(ui.enter_number(main_panel(), Delay_Numeric, 12)) << ui.why();
//       EXPECT_EQ(sent(), (frames{{5, 10, 12}, {3, 10, 12}, {7, 10, 12}}));
//       EXPECT_EQ(ui.delays(), (std::vector<double>{0.001, 0.001}));
//   }
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "Device_List.h"
#include "Device_Store.h"
#include "EQ_Band_Editor.h"
#include "EQ_Filter_Type.h"
#include "Panel_Handles.h"
#include "RS485_Com_Port.h"
#include "RS485_Frame.h"
#include "Response_Curves.h"
#include "VX46R_Main.h"
#include "Wire_Encoding.h"
#include "VX46R_uir.h"
#include "rs232.h"
#include "rs232_test_seam.h"
#include "ui_test.h"

namespace vx46r::testing {

// One frame as the processor at `address` reads it.
struct sent_frame {
    int address = 0;
    int id = 0;
    uint32_t code = 0;
    bool operator==(const sent_frame &o) const { return address == o.address && id == o.id && code == o.code; }
};
using frames = std::vector<sent_frame>;

inline std::ostream &operator<<(std::ostream &out, const sent_frame &f)
{
    return out << "{" << f.address << ", " << f.id << ", 0x" << std::hex << f.code << std::dec << "}";
}

class editor_fixture : public ::testing::Test {
protected:
    static constexpr int memory_port = 9;

    void SetUp() override
    {
        System_Main_Panel_Handle = LoadPanel(0, "VX46R.uir", System_Main_Panel);
        Device_Connect_Panel_Handle = LoadPanel(0, "VX46R.uir", Device_Connect_Panel);
        Device_Group_Reset_Panel_Handle = LoadPanel(0, "VX46R.uir", Device_Group_Reset_Panel);
        ASSERT_GT(System_Main_Panel_Handle, 0) << vx46r::uitest::last_load_error();
        ASSERT_GT(Device_Connect_Panel_Handle, 0) << vx46r::uitest::last_load_error();
        ASSERT_GT(Device_Group_Reset_Panel_Handle, 0) << vx46r::uitest::last_load_error();
        // What start-up does before the main panel appears.
        voidEQ_Graph_Cursor_Color_Read_Process(System_Main_Panel_Handle);
        voidMainPanel_Control_Init_Configure_Process();
        voidSystem_Device_List_Initialize_Process();
        voidSystem_Control_Parameter_Reset();
        forget_total_plots();
        Current_Device_Index = 0;
        voidMain_Panel_Refresh_Process(0);
        DisplayPanel(System_Main_Panel_Handle);

        vx46r::serial::open_memory_port(memory_port);
        RS485_Com_Port_Number = memory_port;
        vx46r::serial::take_memory_port_output(memory_port);
        ui.clear_records();
    }

    void TearDown() override
    {
        CloseCom(memory_port);
        RS485_Com_Port_Number = 0;
        Current_Device_Index = 0;
    }

    // The factory defaults leave the total's handles alone (a run starts with none);
    // a test that loads fresh panels must not delete by a handle of an earlier test.
    static void forget_total_plots()
    {
        for (int &handle : Total_EQ_Filter_Curve_Plot_Handle)
            handle = -1;
    }

    static int main_panel() { return System_Main_Panel_Handle; }
    static const EQ_Band_Controls &band_controls(uint32_t band) { return EQ_Band_Control_Table[band - 1]; }
    static EQ_Filter_Parameter &band_record(uint32_t band, uint32_t slot)
    {
        return EQ_Band_Parameter_Table[band - 1][slot];
    }
    // Absolute id of band-relative id k of band n.
    static int band_id(uint32_t band, uint32_t k) { return int(Band_Parameter_Id_Base(band) + k); }

    // ---- the store, as the search and the group popup would leave it -----------
    // As the search leaves a device that answered (or not): its list item takes input.
    static void put_online(int address)
    {
        Device_Info_Table[address - 1].Device_Online = 1;
        SetTreeItemAttribute(main_panel(), Device_List, address, ATTR_DIMMED, 0);
    }
    static void put_offline(int address)
    {
        Device_Info_Table[address - 1].Device_Online = 0;
        SetTreeItemAttribute(main_panel(), Device_List, address, ATTR_DIMMED, 1);
    }
    // The shown device, without the device list's redraw.
    static void make_current(int address) { Current_Device_Index = uint32_t(address); }
    static void make_group(const std::vector<int> &members)
    {
        Device_Group_Setting.Device_Group_Active = 1;
        Device_Group_Setting.Device_Group_Member_Count = uint32_t(members.size());
        // Entries past the members are 0, no address.
        for (std::size_t k = 0; k < Max_Device_Address; ++k)
            Device_Group_Setting.Device_Group_Members[k] = k < members.size() ? uint8_t(members[k]) : 0;
    }

    // Every slot back to the factory values and every plot gone, as after start-up.
    void reset_store()
    {
        DeleteGraphPlot(main_panel(), EQ_Graph, -1, VAL_IMMEDIATE_DRAW);
        voidSystem_Control_Parameter_Reset();
        forget_total_plots();
        RS485_Com_Port_Number = memory_port;   // the reset forgets the chosen port
        sent();
        ui.clear_records();
    }

    // ---- the main window -----------------------------------------------------
    // The user chooses `address` in the device list (the whole redraw runs), an
    // offline device's dimmed item as any other.
    bool select_device(int address) { return ui.choose_tree_item(main_panel(), Device_List, address); }

    // Band `band` of the current slot switched on (or off) with type `type`, its
    // controls, group, icon and curve shown as a device selection shows them; the
    // records of the frames and pauses are cleared afterwards.
    void show_band_type(uint32_t band, uint32_t type, bool on = true)
    {
        EQ_Filter_Parameter &r = band_record(band, Current_Device_Index);
        r.EQ_Band_State = on ? 0 : 1;
        r.EQ_Band_State_Code = on ? Switch_Word_Clear : Switch_Word_Set;
        r.EQ_Band_Filter_Type = type;
        r.EQ_Band_Filter_Type_Code = type;
        voidEQ_Band_Filter_Type_Parameters_Hide_Process(band);
        voidEQ_Band_Refresh_Process(band, 1);
        voidTotal_EQ_Filter_Freq_Response_Curve_Display();
        sent();
        ui.clear_records();
    }

    // Lets a numeric take any value, so a test can type what its handler refuses.
    static void widen(int control)
    {
        SetCtrlAttribute(main_panel(), control, ATTR_MIN_VALUE, -1e9);
        SetCtrlAttribute(main_panel(), control, ATTR_MAX_VALUE, 1e9);
    }

    // ---- reading back -----------------------------------------------------------
    // Every frame written to the port since the last call, decoded; a frame without
    // the header or the tail fails the test.
    static frames sent()
    {
        const std::vector<unsigned char> bytes = vx46r::serial::take_memory_port_output(memory_port);
        EXPECT_EQ(bytes.size() % RS485_Frame_Length, 0u) << "a partial frame was written";
        frames out;
        for (std::size_t at = 0; at + RS485_Frame_Length <= bytes.size(); at += RS485_Frame_Length) {
            const unsigned char *f = &bytes[at];
            EXPECT_TRUE(f[0] == 'R' && f[1] == 'S' && f[2] == '4' && f[3] == '8' && f[4] == '5' && f[19] == 0x0A)
                << "frame " << at / RS485_Frame_Length << " is not well formed";
            EXPECT_EQ(f[6], Pass_CMD);
            out.push_back({f[5], f[7] << 8 | f[8],
                           uint32_t(f[9]) << 24 | uint32_t(f[10]) << 16 | uint32_t(f[11]) << 8 | f[12]});
        }
        return out;
    }

    static const vx46r::uitest::graph_model &eq_graph() { return vx46r::uitest::graph(main_panel(), EQ_Graph); }
    static const vx46r::uitest::control_state &control(int id) { return vx46r::uitest::control(main_panel(), id); }
    // The band's marker: cursor band + 1 and the annotation of the same number.
    static vx46r::ui::cursor band_cursor(uint32_t band) { return eq_graph().cursors.at(int(band) + 1); }
    static vx46r::ui::annotation band_annotation(uint32_t band)
    {
        return eq_graph().annotations.at(int(band) + 1);
    }
    // The plot of `handle` on EQ_Graph, or null.
    static const vx46r::ui::plot *plot_of(int handle)
    {
        for (const vx46r::ui::plot &p : eq_graph().plots)
            if (p.handle == handle)
                return &p;
        return nullptr;
    }

    vx46r::uitest::session ui;
};

}  // namespace vx46r::testing
