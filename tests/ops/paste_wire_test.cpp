// The paste end to end through the real serial path: simulated processors with
// settings of their own at two addresses, one copied and pasted into the other.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Parameter_Table.h"
#include "RS485_Com_Port.h"
#include "RS485_Parameter_Id.h"
#include "ops_fixture.h"
#include "sim_bus.h"
#include "temp_files.h"

namespace {

using namespace vx46r::testing;
namespace uitest = vx46r::uitest;
namespace sim = vx46r::sim;

// A code the processor's own decoder accepts for `id`, one per salt.
uint32_t own_code(uint32_t id, uint32_t salt)
{
    // Receives the band the id belongs to, which is not needed here: the valid range is the same
    // row's for any band.
    uint32_t band = 0;
    const Parameter_Row *row = pParameter_Row_Find(id, &band);
    if (!row)
        return 0;
    const Wire_Encoding &e = row->Encoding;
    // A switch has just two valid words, picked by the parity of id + salt. Id 10 gives Set with
    // salt 1 (11 is odd) and Clear with salt 2, so the two processors differ in each switch.
    if (e.Kind == Switch_Word)
        return (id + salt) % 2 ? Switch_Word_Set : Switch_Word_Clear;
    // The remainder keeps the code between Code_Min and Code_Max. For a range of 0 to 100, id 30
    // gives 395 % 101 = 92 with salt 1 and 400 % 101 = 97 with salt 2.
    return e.Code_Min + (id * 13 + salt * 5) % (e.Code_Max - e.Code_Min + 1);
}

class PasteOnTheWire : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("VX46R_PORT_DIR", ports.path().c_str(), 1); }
    void TearDown() override { ::unsetenv("VX46R_PORT_DIR"); }
    temp_dir ports;
};

// Both processors get codes of their own, the program's tables are filled from them, and device 1
// is copied and pasted onto device 2. The result is checked twice: in the frames on the wire and
// in what the target then holds.
TEST_F(PasteOnTheWire, TheTargetProcessorEndsWithTheSourcesSettings)
{
    sim::Bus_Options options;
    options.paced = false;
    options.publish_com = 0;
    sim::Bus bus(options);
    ASSERT_TRUE(bus.ok()) << bus.error();
    bus.add_processor(1, "", "Stage");
    bus.add_processor(2, "", "Balcony");
    for (uint32_t id = 2; id <= 662; ++id) {
        bus.set_code(1, int(id), own_code(id, 1));
        bus.set_code(2, int(id), own_code(id, 2));
    }

    run_application([&] {
        ASSERT_TRUE(menu(Menu_Search_Connect_1)) << uitest::why();
        int index = -1;
        // The list is chosen from by position, so the position of the bus's port number is looked
        // up first.
        ASSERT_GE(GetIndexFromValue(Device_Connect_Panel_Handle, RS485_Com_Port_Control, &index, bus.com()), 0);
        ASSERT_TRUE(uitest::choose(Device_Connect_Panel_Handle, RS485_Com_Port_Control, index)) << uitest::why();
        RS485_Com_Port_Number = bus.com();
        std::snprintf(RS485_Com_Port_Name, sizeof RS485_Com_Port_Name, "COM%d", bus.com());
        // What the search leaves: the port open, both processors read out and online.
        voidRS485_Com_Port_Open_Process();
        RemovePopup(0);
        // Slot a takes the codes of processor a. A store must return 1, so a code the table
        // refuses stops the test here, not later as a puzzling difference.
        for (uint32_t a : {1u, 2u}) {
            put_online(a);
            for (uint32_t id = 2; id <= 662; ++id) {
                uint32_t band = 0;
                const Parameter_Row *row = pParameter_Row_Find(id, &band);
                ASSERT_NE(row, nullptr);
                ASSERT_EQ(iParameter_Code_Store(*row, band, a, bus.code(int(a), int(id))), 1) << id;
            }
        }
        // Counting starts before the copy, so the exact total below also shows that copying sends
        // nothing.
        bus.clear_frames();
        // The pauses are recorded, not slept: the sender waits on the line's own pace.

        make_current(1);
        ASSERT_TRUE(menu(Menu_Copy_Device_Setting)) << uitest::why();
        make_current(2);
        ASSERT_TRUE(menu(Menu_Paste_Device_Setting)) << uitest::why();

        ASSERT_TRUE(bus.wait_for_frames(665, 5000));
        const std::vector<sim::Frame> frames = bus.frames();
        // 665 is 4 silencing frames plus one for each of the 661 ids from 2 to 662.
        ASSERT_EQ(frames.size(), 665u);
        const uint32_t silencing[4][2] = {{3, 0xFFFF0000u}, {2, 0}, {12, 0xFFFF0000u}, {11, 0}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(frames[i].id(), int(silencing[i][0]));
            EXPECT_EQ(frames[i].value(), silencing[i][1]);
        }
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_TRUE(frames[i].well_formed()) << i;
            EXPECT_EQ(frames[i].address(), 2) << i;
            EXPECT_FALSE(frames[i].is_query()) << i;
            // The first four frames carry silencing values, not the source's codes; the same four
            // ids come again later with the real ones.
            if (i >= 4)
                EXPECT_EQ(frames[i].value(), own_code(uint32_t(frames[i].id()), 1)) << "frame " << i + 1;
        }
        const sim::Processor_State source = bus.processor(1);
        const sim::Processor_State target = bus.processor(2);
        for (int id = 2; id <= 662; ++id)
            EXPECT_EQ(target.codes[id], source.codes[id]) << "id " << id;
        // Only settings travel: the target keeps its own name, and pasting does not make it save.
        EXPECT_EQ(target.name, "Balcony");
        EXPECT_EQ(target.saves, 0);

        CloseCom(RS485_Com_Port_Number);
        RS485_Com_Port_Number = 0;
    });
}

}  // namespace
