// The group/reset popup: its rows prepared from the device table, the group built
// by OK from the ticked online devices with the current one first, its name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ops_fixture.h"

namespace {

using namespace vx46r::testing;
namespace uitest = vx46r::uitest;

std::vector<int> members()
{
    // The count is capped at 32 before it is used as an end pointer, so a wrong count shows up as
    // a wrong list and not as a read beyond the 32 addresses.
    const uint32_t n = Device_Group_Setting.Device_Group_Member_Count;
    return std::vector<int>(Device_Group_Setting.Device_Group_Members,
                            Device_Group_Setting.Device_Group_Members + (n <= 32 ? n : 32));
}

void open_popup_on(uint32_t current)
{
    // The popup is prepared around the current device, whose row comes up ticked and dimmed, so
    // the address has to be current before the menu item is chosen.
    make_current(current);
    ASSERT_TRUE(menu(Menu_Device_Group_Reset)) << uitest::why();
    // An exact match on the popup stack also fails if a second popup was opened or the same one
    // was opened twice.
    ASSERT_EQ(uitest::popups(), (std::vector<int>{Device_Group_Reset_Panel_Handle}));
}

void tick(uint32_t address)
{
    // This goes through a simulated click, which fails on a dimmed box. It therefore cannot be
    // used for the current device or for an offline row.
    ASSERT_TRUE(uitest::click(Device_Group_Reset_Panel_Handle, group_row(address).Group_Member_Checkbox))
        << uitest::why();
}

void press_ok()
{
    ASSERT_TRUE(uitest::press(Device_Group_Reset_Panel_Handle, Group_OK_Button)) << uitest::why();
}

int ticked(uint32_t address)
{
    return popup_control(group_row(address).Group_Member_Checkbox).on;
}

std::string name_display()
{
    return uitest::control(System_Main_Panel_Handle, Device_Name_Display).text;
}

TEST(DeviceGroup, BuiltOnTheCurrentDeviceWithTheTickedOnesInAddressOrder)
{
    run_with_port([] {
        for (uint32_t a : {2u, 5u, 9u, 12u})
            put_online(a);
        open_popup_on(5);
        // Ticked as 9 then 2 on purpose: the expected list 5, 2, 9 shows that the order of the
        // clicks has no influence.
        tick(9);
        tick(2);
        press_ok();

        EXPECT_EQ(Device_Group_Setting.Device_Group_Active, 1);
        EXPECT_EQ(members(), (std::vector<int>{5, 2, 9}));
        // Each entry is the name, "::", the address and "#", joined by " / ". The default name is
        // itself "Device 5#", hence the doubled number in "Device 5#::5#".
        EXPECT_STREQ(Device_Group_Setting.Device_Group_Name, "Device 5#::5# / Device 2#::2# / Device 9#::9#");
        EXPECT_EQ(name_display(), "Device 5#::5# / Device 2#::2# / Device 9#::9#");
        EXPECT_TRUE(uitest::popups().empty());
        EXPECT_FALSE(uitest::shown(Device_Group_Reset_Panel_Handle));
        // Building a group is local work: no frame goes out and no pause is made.
        EXPECT_TRUE(sent_frames().empty());
        EXPECT_TRUE(uitest::delays().empty());

        // Reopened on another member: the ticks stay, the new current one is ticked and dimmed.
        open_popup_on(2);
        EXPECT_EQ(ticked(5), 1);
        EXPECT_EQ(ticked(9), 1);
        EXPECT_EQ(ticked(2), 1);
        EXPECT_TRUE(popup_control(group_row(2).Group_Member_Checkbox).dimmed);
        EXPECT_FALSE(popup_control(group_row(5).Group_Member_Checkbox).dimmed);
        // Device 12 is online but was never ticked, so being online alone does not make a member.
        EXPECT_EQ(ticked(12), 0);
        press_ok();
        // The same three devices are listed again around the new current one: 2 moves to the
        // front, and 5 and 9 follow by address.
        EXPECT_EQ(members(), (std::vector<int>{2, 5, 9}));
        EXPECT_STREQ(Device_Group_Setting.Device_Group_Name, "Device 2#::2# / Device 5#::5# / Device 9#::9#");
    });
}

TEST(DeviceGroup, NothingTickedLeavesTheLinkOffWithTheCurrentDeviceAlone)
{
    run_with_port([] {
        put_online(5);
        put_online(6);
        std::snprintf(Device_Info_Table[4].Device_Name, Device_Text_Length, "Balcony");
        open_popup_on(5);
        press_ok();
        // The current device alone is a list of one, which does not count as a link, so the active
        // flag stays 0 although the member list is not empty.
        EXPECT_EQ(Device_Group_Setting.Device_Group_Active, 0);
        EXPECT_EQ(members(), (std::vector<int>{5}));
        EXPECT_EQ(name_display(), "Balcony::5#");
        EXPECT_TRUE(uitest::popups().empty());
    });
}

TEST(DeviceGroup, RowsShowOnlineDevicesByLabelAndOfflineOnesFixedAndLocked)
{
    run_with_port([] {
        put_online(3);
        put_online(4);
        std::snprintf(Device_Info_Table[3].Device_Label, Device_Label_Length, "** Stage :: 4#");
        // Ticks left over from an earlier popup, with the link off.
        SetCtrlVal(Device_Group_Reset_Panel_Handle, group_row(4).Group_Member_Checkbox, 1);
        // Address 7 is offline, so this leftover tick could not be removed by a click; opening the
        // popup has to clear it.
        SetCtrlVal(Device_Group_Reset_Panel_Handle, group_row(7).Group_Member_Checkbox, 1);
        open_popup_on(3);

        EXPECT_EQ(popup_control(group_row(3).Group_Online_LED).on, 1);
        EXPECT_EQ(ticked(3), 1);
        // With the link off the member list does not supply ticks, and the leftover one on device
        // 4 must go even though that device is online.
        EXPECT_EQ(ticked(4), 0);
        EXPECT_EQ(popup_control(group_row(4).Group_Device_Label_Text).text, "** Stage :: 4#");
        EXPECT_FALSE(popup_control(group_row(4).Group_Device_Label_Text).dimmed);

        EXPECT_EQ(popup_control(group_row(7).Group_Online_LED).on, 0);
        EXPECT_EQ(ticked(7), 0);
        EXPECT_TRUE(popup_control(group_row(7).Group_Member_Checkbox).dimmed);
        // An offline row shows a fixed text in capitals in place of the label from the device
        // table.
        EXPECT_EQ(popup_control(group_row(7).Group_Device_Label_Text).text, "DEVICE 7#");
        EXPECT_TRUE(popup_control(group_row(7).Group_Device_Label_Text).dimmed);
        EXPECT_FALSE(uitest::click(Device_Group_Reset_Panel_Handle, group_row(7).Group_Member_Checkbox));
        // The reset button stays usable on an offline row, because a reset may be sent to an
        // address that did not answer.
        EXPECT_FALSE(popup_control(group_row(7).Device_Reset_Button).dimmed);
    });
}

TEST(DeviceGroup, AMemberGoneOfflineIsDroppedByTheNextOK)
{
    run_with_port([] {
        for (uint32_t a : {1u, 2u, 3u})
            put_online(a);
        open_popup_on(1);
        tick(2);
        tick(3);
        press_ok();
        ASSERT_EQ(members(), (std::vector<int>{1, 2, 3}));

        // Index 2 is device 3. It is still in the member list here; the list changes when the
        // popup is prepared again and OK is pressed.
        Device_Info_Table[2].Device_Online = 0;
        open_popup_on(1);
        press_ok();
        EXPECT_EQ(members(), (std::vector<int>{1, 2}));
        // Two members remain, so the link stays on. It would go off if the current device were
        // left alone.
        EXPECT_EQ(Device_Group_Setting.Device_Group_Active, 1);
    });
}

TEST(DeviceGroup, AllThirtyTwoWithLongestNamesFitTheName)
{
    run_with_port([] {
        for (uint32_t a = 1; a <= 32; ++a) {
            put_online(a);
            // The format pads to 19 digits, so each of the 32 names has the same length and the
            // total can be worked out.
            std::snprintf(Device_Info_Table[a - 1].Device_Name, Device_Text_Length, "%019u", a);
        }
        open_popup_on(32);
        // Device 32 is current and its box is already ticked and dimmed, so the loop stops at 31.
        for (uint32_t a = 1; a <= 31; ++a)
            tick(a);
        press_ok();
        std::vector<int> expected = {32};
        for (int a = 1; a <= 31; ++a)
            expected.push_back(a);
        EXPECT_EQ(members(), expected);
        EXPECT_EQ(Device_Group_Setting.Device_Group_Active, 1);
        const std::string name = Device_Group_Setting.Device_Group_Name;
        // Addresses 1 to 9 take 19 + 2 + 1 + 1 = 23 characters, 9 x 23 = 207. Addresses 10 to 32
        // take 24, 23 x 24 = 552. The 31 separators of 3 add 93, and 207 + 552 + 93 = 852.
        EXPECT_EQ(name.size(), 852u);
        EXPECT_EQ(name.substr(0, 25), "0000000000000000032::32# ");
        // The last entry has 24 characters and its separator 3, hence 27. Finding it whole shows
        // that the name was not cut off at the end.
        EXPECT_EQ(name.substr(name.size() - 27), " / 0000000000000000031::31#");
    });
}

TEST(DeviceGroup, AnEditOfTheCurrentMemberReachesTheOthers)
{
    run_with_port([] {
        for (uint32_t a : {2u, 5u, 9u, 12u})
            put_online(a);
        open_popup_on(5);
        tick(2);
        tick(9);
        press_ok();
        sent_frames();

        const EQ_Band_Controls &band1 = EQ_Band_Control_Table[0];
        // Band 1 is switched on and set to Parametric first, and the frames of those two steps are
        // dropped below so that the gain edit is seen alone.
        ASSERT_TRUE(uitest::click(System_Main_Panel_Handle, band1.EQ_Active_Button)) << uitest::why();
        ASSERT_TRUE(uitest::choose(System_Main_Panel_Handle, band1.EQ_Filter_Type_Ring, 1)) << uitest::why();
        sent_frames();
        uitest::clear_records();
        ASSERT_TRUE(uitest::enter_number(System_Main_Panel_Handle, band1.EQ_Parametric_Gain_Control, 3.0))
            << uitest::why();

        // Band 1's Parametric gain is id 27; +3 dB is code 150.
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, 27, 150}, {2, 27, 150}, {9, 27, 150}}));
        // The members' slots in the store follow the edit as well as the bus. Device 12 is online
        // but no member, and keeps code 120; +3 dB is 120 + 3 x 10 = 150.
        EXPECT_EQ(EQ1_Filter_Parameter_Table[2].Parametric_Gain_Code, 150u);
        EXPECT_EQ(EQ1_Filter_Parameter_Table[9].Parametric_Gain_Code, 150u);
        EXPECT_EQ(EQ1_Filter_Parameter_Table[12].Parametric_Gain_Code, 120u);
    });
}

TEST(DeviceGroup, OnlyOKClosesThePopup)
{
    run_with_port([] {
        put_online(4);
        open_popup_on(4);
        // The close request itself is delivered, but the popup must still be on the stack
        // afterwards.
        ASSERT_TRUE(uitest::close_panel(Device_Group_Reset_Panel_Handle)) << uitest::why();
        EXPECT_EQ(uitest::popups(), (std::vector<int>{Device_Group_Reset_Panel_Handle}));
        // The main panel's menu takes no input behind the popup.
        EXPECT_FALSE(menu(Menu_Save_All_Devices));
    });
}

}  // namespace
