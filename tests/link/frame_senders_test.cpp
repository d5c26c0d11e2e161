// The two senders and the port-open procedure, seen from the wire: the bytes a
// processor receives, the changed mark and label, and the pacing on a busy queue.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "Device_Serach_Connect.h"
#include "Device_Store.h"
#include "RS485_Frame.h"
#include "RS485_Parameter_Id.h"
#include "RS485_Receive.h"
#include "RS485_Search_State.h"
#include "Wire_Encoding.h"
#include "rs232.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "rs232_test_seam.h"
#include "ui_test.h"

namespace {

using Bytes = std::vector<unsigned char>;
namespace serial = vx46r::serial;

// Port number of the in-memory port the fixtures open; the pseudo-terminal test further down uses
// 4 instead.
const int test_port = 9;

// Builds the 20 bytes a query must have on the wire, independently of the sender: five letters,
// address, 0x00, the id with its high byte first, ten bytes of 0xAA and the tail 0x0A. Id 662 is
// 0x0296, so it appears as 0x02, 0x96.
Bytes query_bytes(uint8_t address, uint16_t id)
{
    Bytes b = {0x52, 0x53, 0x34, 0x38, 0x35, address, 0x00, uint8_t(id >> 8), uint8_t(id)};
    b.insert(b.end(), 10, 0xAA);
    b.push_back(0x0A);
    return b;
}

// Starts each test with an open memory port, no reply pending and all devices offline and
// unmarked, named after their addresses. A test that expects a mark has to put its device online
// first.
class Senders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here ends SetUp and keeps the test body from running, so no sender is
        // tried on a port that did not open.
        ASSERT_GE(serial::open_memory_port(test_port), 0);
        RS485_Com_Port_Number = test_port;
        std::memset(Device_Info_Table, 0, sizeof Device_Info_Table);
        // Addresses count from 1 and table rows from 0, so address 5 is row 4 in the tests below.
        for (uint32_t a = 1; a <= Max_Device_Address; a++) {
            Device_Info &d = Device_Info_Table[a - 1];
            d.Device_Address = uint8_t(a);
            std::snprintf(d.Device_Name, sizeof d.Device_Name, "Amp %u", a);
            std::snprintf(d.Device_Label, sizeof d.Device_Label, "Amp %u :: %u#", a, a);
        }
        // Cleared so that a pending word seen later can only have been set by the sender under
        // test.
        Reply_Pending_Word = Reply_Not_Pending;
    }
    void TearDown() override
    {
        CloseCom(test_port);
        RS485_Com_Port_Number = 0;
    }
    // Takes the output away as it returns it, so a second call yields only what was sent since the
    // first.
    Bytes written() { return serial::take_memory_port_output(test_port); }
};

TEST_F(Senders, SetFrameCarriesTheValueMostSignificantByteFirst)
{
    // Id 598 is 0x0256 and goes out as 0x02, 0x56. The value fills the first four data bytes as FF
    // FF 00 00, and the other six data bytes are zero.
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(5, 598, 0xFFFF0000u);
    const Bytes expected = {0x52, 0x53, 0x34, 0x38, 0x35, 0x05, 0xAA, 0x02, 0x56, 0xFF,
                            0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A};
    EXPECT_EQ(written(), expected);
}

TEST_F(Senders, QueryFrameAsksOneParameterAndMarksTheReplyPending)
{
    voidRS485_Ctrl_Parameter_Call_CMD_Generate_and_Send_Process(1, 0);
    EXPECT_EQ(written(), query_bytes(1, 0));
    // Compared with the literal word, so a change to the constant behind it would fail here too.
    EXPECT_EQ(Reply_Pending_Word, 0x0000FFFFu);

    // The highest address, with an id whose two bytes differ and are both non-zero, so swapped or
    // dropped id bytes would show.
    voidRS485_Ctrl_Parameter_Call_CMD_Generate_and_Send_Process(32, 662);
    EXPECT_EQ(written(), query_bytes(32, 662));
}

// What is left of a spoiled answer (here one cut to 19 bytes) must not stay to be
// read as the start of the next one.
TEST_F(Senders, AQueryDiscardsWhatWaitsUnreadBeforeItGoesOut)
{
    const Bytes cut(19, 0x55);
    serial::feed_memory_port(test_port, cut.data(), cut.size());
    // Shows that the 19 bytes really wait in the queue; otherwise the zero length checked after
    // the query would prove nothing.
    ASSERT_EQ(GetInQLen(test_port), 19);
    voidRS485_Ctrl_Parameter_Call_CMD_Generate_and_Send_Process(3, 300);
    EXPECT_EQ(GetInQLen(test_port), 0);
    EXPECT_EQ(written(), query_bytes(3, 300));
}

TEST_F(Senders, OutOfRangeArgumentsWriteNothingAndChangeNothing)
{
    // Device 1 is online, so a refused set that still marked its device would be caught by the
    // mark and label checks below.
    Device_Info_Table[0].Device_Online = 1;
    struct Case { uint32_t address, id; };
    // Id 0 is refused for a set although a query may ask for it, and 666 lies one past the last
    // id. 0x10002 cut to 16 bits would become the valid id 2, so the range has to be tested before
    // the id is narrowed.
    const Case sets[] = {{0, 2}, {33, 2}, {1, 0}, {1, 666}, {255, 2}, {1, 0x10002}};
    for (const Case &c : sets) {
        voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(c.address, c.id, 900);
        EXPECT_TRUE(written().empty()) << c.address << " " << c.id;
    }
    EXPECT_EQ(Device_Info_Table[0].Device_Changed_Mark, 0u);
    EXPECT_STREQ(Device_Info_Table[0].Device_Label, "Amp 1 :: 1#");

    const Case queries[] = {{0, 0}, {33, 0}, {1, 666}};
    for (const Case &c : queries) {
        voidRS485_Ctrl_Parameter_Call_CMD_Generate_and_Send_Process(c.address, c.id);
        EXPECT_TRUE(written().empty()) << c.address << " " << c.id;
    }
    // A refused query must not leave the program waiting for an answer that was never asked for.
    EXPECT_EQ(Reply_Pending_Word, Reply_Not_Pending);

    // The extremes that are in range do go out.
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(32, 665, 0);
    EXPECT_EQ(written().size(), 20u);
    voidRS485_Ctrl_Parameter_Call_CMD_Generate_and_Send_Process(1, 665);
    EXPECT_EQ(written(), query_bytes(1, 665));
}

TEST_F(Senders, NameFrameCarriesTheStoredNameBytesAndIgnoresTheValue)
{
    // Ten characters fill the whole data part of the frame, leaving no room in it for a
    // terminator.
    std::strcpy(Device_Info_Table[4].Device_Name, "ABCDEFGHIJ");
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(5, Device_Name_Id, 0x12345678u);
    Bytes out = written();
    ASSERT_EQ(out.size(), 20u);
    // Bytes 9 to 18 are the data part: they follow the nine bytes of header, address, kind and id,
    // and precede the tail.
    EXPECT_EQ(Bytes(out.begin() + 9, out.begin() + 19), Bytes({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}));
    EXPECT_EQ(out[19], 0x0A);

    // A short name goes out with its terminator and whatever the buffer holds after it.
    std::memset(Device_Info_Table[4].Device_Name, 0, sizeof Device_Info_Table[4].Device_Name);
    std::strcpy(Device_Info_Table[4].Device_Name, "Hall");
    // Lies behind the terminator at index 4. A sender that stopped at the end of the string would
    // send zero here, while one that copies ten raw bytes sends the x.
    Device_Info_Table[4].Device_Name[6] = 'x';
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(5, Device_Name_Id, 0xFFFFFFFFu);
    out = written();
    ASSERT_EQ(out.size(), 20u);
    EXPECT_EQ(Bytes(out.begin() + 9, out.begin() + 19), Bytes({'H', 'a', 'l', 'l', 0, 0, 'x', 0, 0, 0}));
}

TEST_F(Senders, OfflineDeviceGetsTheFrameButKeepsMarkAndLabel)
{
    // The mark depends on the device being online, not on the frame going out: the full 20 bytes
    // are written, yet row 2 stays as it was.
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(3, Input_Volume_Id, 903);
    EXPECT_EQ(written().size(), 20u);
    EXPECT_EQ(Device_Info_Table[2].Device_Changed_Mark, 0u);
    EXPECT_STREQ(Device_Info_Table[2].Device_Label, "Amp 3 :: 3#");
}

TEST_F(Senders, FirstSetToAnOnlineDeviceMarksItOnce)
{
    Device_Info_Table[2].Device_Online = 1;
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(3, Input_Volume_Id, 903);
    EXPECT_EQ(Device_Info_Table[2].Device_Changed_Mark, Changed_Mark_Value);
    EXPECT_STREQ(Device_Info_Table[2].Device_Label, "** Amp 3 :: 3#");

    // The second set finds the mark already there and must not put another prefix in front of the
    // label; the 40 bytes below show that both frames were still sent.
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(3, Device_Reset_CMD_Id, 0);
    EXPECT_STREQ(Device_Info_Table[2].Device_Label, "** Amp 3 :: 3#");
    EXPECT_EQ(written().size(), 40u);
}

TEST_F(Senders, ResetCommandMarksAnOnlineDevice)
{
    Device_Info_Table[6].Device_Online = 1;
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(7, Device_Reset_CMD_Id, 0);
    EXPECT_EQ(Device_Info_Table[6].Device_Changed_Mark, Changed_Mark_Value);
}

TEST_F(Senders, LongestLabelStaysTerminatedWhenMarked)
{
    Device_Info &d = Device_Info_Table[1];
    d.Device_Online = 1;
    // Fills the label to its last usable character. The prefix takes three characters, so three
    // must fall off the end for the length to stay the same and the terminator to stay inside the
    // buffer.
    std::memset(d.Device_Label, 'L', sizeof d.Device_Label - 1);
    d.Device_Label[sizeof d.Device_Label - 1] = '\0';
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(2, Input_Mute_Id, Switch_Word_Set);
    EXPECT_EQ(std::strlen(d.Device_Label), sizeof d.Device_Label - 1);
    EXPECT_EQ(std::strncmp(d.Device_Label, "** LLL", 6), 0);
}

TEST_F(Senders, PartlyAcceptedWriteGoesOnWithTheRestOfTheFrame)
{
    // The port takes only part of the frame at once. A sender that gave up there would leave the
    // frame short, and one that started over would repeat its first bytes; either breaks the
    // comparison below.
    serial::limit_memory_port_write(test_port, 7);
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(5, 598, 0xFFFF0000u);
    const Bytes expected = {0x52, 0x53, 0x34, 0x38, 0x35, 0x05, 0xAA, 0x02, 0x56, 0xFF,
                            0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A};
    EXPECT_EQ(written(), expected);

    voidRS485_Ctrl_Parameter_Call_CMD_Generate_and_Send_Process(1, 0);
    EXPECT_EQ(written(), query_bytes(1, 0));
}

TEST_F(Senders, ClosedOrVanishedPortGivesTheFrameUpAtOnce)
{
    // Online, so the missing mark below is due to the failed write and not to the device being
    // offline.
    Device_Info_Table[4].Device_Online = 1;
    serial::vanish_memory_port(test_port);
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(5, Input_Volume_Id, 900);
    // Nothing reached a processor, so nothing counts as changed.
    EXPECT_EQ(Device_Info_Table[4].Device_Changed_Mark, 0u);

    // Port number 0 stands for no open port, the state TearDown leaves behind.
    RS485_Com_Port_Number = 0;
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(5, Input_Volume_Id, 900);
    voidRS485_Ctrl_Parameter_Call_CMD_Generate_and_Send_Process(5, 0);
    // A lost query is still outstanding: the reply timer counts it as missing.
    EXPECT_EQ(Reply_Pending_Word, Reply_Pending);
}

// With the real panels loaded and pauses recorded instead of slept.
class SendersOnPanels : public Senders {
protected:
    void SetUp() override
    {
        // The base fixture goes first because it makes the labels that the loop below copies into
        // the device list.
        Senders::SetUp();
        System_Main_Panel_Handle = LoadPanel(0, "VX46R.uir", System_Main_Panel);
        Device_Connect_Panel_Handle = LoadPanel(0, "VX46R.uir", Device_Connect_Panel);
        ASSERT_GT(System_Main_Panel_Handle, 0) << vx46r::uitest::last_load_error();
        ASSERT_GT(Device_Connect_Panel_Handle, 0) << vx46r::uitest::last_load_error();
        for (uint32_t a = 1; a <= Max_Device_Address; a++) {
            // Item numbers in the list equal device addresses, while the label comes from the row
            // one lower.
            SetTreeItemAttribute(System_Main_Panel_Handle, Device_List, int(a), ATTR_LABEL_TEXT,
                                 Device_Info_Table[a - 1].Device_Label);
        }
    }
    void TearDown() override
    {
        Senders::TearDown();
        System_Main_Panel_Handle = 0;
        Device_Connect_Panel_Handle = 0;
    }
    std::string tree_label(int item)
    {
        return vx46r::uitest::control(System_Main_Panel_Handle, Device_List).tree.at(size_t(item)).label;
    }
    // As a member it exists before SetUp loads the panels and lasts until after TearDown.
    vx46r::uitest::session ui;
};

TEST_F(SendersOnPanels, DrainWaitPollsEveryFifteenMilliseconds)
{
    // The queue length read at successive polls: 40 and 20 each cost one pause of 0.015, and the 0
    // lets the frame go out, which makes two pauses.
    serial::script_memory_port_out_queue(test_port, {40, 20, 0});
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(5, Input_Volume_Id, 900);
    EXPECT_EQ(ui.delays(), std::vector<double>({0.015, 0.015}));
    EXPECT_EQ(written().size(), 20u);

    // An empty queue writes at once.
    ui.clear_records();
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(5, Input_Volume_Id, 901);
    EXPECT_TRUE(ui.delays().empty());
    // The query sender never waits for the queue.
    serial::script_memory_port_out_queue(test_port, {40});
    voidRS485_Ctrl_Parameter_Call_CMD_Generate_and_Send_Process(5, 2);
    EXPECT_TRUE(ui.delays().empty());
}

TEST_F(SendersOnPanels, QueueThatNeverDrainsEndsTheWaitAtItsBound)
{
    // A single scripted length is repeated at each poll, so only the sender's own limit can end
    // the wait.
    serial::script_memory_port_out_queue(test_port, {40});
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(5, Input_Volume_Id, 900);
    EXPECT_EQ(ui.delays().size(), size_t(RS485_Out_Queue_Poll_Limit));
    // 1.5 seconds at 0.015 per pause is 100 polls, the longest a stuck queue can hold up a set.
    EXPECT_NEAR(vx46r::uitest::total_delay(), 1.5, 1e-9);
    // The flush before the write drops what was stuck; the frame still goes out.
    EXPECT_EQ(written().size(), 20u);
}

TEST_F(SendersOnPanels, MarkShowsInTheDeviceList)
{
    Device_Info_Table[4].Device_Online = 1;
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(5, Input_Volume_Id, 903);
    EXPECT_EQ(tree_label(5), "** Amp 5 :: 5#");
    // The second set meets a device that is already marked, so the item must still show one
    // prefix.
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(5, Input_Volume_Id, 904);
    EXPECT_EQ(tree_label(5), "** Amp 5 :: 5#");
    // An offline device's item keeps its label.
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(6, Input_Volume_Id, 903);
    EXPECT_EQ(tree_label(6), "Amp 6 :: 6#");
}

TEST_F(SendersOnPanels, QueryStartsAFreshReplyInterval)
{
    // Starts from a stopped timer and a clock moved on by five seconds, so the query itself has to
    // enable the timer and count the interval from the present time.
    SetCtrlAttribute(Device_Connect_Panel_Handle, Device_Serach_Connect_Timer, ATTR_ENABLED, 0);
    ui.advance(5.0);
    voidRS485_Ctrl_Parameter_Call_CMD_Generate_and_Send_Process(1, 0);
    const auto &timer = vx46r::uitest::control(Device_Connect_Panel_Handle, Device_Serach_Connect_Timer);
    EXPECT_TRUE(timer.enabled);
    EXPECT_NEAR(timer.due, vx46r::uitest::now() + timer.interval, 1e-9);
    EXPECT_EQ(written(), query_bytes(1, 0));
}

TEST(SaveConfirmCode, IsOneFixedWordThatNoFlagLooksLike)
{
    // A zeroed word must not pass for the confirmation, nor must 0x0000FFFF, which a query leaves
    // in Reply_Pending_Word.
    EXPECT_NE(Device_Save_Confirm_Code, 0u);
    EXPECT_NE(Device_Save_Confirm_Code, 0x0000FFFFu);
    EXPECT_NE(Device_Save_Confirm_Code, 0xFFFF0000u);
}

// The open procedure against a real pseudo-terminal: after it, 20 bytes written
// by the far side reach the decoder through the installed receive callback, once
// the search has handed the decoder its step; before that the port is not read, so
// no answer is taken that nothing would act on until the tick.
int steps_run = 0;
// Stands in for the search step and only counts its calls; being a plain function, it can be
// assigned to the hook.
void count_step() { ++steps_run; }

// Runs the same exchange twice, with and without a step in the hook. The far side writes an
// identical answer each time, so the hook alone decides whether it is decoded.
TEST(PortOpen, InstallsTheReceiveCallbackOnTheNamedPortOnceTheSearchStepIsSet)
{
    for (bool hooked : {true, false}) {
        SCOPED_TRACE(hooked ? "step set" : "no step");
        // O_NOCTTY keeps the terminal from becoming the test process's controlling one. Access has
        // to be granted and the lock released before the other end can be opened by name.
        int master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        const char *slave = ptsname(master);
        ASSERT_NE(slave, nullptr);

        RS485_Search_Next_Step_Hook = hooked ? count_step : nullptr;
        steps_run = 0;
        // Row 5 is address 6. It is emptied so that the text found later can only come from this
        // pass.
        Device_Info_Table[5].Device_Identity_Text[0] = '\0';
        RS485_Com_Port_Number = 4;
        // Copied out because ptsname may return a static buffer that a later call overwrites.
        std::snprintf(RS485_Com_Port_Name, sizeof RS485_Com_Port_Name, "%s", slave);
        voidRS485_Com_Port_Open_Process();
        ASSERT_TRUE(serial::port_is_open(4));

        // Address, id and search state must agree with the answer below: address 6, id 0, and
        // state 12, which is twice the address. An answer that did not match what was asked would
        // not be stored.
        Current_Device_Index = 6;
        Queried_Parameter_Id = 0;
        Search_Flow_State = 12;   // reading out address 6
        Reply_Pending_Word = Reply_Pending;
        Bytes answer = {0x52, 0x53, 0x34, 0x38, 0x35, 0x06, 0xAA, 0x00, 0x00,
                        'V', 'X', '4', '6', 'R', 0, 0, 0, 0, 0, 0x0A};
        ASSERT_EQ(write(master, answer.data(), answer.size()), ssize_t(answer.size()));
        // Returns whether the condition came true in time. The pass without a step must run into
        // its limit, so that limit is kept short at 300, while the other gets up to 3000 but stops
        // as soon as the answer is taken.
        EXPECT_EQ(serial::process_events_until([] { return Reply_Pending_Word == Reply_Not_Pending; },
                                               hooked ? 3000 : 300),
                  hooked);
        EXPECT_STREQ(Device_Info_Table[5].Device_Identity_Text, hooked ? "VX46R" : "");
        EXPECT_EQ(steps_run, hooked ? 1 : 0);

        // Opening again replaces the port rather than stacking a second one.
        voidRS485_Com_Port_Open_Process();
        EXPECT_TRUE(serial::port_is_open(4));

        CloseCom(4);
        close(master);
        // These are globals of the whole program, so they go back to idle before the next pass and
        // before other tests run.
        Search_Flow_State = 0;
        Current_Device_Index = 0;
        RS485_Com_Port_Number = 0;
        RS485_Search_Next_Step_Hook = nullptr;
    }
}

}  // namespace
