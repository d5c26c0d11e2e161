// The real program headless, with an in-memory serial port as the chosen port, so
// a test acts from the menu bar and the popups as a user does and reads back what
// a processor would receive.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Device_List.h"
#include "Device_Store.h"
#include "RS485_Com_Port.h"
#include "RS485_Frame.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "../app/application_run.h"
#include "rs232.h"
#include "rs232_test_seam.h"
#include "ui_test.h"

namespace vx46r::testing {

// One set frame as the processor at `address` reads it.
struct Set_Frame {
    uint32_t address;
    uint32_t id;
    uint32_t value;
    bool operator==(const Set_Frame &o) const { return address == o.address && id == o.id && value == o.value; }
};

inline std::ostream &operator<<(std::ostream &out, const Set_Frame &f)
{
    return out << "{address " << f.address << ", id " << f.id << ", value 0x" << std::hex << f.value
               << std::dec << "}";
}

constexpr int Ops_Test_Port = 11;

// Every frame written since the last call, decoded; a byte run that is not a set
// frame fails the test.
inline std::vector<Set_Frame> sent_frames()
{
    const std::vector<unsigned char> bytes = serial::take_memory_port_output(Ops_Test_Port);
    std::vector<Set_Frame> frames;
    EXPECT_EQ(bytes.size() % RS485_Frame_Length, 0u);
    for (std::size_t at = 0; at + RS485_Frame_Length <= bytes.size(); at += RS485_Frame_Length) {
        const unsigned char *f = &bytes[at];
        EXPECT_EQ(std::memcmp(f, "RS485", 5), 0);
        EXPECT_EQ(f[6], Pass_CMD);
        EXPECT_EQ(f[19], Frame_Tail_Byte);
        frames.push_back({f[5], uint32_t(f[7]) << 8 | f[8],
                          uint32_t(f[9]) << 24 | uint32_t(f[10]) << 16 | uint32_t(f[11]) << 8 | f[12]});
    }
    return frames;
}

// Runs body inside the started program, with the memory port chosen and open.
inline void run_with_port(const std::function<void()> &body)
{
    const application_run run = run_application([&] {
        ASSERT_GE(serial::open_memory_port(Ops_Test_Port), 0);
        RS485_Com_Port_Number = Ops_Test_Port;
        body();
        if (serial::port_is_open(Ops_Test_Port))
            CloseCom(Ops_Test_Port);
        RS485_Com_Port_Number = 0;
    });
    EXPECT_TRUE(run.body_ran);
}

// What the search leaves behind for a device it found.
inline void put_online(uint32_t address)
{
    Device_Info_Table[address - 1].Device_Online = 1;
    SetTreeItemAttribute(System_Main_Panel_Handle, Device_List, int(address), ATTR_DIMMED, 0);
}

// Makes address current as a choice in the device list does (offline ones too).
inline void make_current(uint32_t address)
{
    SetActiveTreeItem(System_Main_Panel_Handle, Device_List, int(address), 0);
    Device_List_CallBack(System_Main_Panel_Handle, Device_List, EVENT_COMMIT, nullptr, 0, int(address));
}

// The changed mark and label an edit leaves on an online device.
inline void mark_changed(uint32_t address)
{
    Device_Info &info = Device_Info_Table[address - 1];
    info.Device_Changed_Mark = Changed_Mark_Value;
    std::string label = std::string("** ") + info.Device_Label;
    std::snprintf(info.Device_Label, sizeof info.Device_Label, "%s", label.c_str());
}

inline bool menu(int item)
{
    return uitest::choose_menu_item(System_Main_Panel_Handle, item);
}

inline std::string tree_label(uint32_t address)
{
    return uitest::control(System_Main_Panel_Handle, Device_List).tree.at(address).label;
}

}  // namespace vx46r::testing

namespace vx46r::testing {

// Codes from every block of a slot: the ones a reset must bring back.
struct Slot_Codes {
    uint32_t input_volume, delay, lc_freq, band5_gain, band10_state, knee;
    bool operator==(const Slot_Codes &o) const
    {
        return input_volume == o.input_volume && delay == o.delay && lc_freq == o.lc_freq &&
               band5_gain == o.band5_gain && band10_state == o.band10_state && knee == o.knee;
    }
};

inline Slot_Codes slot_codes(uint32_t slot)
{
    return {Volume_Mute_Delay_Parameter_Table[slot].Input_Volume_Code,
            Volume_Mute_Delay_Parameter_Table[slot].Delay_Code,
            LC_HC_Filter_Parameter_Table[slot].LC_Filter_Freq_Code,
            EQ5_Filter_Parameter_Table[slot].Parametric_Gain_Code,
            EQ10_Filter_Parameter_Table[slot].EQ_Band_State_Code,
            Compressor_Noise_Parameter_Table[slot].Knee_Code};
}

// Settings a processor held before it was reset: band 1 switched on as Parametric.
inline void spoil_slot(uint32_t slot)
{
    Volume_Mute_Delay_Parameter_Table[slot].Input_Volume_Code = 300;
    Volume_Mute_Delay_Parameter_Table[slot].Delay_Code = 999;
    LC_HC_Filter_Parameter_Table[slot].LC_Filter_Freq_Code = 1234;
    EQ5_Filter_Parameter_Table[slot].Parametric_Gain_Code = 200;
    EQ10_Filter_Parameter_Table[slot].EQ_Band_State_Code = 0x0000FFFFu;
    Compressor_Noise_Parameter_Table[slot].Knee_Code = 7;
    EQ1_Filter_Parameter_Table[slot].EQ_Band_State = 0;
    EQ1_Filter_Parameter_Table[slot].EQ_Band_Filter_Type = 1;
}

// The main panel shows band 1 switched on (its ring takes input).
inline bool band1_shown_on()
{
    return !uitest::control(System_Main_Panel_Handle, EQ_Band_Control_Table[0].EQ_Filter_Type_Ring).dimmed;
}

inline const Device_Group_Row_Controls &group_row(uint32_t address)
{
    return Device_Group_Row_Control_Table[address - 1];
}

inline const uitest::control_state &popup_control(int id)
{
    return uitest::control(Device_Group_Reset_Panel_Handle, id);
}

}  // namespace vx46r::testing
