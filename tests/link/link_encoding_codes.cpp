// The wire encodings: the codes the editors send for given values, the codes the
// decoder accepts, and exact step counting across every stepped grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "c_numbers.h"
#include "Parameter_Table.h"
#include "RS485_Parameter_Id.h"
#include "Wire_Encoding.h"

namespace {

struct Encode_Case {
    const char *what;
    Wire_Encoding encoding;
    double value;
    uint32_t code;
};

const Encode_Case encode_cases[] = {
    {"gain -12", Gain_12dB_Code_Encoding(), -12.0, 0},
    {"gain -11.9", Gain_12dB_Code_Encoding(), -11.9, 1},
    {"gain 0", Gain_12dB_Code_Encoding(), 0.0, 120},
    {"gain +12", Gain_12dB_Code_Encoding(), 12.0, 240},
    {"gain above the cap", Gain_12dB_Code_Encoding(), 12.5, 240},
    {"level -15", Level_15dB_Code_Encoding(), -15.0, 0},
    {"level -14.9", Level_15dB_Code_Encoding(), -14.9, 1},
    {"level 0", Level_15dB_Code_Encoding(), 0.0, 150},
    {"level +15", Level_15dB_Code_Encoding(), 15.0, 300},
    {"volume 0", Volume_dB_Code_Encoding(), 0.0, 900},
    {"volume +0.3", Volume_dB_Code_Encoding(), 0.3, 903},
    // (11.8 + 90) / 0.1 is 1017.9999999999999 in doubles: counted toward zero it
    // would go out as 11.7 dB.
    {"volume +11.8", Volume_dB_Code_Encoding(), 11.8, 1018},
    {"volume +12", Volume_dB_Code_Encoding(), 12.0, 1020},
    {"volume -90", Volume_dB_Code_Encoding(), -90.0, 0},
    {"Q 0.01", Q_Code_Encoding(Q_Code_Max), 0.01, 1},
    {"Q 0.29", Q_Code_Encoding(Q_Code_Max), 0.29, 29},
    {"Q 0.57", Q_Code_Encoding(Q_Code_Max), 0.57, 57},
    {"Q 1.41", Q_Code_Encoding(Q_Code_Max), 1.41, 141},
    {"Q 16", Q_Code_Encoding(Q_Code_Max), 16.0, 1600},
    {"Q 0 is sent as 1", Q_Code_Encoding(Q_Code_Max), 0.0, 1},
    {"Q above the cap", Q_Code_Encoding(Q_Code_Max), 17.0, 1600},
    {"BP/BS Q 10", Q_Code_Encoding(BP_BS_Q_Code_Max), 10.0, 1000},
    {"shelf slope 1", Q_Code_Encoding(Shelf_Slope_Code_Max), 1.0, 100},
    {"ripple 0.1", Ripple_Code_Encoding(), 0.1, 1},
    {"ripple 0.3", Ripple_Code_Encoding(), 0.3, 3},
    {"ripple 10", Ripple_Code_Encoding(), 10.0, 100},
    {"ripple 0 is sent as 1", Ripple_Code_Encoding(), 0.0, 1},
    {"ratio 1", Ratio_Code_Encoding(), 1.0, 100},
    {"ratio 2", Ratio_Code_Encoding(), 2.0, 200},
    {"ratio 1.15", Ratio_Code_Encoding(), 1.15, 115},
    {"ratio 50", Ratio_Code_Encoding(), 50.0, 5000},
    {"ratio below 1", Ratio_Code_Encoding(), 0.5, 100},
    {"ratio above 100", Ratio_Code_Encoding(), 101.0, 10000},
    {"freq 20", Freq_Hz_Code_Encoding(), 20.0, 20},
    {"freq 440.6 loses its fraction", Freq_Hz_Code_Encoding(), 440.6, 440},
    {"freq 20000", Freq_Hz_Code_Encoding(), 20000.0, 20000},
    {"freq below 20", Freq_Hz_Code_Encoding(), 19.0, 20},
    {"freq above 20000", Freq_Hz_Code_Encoding(), 25000.0, 20000},
    {"coefficient -100", Coefficient_Code_Encoding(), -100.0, 0},
    {"coefficient 0", Coefficient_Code_Encoding(), 0.0, 0x63FFD8F1u},
    {"coefficient 1", Coefficient_Code_Encoding(), 1.0, 0x64FFD88Du},
    {"coefficient +100 one below the cap", Coefficient_Code_Encoding(), 100.0, 0xC7FFB1E2u},
    // 20000 divisor steps above -100 exactly; (100 + c) / 5.9605e-08 is a hair short of it.
    {"coefficient on the divisor grid", Coefficient_Code_Encoding(), -99.9988079, 20000},
    // Typed at the eight decimals a box shows, exactly 2000 steps: the bare quotient,
    // 1999.9999999, counted toward zero would send the step below.
    {"coefficient typed on a step", Coefficient_Code_Encoding(), -99.99988079, 2000},
    {"coefficient above 100", Coefficient_Code_Encoding(), 150.0, 0xC7FFB1E3u},
    {"gate threshold -20", Shifted_dB_Code_Encoding(135, 115), -20.0, 115},
    {"gate threshold -21", Shifted_dB_Code_Encoding(135, 115), -21.0, 114},
    {"gate threshold -135", Shifted_dB_Code_Encoding(135, 115), -135.0, 0},
    // A gap-clamped gate threshold can fall below -135 dB; it goes out as the
    // lowest code, not as a wrapped-around 32-bit number held at the cap.
    {"gate threshold below -135", Shifted_dB_Code_Encoding(135, 115), -140.0, 0},
    {"compressor threshold -114", Shifted_dB_Code_Encoding(129, 150), -114.0, 15},
    {"compressor threshold +21", Shifted_dB_Code_Encoding(129, 150), 21.0, 150},
    {"level offset -36", Shifted_dB_Code_Encoding(36, 42), -36.0, 0},
    {"level offset +6", Shifted_dB_Code_Encoding(36, 42), 6.0, 42},
    {"delay 12.7", Plain_Code_Encoding(0, 100), 12.7, 12},
    {"delay above 100", Plain_Code_Encoding(0, 100), 101.0, 100},
    {"knee 0 is sent as 1", Plain_Code_Encoding(1, 100), 0.0, 1},
    {"time value 3 at 2000", Plain_Code_Encoding(1, 2000), 2000.0, 2000},
    {"flag 0", Switch_Word_Encoding(), 0.0, Switch_Word_Clear},
    {"flag 1", Switch_Word_Encoding(), 1.0, Switch_Word_Set},
    {"any other flag", Switch_Word_Encoding(), 7.0, Switch_Word_Set},
    {"filter type above 14", Index_Code_Encoding(EQ_Filter_Type_Code_Max), 15.0, 14},
};

TEST(WireEncode, GivesTheCodeOfEachValue)
{
    for (const Encode_Case &c : encode_cases) {
        EXPECT_EQ(uiWire_Code_Encode(c.encoding, c.value), c.code) << c.what;
    }
}

// The path every editor and the factory defaults take: a value stored through its
// parameter's row gets the code of that row's encoding.
TEST(WireEncode, AValueStoredThroughItsRowGetsItsCode)
{
    struct Case {
        const char *what;
        uint32_t id;        // band-relative when band is not 0
        uint32_t band;
        double value;
        uint32_t code;
    };
    const Case cases[] = {
        {"flag 0", Input_Mute_Id, 0, 0.0, Switch_Word_Clear},
        {"flag 2", Input_Mute_Id, 0, 2.0, Switch_Word_Set},
        {"FIR kind 5 held at 3", FIR_Filter_Kind_Id, 1, 5.0, 3},
        {"FIR kind 2", FIR_Filter_Kind_Id, 1, 2.0, 2},
        {"freq 440.6", Parametric_Freq_Id, 1, 440.6, 440},
        {"gain -11.9", Parametric_Gain_Id, 1, -11.9, 1},
        {"level -14.9", Parametric_Level_Id, 1, -14.9, 1},
        {"volume +0.3", Input_Volume_Id, 0, 0.3, 903},
        {"Q 0.57", Parametric_Q_Id, 1, 0.57, 57},
        {"ripple 0.3", ChebyShev_Ripple_Id, 1, 0.3, 3},
        {"ratio 1.15", Compressor_Ratio_Id, 0, 1.15, 115},
        {"gate threshold -21", Noise_Gate_Threshold_Id, 0, -21.0, 114},
        {"delay 12.7", Delay_Id, 0, 12.7, 12},
        {"coefficient 1", IIR_B0_Id, 1, 1.0, 0x64FFD88Du},
    };
    const uint32_t slot = 0;
    for (const Case &c : cases) {
        const Parameter_Row &row = c.band != 0 ? Band_Parameter_Rows[c.id] : *pParameter_Row_Find(c.id, nullptr);
        voidParameter_Value_Store(row, c.band, slot, c.value);
        EXPECT_EQ(uiParameter_Code_Read(row, c.band, slot), c.code) << c.what;
    }
}

// Every stepped encoding over its whole grid: each grid value, typed (the double
// nearest its decimal) or decoded from its code, gives its own step number; a
// value a little short of the next grid point still gives the lower one.
struct Grid {
    const char *what;
    Wire_Encoding encoding;
    double steps_per_unit;      // 10 for a 0.1 grid, 100 for a 0.01 grid
    double first_value_steps;   // the value of code 0, in steps
};

// The double a user gets by typing the grid value: its decimal text, parsed.
double typed_decimal(long steps, int decimals)
{
    const long unit = decimals == 1 ? 10 : 100;
    const long whole = std::labs(steps) / unit;
    const long fraction = std::labs(steps) % unit;
    char text[32];
    std::snprintf(text, sizeof text, "%s%ld.%0*ld", steps < 0 ? "-" : "", whole, decimals, fraction);
    double typed = 0;
    vx46r::text::read_number(text, typed);
    return typed;
}

const Grid stepped_grids[] = {
    {"Gain_12dB_Code", Gain_12dB_Code_Encoding(), 10.0, -120.0},
    {"Level_15dB_Code", Level_15dB_Code_Encoding(), 10.0, -150.0},
    {"Volume_dB_Code", Volume_dB_Code_Encoding(), 10.0, -900.0},
    {"Q_Code 1600", Q_Code_Encoding(Q_Code_Max), 100.0, 0.0},
    {"Q_Code 1000", Q_Code_Encoding(BP_BS_Q_Code_Max), 100.0, 0.0},
    {"Q_Code 1736", Q_Code_Encoding(Shelf_Slope_Code_Max), 100.0, 0.0},
    {"Ripple_Code", Ripple_Code_Encoding(), 10.0, 0.0},
    {"Ratio_Code", Ratio_Code_Encoding(), 100.0, 0.0},
};

TEST(WireEncode, SteppedGridValuesGiveTheirOwnStep)
{
    for (const Grid &g : stepped_grids) {
        const int decimals = g.steps_per_unit == 10.0 ? 1 : 2;
        for (uint32_t code = g.encoding.Code_Min; code <= g.encoding.Code_Max; code++) {
            const double typed = typed_decimal(long(code) + long(g.first_value_steps), decimals);
            const double decoded = dbWire_Code_Decode(g.encoding, code);
            ASSERT_EQ(uiWire_Code_Encode(g.encoding, typed), code) << g.what << " typed " << typed;
            // A decoded value is the typed one to the last bit, so an editor's
            // unchanged test sees a read-out value and the same value typed as equal.
            ASSERT_EQ(decoded, typed) << g.what << " code " << code;
            // What plain arithmetic would have produced must count the same.
            const double multiplied = double(code) * g.encoding.Scale - g.encoding.Offset;
            ASSERT_EQ(uiWire_Code_Encode(g.encoding, multiplied), code) << g.what << " " << multiplied;
            if (code < g.encoding.Code_Max) {
                const double almost_next = (double(code) + 0.999 + g.first_value_steps) / g.steps_per_unit;
                const double halfway = (double(code) + 0.5 + g.first_value_steps) / g.steps_per_unit;
                ASSERT_EQ(uiWire_Code_Encode(g.encoding, almost_next), code) << g.what << " " << almost_next;
                ASSERT_EQ(uiWire_Code_Encode(g.encoding, halfway), code) << g.what << " " << halfway;
            }
        }
    }
}

// A coefficient read out of a processor goes out again as its own code, and one
// divisor step above it as the next; counted toward zero in doubles, some would fall
// to the code below.
TEST(WireEncode, ACoefficientReadOutGoesBackAsItsOwnCode)
{
    const Wire_Encoding e = Coefficient_Code_Encoding();
    for (uint32_t code = 0; code < Coefficient_Code_Max - 1; code += 4099) {
        const double value = dbWire_Code_Decode(e, code);
        ASSERT_EQ(uiWire_Code_Encode(e, value), code) << value;
        ASSERT_EQ(uiWire_Code_Encode(e, value + 5.9605e-08), code + 1) << value;
    }
}

TEST(WireEncode, WholeStepCountTruncatesBetweenGridPoints)
{
    EXPECT_EQ(dbWhole_Step_Count(902.9999999999999), 903.0);
    EXPECT_EQ(dbWhole_Step_Count(902.99), 902.0);
    EXPECT_EQ(dbWhole_Step_Count(903.0000000000001), 903.0);
    EXPECT_EQ(dbWhole_Step_Count(903.5), 903.0);
    EXPECT_EQ(dbWhole_Step_Count(0.0), 0.0);
}

struct Decode_Case {
    const char *what;
    Wire_Encoding encoding;
    uint32_t code;
    bool accepted;
    double value;   // when accepted
};

const Decode_Case decode_cases[] = {
    {"flag 0", Switch_Word_Encoding(), Switch_Word_Clear, true, 0.0},
    {"flag 1", Switch_Word_Encoding(), Switch_Word_Set, true, 1.0},
    {"switch 1", Switch_Word_Encoding(), 0x00000001u, false, 0},
    {"switch all ones", Switch_Word_Encoding(), 0xFFFFFFFFu, false, 0},
    {"switch 0", Switch_Word_Encoding(), 0, false, 0},
    {"LC type 8", Index_Code_Encoding(LC_HC_Filter_Type_Code_Max), 8, true, 8.0},
    {"LC type 9", Index_Code_Encoding(LC_HC_Filter_Type_Code_Max), 9, false, 0},
    {"freq 19", Freq_Hz_Code_Encoding(), 19, false, 0},
    {"freq 20", Freq_Hz_Code_Encoding(), 20, true, 20.0},
    {"freq 20000", Freq_Hz_Code_Encoding(), 20000, true, 20000.0},
    {"freq 20001", Freq_Hz_Code_Encoding(), 20001, false, 0},
    {"gain 0", Gain_12dB_Code_Encoding(), 0, true, -12.0},
    {"gain 240", Gain_12dB_Code_Encoding(), 240, true, 12.0},
    {"gain 241", Gain_12dB_Code_Encoding(), 241, false, 0},
    {"level 300", Level_15dB_Code_Encoding(), 300, true, 15.0},
    {"level 301", Level_15dB_Code_Encoding(), 301, false, 0},
    {"volume 900", Volume_dB_Code_Encoding(), 900, true, 0.0},
    {"volume 1020", Volume_dB_Code_Encoding(), 1020, true, 12.0},
    {"volume 1021", Volume_dB_Code_Encoding(), 1021, false, 0},
    {"Q 0", Q_Code_Encoding(Q_Code_Max), 0, false, 0},
    {"Q 1", Q_Code_Encoding(Q_Code_Max), 1, true, 0.01},
    {"Q 1600", Q_Code_Encoding(Q_Code_Max), 1600, true, 16.0},
    {"Q 1601", Q_Code_Encoding(Q_Code_Max), 1601, false, 0},
    {"shelf slope 1736", Q_Code_Encoding(Shelf_Slope_Code_Max), 1736, true, 17.36},
    {"shelf slope 1737", Q_Code_Encoding(Shelf_Slope_Code_Max), 1737, false, 0},
    {"ripple 0", Ripple_Code_Encoding(), 0, false, 0},
    {"ripple 100", Ripple_Code_Encoding(), 100, true, 10.0},
    {"ripple 101", Ripple_Code_Encoding(), 101, false, 0},
    {"ratio 99", Ratio_Code_Encoding(), 99, false, 0},
    {"ratio 100", Ratio_Code_Encoding(), 100, true, 1.0},
    {"ratio 10000", Ratio_Code_Encoding(), 10000, true, 100.0},
    {"ratio 10001", Ratio_Code_Encoding(), 10001, false, 0},
    {"gate 0", Shifted_dB_Code_Encoding(135, 115), 0, true, -135.0},
    {"gate 115", Shifted_dB_Code_Encoding(135, 115), 115, true, -20.0},
    {"gate 116", Shifted_dB_Code_Encoding(135, 115), 116, false, 0},
    {"delay 0", Plain_Code_Encoding(0, 100), 0, true, 0.0},
    {"knee 0", Plain_Code_Encoding(1, 100), 0, false, 0},
    {"time value 1 at 501", Plain_Code_Encoding(1, 500), 501, false, 0},
    {"coefficient 0", Coefficient_Code_Encoding(), 0, true, -100.0},
    {"coefficient at the cap", Coefficient_Code_Encoding(), 0xC7FFB1E3u, true, 100.0},
    {"coefficient above the cap", Coefficient_Code_Encoding(), 0xC7FFB1E4u, false, 0},
};

TEST(WireDecode, AcceptsItsCodesAndDecodesThem)
{
    for (const Decode_Case &c : decode_cases) {
        ASSERT_EQ(iWire_Code_Accepted(c.encoding, c.code) != 0, c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_NEAR(dbWire_Code_Decode(c.encoding, c.code), c.value, 1e-9) << c.what;
        }
    }
}

TEST(WireDecode, TopCoefficientIsExactlyOneHundred)
{
    EXPECT_EQ(dbWire_Code_Decode(Coefficient_Code_Encoding(), 0xC7FFB1E3u), 100.0);
    EXPECT_EQ(dbWire_Code_Decode(Coefficient_Code_Encoding(), 0), -100.0);
    EXPECT_NEAR(dbWire_Code_Decode(Coefficient_Code_Encoding(), 0x63FFD8F1u), 0.0, 6e-8);
}

}  // namespace
