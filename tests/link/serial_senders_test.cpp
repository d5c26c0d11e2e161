// The link's senders and receive callback on a real line: bursts of set frames reach
// the processor whole and in order, a line pulled out under them or held by another
// program ends their bounded waits at once, and a peer that stops reading never gets
// a cut frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "Device_Serach_Connect.h"
#include "Device_Store.h"
#include "RS485_Com_Port.h"
#include "RS485_Frame.h"
#include "RS485_Parameter_Id.h"
#include "RS485_Search_State.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "rs232.h"
#include "rs232_test_seam.h"
#include "pty_peer.h"
#include "sim_bus.h"
#include "ui_test.h"

using namespace vx46r;

namespace {

class Senders_Fixture : public ::testing::Test {
protected:
    explicit Senders_Fixture(bool paced) : bus(options(paced)) { bus.add_processor(4); }
    static sim::Bus_Options options(bool paced)
    {
        sim::Bus_Options o;
        o.paced = paced;
        return o;
    }
    void SetUp() override
    {
        System_Main_Panel_Handle = LoadPanel(0, "VX46R.uir", System_Main_Panel);
        Device_Connect_Panel_Handle = LoadPanel(0, "VX46R.uir", Device_Connect_Panel);
        ASSERT_GT(Device_Connect_Panel_Handle, 0) << uitest::last_load_error();
        voidSystem_Device_List_Initialize_Process();
        // As start-up does before any port is opened.
        RS485_Search_Next_Step_Hook = voidDevice_Serach_Connect_Flow_Process;
        RS485_Com_Port_Number = 11;
        std::snprintf(RS485_Com_Port_Name, sizeof RS485_Com_Port_Name, "%s", bus.port_path().c_str());
        voidRS485_Com_Port_Open_Process();
        ASSERT_TRUE(serial::port_is_open(11));
    }
    void TearDown() override
    {
        CloseCom(11);
        RS485_Com_Port_Number = 0;
    }

    uitest::session session;
    sim::Bus bus;
};

struct Senders_On_A_Line : Senders_Fixture {
    Senders_On_A_Line() : Senders_Fixture(false) {}
};

// The far side takes each frame in its wire time at 115200 baud, as a processor would.
struct Senders_On_A_Paced_Line : Senders_Fixture {
    Senders_On_A_Paced_Line() : Senders_Fixture(true) {}
};

struct Sent {
    uint32_t id;
    uint32_t code;
};

// The i-th frame of a burst: every value id in turn, each with a code of its own.
Sent burst_frame(int i)
{
    const uint32_t ids = Output_Polarity_Id - Input_Volume_Id + 1;
    return {Input_Volume_Id + uint32_t(i) % ids, 0x01000000u + uint32_t(i)};
}

double seconds_since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

TEST_F(Senders_On_A_Line, ASetFrameReachesTheProcessorOverThePort)
{
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(4, Input_Volume_Id, 903);
    ASSERT_TRUE(bus.wait_for_frames(1, 10000));
    EXPECT_EQ(bus.code(4, Input_Volume_Id), 903u);
    EXPECT_TRUE(session.delays().empty()) << "nothing was queued before it";
}

// The size of a paste, back to back: 665 frames of 200 bits take 1.155 s at 115200 baud.
TEST_F(Senders_On_A_Paced_Line, ABurstOfSetFramesArrivesWholeInOrderAtTheLinesPace)
{
    constexpr int count = 665;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(4, burst_frame(i).id,
                                                                     burst_frame(i).code);
    const double sending = seconds_since(start);
    ASSERT_TRUE(bus.wait_for_frames(count, 20000)) << bus.frame_count() << " frames arrived";
    const std::vector<sim::Frame> frames = bus.frames();
    ASSERT_EQ(frames.size(), std::size_t(count));
    int wrong = 0;
    for (int i = 0; i < count; ++i)
        if (frames[std::size_t(i)].bytes != sim::value_frame(4, int(burst_frame(i).id), burst_frame(i).code) &&
            wrong++ == 0)
            ADD_FAILURE() << "frame " << i << " is not the one sent";
    EXPECT_EQ(wrong, 0);
    const double wire = count * 200 / 115200.0;
    EXPECT_GE(std::chrono::duration<double>(frames.back().when - start).count(), wire);
    // The senders kept to the line: no more than the 512-byte queue ran ahead of it.
    EXPECT_GE(sending, wire - 512 * 10 / 115200.0);
}

// The query's flush comes at once, while the set frames before it are still on the line.
TEST_F(Senders_On_A_Paced_Line, SetFramesFollowedAtOnceByAQueryArriveWhole)
{
    Current_Device_Index = 4;
    Queried_Parameter_Id = Input_Volume_Id;
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(4, Output_Volume_Id, 905);
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(4, Input_Volume_Id, 903);
    voidRS485_Ctrl_Parameter_Call_CMD_Generate_and_Send_Process(4, Input_Volume_Id);
    ASSERT_TRUE(serial::process_events_until(
        [] { return Reply_Pending_Word == uint32_t(Reply_Not_Pending); }, 10000));
    EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[4].Input_Volume_Code, 903u)
        << "the processor had the set frame before the query";
    const std::vector<sim::Frame> frames = bus.frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].bytes, sim::value_frame(4, Output_Volume_Id, 905));
    EXPECT_EQ(frames[1].bytes, sim::value_frame(4, Input_Volume_Id, 903));
    EXPECT_EQ(frames[2].bytes, sim::query_frame(4, Input_Volume_Id));
    Current_Device_Index = 0;
}

// Frames beyond what the pseudo-terminal buffers for a peer that reads nothing are
// given up whole; the one the driver took in part is finished once the peer reads.
TEST_F(Senders_On_A_Line, APeerThatStopsReadingNeverGetsACutFrame)
{
    vx46r::testing::pty_peer peer;
    ASSERT_TRUE(peer.ok());
    // The fastest rate fills the driver's buffer soonest; the senders do not care.
    ASSERT_EQ(OpenComConfig(11, peer.path().c_str(), 921600, 0, 8, 1, 512, 512), 0);

    constexpr int count = 3500;   // 70000 bytes, more than a pseudo-terminal ever buffers
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(4, burst_frame(i).id,
                                                                     burst_frame(i).code);
    EXPECT_LT(seconds_since(start), 5.0) << "a peer that reads nothing stalls the senders once, briefly";

    std::vector<uint8_t> got;
    const auto read_peer = [&] {
        const std::vector<uint8_t> more = peer.read_all();
        got.insert(got.end(), more.begin(), more.end());
    };
    // The rest of the frame the driver took in part goes from the event loop once the
    // peer has read, however long a loaded machine takes to run it.
    serial::process_events_until(
        [&] {
            read_peer();
            return !got.empty() && got.size() % 20 == 0;
        },
        10000);
    ASSERT_EQ(got.size() % 20, 0u) << "a cut frame reached the peer";
    const std::size_t arrived = got.size() / 20;
    EXPECT_GT(arrived, 50u);
    EXPECT_LT(arrived, std::size_t(count));
    for (std::size_t i = 0; i < arrived; ++i) {
        const sim::Frame_Bytes f = sim::value_frame(4, int(burst_frame(int(i)).id), burst_frame(int(i)).code);
        ASSERT_TRUE(std::equal(f.begin(), f.end(), got.begin() + long(20 * i))) << "frame " << i;
    }

    // Reading again, the peer gets the next frame whole, right after the last one.
    got.clear();
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(4, Delay_Id, 7);
    serial::process_events_until([] { return false; }, 10);
    read_peer();
    const sim::Frame_Bytes next = sim::value_frame(4, Delay_Id, 7);
    EXPECT_EQ(got, std::vector<uint8_t>(next.begin(), next.end()));
    CloseCom(11);
}

// Another program has the port: opening it fails, and the senders give their frames up
// as for a port that is not open.
TEST_F(Senders_On_A_Line, APortHeldByAnotherProgramFailsCleanly)
{
    CloseCom(11);
    const int holder = ::open(bus.port_path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    voidRS485_Com_Port_Open_Process();
    EXPECT_FALSE(serial::port_is_open(11));

    Device_Info_Table[3].Device_Online = 1;
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(4, Input_Volume_Id, 903);
    EXPECT_EQ(Device_Info_Table[3].Device_Changed_Mark, 0u) << "nothing was sent";
    EXPECT_TRUE(session.delays().empty());
    EXPECT_EQ(bus.frame_count(), 0u);

    ::close(holder);
    voidRS485_Com_Port_Open_Process();
    ASSERT_TRUE(serial::port_is_open(11));
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(4, Input_Volume_Id, 903);
    ASSERT_TRUE(bus.wait_for_frames(1, 10000));
    EXPECT_EQ(bus.code(4, Input_Volume_Id), 903u);
}

TEST_F(Senders_On_A_Line, APulledOutLineEndsTheSendersAtOnce)
{
    Device_Info_Table[3].Device_Online = 1;
    bus.unplug();
    ASSERT_TRUE(serial::process_events_until([] { return !serial::port_is_open(11); }, 10000));

    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(4, Input_Volume_Id, 903);
    EXPECT_TRUE(session.delays().empty()) << "no drain wait on a port that is gone";
    EXPECT_EQ(Device_Info_Table[3].Device_Changed_Mark, 0u) << "nothing was sent";

    Current_Device_Index = 4;
    Queried_Parameter_Id = Input_Volume_Id;
    voidRS485_Ctrl_Parameter_Call_CMD_Generate_and_Send_Process(4, Input_Volume_Id);
    EXPECT_EQ(Reply_Pending_Word, uint32_t(Reply_Pending)) << "the reply timer counts the lost query";
    EXPECT_TRUE(uitest::control(Device_Connect_Panel_Handle, Device_Serach_Connect_Timer).enabled);
    EXPECT_TRUE(session.delays().empty());
    Current_Device_Index = 0;
}

TEST_F(Senders_On_A_Line, TheReceiveCallbackTakesAnAnswerFromTheLine)
{
    Current_Device_Index = 4;
    Queried_Parameter_Id = Input_Volume_Id;
    bus.set_code(4, Input_Volume_Id, 903);
    Volume_Mute_Delay_Parameter_Table[4].Input_Volume_Code = 900;
    Reply_Accepted_Flag = 0;
    voidRS485_Ctrl_Parameter_Call_CMD_Generate_and_Send_Process(4, Input_Volume_Id);
    EXPECT_TRUE(serial::process_events_until(
        [] { return Volume_Mute_Delay_Parameter_Table[4].Input_Volume_Code == 903; }, 1000));
    EXPECT_EQ(Reply_Accepted_Flag, -1);
    EXPECT_EQ(Reply_Pending_Word, uint32_t(Reply_Not_Pending));
    Current_Device_Index = 0;
}

// What the simulator holds is what a read-out of a processor with factory settings
// gets: every id it answers is taken by the decoder as a valid value.
TEST_F(Senders_On_A_Line, EveryAnswerOfAFactoryProcessorIsAccepted)
{
    Current_Device_Index = 4;
    std::vector<uint32_t> refused;
    for (uint32_t id = 0; id <= Last_Queried_Parameter_Id; ++id) {
        Queried_Parameter_Id = id;
        Reply_Accepted_Flag = 1;
        voidRS485_Ctrl_Parameter_Call_CMD_Generate_and_Send_Process(4, id);
        const bool answered = serial::process_events_until(
            [] { return Reply_Pending_Word == uint32_t(Reply_Not_Pending); }, 1000);
        if (!answered || Reply_Accepted_Flag != -1)
            refused.push_back(id);
    }
    EXPECT_TRUE(refused.empty()) << refused.size() << " refused, the first id " << refused.front();
    EXPECT_STREQ(Device_Info_Table[3].Device_Identity_Text, "VX46R");
    EXPECT_STREQ(Device_Info_Table[3].Device_Name, "DSP 4");
    Current_Device_Index = 0;
}

}  // namespace
