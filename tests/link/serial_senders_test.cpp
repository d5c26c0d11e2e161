// The link's senders and receive callback on a real line that is pulled out under
// them: their bounded waits end at once and nothing is written to a dead port.
#include <gtest/gtest.h>

#include <cstring>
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
#include "ui_test.h"

using namespace vx46r;

namespace {

class Senders_On_A_Line : public ::testing::Test {
protected:
    Senders_On_A_Line() : bus(unpaced()) { bus.add_processor(4); }
    static sim::Bus_Options unpaced()
    {
        sim::Bus_Options o;
        o.paced = false;
        return o;
    }
    void SetUp() override
    {
        System_Main_Panel_Handle = LoadPanel(0, "VX46R.uir", System_Main_Panel);
        Device_Connect_Panel_Handle = LoadPanel(0, "VX46R.uir", Device_Connect_Panel);
        ASSERT_GT(Device_Connect_Panel_Handle, 0) << uitest::last_load_error();
        voidSystem_Device_List_Initialize_Process();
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

TEST_F(Senders_On_A_Line, ASetFrameReachesTheProcessorOverThePort)
{
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(4, Input_Volume_Id, 903);
    ASSERT_TRUE(bus.wait_for_frames(1, 1000));
    EXPECT_EQ(bus.code(4, Input_Volume_Id), 903u);
    EXPECT_TRUE(session.delays().empty()) << "a pseudo-terminal's output queue is empty at once";
}

TEST_F(Senders_On_A_Line, APulledOutLineEndsTheSendersAtOnce)
{
    Device_Info_Table[3].Device_Online = 1;
    bus.unplug();
    ASSERT_TRUE(serial::process_events_until([] { return !serial::port_is_open(11); }, 1000));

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
