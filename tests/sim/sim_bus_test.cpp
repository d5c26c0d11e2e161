// The simulated bus as a processor would behave: answers, set frames, save and reset,
// faults, pacing and the record of frames, seen from a raw tty on its line.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "RS485_Frame.h"
#include "RS485_Parameter_Id.h"
#include "sim_bus.h"
#include "sim_line.h"

using namespace vx46r::sim;
using namespace vx46r::sim::testing;

namespace {

Bus_Options unpaced()
{
    Bus_Options o;
    o.paced = false;
    return o;
}

class Sim_Bus : public ::testing::Test {
protected:
    Sim_Bus() : bus(unpaced()), line(bus.port_path())
    {
        bus.add_processor(5);
    }

    // Long enough for a loaded machine; an answer ends the wait at once.
    Bytes ask(int address, int id, int timeout_ms = 5000)
    {
        line.write(query_frame(address, id));
        return line.read_frame(timeout_ms);
    }
    uint32_t ask_code(int address, int id)
    {
        const Bytes a = ask(address, id);
        return a.size() == 20 ? uint32_t(a[9]) << 24 | uint32_t(a[10]) << 16 | uint32_t(a[11]) << 8 | a[12]
                              : 0xDEADBEEFu;
    }
    // Set frames are never answered, so waiting for the record is how a test knows
    // the bus has taken one.
    void tell(const Frame_Bytes &f)
    {
        const std::size_t before = bus.frame_count();
        line.write(f);
        ASSERT_TRUE(bus.wait_for_frames(before + 1, 10000));
    }

    Bus bus;
    Raw_Line line;
};

TEST_F(Sim_Bus, AnswersAQueryWithThePassFrameOfItsStoredValue)
{
    ASSERT_TRUE(bus.ok()) << bus.error();
    ASSERT_TRUE(line.ok());
    const Bytes expected = {0x52, 0x53, 0x34, 0x38, 0x35, 0x05, 0xAA, 0x00, 0x02, 0x00,
                            0x00, 0x03, 0x84, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A};
    EXPECT_EQ(ask(5, 2), expected);
}

TEST_F(Sim_Bus, HoldsTheFactoryCodesOfTheApplication)
{
    struct Case { uint32_t id; uint32_t code; };
    const Case cases[] = {
        {Input_Volume_Id, 900},        {Input_Mute_Id, 0x0000FFFF},
        {LC_Filter_State_Id, 0xFFFF0000}, {Noise_Gate_Threshold_Id, 0},
        {Noise_Gate_Ratio_Id, 100},    {Compressor_Threshold_Id, 150},
        {Output_Volume_Id, 900},       {Output_Polarity_Id, 0x0000FFFF},
        {278 + Parametric_Freq_Id, 1000},   // band 5's default frequency
        {150 + All_Pass_Q_Id, 141},         // band 3, Q 1.41
    };
    for (const Case &c : cases)
        EXPECT_EQ(ask_code(5, int(c.id)), c.code) << "id " << c.id;
}

TEST_F(Sim_Bus, AnswersTheTwoTextsInTenBytes)
{
    bus.add_processor(7, "IDENTITY-LONGER", "Stage Left");
    const Bytes identity = ask(7, Device_Identity_Text_Id);
    ASSERT_EQ(identity.size(), 20u);
    EXPECT_EQ(std::string(identity.begin() + 9, identity.begin() + 19), "IDENTITY-L");
    const Bytes name = ask(7, Device_Name_Id);
    ASSERT_EQ(name.size(), 20u);
    EXPECT_EQ(std::string(name.begin() + 9, name.begin() + 19), "Stage Left");

    // Defaults, shorter than ten bytes: padded with zero bytes.
    const Bytes def = ask(5, Device_Name_Id);
    ASSERT_EQ(def.size(), 20u);
    EXPECT_EQ(std::string(def.begin() + 9, def.begin() + 14), "DSP 5");
    EXPECT_EQ(Bytes(def.begin() + 14, def.begin() + 19), Bytes(5, 0x00));
}

TEST_F(Sim_Bus, StaysSilentWhenNotAskedOrNotThere)
{
    EXPECT_TRUE(ask(6, Input_Volume_Id, 50).empty()) << "no processor at 6";
    EXPECT_TRUE(ask(5, Device_Save_CMD_Id, 50).empty()) << "663 to 665 are never queried";
    line.write(value_frame(5, Input_Volume_Id, 903));
    EXPECT_TRUE(line.read_frame(50).empty()) << "a set frame is not answered";
}

TEST_F(Sim_Bus, AppliesSetFramesAndTheName)
{
    tell(value_frame(5, Input_Volume_Id, 903));
    tell(value_frame(5, 598, 0xFFFF0000));
    tell(text_frame(5, Device_Name_Id, "Balcony"));
    EXPECT_EQ(ask_code(5, Input_Volume_Id), 903u);
    EXPECT_EQ(ask_code(5, 598), 0xFFFF0000u);
    EXPECT_EQ(bus.processor(5).name, "Balcony");
    EXPECT_EQ(bus.code(5, 598), 0xFFFF0000u);
}

TEST_F(Sim_Bus, SavesOnlyWithTheConfirmationCodeAndResetsToFactory)
{
    tell(value_frame(5, Device_Save_CMD_Id, 0x12345678));
    EXPECT_EQ(bus.processor(5).saves, 0);
    tell(value_frame(5, Device_Save_CMD_Id, Device_Save_Confirm_Code));
    EXPECT_EQ(bus.processor(5).saves, 1);

    tell(value_frame(5, Input_Volume_Id, 903));
    tell(text_frame(5, Device_Name_Id, "Kept"));
    tell(value_frame(5, Device_Reset_CMD_Id, 0));
    const Processor_State s = bus.processor(5);
    EXPECT_EQ(s.resets, 1);
    EXPECT_EQ(s.codes, factory_codes());
    EXPECT_EQ(s.name, "Kept");
}

TEST_F(Sim_Bus, RecordsEveryFrameAndRealignsAfterNoise)
{
    Bytes noise = {0x00, 'R', 'S', 0x55};
    line.write(noise);
    Frame_Bytes bad_tail = query_frame(5, 3);
    bad_tail[19] = 0x0D;
    line.write(bad_tail);
    EXPECT_TRUE(line.read_frame(50).empty()) << "a frame with a wrong tail is not answered";
    EXPECT_EQ(ask_code(5, Input_Volume_Id), 900u);

    const std::vector<Frame> frames = bus.frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_FALSE(frames[0].well_formed());
    EXPECT_EQ(frames[0].id(), 3);
    EXPECT_TRUE(frames[1].well_formed());
    EXPECT_TRUE(frames[1].is_query());
    EXPECT_EQ(frames[1].id(), int(Input_Volume_Id));
    EXPECT_LE(frames[0].when, frames[1].when);
    bus.clear_frames();
    EXPECT_EQ(bus.frame_count(), 0u);
}

TEST_F(Sim_Bus, InjectsSpoiledAnswers)
{
    struct Case {
        Corruption corruption;
        std::size_t length;
        int byte;       // the byte that differs from the good answer
        uint8_t value;
    };
    const Case cases[] = {
        {Corruption::header, 20, 0, 'r'},   {Corruption::tail, 20, 19, 0x0D},
        {Corruption::address, 20, 5, 6},    {Corruption::kind, 20, 6, 0x00},
        {Corruption::id, 20, 8, 3},         {Corruption::short_frame, 19, 0, 'R'},
    };
    for (const Case &c : cases) {
        Fault f;
        f.kind = Fault_Kind::malformed;
        f.corruption = c.corruption;
        f.times = 1;
        bus.inject(5, f);
        // A short answer never fills the read: it is read once the bus has sent it.
        const std::size_t before = bus.frame_count();
        line.write(query_frame(5, Input_Volume_Id));
        ASSERT_TRUE(bus.wait_for_frames(before + 1, 10000));
        const Bytes spoiled = line.read_frame(100);
        ASSERT_EQ(spoiled.size(), c.length) << int(c.corruption);
        EXPECT_EQ(spoiled[std::size_t(c.byte)], c.value) << int(c.corruption);
        EXPECT_EQ(ask_code(5, Input_Volume_Id), 900u) << "times 1: the next answer is good";
    }
}

TEST_F(Sim_Bus, InjectsLostAnswersOutOfRangeCodesAndStrayBytes)
{
    Fault lost;
    lost.kind = Fault_Kind::no_answer;
    lost.id = Input_Mute_Id;
    lost.times = 1;
    bus.inject(5, lost);
    EXPECT_EQ(ask_code(5, Input_Volume_Id), 900u) << "another id is not touched";
    EXPECT_TRUE(ask(5, Input_Mute_Id, 50).empty());
    EXPECT_EQ(ask_code(5, Input_Mute_Id), 0x0000FFFFu);

    Fault odd;
    odd.kind = Fault_Kind::out_of_range;
    odd.code = 1021;
    odd.times = 1;
    bus.inject(5, odd);
    EXPECT_EQ(ask_code(5, Input_Volume_Id), 1021u);
    EXPECT_EQ(bus.code(5, Input_Volume_Id), 900u) << "the stored value stays";

    Fault stray;
    stray.kind = Fault_Kind::stray_bytes;
    stray.times = 1;
    stray.bytes = {0x11, 0x22};
    bus.inject(5, stray);
    line.write(query_frame(5, Input_Volume_Id));
    const Bytes got = line.read(22, 5000);
    ASSERT_EQ(got.size(), 22u);
    EXPECT_EQ(got[0], 0x11);
    EXPECT_EQ(got[1], 0x22);
    EXPECT_EQ(Bytes(got.begin() + 2, got.end()), bytes_of(value_frame(5, Input_Volume_Id, 900)));
}

TEST_F(Sim_Bus, SendsUnaskedBytesOnRequest)
{
    bus.send_unasked({0x52, 0x00, 0x0A});
    EXPECT_EQ(line.read(3, 5000), (Bytes{0x52, 0x00, 0x0A}));
    EXPECT_EQ(bus.frame_count(), 0u);
}

TEST_F(Sim_Bus, FallsSilentAfterNAnswersUntilItsFaultsAreCleared)
{
    bus.fall_silent_after(5, 2);
    EXPECT_EQ(ask(5, 2).size(), 20u);
    EXPECT_EQ(ask(5, 3).size(), 20u);
    EXPECT_TRUE(ask(5, 4, 50).empty());
    EXPECT_TRUE(ask(5, 0, 50).empty());
    bus.clear_faults(5);
    EXPECT_EQ(ask(5, 4).size(), 20u);
}

TEST(Sim_Bus_Pacing, AQueryAndItsAnswerTakeTheWireTimeOfFortyBytes)
{
    Bus bus;   // paced at 115200 baud
    bus.add_processor(1);
    Raw_Line line(bus.port_path());
    const auto start = std::chrono::steady_clock::now();
    line.write(query_frame(1, Input_Volume_Id));
    const Bytes first = line.read(1, 1000);
    const auto first_byte = std::chrono::steady_clock::now();
    const Bytes rest = line.read(19, 1000);
    const auto last_byte = std::chrono::steady_clock::now();
    ASSERT_EQ(first.size() + rest.size(), 20u);
    // 10 bits a byte: 86.8 us. The answer's first byte cannot be in before the query's
    // 20 bytes and its own one have crossed, nor its last before all 40. Only lower
    // bounds: a busy machine may wake the reader late, never early.
    EXPECT_GE(first_byte - start, std::chrono::microseconds(21 * 868 / 10));
    EXPECT_GE(last_byte - start, std::chrono::microseconds(3472));
}

TEST(Sim_Bus_Device, ServesAGivenSerialDevice)
{
    // A pseudo-terminal of our own stands in for a real adapter.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    char slave[128] = {};
    ASSERT_EQ(::ptsname_r(master, slave, sizeof slave), 0);
    {
        Bus_Options o = unpaced();
        o.device = slave;
        Bus bus(o);
        ASSERT_TRUE(bus.ok()) << bus.error();
        EXPECT_EQ(bus.port_path(), slave);
        bus.add_processor(9);
        const Frame_Bytes q = query_frame(9, Input_Volume_Id);
        ASSERT_EQ(::write(master, q.data(), q.size()), 20);
        Bytes got;
        for (int i = 0; i < 1000 && got.size() < 20; ++i) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) {
                uint8_t buf[64];
                const ssize_t n = ::read(master, buf, sizeof buf);
                if (n > 0)
                    got.insert(got.end(), buf, buf + n);
            }
        }
        EXPECT_EQ(got, bytes_of(value_frame(9, Input_Volume_Id, 900)));
    }
    ::close(master);
}

// A client that asks and never reads fills the line. Once it has gone, neither its
// unread answers nor its unanswered queries reach the next client.
TEST(Sim_Bus_Clients, WhatAClientLeftOnTheLineDoesNotReachTheNext)
{
    Bus bus(unpaced());
    bus.add_processor(5);
    {
        Raw_Line first(bus.port_path());
        ASSERT_TRUE(first.ok());
        EXPECT_GT(first.flood(query_frame(5, Input_Volume_Id)), 20000u) << "the line took little";
    }
    // Opened before the bus has seen the close, the port would be the first client's
    // reopened, which keeps its line.
    ASSERT_TRUE(bus.wait_for_clients_gone(1, 10000));
    bus.set_code(5, Input_Volume_Id, 1234);   // any stale answer still says 900
    Raw_Line next(bus.port_path());
    next.write(query_frame(5, Input_Volume_Id));
    EXPECT_EQ(next.read_frame(5000), bytes_of(value_frame(5, Input_Volume_Id, 1234)));
    EXPECT_TRUE(next.read(1, 100).empty()) << "one query, one answer";
}

TEST(Sim_Bus_Unplug, TheFarEndSeesAHangUp)
{
    Bus bus(unpaced());
    bus.add_processor(1);
    Raw_Line line(bus.port_path());
    ASSERT_TRUE(line.ok());
    bus.unplug();
    pollfd p{line.fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 1000), 1);
    EXPECT_TRUE(p.revents & POLLHUP);
    uint8_t b;
    EXPECT_LE(::read(line.fd(), &b, 1), 0);
}

}  // namespace
