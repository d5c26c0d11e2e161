// The menu bar: each item's tests in their order with their messages, saving one
// and every changed device, the connect popup and Exit.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "Device_Serach_Connect.h"
#include "Menu_Bar.h"
#include "RS485_Parameter_Id.h"
#include "ops_fixture.h"
#include "temp_files.h"
#include "window_picture.h"

namespace {

using namespace vx46r::testing;
namespace uitest = vx46r::uitest;
using Messages = std::vector<uitest::message_record>;

// Messages are compared for equality, so this text has to match the program's wording to the
// letter; the copy, paste and group rows share it.
const char Online_Text[] = "Please select an online device first!";
const char Port_Text[] = "Please select the communication port first!";

// One row gives the state to set up before the item is chosen and the messages that must follow.
// When current is 0, online and marked are not applied, since there is no address to apply them
// to.
struct Refusal_Case {
    const char *what;
    int item;
    uint32_t current;       // 0: no device chosen
    bool online;
    bool marked;
    bool port_chosen;
    uint32_t copy_source;   // 0: no copy since start-up
    Messages expected;      // empty: refused (or ignored) silently
};

// Each row should fail for the reason in its name. Where two tests could refuse the item, the
// expected message fixes which comes first: an offline paste without a source must report the
// device, not the source.
const Refusal_Case refusal_cases[] = {
    {"save with no device", Menu_Save_Device, 0, false, false, true, 0,
     {{"Error:", "Please select an online and changed device first!"}}},
    {"save offline marked", Menu_Save_Device, 3, false, true, true, 0,
     {{"Error:", "Please select an online and changed device first!"}}},
    {"save online unmarked", Menu_Save_Device, 3, true, false, true, 0,
     {{"Error:", "Please select an online and changed device first!"}}},
    {"copy offline", Menu_Copy_Device_Setting, 3, false, false, true, 0, {{"Error:", Online_Text}}},
    {"copy with no device", Menu_Copy_Device_Setting, 0, false, false, true, 0, {{"Error:", Online_Text}}},
    // The online test comes before the source test.
    {"paste offline, no source", Menu_Paste_Device_Setting, 3, false, false, true, 0, {{"Error:", Online_Text}}},
    {"paste, no source", Menu_Paste_Device_Setting, 3, true, false, true, 0,
     {{"Error:", "Please select an source device first!"}}},
    {"paste onto the source", Menu_Paste_Device_Setting, 3, true, false, true, 3,
     {{"Failed!", "The source device and the target device are the same device!"}}},
    {"reset all, no port", Menu_Reset_All_Devices, 3, true, false, false, 0, {{"Error:", Port_Text}}},
    // The port test comes before the device test.
    {"reset current, no port", Menu_Reset_Device, 3, true, false, false, 0, {{"Error:", Port_Text}}},
    {"reset current, no device", Menu_Reset_Device, 0, false, false, true, 0, {}},
    {"groups offline", Menu_Device_Group_Reset, 3, false, false, true, 0, {{"Error:", Online_Text}}},
    {"groups with no device", Menu_Device_Group_Reset, 0, false, false, true, 0, {{"Error:", Online_Text}}},
};

// All rows run inside one started program, so each iteration sets up its whole state again. A
// failing ASSERT returns from the lambda only: the remaining rows are skipped, but run_with_port
// still closes the port.
TEST(MenuDispatch, RefusedItemsShowTheirFirstFailedTestAndDoNothing)
{
    run_with_port([] {
        for (const Refusal_Case &c : refusal_cases) {
            SCOPED_TRACE(c.what);
            voidSystem_Device_List_Initialize_Process();
            // The online flag and the mark go in before the device is made current, so the choice
            // already sees the device in the row's final state.
            if (c.current != 0) {
                if (c.online)
                    put_online(c.current);
                if (c.marked)
                    mark_changed(c.current);
                make_current(c.current);
            }
            // Taken after mark_changed, so a marked row keeps its "** " prefix in the comparison
            // below. The device table is indexed by address - 1: address 3 is entry 2.
            const std::string label = c.current ? Device_Info_Table[c.current - 1].Device_Label : "";
            // Only the choice of port is withdrawn here; the memory port itself stays open
            // throughout the rows.
            RS485_Com_Port_Number = c.port_chosen ? Ops_Test_Port : 0;
            // The copy source is set directly instead of by choosing the copy item, so a row can
            // have a source without any copy having run. Address and armed flag are set together;
            // 0 means not armed.
            Copy_Source_Device = c.copy_source;
            Copy_Source_Armed = c.copy_source != 0;
            // The parameter tables are indexed by the address itself, unlike the device table, so
            // with no device chosen this is slot 0. The 77 is a marker that must still be there
            // after the refusal.
            const uint32_t slot = c.current;
            Volume_Mute_Delay_Parameter_Table[slot].Input_Volume_Code = 77;
            // Setting up the row may leave records of its own; from here on only what the menu
            // item causes is counted.
            uitest::clear_records();

            ASSERT_TRUE(menu(c.item)) << uitest::why();

            const Messages &shown = uitest::messages();
            // An ASSERT because the loop below indexes expected by the position in shown; with
            // unequal sizes it could read past the end.
            ASSERT_EQ(shown.size(), c.expected.size());
            for (std::size_t i = 0; i < shown.size(); ++i) {
                EXPECT_EQ(shown[i].title, c.expected[i].title);
                EXPECT_EQ(shown[i].text, c.expected[i].text);
            }
            // A refusal has to come before any side effect: no frame, no pause, no wait cursor and
            // no popup, not even ones that are undone again.
            EXPECT_TRUE(sent_frames().empty());
            EXPECT_TRUE(uitest::delays().empty());
            EXPECT_TRUE(uitest::wait_cursor_calls().empty());
            EXPECT_TRUE(uitest::popups().empty());
            EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[slot].Input_Volume_Code, 77u);
            EXPECT_EQ(Copy_Source_Device, c.copy_source);
            // Without a device, current - 1 would wrap round to 4294967295 and index far outside
            // the table.
            if (c.current) {
                EXPECT_EQ(Device_Info_Table[c.current - 1].Device_Label, label);
            }
        }
    });
}

// Device 2 is online, marked and current, so an id that wrongly reached a save would have
// something to save and would show up as a frame or a lost mark.
TEST(MenuDispatch, IdsWithoutAnItemDoNothing)
{
    run_with_port([] {
        put_online(2);
        mark_changed(2);
        make_current(2);
        uitest::clear_records();
        for (int id : {5, 7, 9, 11, 14, 17, 0, 1, 2, 19, 100, -1}) {
            SCOPED_TRACE(id);
            // The callback is called directly, since these ids have no menu item that could be
            // chosen.
            Menu_Bar_CallBack(Main_Menu_Bar, id, nullptr, System_Main_Panel_Handle);
            EXPECT_TRUE(uitest::messages().empty());
            EXPECT_TRUE(uitest::delays().empty());
            EXPECT_TRUE(uitest::popups().empty());
            EXPECT_TRUE(sent_frames().empty());
            EXPECT_EQ(uitest::quit_requests(), 0);
        }
        EXPECT_EQ(Device_Info_Table[1].Device_Changed_Mark, Changed_Mark_Value);
    });
}

// The label starts as "Stage Left :: 3#" and mark_changed turns it into "** Stage Left :: 3#". The
// save must bring back the first form in both the device table and the tree.
TEST(MenuSave, SavesTheMarkedCurrentDeviceAndDropsTheMark)
{
    run_with_port([] {
        // Name and label are written before mark_changed, which builds the marked label from
        // whatever label it finds.
        std::snprintf(Device_Info_Table[2].Device_Name, Device_Text_Length, "Stage Left");
        std::snprintf(Device_Info_Table[2].Device_Label, Device_Label_Length, "Stage Left :: 3#");
        put_online(3);
        mark_changed(3);
        make_current(3);
        const std::string shown_name = uitest::control(System_Main_Panel_Handle, Device_Name_Display).text;
        uitest::clear_records();

        ASSERT_TRUE(menu(Menu_Save_Device)) << uitest::why();

        // One frame to address 3. Its id 663 lies just past 2 to 662, the ids that carry settings,
        // so no setting is sent along with the save.
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{3, 663, Device_Save_Confirm_Code}}));
        // 1 switches the wait cursor on and 0 switches it off; the pair must be complete, or the
        // pointer would stay busy after the save.
        EXPECT_EQ(uitest::wait_cursor_calls(), (std::vector<int>{1, 0}));
        EXPECT_EQ(uitest::delays(), (std::vector<double>{2.0}));
        EXPECT_EQ(Device_Info_Table[2].Device_Changed_Mark, 0u);
        EXPECT_STREQ(Device_Info_Table[2].Device_Label, "Stage Left :: 3#");
        EXPECT_EQ(tree_label(3), "Stage Left :: 3#");
        EXPECT_EQ(uitest::control(System_Main_Panel_Handle, Device_Name_Display).text, shown_name);
        EXPECT_TRUE(uitest::messages().empty());
    });
}

// What the user sees while the save waits: the menu the item was chosen from is gone,
// the window shows what the program last wrote, and the pointer is the wait cursor.
TEST(MenuSave, TheWindowIsUpToDateWithTheWaitCursorDuringThePause)
{
    run_with_port([] {
        put_online(3);
        mark_changed(3);
        make_current(3);
        const uitest::panel_state &main = uitest::panel(System_Main_Panel_Handle);
        QAction *save = nullptr;
        for (const auto &m : main.menu_items)
            if (m.id == Menu_Save_Device)
                save = m.action;
        ASSERT_NE(save, nullptr);
        QMenu *file = main.menubar->actions().at(0)->menu();
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(file->actions().contains(save));

        // The File menu opened and drawn, as the user sees it before choosing.
        ASSERT_TRUE(on_screen(main.window));
        // Making the action active on the menu bar drops the menu down, and processEvents lets it
        // appear before its visibility is checked.
        main.menubar->setActiveAction(file->menuAction());
        QApplication::processEvents();
        ASSERT_TRUE(file->isVisible());

        // Every field starts at the value that fails its check below, so a hook that never runs
        // cannot pass the test.
        struct Seen {
            bool paused = false, menu_shown = true, popup_open = true, wait_cursor = false, drawn = false;
        } seen;
        // The hook runs inside the pause, the one moment when this state can be seen; once the
        // save returns, the cursor is already restored.
        uitest::set_pause_hook([&](double) {
            seen.paused = true;
            seen.menu_shown = file->isVisible();
            seen.popup_open = QApplication::activePopupWidget() != nullptr;
            // overrideCursor returns null when no override is set, so the pointer is tested before
            // its shape is read.
            const QCursor *cursor = QApplication::overrideCursor();
            seen.wait_cursor = cursor && cursor->shape() == Qt::WaitCursor;
            seen.drawn = held_as_drawn(main.window);
        });
        file->setActiveAction(save);
        // The key goes to the open menu itself instead of through menu(), so the menu has to close
        // the way it does for a user. sendEvent returns only after the menu has handled the key.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(file, &enter);
        // The hook refers to locals of this lambda and must be gone before they are.
        uitest::set_pause_hook(nullptr);

        EXPECT_TRUE(seen.paused);
        EXPECT_FALSE(seen.menu_shown);
        EXPECT_FALSE(seen.popup_open);
        EXPECT_TRUE(seen.wait_cursor);
        EXPECT_TRUE(seen.drawn) << "the window shows what it held before the pause";
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{3, 663, Device_Save_Confirm_Code}}));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    });
}

// Online are 2, 4 and 7, marked are 2, 7 and 9, so only 2 and 7 qualify. Marking 7 before 2 shows
// that the frames follow the address and not the order of the edits.
TEST(MenuSave, SaveAllSavesOnlyOnlineMarkedDevicesInAddressOrder)
{
    run_with_port([] {
        for (uint32_t a : {2u, 4u, 7u})
            put_online(a);
        for (uint32_t a : {7u, 2u, 9u})
            mark_changed(a);
        // The current device is one that needs no saving, so the result cannot depend on which
        // device is chosen.
        make_current(4);
        uitest::clear_records();

        ASSERT_TRUE(menu(Menu_Save_All_Devices)) << uitest::why();

        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{2, 663, Device_Save_Confirm_Code},
                                                          {7, 663, Device_Save_Confirm_Code}}));
        // A short pause of 0.02 for each of the two saved devices, then a single long one for them
        // all.
        EXPECT_EQ(uitest::delays(), (std::vector<double>{0.02, 0.02, 2.0}));
        EXPECT_EQ(uitest::wait_cursor_calls(), (std::vector<int>{1, 0}));
        // Merely cutting the prefix off "** Device 2#" would give "Device 2#". The saved label
        // also has the address after "::", so it is made anew from name and address.
        EXPECT_EQ(tree_label(2), "Device 2# :: 2#");
        EXPECT_EQ(tree_label(7), "Device 7# :: 7#");
        EXPECT_EQ(Device_Info_Table[1].Device_Changed_Mark, 0u);
        EXPECT_EQ(Device_Info_Table[6].Device_Changed_Mark, 0u);
        // Unmarked and offline devices keep their labels (and the offline one its mark).
        EXPECT_STREQ(Device_Info_Table[3].Device_Label, "Device 4#");
        EXPECT_STREQ(Device_Info_Table[8].Device_Label, "** Device 9#");
        EXPECT_EQ(Device_Info_Table[8].Device_Changed_Mark, Changed_Mark_Value);
    });
}

// Device 5 is online but unmarked. The short pause per device drops out, while the final 2.0 and
// the cursor pair remain.
TEST(MenuSave, SaveAllWithNothingToSaveStillWaits)
{
    run_with_port([] {
        put_online(5);
        uitest::clear_records();
        ASSERT_TRUE(menu(Menu_Save_All_Devices)) << uitest::why();
        EXPECT_TRUE(sent_frames().empty());
        EXPECT_EQ(uitest::delays(), (std::vector<double>{2.0}));
        EXPECT_EQ(uitest::wait_cursor_calls(), (std::vector<int>{1, 0}));
    });
}

TEST(MenuExit, ClosesThePortAndEndsTheProgram)
{
    run_with_port([] {
        // Checked first, since the closed port below proves nothing unless it was open before
        // Exit.
        ASSERT_TRUE(vx46r::serial::port_is_open(Ops_Test_Port));
        ASSERT_TRUE(menu(Menu_Exit)) << uitest::why();
        EXPECT_FALSE(vx46r::serial::port_is_open(Ops_Test_Port));
        // The request to quit is recorded and the body runs on. run_with_port then finds the port
        // closed and skips its own CloseCom.
        EXPECT_EQ(uitest::quit_requests(), 1);
    });
}

// The parameter is the id of the menu item, so the same test runs once for each of the two connect
// items.
class MenuSearchConnect : public ::testing::TestWithParam<int> {
protected:
    // No simulator's port is ever listed here: the folder is our own and empty.
    void SetUp() override { ::setenv("VX46R_PORT_DIR", ports.path().c_str(), 1); }
    // The environment belongs to the whole process; left set, the variable would point later tests
    // at a folder that is gone.
    void TearDown() override { ::unsetenv("VX46R_PORT_DIR"); }
    temp_dir ports;
};

TEST_P(MenuSearchConnect, OpensThePreparedPopupOrOnlyCentresAShownOne)
{
    const int item = GetParam();
    run_with_port([item] {
        // Any value but 0 would do: it makes the reset to 0 visible below.
        Search_Flow_State = 5;
        ASSERT_TRUE(menu(item)) << uitest::why();

        // Preparing the popup closes the port and writes its step texts.
        EXPECT_FALSE(vx46r::serial::port_is_open(Ops_Test_Port));
        EXPECT_EQ(uitest::popups(), (std::vector<int>{Device_Connect_Panel_Handle}));
        EXPECT_EQ(Search_Flow_State, 0u);
        EXPECT_EQ(uitest::control(Device_Connect_Panel_Handle, Search_Status_Line_4).text,
                  "Step 4: Click the 'Serach/Connect' button");

        // Shown already: the list stays as it is, the search state too, the popup is centred.
        InsertListItem(Device_Connect_Panel_Handle, RS485_Com_Port_Control, -1, "COM19", 19);
        // Counted after COM19 was added by hand. Filling the list again would drop that entry and
        // change the count.
        int before = 0;
        GetNumListItems(Device_Connect_Panel_Handle, RS485_Com_Port_Control, &before);
        // In the top left corner both coordinates are 0, so values above 0 afterwards show that
        // the popup was moved.
        SetPanelPos(Device_Connect_Panel_Handle, 0, 0);
        Search_Flow_State = 7;
        Menu_Bar_CallBack(Main_Menu_Bar, item, nullptr, System_Main_Panel_Handle);
        int after = 0;
        GetNumListItems(Device_Connect_Panel_Handle, RS485_Com_Port_Control, &after);
        EXPECT_EQ(after, before);
        EXPECT_EQ(Search_Flow_State, 7u);
        // The records were not cleared in between, so one entry means the second choice opened no
        // further popup.
        EXPECT_EQ(uitest::popups().size(), 1u);
        const uitest::panel_state &p = uitest::panel(Device_Connect_Panel_Handle);
        EXPECT_GT(p.left, 0);
        EXPECT_GT(p.top, 0);
        Search_Flow_State = 0;
    });
}

INSTANTIATE_TEST_SUITE_P(BothItems, MenuSearchConnect,
                         ::testing::Values(Menu_Search_Connect_1, Menu_Search_Connect_2));

}  // namespace
