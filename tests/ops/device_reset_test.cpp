// Factory reset of one address and of all 32, from the group/reset popup and the
// menu: the frames, the store's defaults, the pauses, the labels, the redraw.
#include <gtest/gtest.h>

#include <vector>

#include "Device_Reset.h"
#include "Response_Curves.h"
#include "RS485_Parameter_Id.h"
#include "ops_fixture.h"

namespace {

using namespace vx46r::testing;
namespace uitest = vx46r::uitest;

// A reset is an ordinary set frame to id 664 with value 0, one past the save id 663 and outside
// the 2 to 662 range of the value parameters.
const Set_Frame reset_frame(uint32_t address) { return {address, 664, 0}; }

TEST(DeviceReset, ButtonOfAnOfflineAddressResetsItsSlotsWithoutAMark)
{
    run_with_port([] {
        // Taken before the slot is spoiled, so the untouched start values serve as the factory
        // reference for the check after the reset.
        const Slot_Codes factory = slot_codes(7);
        spoil_slot(7);
        put_online(3);
        make_current(3);
        ASSERT_TRUE(menu(Menu_Device_Group_Reset)) << uitest::why();
        EXPECT_EQ(popup_control(group_row(7).Group_Device_Label_Text).text, "DEVICE 7#");
        uitest::clear_records();

        ASSERT_TRUE(uitest::press(Device_Group_Reset_Panel_Handle, group_row(7).Device_Reset_Button))
            << uitest::why();

        // Exactly one frame goes out although address 7 is offline, and the current device 3
        // receives nothing.
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{reset_frame(7)}));
        EXPECT_EQ(slot_codes(7), factory);
        // Index 6 is address 7. The mark belongs to online devices, so this one stays 0 even
        // though the slot's codes changed.
        EXPECT_EQ(Device_Info_Table[6].Device_Changed_Mark, 0u);
        EXPECT_EQ(uitest::delays(), (std::vector<double>{2.0}));
        EXPECT_EQ(uitest::wait_cursor_calls(), (std::vector<int>{1, 0}));
        // The row's fixed "DEVICE 7#" gives way to the label from the device table, yet the text
        // stays dimmed because the device is still offline.
        EXPECT_EQ(popup_control(group_row(7).Group_Device_Label_Text).text, "Device 7#");
        EXPECT_TRUE(popup_control(group_row(7).Group_Device_Label_Text).dimmed);
        EXPECT_EQ(uitest::popups(), (std::vector<int>{Device_Group_Reset_Panel_Handle}));
    });
}

TEST(DeviceReset, ButtonOfTheCurrentDeviceMarksItAndRedrawsTheMainPanel)
{
    run_with_port([] {
        const Slot_Codes factory = slot_codes(3);
        spoil_slot(3);
        put_online(3);
        make_current(3);
        // The spoiled slot has band 1 on. Seeing it on the panel first is what gives the final
        // check for off its meaning.
        ASSERT_TRUE(band1_shown_on());
        ASSERT_TRUE(menu(Menu_Device_Group_Reset)) << uitest::why();
        // Empties the frame list, so the comparison below sees the button press alone.
        sent_frames();

        ASSERT_TRUE(uitest::press(Device_Group_Reset_Panel_Handle, group_row(3).Device_Reset_Button))
            << uitest::why();

        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{reset_frame(3)}));
        EXPECT_EQ(slot_codes(3), factory);
        EXPECT_EQ(Device_Info_Table[2].Device_Changed_Mark, Changed_Mark_Value);
        // The mark appears in two places, the popup row and the device tree, and both must be
        // rewritten by the one press.
        EXPECT_EQ(popup_control(group_row(3).Group_Device_Label_Text).text, "** Device 3#");
        EXPECT_EQ(tree_label(3), "** Device 3#");
        EXPECT_FALSE(band1_shown_on());
    });
}

TEST(DeviceReset, ButtonOfAnotherOnlineDeviceLeavesTheMainPanel)
{
    run_with_port([] {
        spoil_slot(3);
        put_online(3);
        put_online(8);
        make_current(3);
        ASSERT_TRUE(menu(Menu_Device_Group_Reset)) << uitest::why();
        // The plot handle of slot 3 is kept so that an unchanged value afterwards can show that
        // the curve was not plotted again.
        const int total_plot = Total_EQ_Filter_Curve_Plot_Handle[3];

        ASSERT_TRUE(uitest::press(Device_Group_Reset_Panel_Handle, group_row(8).Device_Reset_Button))
            << uitest::why();

        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{reset_frame(8)}));
        EXPECT_EQ(tree_label(8), "** Device 8#");
        EXPECT_EQ(popup_control(group_row(8).Group_Device_Label_Text).text, "** Device 8#");
        // Device 3's spoiled settings must still be on the panel: resetting device 8 refreshes its
        // labels but not the view of the current device.
        EXPECT_TRUE(band1_shown_on());
        EXPECT_EQ(Total_EQ_Filter_Curve_Plot_Handle[3], total_plot);
    });
}

// Both roads to the reset of all: the popup's button and the menu item.
TEST(DeviceReset, ResetAllSendsToEveryAddressAndMarksOnlyOnlineOnes)
{
    // Each pass gets its own run_with_port, so the second road starts with its own preparation and
    // not with the slots the first one has reset.
    for (const bool from_menu : {false, true}) {
        SCOPED_TRACE(from_menu ? "menu" : "popup");
        run_with_port([from_menu] {
            put_online(1);
            put_online(4);
            make_current(4);
            spoil_slot(4);
            spoil_slot(20);
            // Made current a second time because the first call drew slot 4 before it was spoiled;
            // this one brings the spoiled settings onto the panel.
            make_current(4);
            ASSERT_TRUE(band1_shown_on());
            // Slot 31 was not spoiled and the reset has not run yet, so it can serve as the
            // reference for slots 4 and 20: the defaults do not depend on the address.
            const Slot_Codes factory = slot_codes(31);
            if (!from_menu) {
                ASSERT_TRUE(menu(Menu_Device_Group_Reset)) << uitest::why();
            }
            uitest::clear_records();

            if (from_menu)
                ASSERT_TRUE(menu(Menu_Reset_All_Devices)) << uitest::why();
            else
                ASSERT_TRUE(uitest::press(Device_Group_Reset_Panel_Handle, Reset_All_Button)) << uitest::why();

            std::vector<Set_Frame> expected;
            std::vector<double> pauses;
            for (uint32_t a = 1; a <= 32; ++a) {
                expected.push_back(reset_frame(a));
                pauses.push_back(0.01);
            }
            // After the 32 short pauses comes one long one, not one per device: 32 x 0.01 + 2.0 =
            // 2.32 in total.
            pauses.push_back(2.0);
            EXPECT_EQ(sent_frames(), expected);
            EXPECT_EQ(uitest::delays(), pauses);
            EXPECT_EQ(uitest::wait_cursor_calls(), (std::vector<int>{1, 0}));
            for (uint32_t a = 1; a <= 32; ++a) {
                const bool online = a == 1 || a == 4;
                EXPECT_EQ(Device_Info_Table[a - 1].Device_Changed_Mark, online ? Changed_Mark_Value : 0u) << a;
                // The popup's texts must match the device table in both passes, so the reset of
                // all rewrites them even when it is started from the menu with the popup closed.
                EXPECT_EQ(popup_control(group_row(a).Group_Device_Label_Text).text,
                          Device_Info_Table[a - 1].Device_Label) << a;
            }
            EXPECT_EQ(slot_codes(4), factory);
            // Slot 20 is offline and slot 4 online; both must return to the defaults, whatever
            // their marks.
            EXPECT_EQ(slot_codes(20), factory);
            EXPECT_FALSE(band1_shown_on());
        });
    }
}

TEST(DeviceReset, ResetAllFromTheMenuWithNoDeviceShownRedrawsNothing)
{
    run_with_port([] {
        spoil_slot(0);
        // Index 0 cannot be chosen as a device here, so the spoiled slot 0 is drawn by calling the
        // refresh directly. That gives the panel something a wrong redraw would wipe out.
        voidMain_Panel_Refresh_Process(0);
        ASSERT_TRUE(band1_shown_on());
        ASSERT_TRUE(menu(Menu_Reset_All_Devices)) << uitest::why();
        // The 32 addresses are still served with no device current; only the redraw depends on the
        // current one.
        EXPECT_EQ(sent_frames().size(), 32u);
        EXPECT_EQ(Current_Device_Index, 0u);
        // Slot 0 is no address: it is neither reset nor redrawn.
        EXPECT_TRUE(band1_shown_on());
    });
}

TEST(DeviceReset, MenuResetsAnOfflineCurrentDeviceAndRedrawsIt)
{
    run_with_port([] {
        const Slot_Codes factory = slot_codes(6);
        spoil_slot(6);
        // Device 6 is never put online: an offline address may be current, and the menu's reset
        // does not ask for an online device.
        make_current(6);
        ASSERT_TRUE(band1_shown_on());
        uitest::clear_records();

        ASSERT_TRUE(menu(Menu_Reset_Device)) << uitest::why();

        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{reset_frame(6)}));
        EXPECT_EQ(slot_codes(6), factory);
        EXPECT_EQ(uitest::delays(), (std::vector<double>{2.0}));
        EXPECT_EQ(uitest::wait_cursor_calls(), (std::vector<int>{1, 0}));
        EXPECT_EQ(Device_Info_Table[5].Device_Changed_Mark, 0u);
        // The redraw follows from being the current device and not from being online, so band 1
        // must go off here although no mark was set.
        EXPECT_FALSE(band1_shown_on());
        // The popup's texts are the popup's business.
        EXPECT_EQ(popup_control(group_row(6).Group_Device_Label_Text).text, "DEVICE 6#");
    });
}

TEST(DeviceReset, CallbackIgnoresOtherEventsAndControls)
{
    run_with_port([] {
        put_online(2);
        make_current(2);
        uitest::clear_records();
        const int row2 = group_row(2).Device_Reset_Button;
        struct Call { int control, event; };
        // Each pair is wrong in one respect: a reset button with an event that is no commit, or a
        // commit or value change on a control that is no reset button. 0 and 9999 belong to no
        // row.
        for (const Call c : {Call{row2, EVENT_TIMER_TICK}, Call{Reset_All_Button, EVENT_CLOSE}, Call{Group_OK_Button, EVENT_NONE},
                             Call{group_row(2).Group_Member_Checkbox, EVENT_COMMIT}, Call{0, EVENT_COMMIT},
                             Call{9999, EVENT_VAL_CHANGED}}) {
            // The callback is called directly because a simulated press could not deliver these
            // pairs. It returns 0 whether or not it acted, so the result alone proves nothing.
            EXPECT_EQ(Device_Reset_CallBack(Device_Group_Reset_Panel_Handle, c.control, c.event, nullptr, 0, 0), 0);
        }
        EXPECT_TRUE(sent_frames().empty());
        EXPECT_TRUE(uitest::delays().empty());
        // Value-changed acts like a commit.
        EXPECT_EQ(Device_Reset_CallBack(Device_Group_Reset_Panel_Handle, row2, EVENT_VAL_CHANGED, nullptr, 0, 0), 0);
        // One frame in all: the six ignored calls added none, and the value-changed event sends
        // the reset once.
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{reset_frame(2)}));
    });
}

}  // namespace
