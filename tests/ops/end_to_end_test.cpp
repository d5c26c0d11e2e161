// A user's work end to end on the real program and the real serial path: the bus
// searched from the connect popup, edits, a group, a save, a paste, a reset and
// Exit, each seen in what the simulated processors receive and hold.
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QtTest/QTest>

#include <string>
#include <utility>
#include <vector>

#include "../link/search_fixture.h"
#include "EQ_Band_Editor.h"
#include "Parameter_Table.h"
#include "paste_order_check.h"

namespace {

using namespace vx46r::testing;
namespace uitest = vx46r::uitest;
namespace sim = vx46r::sim;

// A frame as the simulated bus decoded it. It is compared by all three fields, so a right value
// sent to the wrong address still fails.
struct Wire_Frame {
    int address, id;
    uint32_t value;
    bool operator==(const Wire_Frame &o) const { return address == o.address && id == o.id && value == o.value; }
};

std::ostream &operator<<(std::ostream &out, const Wire_Frame &f)
{
    // The stream is set back to decimal after the value, because std::hex would otherwise stay in
    // force for whatever is printed next. Code 150 shows as 0x96.
    return out << "{" << f.address << ", " << f.id << ", 0x" << std::hex << f.value << std::dec << "}";
}

// A code the processor accepts for `id`, one per salt.
uint32_t own_code(uint32_t id, uint32_t salt)
{
    // Reads the limits from the program's own parameter table, so a code set on a simulated
    // processor is one the program accepts when the search reads it.
    uint32_t band = 0;
    const Parameter_Row *row = pParameter_Row_Find(id, &band);
    if (!row)
        return 0;
    const Wire_Encoding &e = row->Encoding;
    if (e.Kind == Switch_Word)
        return (id + salt) % 2 ? Switch_Word_Set : Switch_Word_Clear;
    // With limits 0 and 99, id 10 gives 135 % 100 = 35 for salt 1 and 140 % 100 = 40 for salt 2.
    // The salt thus separates the two processors while the code stays inside the limits.
    return e.Code_Min + (id * 13 + salt * 5) % (e.Code_Max - e.Code_Min + 1);
}

class EndToEnd : public Search_Test {
protected:
    // The set frames the bus has taken since the last call, once `count` of them are in.
    std::vector<Wire_Frame> take(std::size_t count)
    {
        // Frames travel over the serial path and arrive later than the click that caused them, so
        // this waits for the count. A timeout is not fatal, and what has come in is still
        // returned; callers that index the result check its size first.
        EXPECT_TRUE(bus->wait_for_frames(count, 5000)) << "only " << bus->frame_count() << " frames";
        std::vector<Wire_Frame> out;
        // The whole list is returned, not just count frames, so surplus frames already received
        // make an exact comparison fail. A query among them fails here, since the steps under test
        // should send set frames alone.
        for (const sim::Frame &f : bus->frames()) {
            EXPECT_TRUE(f.well_formed());
            EXPECT_FALSE(f.is_query());
            out.push_back({f.address(), f.id(), f.value()});
        }
        bus->clear_frames();
        return out;
    }
    void searched_and_closed()
    {
        search();
        // The connect popup has to be closed before the main panel's menu and controls can be
        // used.
        ASSERT_TRUE(uitest::press(connect(), Device_Connect_Close_Button)) << uitest::why();
        ASSERT_TRUE(uitest::popups().empty());
        // Removes the search's own traffic. Its queries would otherwise fail the is_query check in
        // the next take().
        bus->clear_frames();
    }
    void choose_device(int address)
    {
        // The tree position equals the address, unlike Device_Info_Table, where address 1 is index
        // 0.
        ASSERT_TRUE(uitest::choose_tree_item(main_panel(), Device_List, address)) << uitest::why();
    }
    void menu_item(int item) { ASSERT_TRUE(uitest::choose_menu_item(main_panel(), item)) << uitest::why(); }
};

TEST_F(EndToEnd, PasteAfterASearchGivesTheTargetTheSourcesSettings)
{
    add(1, "Stage");
    add(2, "Balcony");
    // The codes are put into the simulated processors and not into the program's tables. They can
    // reach the paste only by way of the search, so its read-out is tested too.
    for (int id = 2; id <= 662; ++id) {
        bus->set_code(1, id, own_code(uint32_t(id), 1));
        bus->set_code(2, id, own_code(uint32_t(id), 2));
    }
    in_application([&] {
        searched_and_closed();
        ASSERT_EQ(Device_Info_Table[0].Device_Online, 1);
        ASSERT_EQ(Device_Info_Table[1].Device_Online, 1);

        choose_device(1);
        menu_item(Menu_Copy_Device_Setting);
        // Choosing the target changes the current device after the copy. The copied source must be
        // remembered apart from it, or the paste would be refused as a paste onto the source
        // itself.
        choose_device(2);
        menu_item(Menu_Paste_Device_Setting);

        const std::vector<Wire_Frame> frames = take(665);
        ASSERT_EQ(frames.size(), 665u);
        EXPECT_EQ(frames[0], (Wire_Frame{2, 3, 0xFFFF0000u}));
        EXPECT_EQ(frames[1], (Wire_Frame{2, 2, 0}));
        EXPECT_EQ(frames[2], (Wire_Frame{2, 12, 0xFFFF0000u}));
        EXPECT_EQ(frames[3], (Wire_Frame{2, 11, 0}));
        std::vector<uint32_t> ids;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            ids.push_back(uint32_t(frames[i].id));
            EXPECT_EQ(frames[i].address, 2) << i;
            // The first four frames silence the target with fixed values, so they are left out of
            // the comparison with the source codes.
            if (i >= 4) {
                EXPECT_EQ(frames[i].value, own_code(uint32_t(frames[i].id), 1)) << "frame " << i + 1;
            }
        }
        expect_paste_order(ids);
        // The end state is compared as well as the frames. Ids 2, 3, 11 and 12 were silenced
        // first, and the check passes only if the target ends up with the source's codes for them
        // again.
        const sim::Processor_State source = bus->processor(1);
        const sim::Processor_State target = bus->processor(2);
        for (int id = 2; id <= 662; ++id)
            EXPECT_EQ(target.codes[id], source.codes[id]) << "id " << id;
        EXPECT_EQ(target.name, "Balcony");
        // A paste sends no save command.
        EXPECT_EQ(target.saves, 0);
    });
}

TEST_F(EndToEnd, AUsersJobSearchEditGroupSavePasteResetAndExit)
{
    add(1);
    add(2);
    add(3);
    in_application([&] {
        searched_and_closed();
        for (int a = 1; a <= 3; ++a)
            ASSERT_EQ(Device_Info_Table[a - 1].Device_Online, 1) << a;

        // Band 1 of device 2 on, as Parametric, +3 dB (id 27, code 150).
        choose_device(2);
        const EQ_Band_Controls &band1 = EQ_Band_Control_Table[0];
        ASSERT_TRUE(uitest::click(main_panel(), band1.EQ_Active_Button)) << uitest::why();
        ASSERT_TRUE(uitest::choose(main_panel(), band1.EQ_Filter_Type_Ring, 1)) << uitest::why();
        ASSERT_TRUE(uitest::enter_number(main_panel(), band1.EQ_Parametric_Gain_Control, 3.0)) << uitest::why();
        // Three actions give three frames: id 22 switches the band on, id 23 carries the ring's
        // value 1, and id 27 the gain.
        EXPECT_EQ(take(3), (std::vector<Wire_Frame>{{2, 22, 0x0000FFFFu}, {2, 23, 1}, {2, 27, 150}}));

        // Device 3 linked to it: the next edit reaches both.
        menu_item(Menu_Device_Group_Reset);
        // Index 2 of the row table is address 3. Device 2 needs no click, because the current
        // device is a member by itself.
        ASSERT_TRUE(uitest::click(Device_Group_Reset_Panel_Handle,
                                  Device_Group_Row_Control_Table[2].Group_Member_Checkbox)) << uitest::why();
        ASSERT_TRUE(uitest::press(Device_Group_Reset_Panel_Handle, Group_OK_Button)) << uitest::why();
        ASSERT_TRUE(uitest::enter_number(main_panel(), band1.EQ_Parametric_Gain_Control, 4.5)) << uitest::why();
        // 4.5 dB is 120 + 4.5 x 10 = 165. The current device's frame comes first, then the linked
        // one's.
        EXPECT_EQ(take(2), (std::vector<Wire_Frame>{{2, 27, 165}, {3, 27, 165}}));
        EXPECT_EQ(bus->code(3, 27), 165u);

        menu_item(Menu_Save_Device);
        // The group is still active, yet the save goes to the current device 2 alone; device 3
        // gets no such frame.
        EXPECT_EQ(take(1), (std::vector<Wire_Frame>{{2, 663, Device_Save_Confirm_Code}}));
        EXPECT_EQ(bus->processor(2).saves, 1);

        // Device 2's settings into device 1, which is no member: only device 1 hears it.
        menu_item(Menu_Copy_Device_Setting);
        // The copy was made while device 2 was current, so the target is chosen only after it.
        choose_device(1);
        menu_item(Menu_Paste_Device_Setting);
        const std::vector<Wire_Frame> pasted = take(665);
        ASSERT_EQ(pasted.size(), 665u);
        for (const Wire_Frame &f : pasted)
            ASSERT_EQ(f.address, 1) << f;
        for (int id = 2; id <= 662; ++id)
            EXPECT_EQ(bus->code(1, id), bus->code(2, id)) << "id " << id;
        // 165 was set by hand on device 2, so finding it here shows that an edit made after the
        // search is part of what is pasted.
        EXPECT_EQ(bus->code(1, 27), 165u);

        menu_item(Menu_Reset_Device);
        EXPECT_EQ(take(1), (std::vector<Wire_Frame>{{1, 664, 0}}));
        EXPECT_EQ(bus->processor(1).resets, 1);
        // The simulated processor restores its own defaults on id 664, so the pasted 165 must have
        // given way to the factory code.
        EXPECT_EQ(bus->code(1, 27), sim::factory_codes()[27]);

        // The port number is read before Exit, so the check does not depend on what the variable
        // holds after shutdown.
        const int port = RS485_Com_Port_Number;
        menu_item(Menu_Exit);
        EXPECT_FALSE(vx46r::serial::port_is_open(port));
        EXPECT_EQ(uitest::quit_requests(), 1);
    });
}

TEST_F(EndToEnd, AnOfflineAddressClickedAfterASearchIsCurrentAndEditedWithoutSending)
{
    add(1);
    add(3);
    in_application([&] {
        searched_and_closed();
        ASSERT_EQ(Device_Info_Table[1].Device_Online, 0);
        // Two index bases meet here: address 2 is index 1 in the device table and item 2 in the
        // tree.
        ASSERT_TRUE(on_main(Device_List).tree.at(2).dimmed);
        // Device 1 is made current first so that the LED is on. Its going off below can then be
        // put down to the click.
        choose_device(1);
        ASSERT_EQ(on_main(Device_Online_LED).on, 1);

        // A real click on the dimmed item of address 2.
        auto *tree = static_cast<QTreeWidget *>(on_main(Device_List).widget);
        QTreeWidgetItem *item = tree->topLevelItem(2);
        // The item is scrolled into view first, because visualItemRect gives viewport coordinates
        // and the click would miss an item lying outside the visible part.
        tree->scrollToItem(item);
        // The event goes to the viewport, the widget in which a Qt item view takes its mouse
        // input.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
        EXPECT_EQ(Current_Device_Index, 2u);
        EXPECT_EQ(on_main(Device_Online_LED).on, 0);
        EXPECT_EQ(on_main(Device_Name_Display).text, Device_Info_Table[1].Device_Label);
        EXPECT_TRUE(on_main(Device_List).tree.at(2).dimmed) << "still drawn as offline";

        // The edit changes slot 2 only; the next frame on the bus is device 1's own.
        const double delay_1 = Volume_Mute_Delay_Parameter_Table[1].Delay_Val;
        const double delay_3 = Volume_Mute_Delay_Parameter_Table[3].Delay_Val;
        ASSERT_TRUE(uitest::enter_number(main_panel(), Delay_Numeric, 40)) << uitest::why();
        EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[2].Delay_Val, 40.0);
        EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[2].Delay_Code, 40u);
        EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[1].Delay_Val, delay_1);
        EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[3].Delay_Val, delay_3);
        EXPECT_EQ(Device_Info_Table[1].Device_Changed_Mark, 0u);
        // Silence cannot be waited for, so an edit on online device 1 serves as a marker. Had the
        // edit of slot 2 been sent, its frame would stand before {1, 10, 41} and the comparison
        // would fail.
        choose_device(1);
        ASSERT_TRUE(uitest::enter_number(main_panel(), Delay_Numeric, 41)) << uitest::why();
        EXPECT_EQ(take(1), (std::vector<Wire_Frame>{{1, 10, 41}}));

        // The menus refuse what needs an online device, and reset it all the same.
        choose_device(2);
        const std::pair<int, std::string> refused[] = {
            {Menu_Save_Device, "Please select an online and changed device first!"},
            {Menu_Copy_Device_Setting, "Please select an online device first!"},
            {Menu_Paste_Device_Setting, "Please select an online device first!"},
            {Menu_Device_Group_Reset, "Please select an online device first!"},
        };
        for (const auto &[item, text] : refused) {
            // Cleared before each item so that the check for exactly one message applies to that
            // item alone.
            uitest::clear_records();
            menu_item(item);
            ASSERT_EQ(uitest::messages().size(), 1u) << item;
            EXPECT_EQ(uitest::messages()[0].title, "Error:") << item;
            EXPECT_EQ(uitest::messages()[0].text, text) << item;
        }
        // The group item is among the refused ones, so its popup must not have been opened behind
        // the message.
        EXPECT_TRUE(uitest::popups().empty());
        menu_item(Menu_Reset_Device);
        EXPECT_EQ(take(1), (std::vector<Wire_Frame>{{2, 664, 0}}));
        // The code was 40 from the edit above, so 0 shows that the reset also reached the slot of
        // an offline device.
        EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[2].Delay_Code, 0u);
        EXPECT_EQ(Current_Device_Index, 2u);
    });
}

}  // namespace
