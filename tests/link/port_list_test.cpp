// The port listing behind the search/connect popup and the device-table reset, on the
// real panels, with a made-up set of serial resources (and once on the real number
// rule, with the simulator published beside it).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Device_Serach_Connect.h"
#include "Device_Store.h"
#include "RS485_Com_Port.h"
#include "RS485_Frame.h"
#include "RS485_Parameter_Id.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "rs232.h"
#include "rs232_test_seam.h"
#include "sim_bus.h"
#include "temp_files.h"
#include "ui_test.h"
#include "visa_ports.h"
#include "visa_test_seam.h"

using namespace vx46r;

namespace {

using Items = std::vector<std::pair<std::string, int>>;

// Compared whole with the message the listing shows, so wording, commas and line breaks all count;
// a change to the program's text needs the same change here.
const char lost_port_message[] =
    "The COM port system currently used was not found.\n"
    "Please select any other available COM ports,\n"
    "then research and connect to the device.";

// Each test starts with both panels loaded, no port in use and a freshly initialised device list.
// list() swaps the resource set and runs the listing, so calling it twice plays ports being
// plugged in or pulled out between two openings of the popup. The listing works on globals, which
// the tests set by hand to stand for a port the user picked.
class Port_List : public ::testing::Test {
protected:
    void SetUp() override
    {
        System_Main_Panel_Handle = LoadPanel(0, "VX46R.uir", System_Main_Panel);
        Device_Connect_Panel_Handle = LoadPanel(0, "VX46R.uir", Device_Connect_Panel);
        ASSERT_GT(System_Main_Panel_Handle, 0) << uitest::last_load_error();
        ASSERT_GT(Device_Connect_Panel_Handle, 0) << uitest::last_load_error();
        // Number 0 stands for no port in use. The globals outlive the fixture object, so a port
        // left over from another test would otherwise look like one that has vanished.
        RS485_Com_Port_Number = 0;
        RS485_Com_Port_Name[0] = '\0';
        voidSystem_Device_List_Initialize_Process();
    }
    void TearDown() override
    {
        visa::clear_fakes();
        // Tests leave ports open, such as COM17 after the simulator test, and a failed assertion
        // can end one early, so the whole range 1 to 20 is closed whether a port was opened or
        // not.
        for (int port = 1; port <= 20; ++port)
            CloseCom(port);
        RS485_Com_Port_Number = 0;
    }

    // The listing as the menu runs it, over these resources.
    void list(std::vector<visa::Fake_Resource> resources)
    {
        visa::set_fake_resources(std::move(resources));
        voidRS485_Com_Port_List_Initialize_Process();
        // Checked after failing listings too, so the early ways out also have to close what they
        // opened.
        EXPECT_EQ(visa::open_object_count(), 0) << "the listing leaves no session open";
    }
    const ui::control_state &connect(int control)
    {
        return uitest::control(Device_Connect_Panel_Handle, control);
    }
    Items port_items()
    {
        // Label and number in list order, so one comparison covers the order, the text and the
        // value behind each item.
        Items out;
        for (const ui::list_item &i : connect(RS485_Com_Port_Control).items)
            out.emplace_back(i.label, int(i.value));
        return out;
    }
    int chosen_index() { return connect(RS485_Com_Port_Control).index; }
    const ui::tree_item &device_item(int k)
    {
        // Item k belongs to address k and item 0 to no device. at() throws on an index outside the
        // tree, which fails the test instead of reading past the end.
        return uitest::control(System_Main_Panel_Handle, Device_List).tree.at(std::size_t(k));
    }
    // A device the search found, marked changed, and a group, to see a reset undo them.
    void find_device(uint32_t address, const char *name)
    {
        // The info table counts from 0 while addresses and list items count from 1: address 3 is
        // record 2 and item 3.
        Device_Info &d = Device_Info_Table[address - 1];
        d.Device_Online = 1;
        d.Device_Changed_Mark = Changed_Mark_Value;
        std::snprintf(d.Device_Name, sizeof d.Device_Name, "%s", name);
        std::snprintf(d.Device_Label, sizeof d.Device_Label, "** %s :: %u#", name, address);
        SetTreeItemAttribute(System_Main_Panel_Handle, Device_List, int(address), ATTR_LABEL_TEXT,
                             d.Device_Label);
        SetTreeItemAttribute(System_Main_Panel_Handle, Device_List, int(address), ATTR_DIMMED, 0);
        // The device found last is the current one, so after finding 3 and then 30 the current
        // index is 30.
        Current_Device_Index = address;
        Device_Group_Setting.Device_Group_Active = 1;
        Device_Group_Setting.Device_Group_Member_Count = 2;
        std::snprintf(Device_Group_Setting.Device_Group_Name, 16, "%s", "Front");
    }

    uitest::session session;
};

TEST_F(Port_List, ListsThePortsInComOrderAndChoosesTheFirst)
{
    // COM12 tells number order from text order, which would put it ahead of COM2.
    list({{"COM5"}, {"COM2"}, {"COM12"}});
    EXPECT_EQ(port_items(), (Items{{"COM2", 2}, {"COM5", 5}, {"COM12", 12}}));
    // The port list has a slot for each number and not for each found port: COM5 fills slot 4 with
    // the value 5, and the slots of absent ports hold 0.
    for (int k = 0; k < RS485_Com_Port_Max; ++k)
        EXPECT_EQ(RS485_Com_Port_List[k], (k == 1 || k == 4 || k == 11) ? uint32_t(k + 1) : 0u) << k;
    // The index is a position in the list and the port number a COM number, so position 0 goes
    // with port 2 here.
    EXPECT_EQ(chosen_index(), 0);
    EXPECT_EQ(RS485_Com_Port_Number, 2);
    EXPECT_STREQ(RS485_Com_Port_Name, "COM2");
    EXPECT_TRUE(session.messages().empty());
}

TEST_F(Port_List, TakesOnlyNamesWithComAndANumberFrom1To20)
{
    // 21, 0 and -3 fall outside the range, and "com11" shows that the capitals count. "COM" need
    // not start the name: "Port COM9" gives the label "COM9". Cutting at five characters turns
    // "COM7 (USB)" into "COM7 " with its blank.
    list({{"COM21"}, {"ASRL3"}, {"COMx"}, {"COM0"}, {"COM-3"}, {"COM 6"}, {"COM7 (USB)"},
          {"Port COM9"}, {"COM20"}, {"COM4a"}, {"COM4b"}, {"com11"}});
    // "%d" skips blanks, so "COM 6" is port 6; its label is still five characters.
    // A later resource with the same number overwrites the label.
    EXPECT_EQ(port_items(),
              (Items{{"COM4b", 4}, {"COM 6", 6}, {"COM7 ", 7}, {"COM9", 9}, {"COM20", 20}}));
    EXPECT_TRUE(session.messages().empty());
}

TEST_F(Port_List, AFailureBeforeAnyPortIsListedEndsTheListingWithItsMessage)
{
    struct Case {
        const char *what;
        std::vector<visa::Fake_Resource> resources;
        bool manager_fails;
        // Titles are compared exactly: the manager's failure has a colon after "Error", the three
        // others have none.
        const char *title;
        const char *text;
    };
    // The flags after the name make the open fail, then the attribute read. In the table a good
    // COM4 follows each of these, so an empty-handed end shows that the first failure stopped the
    // listing and was not just skipped.
    visa::Fake_Resource unopenable{"COM3", true};
    visa::Fake_Resource unreadable{"COM3", false, true};
    const Case cases[] = {
        {"manager", {{"COM3"}}, true, "Error:", "Unable to open the VISA resource manager!"},
        {"no resource", {}, false, "Error", "Unable to find COM port!"},
        {"first open", {unopenable, {"COM4"}}, false, "Error", "Unable to open the COM/LPT port!"},
        {"first attribute", {unreadable, {"COM4"}}, false, "Error",
         "Unable to get the attributes of the COM/LPT port!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins from a good listing, so there are old items, a chosen port and a status
        // text that the failing one could spoil. COM8 is in this set, so the number 8 left by the
        // previous case is not reported as lost.
        list({{"COM8"}, {"COM2"}});
        // The good listing would have chosen COM2 on the first turn; 8 makes a fallback to the
        // first port visible.
        RS485_Com_Port_Number = 8;   // the user had chosen COM8
        ASSERT_EQ(serial::open_memory_port(8), 0);
        SetCtrlVal(Device_Connect_Panel_Handle, Search_Status_Line_1, "Seraching Device 3#");
        // Drops what was recorded so far, so the single message expected below can only come from
        // the failing listing.
        session.clear_records();

        // The failure has to be in place before the listing runs, and is cleared right after so
        // that the next case's good listing can open the manager.
        visa::set_fake_failures({c.manager_fails});
        list(c.resources);
        visa::clear_fakes();
        ASSERT_EQ(session.messages().size(), 1u);
        EXPECT_EQ(session.messages()[0].title, c.title);
        EXPECT_EQ(session.messages()[0].text, c.text);
        EXPECT_EQ(port_items(), (Items{{"COM2", 2}, {"COM8", 8}})) << "the old items stay";
        // The search text is still there, so a failed listing ends before it puts the panel back
        // to its opening texts.
        EXPECT_EQ(connect(Search_Status_Line_1).text, "Seraching Device 3#");
        EXPECT_EQ(RS485_Com_Port_Number, 8);
        // This holds for the manager case as well, so closing the port does not depend on any
        // resource being found.
        EXPECT_FALSE(serial::port_is_open(8)) << "the port stays closed";
    }
}

TEST_F(Port_List, ALaterResourceThatFailsIsSkippedSilently)
{
    visa::Fake_Resource unopenable{"COM4", true};
    visa::Fake_Resource unreadable{"COM5", false, true};
    visa::Fake_Resource unfound{"COM6", false, false, true};
    // COM3 succeeds first, which turns the later failures from an end with a message into a silent
    // skip. COM7 stands behind the failed find, so the walk has to go on after that too.
    list({{"COM3"}, unopenable, unreadable, unfound, {"COM7"}});
    EXPECT_EQ(port_items(), (Items{{"COM3", 3}, {"COM7", 7}}));
    EXPECT_TRUE(session.messages().empty());
}

TEST_F(Port_List, PutsThePanelBackToItsOpeningState)
{
    // Everything is first set away from its opening state; a control or variable that the listing
    // forgets would keep the value given here.
    RS485_Interface_Selected = 0;
    SetCtrlVal(Device_Connect_Panel_Handle, RS485_Interface_Option, 0);
    SetCtrlVal(Device_Connect_Panel_Handle, Other_Interface_Option, 1);
    SetCtrlAttribute(Device_Connect_Panel_Handle, RS485_Com_Port_Control, ATTR_DIMMED, 1);
    for (int line : {Search_Status_Line_1, Search_Status_Line_2, Search_Status_Line_3, Search_Status_Line_4})
        SetCtrlVal(Device_Connect_Panel_Handle, line, "");
    SetCtrlVal(Device_Connect_Panel_Handle, Search_Progress_Control, 40);
    SetCtrlAttribute(Device_Connect_Panel_Handle, Search_Progress_Control, ATTR_VISIBLE, 1);
    Search_Progress_Percent = 40;
    Search_Flow_State = 7;

    list({{"COM1"}});
    EXPECT_EQ(RS485_Interface_Selected, 1);
    EXPECT_EQ(connect(RS485_Interface_Option).on, 1);
    EXPECT_EQ(connect(Other_Interface_Option).on, 0);
    EXPECT_FALSE(connect(RS485_Com_Port_Control).dimmed);
    EXPECT_EQ(connect(Search_Status_Line_1).text, "Step 1: Connect the data cable and power cable for all device");
    EXPECT_EQ(connect(Search_Status_Line_2).text, "Step 2: Power on all Device");
    EXPECT_EQ(connect(Search_Status_Line_3).text, "Step 3: Select the communication interface type and port number");
    EXPECT_EQ(connect(Search_Status_Line_4).text, "Step 4: Click the 'Serach/Connect' button");
    EXPECT_EQ(connect(Search_Progress_Control).number, 0);
    EXPECT_FALSE(connect(Search_Progress_Control).visible);
    // The percentage is kept both in the control and in this variable, and both have to return to
    // 0.
    EXPECT_EQ(Search_Progress_Percent, 0);
    EXPECT_EQ(Search_Flow_State, 0u);
}

TEST_F(Port_List, KeepsThePortInUseWhileItIsThere)
{
    list({{"COM2"}, {"COM4"}});
    // The first listing chose COM2, so the user's pick is set by hand, number and name together.
    RS485_Com_Port_Number = 4;
    std::strcpy(RS485_Com_Port_Name, "COM4");
    ASSERT_EQ(serial::open_memory_port(4), 0);
    // A found device shows whether the reset ran: it would take the device offline and rename it.
    find_device(3, "Stage");

    list({{"COM9"}, {"COM4"}, {"COM2"}});
    EXPECT_TRUE(session.messages().empty());
    EXPECT_EQ(port_items(), (Items{{"COM2", 2}, {"COM4", 4}, {"COM9", 9}}));
    // Position 1 and not 0 tells keeping COM4 from falling back to the first port, as the sorted
    // list is COM2, COM4, COM9.
    EXPECT_EQ(chosen_index(), 1);
    EXPECT_EQ(RS485_Com_Port_Number, 4);
    EXPECT_STREQ(RS485_Com_Port_Name, "COM4");
    EXPECT_FALSE(serial::port_is_open(4)) << "the listing closes the port; Search/Connect reopens it";
    EXPECT_EQ(Device_Info_Table[2].Device_Online, 1) << "the device table is untouched";
    EXPECT_EQ(device_item(3).label, "** Stage :: 3#");
    EXPECT_EQ(Current_Device_Index, 3u);
}

TEST_F(Port_List, AVanishedPortIsReportedAndEveryDeviceGoesOffline)
{
    list({{"COM2"}, {"COM4"}});
    RS485_Com_Port_Number = 4;
    std::strcpy(RS485_Com_Port_Name, "COM4");
    find_device(3, "Stage");
    find_device(30, "Balcony");
    // The block tables have a slot for each address, so address 3 is slot 3 here but record 2 in
    // the info table.
    const Compressor_Noise_Parameter before = Compressor_Noise_Parameter_Table[3];

    // COM4 is gone, so the lowest remaining number, COM2, takes its place although COM7 comes
    // first among the resources.
    list({{"COM7"}, {"COM2"}});
    ASSERT_EQ(session.messages().size(), 1u);
    EXPECT_EQ(session.messages()[0].title, "Error!");
    EXPECT_EQ(session.messages()[0].text, lost_port_message);
    EXPECT_EQ(chosen_index(), 0);
    EXPECT_EQ(RS485_Com_Port_Number, 2);
    EXPECT_STREQ(RS485_Com_Port_Name, "COM2");

    // All 32 devices are checked and not just the two that were found. Identity, name and label
    // fall back to one text, such as "Device 3#", and the "** " of a changed device goes with
    // them.
    for (int k = 1; k <= 32; ++k) {
        const Device_Info &d = Device_Info_Table[k - 1];
        const std::string text = "Device " + std::to_string(k) + "#";
        EXPECT_EQ(d.Device_Address, k);
        EXPECT_EQ(d.Device_Online, 0) << k;
        EXPECT_EQ(d.Device_Changed_Mark, 0u) << k;
        EXPECT_EQ(d.Device_Identity_Text, text);
        EXPECT_EQ(d.Device_Name, text);
        EXPECT_EQ(d.Device_Label, text);
        EXPECT_EQ(device_item(k).label, text);
        EXPECT_TRUE(device_item(k).dimmed) << k;
        EXPECT_FALSE(device_item(k).selected) << k;
    }
    EXPECT_EQ(uitest::control(System_Main_Panel_Handle, Device_List).active, 0);
    EXPECT_TRUE(device_item(0).selected);
    EXPECT_EQ(Current_Device_Index, 0u);
    EXPECT_EQ(uitest::control(System_Main_Panel_Handle, Device_Online_LED).on, 0);
    EXPECT_EQ(uitest::control(System_Main_Panel_Handle, Device_Name_Display).text, "No Active Device");
    EXPECT_EQ(Device_Group_Setting.Device_Group_Active, 0);
    // A cleared group is inactive but still counts one member, and its member list is filled with
    // 1 to 32 instead of zeros.
    EXPECT_EQ(Device_Group_Setting.Device_Group_Member_Count, 1u);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(Device_Group_Setting.Device_Group_Members[i], i + 1);
    EXPECT_STREQ(Device_Group_Setting.Device_Group_Name, "");
    EXPECT_EQ(std::memcmp(&before, &Compressor_Noise_Parameter_Table[3], sizeof before), 0)
        << "the block tables keep what was read";
}

TEST_F(Port_List, PortsOutsideOneToTwentyLeaveNoPortChosen)
{
    list({{"COM3"}});
    find_device(5, "Rack");
    // Both resources can be opened and read, so this is no failure: the list just ends up empty.
    // COM3 has vanished, yet neither the lost-port message nor the device reset follows when there
    // is no other port to choose.
    list({{"COM22"}, {"LPT1"}});
    EXPECT_TRUE(port_items().empty());
    EXPECT_EQ(RS485_Com_Port_Number, 0);
    EXPECT_TRUE(session.messages().empty());
    EXPECT_EQ(Device_Info_Table[4].Device_Online, 1) << "no port: devices found earlier stay online";
}

TEST_F(Port_List, ListsAndOpensThePublishedSimulatorOnTheRealNumberRule)
{
    vx46r::testing::temp_dir root;
    // The roots have to be set before the bus is made, since it publishes its port under them as
    // soon as it starts.
    ports::set_roots({root.path() + "/sys", root.path() + "/dev", root.path() + "/pub"});
    sim::Bus_Options o;
    o.paced = false;
    o.publish_com = 17;
    sim::Bus bus(o);
    ASSERT_TRUE(bus.ok()) << bus.error();
    bus.add_processor(2);

    // No fake resources are given here, so the listing finds COM17 by way of the published entry.
    voidRS485_Com_Port_List_Initialize_Process();
    EXPECT_EQ(port_items(), (Items{{"COM17", 17}}));
    EXPECT_EQ(RS485_Com_Port_Number, 17);
    voidRS485_Com_Port_Open_Process();
    // Number 17 has to lead to the very terminal the simulator serves.
    EXPECT_EQ(std::string(serial::port_device(17)), bus.port_path());
    ports::reset_roots();
}

// The listing and the open of a virtual port run on the user-interface thread: a FIFO
// or a device node in the port directory must hold up neither.
TEST_F(Port_List, AFifoOrADeviceNodeInThePortDirectoryIsPassedOverAtOnce)
{
    vx46r::testing::temp_dir root;
    const std::string pub = root.path() + "/pub";
    ports::set_roots({root.path() + "/sys", root.path() + "/dev", pub});
    sim::Bus_Options o;
    o.paced = false;
    o.publish_com = 19;
    sim::Bus bus(o);
    ASSERT_TRUE(bus.ok()) << bus.error();
    // The port directory is there already because the bus has published COM19 in it. That good
    // entry also shows that the listing gets past the other two.
    ASSERT_EQ(::mkfifo((pub + "/COM17").c_str(), 0600), 0);
    ::mknod((pub + "/COM18").c_str(), S_IFCHR | 0600, ::makedev(1, 3));   // needs CAP_MKNOD; a FIFO alone also shows it

    // Should the listing block on the FIFO, a writer lets it go, after two seconds and
    // from then on.
    std::atomic<bool> done{false}, released{false};
    // Opening a FIFO for reading blocks until a writer comes. Without this thread a listing that
    // did so would hang the whole test run instead of failing.
    std::thread guard([&] {
        for (int i = 0; !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // 200 turns of 10 ms make the two seconds. With O_NONBLOCK the open fails at once
            // while nobody has the FIFO open for reading, so the guard cannot block itself, and a
            // valid descriptor means that a reader was there.
            const int writer = i >= 200 ? ::open((pub + "/COM17").c_str(), O_WRONLY | O_NONBLOCK) : -1;
            if (writer >= 0) {
                released = true;
                ::close(writer);
            }
        }
    });
    voidRS485_Com_Port_List_Initialize_Process();
    // Opened by number without going through the list, as the open has to turn such entries away
    // by itself.
    const int open17 = OpenComConfig(17, "", 115200, 0, 8, 1, 512, 512);
    const int open18 = OpenComConfig(18, "", 115200, 0, 8, 1, 512, 512);
    // The guard loops until it sees this, so it has to be set before the join.
    done = true;
    guard.join();
    EXPECT_FALSE(released) << "the listing or an open blocked on the FIFO";
    EXPECT_EQ(port_items(), (Items{{"COM19", 19}}));
    EXPECT_EQ(open17, RS232_ERROR_NO_DEVICE);
    // Where mknod was not permitted there is no COM18 at all and the result is the same, which is
    // why its return value is not looked at.
    EXPECT_EQ(open18, RS232_ERROR_NO_DEVICE);
    ports::reset_roots();
}

}  // namespace
