// A search of three processors with settings of their own: every id read lands in
// that processor's slot, and choosing each in the device list shows its settings.
#include "search_fixture.h"

#include "Response_Curves.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace vx46r;
using vx46r::testing::Search_Test;

namespace {

// Where the store keeps the code of each value id, and which codes an answer may
// carry, as the parameter-id table gives them (written out here, apart from the
// decoder's own table, so a row that points at the wrong field shows).
struct Field {
    uint32_t id;                 // absolute, or band-relative for band fields
    int block;                   // 0 volume, 1 crossover, 2 dynamics, 3 band
    uint32_t Volume_Mute_Delay_Parameter::*volume;
    uint32_t LC_HC_Filter_Parameter::*crossover;
    uint32_t Compressor_Noise_Parameter::*dynamics;
    uint32_t EQ_Filter_Parameter::*band;
    uint32_t lo, hi;             // accepted codes; lo > hi for a switch word
};

constexpr uint32_t sw = 1, no = 0;   // a switch word is written {sw, no}

Field V(uint32_t id, uint32_t Volume_Mute_Delay_Parameter::*f, uint32_t lo, uint32_t hi)
{
    return {id, 0, f, nullptr, nullptr, nullptr, lo, hi};
}
Field X(uint32_t id, uint32_t LC_HC_Filter_Parameter::*f, uint32_t lo, uint32_t hi)
{
    return {id, 1, nullptr, f, nullptr, nullptr, lo, hi};
}
Field D(uint32_t id, uint32_t Compressor_Noise_Parameter::*f, uint32_t lo, uint32_t hi)
{
    return {id, 2, nullptr, nullptr, f, nullptr, lo, hi};
}
Field B(uint32_t k, uint32_t EQ_Filter_Parameter::*f, uint32_t lo, uint32_t hi)
{
    return {k, 3, nullptr, nullptr, nullptr, f, lo, hi};
}

using VMD = Volume_Mute_Delay_Parameter;
using LCHC = LC_HC_Filter_Parameter;
using CN = Compressor_Noise_Parameter;
using EQ = EQ_Filter_Parameter;

const std::vector<Field> &block_fields()
{
    static const std::vector<Field> f = {
        V(2, &VMD::Input_Volume_Code, 0, 1020),       V(3, &VMD::Input_Mute_Code, sw, no),
        X(4, &LCHC::LC_Filter_State_Code, sw, no),    X(5, &LCHC::LC_Filter_Type_Code, 0, 8),
        X(6, &LCHC::LC_Filter_Freq_Code, 20, 20000),  X(7, &LCHC::HC_Filter_State_Code, sw, no),
        X(8, &LCHC::HC_Filter_Type_Code, 0, 8),       X(9, &LCHC::HC_Filter_Freq_Code, 20, 20000),
        V(10, &VMD::Delay_Code, 0, 100),              V(11, &VMD::Output_Volume_Code, 0, 1020),
        V(12, &VMD::Output_Mute_Code, sw, no),        D(13, &CN::Noise_Gate_Threshold_Code, 0, 115),
        D(14, &CN::Noise_Gate_Ratio_Code, 100, 10000), D(15, &CN::Level_Offset_Code, 0, 42),
        D(16, &CN::Compressor_Threshold_Code, 0, 150), D(17, &CN::Compressor_Ratio_Code, 100, 10000),
        D(18, &CN::Knee_Code, 1, 100),                D(19, &CN::Time_Value_1_Code, 1, 500),
        D(20, &CN::Time_Value_2_Code, 1, 500),        D(21, &CN::Time_Value_3_Code, 1, 2000),
        V(662, &VMD::Output_Polarity_Code, sw, no),
    };
    return f;
}

const std::vector<Field> &band_fields()
{
    const uint32_t coef = 0xC7FFB1E3u;
    static const std::vector<Field> f = {
        B(0, &EQ::EQ_Band_State_Code, sw, no),        B(1, &EQ::EQ_Band_Filter_Type_Code, 0, 14),
        B(2, &EQ::All_Pass_Gain_Code, 0, 300),        B(3, &EQ::All_Pass_Freq_Code, 20, 20000),
        B(4, &EQ::All_Pass_Q_Code, 1, 1600),          B(5, &EQ::Parametric_Gain_Code, 0, 240),
        B(6, &EQ::Parametric_Freq_Code, 20, 20000),   B(7, &EQ::Parametric_Q_Code, 1, 1600),
        B(8, &EQ::Parametric_Level_Code, 0, 300),     B(9, &EQ::Peaking_Gain_Code, 0, 240),
        B(10, &EQ::Peaking_Freq_Code, 20, 20000),     B(11, &EQ::Peaking_Q_Code, 1, 1600),
        B(12, &EQ::Peaking_Level_Code, 0, 300),       B(13, &EQ::Shelf_Kind_Code, sw, no),
        B(14, &EQ::Shelf_Gain_Code, 0, 240),          B(15, &EQ::Shelf_Freq_Code, 20, 20000),
        B(16, &EQ::Shelf_Slope_Code, 1, 1736),        B(17, &EQ::Shelf_Level_Code, 0, 300),
        B(18, &EQ::General_Filter_Kind_Code, 0, 3),   B(19, &EQ::General_LP_HP_Freq_Code, 20, 20000),
        B(20, &EQ::General_LP_HP_Q_Code, 1, 1600),    B(21, &EQ::General_LP_HP_Level_Code, 0, 300),
        B(22, &EQ::General_BP_BS_Freq_Code, 20, 20000), B(23, &EQ::General_BP_BS_Q_Code, 1, 1000),
        B(24, &EQ::General_BP_BS_Level_Code, 0, 300), B(25, &EQ::ButterWorth_Pass_Kind_Code, sw, no),
        B(26, &EQ::ButterWorth_Freq_Code, 20, 20000), B(27, &EQ::ButterWorth_Level_Code, 0, 300),
        B(28, &EQ::Bessel_Pass_Kind_Code, sw, no),    B(29, &EQ::Bessel_Freq_Code, 20, 20000),
        B(30, &EQ::Bessel_Level_Code, 0, 300),        B(31, &EQ::ChebyShev_Pass_Kind_Code, sw, no),
        B(32, &EQ::ChebyShev_Freq_Code, 20, 20000),   B(33, &EQ::ChebyShev_Ripple_Code, 1, 100),
        B(34, &EQ::ChebyShev_Level_Code, 0, 300),     B(35, &EQ::Tone_Low_Gain_Code, 0, 240),
        B(36, &EQ::Tone_Low_Freq_Code, 20, 20000),    B(37, &EQ::Tone_High_Gain_Code, 0, 240),
        B(38, &EQ::Tone_High_Freq_Code, 20, 20000),   B(39, &EQ::IIR_B0_Code, 0, coef),
        B(40, &EQ::IIR_B1_Code, 0, coef),             B(41, &EQ::IIR_B2_Code, 0, coef),
        B(42, &EQ::IIR_A1_Code, 0, coef),             B(43, &EQ::IIR_A2_Code, 0, coef),
        B(44, &EQ::Notch_Freq_Code, 20, 20000),       B(45, &EQ::Notch_Q_Code, 1, 1600),
        B(46, &EQ::Notch_Level_Code, 0, 300),         B(47, &EQ::FIR_Filter_Kind_Code, 0, 3),
        B(48, &EQ::FIR_Option_Index_Code, 0, 3),      B(49, &EQ::General_FIR_LP_HP_Freq_Code, 20, 20000),
        B(50, &EQ::General_FIR_LP_HP_Level_Code, 0, 300), B(51, &EQ::General_FIR_BP_BS_Freq_Code, 20, 20000),
        B(52, &EQ::General_FIR_BP_BS_Level_Code, 0, 300), B(53, &EQ::General_FIR_BP_BS_Q_Code, 1, 1000),
        B(54, &EQ::FIR_Table_Coef_1_Code, 0, coef),   B(55, &EQ::FIR_Table_Coef_2_Code, 0, coef),
        B(56, &EQ::FIR_Table_Coef_3_Code, 0, coef),   B(57, &EQ::FIR_Table_Coef_4_Code, 0, coef),
        B(58, &EQ::FIR_Table_Coef_5_Code, 0, coef),   B(59, &EQ::FIR_Table_Coef_6_Code, 0, coef),
        B(60, &EQ::FIR_Table_Coef_7_Code, 0, coef),   B(61, &EQ::FIR_Table_Coef_8_Code, 0, coef),
        B(62, &EQ::FIR_Table_Coef_9_Code, 0, coef),   B(63, &EQ::FIR_Table_Coef_10_Code, 0, coef),
    };
    return f;
}

// The field of value id 2 to 662 and the band it belongs to (0 for none).
const Field &field_of(uint32_t id, uint32_t &band)
{
    band = 0;
    if (id >= 22 && id <= 661) {
        band = (id - 22) / 64 + 1;
        return band_fields().at((id - 22) % 64);
    }
    for (const Field &f : block_fields())
        if (f.id == id)
            return f;
    throw std::out_of_range("no field for id " + std::to_string(id));
}

uint32_t stored_code(uint32_t slot, uint32_t id)
{
    uint32_t band = 0;
    const Field &f = field_of(id, band);
    switch (f.block) {
    case 0: return Volume_Mute_Delay_Parameter_Table[slot].*f.volume;
    case 1: return LC_HC_Filter_Parameter_Table[slot].*f.crossover;
    case 2: return Compressor_Noise_Parameter_Table[slot].*f.dynamics;
    default: return EQ_Band_Parameter_Table[band - 1][slot].*f.band;
    }
}

// A valid code for id that differs from processor to processor and from id to id.
uint32_t own_code(int address, uint32_t id)
{
    uint32_t band = 0;
    const Field &f = field_of(id, band);
    if (f.lo > f.hi)
        return (id + uint32_t(address)) % 2 ? Switch_Word_Set : Switch_Word_Clear;
    const uint64_t span = uint64_t(f.hi) - f.lo + 1;
    return f.lo + uint32_t((uint64_t(id) * 7919u + uint64_t(address) * 104729u) % span);
}

// The value ids whose code in the slot of `address` is not the one the processor holds.
std::vector<uint32_t> ids_read_wrong(const sim::Bus &bus, int address)
{
    std::vector<uint32_t> wrong;
    for (uint32_t id = 2; id <= 662; ++id)
        if (stored_code(uint32_t(address), id) != bus.code(address, int(id)))
            wrong.push_back(id);
    return wrong;
}

void give_own_codes(sim::Bus &bus, int address)
{
    for (uint32_t id = 2; id <= 662; ++id)
        bus.set_code(address, int(id), own_code(address, id));
}

TEST_F(Search_Test, EachProcessorsSettingsLandInItsOwnSlotAndShowWhenChosen)
{
    const char *names[] = {"", "Stage", "Balcony", "Foyer"};
    for (int a = 1; a <= 3; ++a) {
        add(a, names[a]);
        give_own_codes(*bus, a);
    }
    in_application([&] {
        search();
        for (int a = 1; a <= 3; ++a) {
            SCOPED_TRACE(names[a]);
            const Device_Info &d = Device_Info_Table[a - 1];
            EXPECT_EQ(d.Device_Online, 1);
            EXPECT_STREQ(d.Device_Identity_Text, "VX46R");
            EXPECT_STREQ(d.Device_Name, names[a]);
            const std::vector<uint32_t> wrong = ids_read_wrong(*bus, a);
            EXPECT_TRUE(wrong.empty()) << wrong.size() << " ids differ, the first " << wrong.front();
        }
        for (uint32_t id = 2; id <= 662; ++id)
            ASSERT_EQ(stored_code(0, id), sim::factory_codes()[id]) << "slot 0 keeps the factory values, id " << id;

        ASSERT_TRUE(uitest::press(connect(), Device_Connect_Close_Button)) << uitest::why();
        for (int a : {2, 1, 3}) {
            SCOPED_TRACE(names[a]);
            ASSERT_TRUE(uitest::choose_tree_item(main_panel(), Device_List, a)) << uitest::why();
            EXPECT_EQ(Current_Device_Index, uint32_t(a));
            EXPECT_EQ(on_main(Device_Online_LED).on, 1);
            EXPECT_EQ(on_main(Device_Name_Display).text, std::string(names[a]) + " :: " + std::to_string(a) + "#");
            // The controls show the values of this processor's codes, decoded here
            // from the simulator's own store.
            const auto code = [&](uint32_t id) { return double(bus->code(a, int(id))); };
            const struct {
                int control;
                double value;
            } shown[] = {
                {Input_Volume_Numeric, code(2) * 0.1 - 90},
                {Output_Volume_Numeric, code(11) * 0.1 - 90},
                {Delay_Numeric, code(10)},
                {LC_Filter_Freq_Numeric, code(6)},
                {HC_Filter_Freq_Numeric, code(9)},
                {Noise_Gate_Threshold_Numeric, code(13) - 135},
                {Noise_Gate_Ratio_Numeric, code(14) * 0.01},
                {Level_Offset_Numeric, code(15) - 36},
                {Compressor_Threshold_Numeric, code(16) - 129},
                {Compressor_Ratio_Numeric, code(17) * 0.01},
                {Knee_Numeric, code(18)},
                {Time_Value_1_Numeric, code(19)},
                {Time_Value_2_Numeric, code(20)},
                {Time_Value_3_Numeric, code(21)},
            };
            for (const auto &c : shown)
                EXPECT_NEAR(on_main(c.control).number, c.value, 1e-9) << "control " << c.control;
            EXPECT_GT(Total_EQ_Filter_Curve_Plot_Handle[a], 0) << "its total curve is drawn";
            for (uint32_t band = 1; band <= EQ_Band_Count; ++band) {
                SCOPED_TRACE("band " + std::to_string(band));
                const EQ_Band_Controls &b = EQ_Band_Control_Table[band - 1];
                const uint32_t base = 22 + 64 * (band - 1);
                const struct {
                    int control;
                    double value;
                } band_shown[] = {
                    {b.EQ_All_Pass_Gain_Control, code(base + 2) * 0.1 - 15},
                    {b.EQ_All_Pass_Freq_Control, code(base + 3)},
                    {b.EQ_All_Pass_Q_Control, code(base + 4) * 0.01},
                    {b.EQ_Parametric_Gain_Control, code(base + 5) * 0.1 - 12},
                    {b.EQ_Parametric_Freq_Control, code(base + 6)},
                    {b.EQ_Parametric_Q_Control, code(base + 7) * 0.01},
                    {b.EQ_Parametric_Level_Control, code(base + 8) * 0.1 - 15},
                    {b.EQ_Peaking_Gain_Control, code(base + 9) * 0.1 - 12},
                    {b.EQ_Peaking_Freq_Control, code(base + 10)},
                    {b.EQ_Peaking_Q_Control, code(base + 11) * 0.01},
                    {b.EQ_Peaking_Level_Control, code(base + 12) * 0.1 - 15},
                };
                for (const auto &c : band_shown)
                    EXPECT_NEAR(on_main(c.control).number, c.value, 1e-9) << "control " << c.control;
                EXPECT_EQ(on_main(b.EQ_Active_Button).on, bus->code(a, int(base)) == Switch_Word_Set ? 1 : 0)
                    << "the button holds the band's state flag";
            }
        }
    });
}

// Serach/Connect first puts the main panel back to "no device": the search is
// about to rewrite the slots under it.
TEST_F(Search_Test, StartingASearchLeavesTheMainPanelWithNoDevice)
{
    add(2, "Balcony");
    in_application([&] {
        search();
        ASSERT_TRUE(uitest::press(connect(), Device_Connect_Close_Button)) << uitest::why();
        ASSERT_TRUE(uitest::choose_tree_item(main_panel(), Device_List, 2)) << uitest::why();
        ASSERT_EQ(Current_Device_Index, 2u);
        ASSERT_EQ(on_main(Device_Online_LED).on, 1);

        open_popup(Menu_Search_Connect_2);
        choose_simulator_port();
        press_search();
        EXPECT_EQ(Current_Device_Index, 0u);
        const ui::control_state &list = on_main(Device_List);
        EXPECT_EQ(list.active, 0);
        EXPECT_TRUE(list.tree.at(0).selected);
        EXPECT_FALSE(list.tree.at(2).selected);
        EXPECT_EQ(on_main(Device_Online_LED).on, 0);
        EXPECT_EQ(on_main(Device_Name_Display).text, "No Active Device");
        for (int *const handles : EQ_Graph_Block_Curve_Plot_Handle)
            EXPECT_LE(handles[2], 0) << "no curve of device 2 stays drawn";
        EXPECT_LE(Total_EQ_Filter_Curve_Plot_Handle[2], 0);
        EXPECT_GT(Total_EQ_Filter_Curve_Plot_Handle[0], 0) << "redrawn from slot 0";
        // The controls dimmed while it runs, and the timer armed without a query.
        for (int control : {RS485_Interface_Option, Other_Interface_Option, RS485_Com_Port_Control,
                            Device_Serach_Connect_Button, Device_Connect_Close_Button})
            EXPECT_TRUE(on_connect(control).dimmed) << control;
        EXPECT_TRUE(timer_enabled());
        EXPECT_EQ(Reply_Pending_Word, uint32_t(Reply_Not_Pending));
        EXPECT_EQ(bus->frame_count(), 663u + 62u) << "nothing sent before the first tick";
        run_search();
        EXPECT_EQ(Device_Info_Table[1].Device_Online, 1);
    });
}

// The adapter is pulled out in the middle of a read-out: every query from then on
// fails to go out and costs one interval, so the search still ends, and the popup
// can be closed.
TEST_F(Search_Test, APortThatVanishesMidSearchStillEndsTheSearch)
{
    add(3);
    sim::Fault missing;
    missing.id = 200;
    missing.times = 1;
    bus->inject(3, missing);
    in_application([&] {
        bool pulled = false;
        std::size_t ticks_before = 0;
        search([&](const vx46r::testing::Tick &t) {
            if (!pulled && t.address == 3 && t.id == 200) {
                pulled = true;
                ticks_before = ticks.size();
                bus->unplug();
                ASSERT_TRUE(serial::process_events_until([] { return !serial::port_is_open(17); }, 10000));
            }
        });
        ASSERT_TRUE(pulled);
        // The re-send of 200 and its tick, then two per address 4 to 32.
        EXPECT_EQ(ticks.size() - ticks_before, 1u + 2u * 29u);
        EXPECT_EQ(line(1), "Device Search/Connect is Complete!");
        EXPECT_EQ(progress(), 100);
        EXPECT_EQ(Device_Info_Table[2].Device_Online, 0);
        EXPECT_EQ(visible_leds(), 0);
        EXPECT_FALSE(on_connect(Device_Connect_Close_Button).dimmed);
        ASSERT_TRUE(uitest::press(connect(), Device_Connect_Close_Button)) << uitest::why();
        EXPECT_FALSE(uitest::shown(connect()));
    });
}

// On a line that hands bytes over as they come (a UART, a USB adapter whose timer
// splits an answer, the paced simulator) the receive callback reads 20 bytes as soon
// as 20 are in, so noise before or inside one answer, or an answer cut short, leaves
// bytes behind or holds bytes back. None of it may shift the answers after it: each
// processor is read out whole, and the spoiled query is asked once more at most.
struct Line_Fault {
    const char *name;
    sim::Fault_Kind kind;
    std::size_t noise;   // bytes of noise, for the stray kinds
    bool asked_again = false;         // the first answer surely fails (not in at the tick, or refused)
    uint32_t held_code = 0;           // the spoiled id's code, when it matters; 0 its own
};

const Line_Fault line_faults[] = {
    {"OneStrayByte", sim::Fault_Kind::stray_bytes, 1},
    {"ThreeStrayBytes", sim::Fault_Kind::stray_bytes, 3},
    {"NineteenStrayBytes", sim::Fault_Kind::stray_bytes, 19},
    {"TwentyOneStrayBytes", sim::Fault_Kind::stray_bytes, 21},
    {"AShortAnswer", sim::Fault_Kind::malformed, 0},   // cut to 19 bytes
    {"AStrayByteInsideTheAnswer", sim::Fault_Kind::stray_inside, 1},
};

void PrintTo(const Line_Fault &fault, std::ostream *out)
{
    *out << fault.name;
}

class Paced_Search_Test : public Search_Test, public ::testing::WithParamInterface<Line_Fault> {
protected:
    Paced_Search_Test() { paced_line = true; }

    static constexpr int spoiled = 3, spoiled_id = 300;
    static constexpr const char *names[] = {"", "Stage", "", "Balcony", "", "Foyer"};

    // Processors at 1, 3 and 5, each with codes of its own; one answer of 3 spoiled.
    void add_processors_and_spoil(sim::Fault_Kind kind, std::size_t noise, uint32_t held_code)
    {
        for (int a : {1, 3, 5}) {
            add(a, names[a]);
            give_own_codes(*bus, a);
        }
        if (held_code)
            bus->set_code(spoiled, spoiled_id, held_code);
        sim::Fault fault;
        fault.kind = kind;
        fault.corruption = sim::Corruption::short_frame;   // the malformed kind: 19 bytes
        fault.bytes = sim::noise_bytes(noise);
        fault.id = spoiled_id;
        fault.times = 1;
        bus->inject(spoiled, fault);
    }

    // The search with the fault of the case: each processor online under its name with
    // every value as it holds it, and its queries as check_asked expects them.
    void search_expecting_every_processor_whole(const std::function<void(int address)> &check_asked)
    {
        add_processors_and_spoil(GetParam().kind, GetParam().noise, GetParam().held_code);
        in_application([&] {
            if (reply_interval > 0)
                SetCtrlAttribute(connect(), Device_Serach_Connect_Timer, ATTR_INTERVAL, reply_interval);
            search();
            for (int a : {1, 3, 5}) {
                SCOPED_TRACE(names[a]);
                const std::string label = std::string(names[a]) + " :: " + std::to_string(a) + "#";
                expect_device(uint32_t(a), true, "VX46R", names[a], label.c_str());
                const std::vector<uint32_t> wrong = ids_read_wrong(*bus, a);
                EXPECT_TRUE(wrong.empty()) << wrong.size() << " ids differ, the first " << wrong.front();
                check_asked(a);
            }
            EXPECT_EQ(line(1), "Device Search/Connect is Complete!");
        });
    }

    // The reply timer's interval for the search, when not the panel's.
    double reply_interval = 0;
};

TEST_P(Paced_Search_Test, NoiseOnceOnTheLineLosesNoProcessorAndNoValue)
{
    search_expecting_every_processor_whole([&](int a) {
        // Every id once, in order; the spoiled one at most once more.
        std::vector<int> expected;
        for (int id = 0; id <= 662; ++id) {
            expected.push_back(id);
            if (a == spoiled && id == spoiled_id && queried_ids(a).size() > 663)
                expected.push_back(id);
        }
        EXPECT_EQ(queried_ids(a), expected);
    });
}

INSTANTIATE_TEST_SUITE_P(Line_Faults, Paced_Search_Test, ::testing::ValuesIn(line_faults),
                         [](const ::testing::TestParamInfo<Line_Fault> &info) { return std::string(info.param.name); });

// A burst longer than the reply interval is still on the line when the timer ticks:
// the answer it holds back, and the rest of the burst, must not shift the answer to
// the re-send. Here the timer ticks on the real clock, as it does for the user, every
// 0.25 s rather than the panel's 0.05 s: a loaded machine may hold the simulated bus or
// the program up for tens of milliseconds, which must neither make a clean answer miss
// its interval nor bring the tick after the end of a burst. The quiet wait (20 ms,
// 0.25 s at most) is the same whatever the interval.
const Line_Fault bursts[] = {
    {"ThreeHundredBytesBeforeTheAnswer", sim::Fault_Kind::stray_bytes, 300},     // 26 ms, within the interval
    // 304 ms: the answer comes 55 ms after the tick, while the re-send waits for quiet.
    {"ThirtyFiveHundredBytesBeforeTheAnswer", sim::Fault_Kind::stray_bytes, 3500, true},
    // 391 ms: the burst goes on 141 ms after the tick, within what the wait outlasts.
    {"FortyFiveHundredBytesBeforeTheAnswer", sim::Fault_Kind::stray_bytes, 4500, true},
    // The answer on the line at the tick.
    {"ThirtyFiveHundredBytesInsideTheAnswer", sim::Fault_Kind::stray_inside, 3500, true},
    // A few bytes inside an answer whose code puts a 0x0A at the twentieth byte: the first
    // twenty pass every frame test, carry a value out of range and are refused, while the
    // rest of the answer is still on the line.
    {"SevenBytesInsideAnAnswerEndingIn0A", sim::Fault_Kind::stray_inside, 7, true, 0x30A},
    {"EightBytesInsideAnAnswerWith0AInItsThirdByte", sim::Fault_Kind::stray_inside, 8, true, 0xA00},
};

class Burst_Search_Test : public Paced_Search_Test {
protected:
    Burst_Search_Test()
    {
        real_timer = true;
        reply_interval = 0.25;
    }
};

// The ids asked of one processor, in order, each once or twice; what is wrong otherwise.
std::string asked_in_order_at_most_twice(const std::vector<int> &asked)
{
    int id = 0, times = 0;
    for (int a : asked) {
        if (a == id && times < 2) {
            ++times;
        } else if (a == id + 1 && times > 0) {
            id = a;
            times = 1;
        } else {
            return "id " + std::to_string(a) + " asked after id " + std::to_string(id) + " (asked " +
                   std::to_string(times) + " times)";
        }
    }
    return id == 662 ? "" : "the last id asked is " + std::to_string(id);
}

TEST_P(Burst_Search_Test, ABurstCostsTheQueryItsReSendAtMost)
{
    search_expecting_every_processor_whole([&](int a) {
        const std::vector<int> asked = queried_ids(a);
        // A tick the loaded machine brings early may cost any id its re-send; none is asked three times.
        EXPECT_EQ(asked_in_order_at_most_twice(asked), "");
        if (a == spoiled && GetParam().asked_again) {
            EXPECT_EQ(std::count(asked.begin(), asked.end(), spoiled_id), 2) << "the spoiled answer was taken";
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Line_Faults, Burst_Search_Test, ::testing::ValuesIn(bursts),
                         [](const ::testing::TestParamInfo<Line_Fault> &info) { return std::string(info.param.name); });

class Noisy_Line_Search_Test : public Search_Test {
protected:
    Noisy_Line_Search_Test()
    {
        paced_line = true;
        real_timer = true;
    }
};

// Noise that never stops: each re-send waits for a quiet line only as long as its
// limit, and the search goes on to its end, every address asked twice.
TEST_F(Noisy_Line_Search_Test, ALineThatNeverFallsQuietStillEndsTheSearch)
{
    std::atomic<bool> stop{false};
    std::thread noise([&] {
        while (!stop) {
            bus->send_unasked(sim::noise_bytes(200));
            // Far shorter than the quiet the re-send waits for; lets the bus take the queries.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    in_application([&] {
        search();
        stop = true;
        noise.join();
        std::vector<std::pair<int, int>> twice;
        for (int a = 1; a <= 32; ++a)
            twice.insert(twice.end(), {{a, 0}, {a, 0}});
        // The search ends a reply interval after its last re-send, which a bus busy with
        // the noise may take up a little later still.
        serial::process_events_until([&] { return queries().size() >= twice.size(); }, 10000);
        EXPECT_EQ(queries(), twice);
        EXPECT_EQ(line(1), "Device Search/Connect is Complete!");
        EXPECT_EQ(progress(), 100);
    });
    stop = true;
    if (noise.joinable())
        noise.join();
}

}  // namespace
