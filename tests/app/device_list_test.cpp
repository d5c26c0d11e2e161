// Choosing the current device in the device list, and the group's display name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Device_List.h"
#include "Device_Store.h"
#include "EQ_Filter_Type_Parameters.h"
#include "RS485_Com_Port.h"
#include "Response_Curves.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "application_run.h"
#include "ui_test.h"

namespace {

using vx46r::testing::run_application;
using vx46r::uitest::control;
using vx46r::uitest::graph;

// The user's choice, of an online item or of a dimmed (offline) one alike.
void choose(int item)
{
    // The assertion returns only from this helper, so after a failed choice the calling test runs
    // on and its later checks report their own failures.
    ASSERT_TRUE(vx46r::uitest::choose_tree_item(System_Main_Panel_Handle, Device_List, item))
        << vx46r::uitest::why();
}

// Addresses run from 1, so address 9 owns record 8 of the info table, while its tree item has the
// number 9 itself. The flag and the dimming are two separate states and both have to be set.
void put_online(int address)
{
    Device_Info_Table[address - 1].Device_Online = 1;
    SetTreeItemAttribute(System_Main_Panel_Handle, Device_List, address, ATTR_DIMMED, 0);
}

std::string name_display()
{
    return control(System_Main_Panel_Handle, Device_Name_Display).text;
}

// Only the listed members are written. Entries past the list keep what they held, and `active` is
// stored as given, so a case can pass a value other than 0 and 1.
void set_group(int active, std::initializer_list<uint8_t> members)
{
    Device_Group_Setting.Device_Group_Active = active;
    Device_Group_Setting.Device_Group_Member_Count = uint32_t(members.size());
    uint32_t i = 0;
    for (uint8_t m : members)
        Device_Group_Setting.Device_Group_Members[i++] = m;
}

TEST(DeviceSelection, ShowsTheChosenDevicesStateAndLabel)
{
    run_application([] {
        put_online(9);
        std::strcpy(Device_Info_Table[8].Device_Label, "Monitor L :: 9#");

        choose(4);   // offline: it becomes current all the same
        EXPECT_EQ(Current_Device_Index, 4u);
        EXPECT_EQ(control(System_Main_Panel_Handle, Device_Online_LED).on, 0);
        EXPECT_EQ(name_display(), "Device 4#");
        EXPECT_TRUE(control(System_Main_Panel_Handle, Device_List).tree.at(4).selected);

        choose(9);
        EXPECT_EQ(Current_Device_Index, 9u);
        EXPECT_EQ(control(System_Main_Panel_Handle, Device_Online_LED).on, 1);
        EXPECT_EQ(name_display(), "Monitor L :: 9#");
        // Marking the new item selected leaves the old one's mark alone.
        EXPECT_TRUE(control(System_Main_Panel_Handle, Device_List).tree.at(4).selected);
    });
}

TEST(DeviceSelection, ChoosingNoDeviceChangesNothing)
{
    run_application([] {
        put_online(6);
        choose(6);
        // Both baselines are taken after device 6 is drawn, so a plot added, dropped or redrawn by
        // choosing item 0 shows as a difference.
        const size_t plots = graph(System_Main_Panel_Handle, EQ_Graph).plots.size();
        const int total_handle = Total_EQ_Filter_Curve_Plot_Handle[6];
        vx46r::uitest::clear_records();

        choose(0);
        EXPECT_EQ(Current_Device_Index, 6u);
        EXPECT_EQ(name_display(), "Device 6#");
        EXPECT_EQ(control(System_Main_Panel_Handle, Device_Online_LED).on, 1);
        EXPECT_EQ(graph(System_Main_Panel_Handle, EQ_Graph).plots.size(), plots);
        EXPECT_EQ(Total_EQ_Filter_Curve_Plot_Handle[6], total_handle);
        // Rules out a match between two "no plot" values: -1 before and -1 after would satisfy the
        // equality above.
        EXPECT_GT(total_handle, 0);

        // The shown device stays the active item, so the refresh that follows a paste or
        // a reset still redraws it.
        int active = -1;
        GetActiveTreeItem(System_Main_Panel_Handle, Device_List, &active);
        EXPECT_EQ(active, 6);
        // The value goes into the store behind the panel's back, so 42 can reach the numeric
        // control only through the redraw that the direct callback triggers.
        Volume_Mute_Delay_Parameter_Table[6].Delay_Val = 42;
        Device_List_CallBack(System_Main_Panel_Handle, Device_List, EVENT_COMMIT, nullptr, 0, 0);
        EXPECT_EQ(control(System_Main_Panel_Handle, Delay_Numeric).number, 42.0);
    });
}

TEST(DeviceSelection, ChoosingTheShownDeviceAgainRedrawsItWhole)
{
    run_application([] {
        put_online(6);
        choose(6);
        ASSERT_GT(Total_EQ_Filter_Curve_Plot_Handle[6], 0);
        // A band hidden behind the redraw's back comes back with the redraw.
        const EQ_Band_Controls &band1 = EQ_Band_Control_Table[0];
        // The stored parameters stay as they are; only the control on the panel is hidden, so
        // nothing but a full redraw can show it again.
        SetCtrlAttribute(System_Main_Panel_Handle, band1.EQ_All_Pass_Freq_Control, ATTR_VISIBLE, 0);

        choose(6);
        EXPECT_EQ(Current_Device_Index, 6u);
        EXPECT_EQ(name_display(), "Device 6#");
        const vx46r::uitest::graph_model &g = graph(System_Main_Panel_Handle, EQ_Graph);
        // All bands are off by default, so the total curve is the only plot. A redraw that left
        // the earlier total in place would give two here.
        ASSERT_EQ(g.plots.size(), 1u);
        EXPECT_EQ(g.plots[0].handle, Total_EQ_Filter_Curve_Plot_Handle[6]);
        EXPECT_TRUE(control(System_Main_Panel_Handle, band1.EQ_All_Pass_Freq_Control).visible);
    });
}

TEST(DeviceSelection, OnlyAPlainCommitActs)
{
    run_application([] {
        // Makes item 3 active without a commit. The current device is still 0 after the ignored
        // calls below, which shows that activation alone selects nothing.
        SetActiveTreeItem(System_Main_Panel_Handle, Device_List, 3, 0);
        struct Call { int event, data1; };
        // The middle call is a commit, but with a nonzero first data value, and it has to be
        // ignored like the two other events.
        for (Call c : {Call{EVENT_VAL_CHANGED, 0}, Call{EVENT_COMMIT, 1}, Call{EVENT_TIMER_TICK, 0}})
            EXPECT_EQ(Device_List_CallBack(System_Main_Panel_Handle, Device_List, c.event, nullptr, c.data1, 3), 0);
        EXPECT_EQ(Current_Device_Index, 0u);
        // The device-level operations call it so to redraw the active item's device.
        EXPECT_EQ(Device_List_CallBack(0, 0, EVENT_COMMIT, nullptr, 0, 0), 0);
        // Panel and control were passed as 0, so the device can only have come from the active
        // item of the list.
        EXPECT_EQ(Current_Device_Index, 3u);
    });
}

TEST(DeviceSelection, RedrawsFromTheNewSlotAndDropsTheOldPlots)
{
    run_application([] {
        choose(2);
        const int old_total = Total_EQ_Filter_Curve_Plot_Handle[2];
        // A real handle to begin with gives the -1 expected after the switch its meaning: the old
        // plot was given up, not merely never drawn.
        ASSERT_GT(old_total, 0);
        // Band 3 of address 7 is on with a Shelf; every other band of it stays off.
        EQ3_Filter_Parameter_Table[7].EQ_Band_State = 0;
        // Slot 7 is prepared while device 2 is shown, so what appears later must have been read
        // from the new slot at the moment of the choice.
        EQ3_Filter_Parameter_Table[7].EQ_Band_Filter_Type = 3;

        choose(7);
        EXPECT_EQ(Total_EQ_Filter_Curve_Plot_Handle[2], -1);
        EXPECT_EQ(Compressor_Noise_Curve_Plot_Handle[2], -1);
        const vx46r::uitest::graph_model &g = graph(System_Main_Panel_Handle, EQ_Graph);
        // Band 3's curve, then the total over it.
        ASSERT_EQ(g.plots.size(), 2u);
        EXPECT_EQ(g.plots[0].handle, EQ3_Filter_Curve_Plot_Handle[7]);
        EXPECT_EQ(g.plots[1].handle, Total_EQ_Filter_Curve_Plot_Handle[7]);

        const EQ_Band_Controls &band3 = EQ_Band_Control_Table[2];
        // Each filter type has a group of roles, and a role is a pointer to a member of the band's
        // control record. Applying it to `band3` yields that band's control for the role. Only the
        // controls of type 3 may be visible, and they must be usable as well.
        for (uint32_t type = 0; type < EQ_Filter_Type_Count; ++type) {
            const EQ_Type_Control_Group &group = EQ_Type_Control_Group_Table[type];
            for (uint32_t k = 0; k < group.count; ++k) {
                const auto &c = control(System_Main_Panel_Handle, band3.*(group.roles[k]));
                EXPECT_EQ(c.visible, type == 3) << c.name;
                if (type == 3) {
                    EXPECT_FALSE(c.dimmed) << c.name;
                }
            }
        }
        EXPECT_FALSE(control(System_Main_Panel_Handle, band3.EQ_Filter_Type_Ring).dimmed);
        // Table index 3 is band 4, which kept its default state of off, so its type ring stays
        // dimmed while band 3's ring is enabled.
        EXPECT_TRUE(control(System_Main_Panel_Handle, EQ_Band_Control_Table[3].EQ_Filter_Type_Ring).dimmed);
    });
}

// ---- the group's name -------------------------------------------------------

struct Group_Case {
    // Serves as the failure label and also selects the extra set-up of the last case, so the two
    // spellings of that text must agree.
    const char *what;
    int active;
    std::initializer_list<uint8_t> members;
    int chosen;
    const char *shown;
};

TEST(GroupName, AMemberOfAnActiveGroupShowsTheGroupItselfFirst)
{
    // The chosen device comes first and the others follow in list order. With members 3, 5, 7 and
    // device 5 chosen, 5 is written, then 3, then 7, each as label, "::", address and "#", joined
    // by " / ".
    const Group_Case cases[] = {
        {"member", 1, {3, 5, 7}, 5, "Device 5#::5# / Device 3#::3# / Device 7#::7#"},
        {"first member", 1, {3, 5, 7}, 3, "Device 3#::3# / Device 5#::5# / Device 7#::7#"},
        {"not a member", 1, {3, 5, 7}, 9, "Device 9#"},
        {"group off", 0, {3, 5, 7}, 5, "Device 5#"},
        {"only 1 counts as on", 2, {3, 5, 7}, 5, "Device 5#"},
        {"beyond the count", 1, {3, 5}, 7, "Device 7#"},
    };
    for (const Group_Case &c : cases) {
        run_application([&] {
            set_group(c.active, c.members);
            if (std::string(c.what) == "beyond the count")
                Device_Group_Setting.Device_Group_Members[2] = 7;
            // The group has to be in place before the choice, because it is the choice that
            // composes the name and shows it.
            choose(c.chosen);
            EXPECT_EQ(name_display(), c.shown) << c.what;
        });
    }
}

// Longest names: 19 characters, every address a member.
void fill_longest_group(uint32_t current)
{
    Device_Group_Setting.Device_Group_Active = 1;
    Device_Group_Setting.Device_Group_Member_Count = Max_Device_Address;
    for (uint32_t a = 1; a <= Max_Device_Address; ++a) {
        Device_Group_Setting.Device_Group_Members[a - 1] = uint8_t(a);
        Device_Info_Table[a - 1].Device_Address = uint8_t(a);
        // The letter depends on the address, so a name in the wrong place is noticed: 31 % 26 = 5
        // gives F and 32 % 26 = 6 gives G.
        std::memset(Device_Info_Table[a - 1].Device_Name, 'A' + char(a % 26), 19);
        Device_Info_Table[a - 1].Device_Name[19] = '\0';
    }
    Current_Device_Index = current;
}

TEST(GroupName, ThirtyTwoMembersWithTheLongestNamesFillTheNameExactly)
{
    fill_longest_group(32);
    voidDevice_Group_Name_Update_Process();
    const std::string name = Device_Group_Setting.Device_Group_Name;
    // 32 names of 19 make 608, the "::" and "#" marks 96, the address digits 9 + 23 * 2 = 55, and
    // 31 separators of three characters 93: 852 together.
    EXPECT_EQ(name.size(), 852u);
    EXPECT_EQ(name.substr(0, 24), std::string(19, 'A' + 32 % 26) + "::32#");
    // Device 32 has moved to the front, so the text ends with 31: separator 3, name 19 and "::31#"
    // 5 make the 27 characters compared.
    EXPECT_EQ(name.substr(name.size() - 27), " / " + std::string(19, 'A' + 31 % 26) + "::31#");
}

TEST(GroupName, TheNameDisplayShowsTheLongestNameWhole)
{
    run_application([] {
        // No device is current yet, so choosing 32 is a real change and composes the name afresh.
        fill_longest_group(0);
        choose(32);
        EXPECT_EQ(name_display(), Device_Group_Setting.Device_Group_Name);
        EXPECT_EQ(name_display().size(), 852u);
    });
}

TEST(GroupName, NamesThatDoNotFitAreCutNeverSpilled)
{
    // Names without their terminator, a member list that repeats addresses and
    // holds 0 and 200, and a count beyond the list: more than the name can hold.
    fill_longest_group(1);
    for (Device_Info &info : Device_Info_Table)
        std::memset(info.Device_Name, 'Z', sizeof info.Device_Name);
    for (uint32_t i = 0; i < Max_Device_Address; ++i)
        Device_Group_Setting.Device_Group_Members[i] = uint8_t(i % 3 == 0 ? 2 : i == 31 ? 200 : i == 30 ? 0 : 3);
    // Taken at its word, this count would lead a loop far past the end of the member array.
    Device_Group_Setting.Device_Group_Member_Count = 1000;

    voidDevice_Group_Name_Update_Process();
    const char *name = Device_Group_Setting.Device_Group_Name;
    // The bounded length keeps the test itself inside the field. A name without a terminator would
    // give the full field size, one more than expected below.
    const size_t length = strnlen(name, sizeof Device_Group_Setting.Device_Group_Name);
    // The first entry takes 24 characters and each further one 3 + 20 + 4 = 27. Thirty of them
    // reach 834, and the next is cut after 18 characters, at 852. Repeated addresses are therefore
    // written again, not merged.
    EXPECT_EQ(length, sizeof Device_Group_Setting.Device_Group_Name - 1);
    // The name field holds no terminator, yet exactly 20 characters of it appear before the
    // address of the current device.
    EXPECT_EQ(std::string(name, 24), std::string(20, 'Z') + "::1#");
    EXPECT_EQ(std::string(name).find("::0#"), std::string::npos);
    EXPECT_EQ(std::string(name).find("::200#"), std::string::npos);
    voidSystem_Device_List_Initialize_Process();
}

}  // namespace
