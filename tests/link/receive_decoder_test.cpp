// Answers as a processor sends them, fed into the serial port's input queue and
// taken through the receive callback and the decoder into the device store.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Compressor_Noise_Process.h"
#include "Device_Serach_Connect.h"
#include "Device_Store.h"
#include "LC_HC_Filter_Process.h"
#include "RS485_Frame.h"
#include "RS485_Parameter_Id.h"
#include "RS485_Receive.h"
#include "Volume_Delay_Process.h"
#include "Wire_Encoding.h"
#include "rs232.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "rs232_test_seam.h"
#include "ui_test.h"

namespace {

using Bytes = std::vector<unsigned char>;
namespace serial = vx46r::serial;

const int test_port = 11;
// The address used throughout: record 4 of the info table, slot 5 of the block tables.
const uint32_t device = 5;

// Builds a 20-byte frame with a value: header in bytes 0 to 4, address in 5, the answer mark 0xAA
// in 6, the id in 7 and 8, the code in 9 to 12, six filler bytes and the tail in 19. Id and code
// go high byte first, so code 900 (0x384) is sent as 00 00 03 84.
Bytes answer(uint8_t address, uint16_t id, uint32_t code)
{
    return {0x52, 0x53, 0x34, 0x38, 0x35, address, 0xAA, uint8_t(id >> 8), uint8_t(id),
            uint8_t(code >> 24), uint8_t(code >> 16), uint8_t(code >> 8), uint8_t(code),
            0, 0, 0, 0, 0, 0, 0x0A};
}

// A text answer puts ten characters where the code and the filler bytes would be, in bytes 9 to
// 18. The array type takes only literals of exactly ten characters plus the terminator, so a
// shorter text has to be padded with \0 by the caller or the call does not compile.
Bytes text_answer(uint8_t address, uint16_t id, const char (&text)[11])
{
    Bytes b = {0x52, 0x53, 0x34, 0x38, 0x35, address, 0xAA, uint8_t(id >> 8), uint8_t(id)};
    // Stops at ten, so the literal's own terminator is not sent and the frame stays at 20 bytes.
    for (int i = 0; i < 10; i++) {
        b.push_back(uint8_t(text[i]));
    }
    b.push_back(0x0A);
    return b;
}

// A snapshot of everything a decoded answer may write.
struct Store_Image {
    // Indexed by address less one, unlike the block tables below, whose slot is the address
    // itself.
    Device_Info info[Max_Device_Address];
    Volume_Mute_Delay_Parameter volume[Device_Slot_Count];
    Compressor_Noise_Parameter dynamics[Device_Slot_Count];
    LC_HC_Filter_Parameter crossover[Device_Slot_Count];
    EQ_Filter_Parameter band[EQ_Band_Count][Device_Slot_Count];

    static Store_Image take()
    {
        // Whole tables are copied byte for byte, because changed_records compares records with
        // memcmp.
        Store_Image s;
        std::memcpy(s.info, Device_Info_Table, sizeof s.info);
        std::memcpy(s.volume, Volume_Mute_Delay_Parameter_Table, sizeof s.volume);
        std::memcpy(s.dynamics, Compressor_Noise_Parameter_Table, sizeof s.dynamics);
        std::memcpy(s.crossover, LC_HC_Filter_Parameter_Table, sizeof s.crossover);
        // Each band has a table of its own, so they are copied one by one, with the size taken
        // from the snapshot.
        for (uint32_t b = 0; b < EQ_Band_Count; b++) {
            std::memcpy(s.band[b], EQ_Band_Parameter_Table[b], sizeof s.band[b]);
        }
        return s;
    }
};

// Which records differ between two snapshots, by name ("volume 5", "band 3 slot 5", ...).
std::vector<std::string> changed_records(const Store_Image &a, const Store_Image &b)
{
    std::vector<std::string> out;
    // Names carry the address and not the index, so for address 5 record 4 reads "info 5" next to
    // "volume 5".
    for (uint32_t i = 0; i < Max_Device_Address; i++) {
        if (std::memcmp(&a.info[i], &b.info[i], sizeof a.info[i]) != 0) {
            out.push_back("info " + std::to_string(i + 1));
        }
    }
    for (uint32_t s = 0; s < Device_Slot_Count; s++) {
        if (std::memcmp(&a.volume[s], &b.volume[s], sizeof a.volume[s]) != 0) {
            out.push_back("volume " + std::to_string(s));
        }
        if (std::memcmp(&a.dynamics[s], &b.dynamics[s], sizeof a.dynamics[s]) != 0) {
            out.push_back("dynamics " + std::to_string(s));
        }
        if (std::memcmp(&a.crossover[s], &b.crossover[s], sizeof a.crossover[s]) != 0) {
            out.push_back("crossover " + std::to_string(s));
        }
        for (uint32_t n = 0; n < EQ_Band_Count; n++) {
            if (std::memcmp(&a.band[n][s], &b.band[n][s], sizeof a.band[n][s]) != 0) {
                // Bands are named from 1: index 2 at slot 5 becomes "band 3 slot 5".
                out.push_back("band " + std::to_string(n + 1) + " slot " + std::to_string(s));
            }
        }
    }
    return out;
}

// Sets up a port in memory with the program's own receive callback on it, device 5 as the current
// device and a query for id 2 outstanding. A test says which id was asked with expect_query,
// pushes bytes in with feed and reads the outcome from the reply globals and the parameter tables.
class Receive : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Puts the parameter tables at their defaults, which several tests count on, such as input
        // volume code 900.
        voidSystem_Control_Parameter_Reset();
        // This wipes the addresses as well, so the loop that writes them has to come after it.
        std::memset(Device_Info_Table, 0, sizeof Device_Info_Table);
        for (uint32_t a = 1; a <= Max_Device_Address; a++) {
            Device_Info_Table[a - 1].Device_Address = uint8_t(a);
        }
        ASSERT_GE(serial::open_memory_port(test_port), 0);
        RS485_Com_Port_Number = test_port;
        // Twenty is the length of one frame, so the callback comes once a full answer is waiting
        // and not for each byte.
        InstallComCallback(test_port, LWRS_RECEIVE, 20, 0x0A, voidRS485_Com_Port_CallBack_Process, nullptr);
        Current_Device_Index = device;
        expect_query(2);
    }
    void TearDown() override
    {
        // Port number and current device are globals and would reach into the next test.
        CloseCom(test_port);
        RS485_Com_Port_Number = 0;
        Current_Device_Index = 0;
    }
    // As the search leaves things when it has sent a query.
    void expect_query(uint32_t id)
    {
        Queried_Parameter_Id = id;
        Reply_Pending_Word = Reply_Pending;
        Reply_Accepted_Flag = 0;
        // Starting at 1 makes each outcome visible: an accepted answer takes the count to 0, a
        // counted failure to 2, and an untouched count stays 1.
        Query_Retry_Count = 1;
    }
    // The tests look at the results straight after this call, so the callback and the decoder have
    // to have run by the time it returns.
    void feed(const Bytes &bytes) { serial::feed_memory_port(test_port, bytes.data(), bytes.size()); }

    // Accepted: the flag is -1, the retry count is cleared and nothing is outstanding any more.
    void expect_accepted()
    {
        EXPECT_EQ(Reply_Accepted_Flag, -1);
        EXPECT_EQ(Query_Retry_Count, 0u);
        EXPECT_EQ(Reply_Pending_Word, Reply_Not_Pending);
    }
    // Rejected: the frame did answer the query but its code is out of range. It counts as a failed
    // try, and the search moves on at once without waiting for the timer.
    void expect_rejected()
    {
        EXPECT_EQ(Reply_Accepted_Flag, 0);
        EXPECT_EQ(Query_Retry_Count, 2u);
        // The search step ran: it is what a cleared pending word shows.
        EXPECT_EQ(Reply_Pending_Word, Reply_Not_Pending);
    }
    // Refused: the frame is not the answer waited for. Flag and count are the same as for a
    // rejected one; only the pending word tells the two apart.
    void expect_refused()
    {
        EXPECT_EQ(Reply_Accepted_Flag, 0);
        EXPECT_EQ(Query_Retry_Count, 2u);
        // Left to the reply timer: still outstanding.
        EXPECT_EQ(Reply_Pending_Word, Reply_Pending);
    }
};

TEST_F(Receive, VolumeAnswerStoresCodeLevelAndSliderPosition)
{
    // Written out byte by byte, so the frame layout is checked without relying on answer().
    feed({0x52, 0x53, 0x34, 0x38, 0x35, 0x05, 0xAA, 0x00, 0x02, 0x00, 0x00, 0x03, 0x84,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A});
    expect_accepted();
    const Volume_Mute_Delay_Parameter &v = Volume_Mute_Delay_Parameter_Table[device];
    EXPECT_EQ(v.Input_Volume_Code, 900u);
    EXPECT_EQ(v.Input_Volume_dB_Val, 0.0);
    EXPECT_EQ(v.Input_Volume_Slider_Index, 120u);

    expect_query(Output_Volume_Id);
    // Code 900 is 0 dB and a step is 0.1 dB, so 903 gives (903 - 900) / 10 = 0.3. The slider runs
    // the other way: 120 at 0 dB, 120 - 3 = 117 here.
    feed(answer(5, Output_Volume_Id, 903));
    expect_accepted();
    EXPECT_EQ(v.Output_Volume_Code, 903u);
    EXPECT_EQ(v.Output_Volume_dB_Val, 0.3);
    EXPECT_EQ(v.Output_Volume_Slider_Index, 117u);
}

TEST_F(Receive, CodeOutsideItsRangeStoresNothingAndRunsTheSearchStep)
{
    const Store_Image before = Store_Image::take();
    // The slider stands at 120 for code 900 and falls by one per code, so 1020 would be position 0
    // and 1021 has no place on it.
    feed(answer(5, Input_Volume_Id, 1021));
    expect_rejected();
    EXPECT_TRUE(changed_records(before, Store_Image::take()).empty());
}

// The accept and reject table of the encodings, through whole frames.
struct Code_Case {
    uint32_t id;
    uint32_t code;
    bool accepted;
};

// Limits are tried from both sides, such as ratio code 99 refused and 100 accepted, so a bound
// that is off by one fails a case. Switch words have no range: just two patterns count, and 0 and
// all ones are both refused. One encoding can have different limits for different ids, as the
// thresholds at 115 and 150 show.
const Code_Case code_cases[] = {
    // Switch_Word
    {Input_Mute_Id, 0x0000FFFFu, true}, {Input_Mute_Id, 0xFFFF0000u, true},
    {Input_Mute_Id, 0x00000001u, false}, {Input_Mute_Id, 0xFFFFFFFFu, false}, {Input_Mute_Id, 0, false},
    // Index_Code
    {LC_Filter_Type_Id, 8, true}, {LC_Filter_Type_Id, 9, false},
    {Band_Parameter_Id_Base(1) + EQ_Band_Filter_Type_Id, 14, true},
    {Band_Parameter_Id_Base(1) + EQ_Band_Filter_Type_Id, 15, false},
    {Band_Parameter_Id_Base(2) + FIR_Option_Index_Id, 3, true},
    {Band_Parameter_Id_Base(2) + FIR_Option_Index_Id, 4, false},
    // Freq_Hz_Code
    {HC_Filter_Freq_Id, 19, false}, {HC_Filter_Freq_Id, 20, true}, {HC_Filter_Freq_Id, 20000, true},
    {HC_Filter_Freq_Id, 20001, false},
    // Ratio_Code
    {Noise_Gate_Ratio_Id, 99, false}, {Noise_Gate_Ratio_Id, 100, true}, {Noise_Gate_Ratio_Id, 10000, true},
    {Noise_Gate_Ratio_Id, 10001, false},
    // Shifted_dB_Code
    {Noise_Gate_Threshold_Id, 0, true}, {Noise_Gate_Threshold_Id, 115, true},
    {Noise_Gate_Threshold_Id, 116, false}, {Level_Offset_Id, 42, true}, {Level_Offset_Id, 43, false},
    {Compressor_Threshold_Id, 150, true}, {Compressor_Threshold_Id, 151, false},
    // Plain_Code
    {Delay_Id, 0, true}, {Delay_Id, 101, false}, {Knee_Id, 0, false}, {Knee_Id, 100, true},
    {Time_Value_2_Id, 500, true}, {Time_Value_2_Id, 501, false}, {Time_Value_3_Id, 2000, true},
    {Time_Value_3_Id, 2001, false},
    // Q_Code and Ripple_Code, with their per-id caps
    {Band_Parameter_Id_Base(1) + Parametric_Q_Id, 0, false},
    {Band_Parameter_Id_Base(1) + Parametric_Q_Id, 1600, true},
    {Band_Parameter_Id_Base(1) + Parametric_Q_Id, 1601, false},
    {Band_Parameter_Id_Base(1) + General_BP_BS_Q_Id, 1000, true},
    {Band_Parameter_Id_Base(1) + General_BP_BS_Q_Id, 1001, false},
    {Band_Parameter_Id_Base(1) + Shelf_Slope_Id, 1736, true},
    {Band_Parameter_Id_Base(1) + Shelf_Slope_Id, 1737, false},
    {Band_Parameter_Id_Base(1) + ChebyShev_Ripple_Id, 0, false},
    {Band_Parameter_Id_Base(1) + ChebyShev_Ripple_Id, 100, true},
    {Band_Parameter_Id_Base(1) + ChebyShev_Ripple_Id, 101, false},
    // Gain and level
    {Band_Parameter_Id_Base(4) + Tone_High_Gain_Id, 240, true},
    {Band_Parameter_Id_Base(4) + Tone_High_Gain_Id, 241, false},
    {Band_Parameter_Id_Base(4) + Notch_Level_Id, 300, true},
    {Band_Parameter_Id_Base(4) + Notch_Level_Id, 301, false},
    // Coefficient_Code
    {Band_Parameter_Id_Base(10) + IIR_A2_Id, 0, true},
    {Band_Parameter_Id_Base(10) + IIR_A2_Id, 0xC7FFB1E3u, true},
    {Band_Parameter_Id_Base(10) + IIR_A2_Id, 0xC7FFB1E4u, false},
    {Output_Polarity_Id, 0xFFFF0000u, true}, {Output_Polarity_Id, 0xFFFF0001u, false},
};

TEST_F(Receive, AcceptsExactlyTheCodesOfEachEncoding)
{
    for (const Code_Case &c : code_cases) {
        expect_query(c.id);
        // Accepted codes stay in the store from case to case, so the comparison needs a fresh
        // snapshot each time.
        const Store_Image before = Store_Image::take();
        feed(answer(5, uint16_t(c.id), c.code));
        EXPECT_EQ(Reply_Accepted_Flag, c.accepted ? -1 : 0) << "id " << c.id << " code " << c.code;
        // Cleared either way: a code out of range still belongs to the query, so it is rejected
        // and not refused.
        EXPECT_EQ(Reply_Pending_Word, Reply_Not_Pending) << "id " << c.id;
        if (!c.accepted) {
            EXPECT_TRUE(changed_records(before, Store_Image::take()).empty()) << "id " << c.id;
        }
    }
}

TEST_F(Receive, DecodedValuesAndPositions)
{
    // References into the tables, so each one shows the new values after every feed below.
    const Compressor_Noise_Parameter &dyn = Compressor_Noise_Parameter_Table[device];
    const LC_HC_Filter_Parameter &xo = LC_HC_Filter_Parameter_Table[device];
    const EQ_Filter_Parameter &b1 = EQ1_Filter_Parameter_Table[device];

    expect_query(Noise_Gate_Ratio_Id);
    feed(answer(5, Noise_Gate_Ratio_Id, 10000));
    // Ratio codes are hundredths: 10000 is 100.0. The index is not in proportion to the ratio, as
    // 50.0 already sits at 317 of 380.
    EXPECT_EQ(dyn.Noise_Gate_Ratio_Val, 100.0);
    EXPECT_EQ(dyn.Noise_Gate_Ratio_Index, 380u);
    EXPECT_EQ(dyn.Noise_Gate_Ratio_Code, 10000u);

    expect_query(Compressor_Ratio_Id);
    feed(answer(5, Compressor_Ratio_Id, 5000));
    EXPECT_EQ(dyn.Compressor_Ratio_Val, 50.0);
    EXPECT_EQ(dyn.Compressor_Ratio_Index, 317u);

    expect_query(Noise_Gate_Threshold_Id);
    feed(answer(5, Noise_Gate_Threshold_Id, 115));
    // Each id has a shift of its own: 115 - 135 = -20 here, 15 - 129 = -114 for the compressor
    // threshold.
    EXPECT_EQ(dyn.Noise_Gate_Threshold_dB_Val, -20.0);
    expect_query(Compressor_Threshold_Id);
    feed(answer(5, Compressor_Threshold_Id, 15));
    EXPECT_EQ(dyn.Compressor_Threshold_dB_Val, -114.0);

    expect_query(LC_Filter_Freq_Id);
    feed(answer(5, LC_Filter_Freq_Id, 21));
    EXPECT_EQ(xo.LC_Filter_Freq_Hz_Val, 21.0);
    // 20 is the lowest frequency accepted and 21 Hz is already position 1, while 20000 Hz is
    // position 240, so the slider is far from linear in Hz.
    EXPECT_EQ(xo.LC_Filter_Slider_Index, 1u);
    expect_query(HC_Filter_Freq_Id);
    feed(answer(5, HC_Filter_Freq_Id, 20000));
    EXPECT_EQ(xo.HC_Filter_Slider_Index, 240u);

    expect_query(Band_Parameter_Id_Base(1) + Shelf_Slope_Id);
    feed(answer(5, uint16_t(Band_Parameter_Id_Base(1) + Shelf_Slope_Id), 1736));
    EXPECT_EQ(b1.Shelf_Slope_Val, 17.36);

    expect_query(Band_Parameter_Id_Base(1) + IIR_B0_Id);
    feed(answer(5, uint16_t(Band_Parameter_Id_Base(1) + IIR_B0_Id), 0));
    // Code 0 is the bottom of the scale and not a zero coefficient; the highest accepted code,
    // used next, gives +100.
    EXPECT_EQ(b1.IIR_B0_Val, -100.0);
    // Fed without a new expect_query: the queried id is still this one, and the decoder stores the
    // value although nothing is pending any more.
    feed(answer(5, uint16_t(Band_Parameter_Id_Base(1) + IIR_B0_Id), 0xC7FFB1E3u));
    EXPECT_EQ(b1.IIR_B0_Val, 100.0);
    EXPECT_EQ(b1.IIR_B0_Code, 0xC7FFB1E3u);

    // Tone ids run gain, frequency while the record holds frequency, gain.
    expect_query(Band_Parameter_Id_Base(1) + Tone_Low_Gain_Id);
    // Gain code 120 is 0 dB in steps of 0.1 dB, so 130 gives (130 - 120) / 10 = 1.0. The frequency
    // has to keep its default 500, which it would lose if the two fields were swapped.
    feed(answer(5, uint16_t(Band_Parameter_Id_Base(1) + Tone_Low_Gain_Id), 130));
    EXPECT_EQ(b1.Tone_Low_Gain_dB_Val, 1.0);
    EXPECT_EQ(b1.Tone_Low_Freq_Hz_Val, 500.0);
    expect_query(Band_Parameter_Id_Base(1) + Tone_High_Freq_Id);
    feed(answer(5, uint16_t(Band_Parameter_Id_Base(1) + Tone_High_Freq_Id), 7000));
    EXPECT_EQ(b1.Tone_High_Freq_Hz_Val, 7000.0);
    EXPECT_EQ(b1.Tone_High_Gain_dB_Val, 0.0);

    expect_query(Band_Parameter_Id_Base(1) + EQ_Band_State_Id);
    feed(answer(5, uint16_t(Band_Parameter_Id_Base(1) + EQ_Band_State_Id), Switch_Word_Clear));
    // The state is kept twice, as 0 or 1 for the program and as the raw word that was received.
    EXPECT_EQ(b1.EQ_Band_State, 0u);
    EXPECT_EQ(b1.EQ_Band_State_Code, Switch_Word_Clear);
}

TEST_F(Receive, BandAnswersLandInTheirOwnBandOnly)
{
    for (uint32_t band = 1; band <= EQ_Band_Count; band++) {
        const uint32_t id = Band_Parameter_Id_Base(band) + All_Pass_Q_Id;
        expect_query(id);
        const Store_Image before = Store_Image::take();
        feed(answer(5, uint16_t(id), 250));
        expect_accepted();
        // Bands count from 1 and the table from 0; the slot is the address.
        const EQ_Filter_Parameter &p = EQ_Band_Parameter_Table[band - 1][device];
        EXPECT_EQ(p.All_Pass_Q_Code, 250u);
        EXPECT_EQ(p.All_Pass_Q_Val, 2.5);
        // This one code fills two value fields, and both have to follow it: 250 / 100 = 2.5.
        EXPECT_EQ(p.All_Pass_Q_Val_2, 2.5);
        // The list must hold exactly this one entry, so a write to another band, slot or table
        // fails as well.
        EXPECT_EQ(changed_records(before, Store_Image::take()),
                  std::vector<std::string>{"band " + std::to_string(band) + " slot 5"});
    }
    // An absolute id written out rather than built from the base: 154 is band 3's
    // All Pass Q (150 + 4), and code 141 is Q 1.41.
    expect_query(154);
    feed(answer(5, 154, 141));
    EXPECT_EQ(EQ3_Filter_Parameter_Table[device].All_Pass_Q_Val, 1.41);
    EXPECT_EQ(EQ3_Filter_Parameter_Table[device].All_Pass_Q_Val_2, 1.41);
}

// Every id 0 to 665: each that can be queried has a row that accepts some code
// and writes only the queried device's record of its own block; the commands and
// the acknowledgement are refused.
TEST_F(Receive, EveryParameterIdIsDecodedIntoItsOwnRecord)
{
    // Tried in turn until one is accepted: 0x0000FFFF suits the switches, 100 the frequencies and
    // ratios, and 20, 1 and 0 the ids with smaller ranges, such as the level offset, which ends at
    // 42.
    const uint32_t candidates[] = {0x0000FFFFu, 100, 20, 1, 0};
    for (uint32_t id = 0; id <= Last_Parameter_Id; id++) {
        // Asked once per id and not once per code. A rejected code leaves the queried id as it is,
        // so the next candidate still counts as its answer.
        expect_query(id);
        const Store_Image before = Store_Image::take();
        bool accepted = false;
        for (uint32_t code : candidates) {
            feed(answer(5, uint16_t(id), code));
            if (Reply_Accepted_Flag == -1) {
                accepted = true;
                break;
            }
        }
        std::string block;
        // The order of these tests matters: 10, 11 and 12 belong to the volume block although they
        // lie inside the dynamics range, so they have to be picked out before the wider ranges are
        // looked at.
        if (id <= Device_Name_Id) {
            block = "info 5";
        } else if (id <= 3 || id == 10 || id == 11 || id == 12 || id == Output_Polarity_Id) {
            block = "volume 5";
        } else if (id <= 9) {
            block = "crossover 5";
        } else if (id <= 21) {
            block = "dynamics 5";
        } else if (id <= Last_Band_Parameter_Id) {
            // Each band takes 64 ids from 22 on: id 154 gives (154 - 22) / 64 + 1 = 3.
            block = "band " + std::to_string((id - 22) / 64 + 1) + " slot 5";
        }
        if (id <= Last_Queried_Parameter_Id) {
            EXPECT_TRUE(accepted) << "id " << id;
        } else {
            EXPECT_FALSE(accepted) << "id " << id;
            // The query was armed only once for all five codes, so a pending word still set shows
            // that none of them got as far as the range check.
            EXPECT_EQ(Reply_Pending_Word, Reply_Pending) << "id " << id;
        }
        // No change at all is fine, since an accepted code can equal the default. For the commands
        // the expected name is empty, so any write fails.
        for (const std::string &changed : changed_records(before, Store_Image::take())) {
            EXPECT_EQ(changed, block) << "id " << id;
        }
        voidDevice_Control_Parameter_Reset(device);
    }
}

// A row copied from its neighbour and left pointing at the neighbour's fields
// stays inside the right record; what shows it is two ids landing on one field.
TEST_F(Receive, EveryValueIdKeepsItsCodeInAFieldOfItsOwn)
{
    // Each encoding accepts one of these, and one of them differs from its default.
    const uint32_t candidates[] = {Switch_Word_Set, Switch_Word_Clear, 7, 3, 21, 150};
    // Treats the snapshot as a row of 32-bit words and notes for each the id that stored a code
    // there. 0 means free, which works because the ids tried start at the input volume, above 0.
    std::vector<uint32_t> owner(sizeof(Store_Image) / sizeof(uint32_t), 0);
    for (uint32_t id = Input_Volume_Id; id <= Last_Queried_Parameter_Id; id++) {
        const Store_Image before = Store_Image::take();
        std::vector<size_t> words;
        for (uint32_t code : candidates) {
            // Asked anew for each code, because an earlier accepted code would otherwise leave the
            // flag at -1 and a rejected one would pass for accepted.
            expect_query(id);
            feed(answer(5, uint16_t(id), code));
            if (Reply_Accepted_Flag != -1) {
                continue;
            }
            const Store_Image after = Store_Image::take();
            const auto *old_words = reinterpret_cast<const uint32_t *>(&before);
            const auto *new_words = reinterpret_cast<const uint32_t *>(&after);
            for (size_t w = 0; w < owner.size(); w++) {
                // A word counts only if it took on the code just now. When the code equals the
                // default nothing shows, and the next candidate is tried.
                if (new_words[w] == code && old_words[w] != code) {
                    words.push_back(w);
                }
            }
            if (!words.empty()) {
                break;
            }
        }
        ASSERT_FALSE(words.empty()) << "id " << id << " stored no code";
        for (size_t w : words) {
            EXPECT_EQ(owner[w], 0u) << "ids " << owner[w] << " and " << id << " share a field";
            owner[w] = id;
        }
        // Back to the defaults before the next id. If two ids shared a field, the code left by the
        // first would hide the same code written by the second, as the word would not change.
        voidDevice_Control_Parameter_Reset(device);
    }
}

TEST_F(Receive, FramesThatAreNotTheOutstandingAnswerAreOnlyCounted)
{
    const Store_Image before = Store_Image::take();
    // Each refused frame is wrong in a single place: header, tail, address, answer mark or id.
    // That way no check can hide behind another.
    Bytes lower_header = answer(5, 2, 900);
    lower_header[0] = 'r';
    lower_header[1] = 's';
    Bytes other_tail = answer(5, 2, 900);
    other_tail[19] = 0x0D;
    Bytes query_kind = answer(5, 2, 900);
    query_kind[6] = 0x00;
    const Bytes refused[] = {lower_header, other_tail, answer(6, 2, 900), query_kind, answer(5, 3, 900)};
    for (const Bytes &frame : refused) {
        expect_query(2);
        feed(frame);
        expect_refused();
    }
    // The id matches the query here, yet these are commands that have no value to store, so they
    // are refused all the same.
    for (uint32_t command : {663u, 664u, 665u}) {
        expect_query(command);
        feed(answer(5, uint16_t(command), 0));
        expect_refused();
    }
    EXPECT_TRUE(changed_records(before, Store_Image::take()).empty());
}

TEST_F(Receive, NoSearchAddressRefusesEveryFrame)
{
    // 0 is no device, 33 is one past the highest address and 255 is the most a byte holds.
    for (uint32_t index : {0u, 33u, 255u}) {
        Current_Device_Index = index;
        expect_query(2);
        // The frame carries the same number as the current device, so comparing addresses lets it
        // through. Only a check of the range 1 to 32 keeps it from indexing the tables, where
        // address 0 would mean record -1.
        feed(answer(uint8_t(index), 2, 900));
        expect_refused();
    }
}


// After a search the chosen device is current and the last id asked was 0: a
// frame that device sends unasked matches both, yet must not start a search
// behind the closed popup (a query to address 1 and a new current device).
TEST_F(Receive, AnAnswerOutsideASearchStartsNoSearch)
{
    Search_Flow_State = 0;
    expect_query(Device_Identity_Text_Id);
    // Empties the record of sent bytes, so the check below sees only what this frame sets off.
    serial::take_memory_port_output(test_port);
    feed(text_answer(5, Device_Identity_Text_Id, "VX46R\0\0\0\0\0"));
    // The text is still stored; only the step to the next query is left out while the search state
    // is 0.
    EXPECT_STREQ(Device_Info_Table[device - 1].Device_Identity_Text, "VX46R");
    EXPECT_TRUE(serial::take_memory_port_output(test_port).empty()) << "no query goes out";
    EXPECT_EQ(Search_Flow_State, 0u);
    EXPECT_EQ(Current_Device_Index, device);
}
TEST_F(Receive, NameAnswerSetsNameAndLabel)
{
    expect_query(Device_Name_Id);
    feed(text_answer(5, Device_Name_Id, "ABCDEFGHIJ"));
    expect_accepted();
    EXPECT_STREQ(Device_Info_Table[4].Device_Name, "ABCDEFGHIJ");
    EXPECT_STREQ(Device_Info_Table[4].Device_Label, "ABCDEFGHIJ :: 5#");

    Device_Info_Table[4].Device_Changed_Mark = Changed_Mark_Value;
    expect_query(Device_Name_Id);
    // A shorter name over a longer one: nothing of "ABCDEFGHIJ" may remain behind "ABC". The
    // changed mark set above brings the "** " into the label.
    feed(text_answer(5, Device_Name_Id, "ABC\0\0\0\0\0\0\0"));
    EXPECT_STREQ(Device_Info_Table[4].Device_Name, "ABC");
    EXPECT_STREQ(Device_Info_Table[4].Device_Label, "** ABC :: 5#");
}

TEST_F(Receive, NameAnswerRelabelsItsDeviceListItem)
{
    // The fixture loads no panels, so this test needs a session of its own before it can load one.
    vx46r::uitest::session ui;
    System_Main_Panel_Handle = LoadPanel(0, "VX46R.uir", System_Main_Panel);
    ASSERT_GT(System_Main_Panel_Handle, 0) << vx46r::uitest::last_load_error();
    expect_query(Device_Name_Id);
    feed(text_answer(5, Device_Name_Id, "Stage Left"));
    const auto &tree = vx46r::uitest::control(System_Main_Panel_Handle, Device_List).tree;
    EXPECT_EQ(tree.at(5).label, "Stage Left :: 5#");
    // Device 5 is record 4 of the info table but item 5 of the list; this catches a label set by
    // the record index.
    EXPECT_NE(tree.at(4).label, "Stage Left :: 5#");
    // The panel belongs to this test, so the handle is cleared to keep answers in later tests from
    // relabelling an item on it.
    System_Main_Panel_Handle = 0;
}

TEST_F(Receive, StoredTextsStayTerminatedWithinTenCharacters)
{
    Device_Info &d = Device_Info_Table[4];
    // Filled without a terminator, so the decoder has to write one itself, even behind a text of
    // the full ten characters.
    std::memset(d.Device_Name, 'Z', sizeof d.Device_Name);
    std::memset(d.Device_Identity_Text, 'Z', sizeof d.Device_Identity_Text);
    expect_query(Device_Identity_Text_Id);
    feed(text_answer(5, Device_Identity_Text_Id, "0123456789"));
    expect_accepted();
    EXPECT_STREQ(d.Device_Identity_Text, "0123456789");
    expect_query(Device_Name_Id);
    feed(text_answer(5, Device_Name_Id, "ABCDEFGHIJ"));
    EXPECT_STREQ(d.Device_Name, "ABCDEFGHIJ");
    // The other devices' texts are untouched.
    EXPECT_EQ(Device_Info_Table[3].Device_Name[0], '\0');
}

TEST_F(Receive, TrailingValueBytesAreIgnored)
{
    Bytes frame = answer(5, Input_Volume_Id, 903);
    for (int i = 13; i <= 18; i++) {
        // Gives six bytes that are not zero: 0xDD, 0xEE, 0xFF, then 0x10, 0x21 and 0x32, as 0x11 *
        // 16 = 0x110 loses its top digit in a byte.
        frame[i] = uint8_t(0x11 * i);
    }
    feed(frame);
    expect_accepted();
    EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[device].Input_Volume_Code, 903u);
}

TEST_F(Receive, FortyBytesAtOnceDecodeTheFirstFrameAndDiscardTheRest)
{
    Bytes two = answer(5, Input_Volume_Id, 903);
    // A valid code too, so it would replace 903 if the second frame were decoded.
    const Bytes second = answer(5, Input_Volume_Id, 100);
    two.insert(two.end(), second.begin(), second.end());
    feed(two);
    expect_accepted();
    EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[device].Input_Volume_Code, 903u);
    EXPECT_EQ(GetInQLen(test_port), 0);
}

TEST_F(Receive, StrayBytesAreFlushedSoTheNextAnswerIsReadAligned)
{
    Bytes shifted = {0x00, 0x00, 0x00};
    const Bytes frame = answer(5, Input_Volume_Id, 903);
    shifted.insert(shifted.end(), frame.begin(), frame.end());
    // 23 bytes: the read takes the three zeros and the first 17 bytes of the frame, and the header
    // does not match. The last three bytes have to be dropped, or the next answer would be read
    // three bytes out of step as well.
    feed(shifted);
    expect_refused();
    EXPECT_EQ(GetInQLen(test_port), 0);

    feed(answer(5, Input_Volume_Id, 903));
    EXPECT_EQ(Reply_Accepted_Flag, -1);
}

TEST_F(Receive, CallbackIgnoresOtherEventsAndShortReads)
{
    const Bytes frame = answer(5, Input_Volume_Id, 903);
    // Fewer than 20 bytes: the platform does not call back.
    serial::feed_memory_port(test_port, frame.data(), 12);
    EXPECT_EQ(Reply_Pending_Word, Reply_Pending);
    // Another event decodes nothing and leaves the queue alone.
    voidRS485_Com_Port_CallBack_Process(test_port, 0x0001, nullptr);
    // All twelve bytes are still there, ready for the short read that follows.
    EXPECT_EQ(GetInQLen(test_port), 12);
    // A read that comes back short decodes nothing and counts nothing.
    voidRS485_Com_Port_CallBack_Process(test_port, LWRS_RECEIVE, nullptr);
    EXPECT_EQ(Reply_Pending_Word, Reply_Pending);
    // Still 1, where a refused frame would have made it 2: an incomplete read is not a failed try.
    EXPECT_EQ(Query_Retry_Count, 1u);
    EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[device].Input_Volume_Code, 900u);
}

}  // namespace
