// The slider maps the decoder applies to decoded values: every slider position's
// own value maps back to that position, and every decodable value lands on one
// of the two positions around it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "c_numbers.h"
#include "Compressor_Noise_Process.h"
#include "Freq_Response.h"
#include "LC_HC_Filter_Process.h"
#include "Parameter_Table.h"
#include "Volume_Delay_Process.h"
#include "Wire_Encoding.h"

namespace {

// Slack for comparing levels and ratios that may differ in their last bits. It is far larger than
// rounding error at these sizes and far smaller than the finest step, 0.05 in ratio or 0.1 dB in
// level, so it cannot hide a wrong position.
const double tiny = 1e-9;

// The double a user gets by typing the text.
double typed(const char *text)
{
    double v = 0;
    vx46r::text::read_number(text, v);
    return v;
}

// ---- volume --------------------------------------------------------------

TEST(VolumeSliderMap, NamedLevelsAndPositions)
{
    struct Case { double dB; uint32_t index; };
    // The index rises as the level falls, in three step sizes. 0.3 dB is three 0.1 steps above 0
    // dB, so 120 - 3 = 117; -10.2 is one 0.2 step past position 220; -50.5 is one 0.5 step past
    // position 420.
    const Case cases[] = {{0.0, 120}, {12.0, 0}, {-90.0, 500}, {-10.0, 220}, {-50.0, 420},
                          {-10.2, 221}, {-50.5, 421}, {0.3, 117}};
    for (const Case &c : cases) {
        EXPECT_EQ(uiVolume_dB_Val_Map_to_Slider_Index(c.dB), c.index) << c.dB;
    }
    EXPECT_EQ(dbVolume_Slider_Index_Map_to_dB_Val(0), 12.0);
    EXPECT_EQ(dbVolume_Slider_Index_Map_to_dB_Val(120), 0.0);
    EXPECT_NEAR(dbVolume_Slider_Index_Map_to_dB_Val(221), -10.2, 1e-12);
    EXPECT_EQ(dbVolume_Slider_Index_Map_to_dB_Val(421), -50.5);
    EXPECT_EQ(dbVolume_Slider_Index_Map_to_dB_Val(500), -90.0);
}

// The level a position shows is the level typed as its decimal text.
TEST(VolumeSliderMap, EveryPositionsLevelIsItsTypedDecimal)
{
    for (uint32_t i = 0; i <= 500; i++) {
        // tenths of a dB: +12.0 at 0, 0.1 steps to 220, 0.2 steps to 420, 0.5 steps to 500
        const long tenths = i <= 220 ? 120 - long(i) : i <= 420 ? -100 - 2 * (long(i) - 220) : -500 - 5 * (long(i) - 420);
        char text[32];
        // The sign is printed on its own because integer division drops it between 0 and -1 dB:
        // position 125 is -5 tenths, -5 / 10 is 0, and the text must still read -0.5.
        std::snprintf(text, sizeof text, "%s%ld.%ld", tenths < 0 ? "-" : "", std::labs(tenths) / 10, std::labs(tenths) % 10);
        ASSERT_EQ(dbVolume_Slider_Index_Map_to_dB_Val(i), typed(text)) << i << " " << text;
    }
}

TEST(VolumeSliderMap, EveryPositionComesBackToItself)
{
    for (uint32_t i = 0; i <= 500; i++) {
        ASSERT_EQ(uiVolume_dB_Val_Map_to_Slider_Index(dbVolume_Slider_Index_Map_to_dB_Val(i)), i) << i;
        // The level as step arithmetic gives it, a few units of the last place off.
        const double d = double(i);
        // Each stretch is counted back from its quiet end, so position 221 is (420 - 221) * 0.2 -
        // 50, about -10.2. The map has to absorb the rounding in this and not slip to a neighbour.
        const double stepped = i <= 220 ? (220 - d) * 0.1 - 10 : i <= 420 ? (420 - d) * 0.2 - 50 : (500 - d) * 0.5 - 90;
        ASSERT_EQ(uiVolume_dB_Val_Map_to_Slider_Index(stepped), i) << i << " " << stepped;
    }
}

TEST(VolumeSliderMap, EveryDecodedVolumeLandsBesideItsLevel)
{
    for (uint32_t code = 0; code <= 1020; code++) {
        const double dB = dbWire_Code_Decode(Volume_dB_Code_Encoding(), code);
        const uint32_t index = uiVolume_dB_Val_Map_to_Slider_Index(dB);
        // Checked before the index is used: an index past the end reads back as -90 dB, which
        // could pass for a real level.
        ASSERT_LE(index, 500u);
        const double at = dbVolume_Slider_Index_Map_to_dB_Val(index);
        // Code 800 is -10 dB, the last level on the 0.1 grid; the slack keeps it in this branch
        // even if it decodes a hair low.
        if (dB >= -10.0 - tiny) {
            // 0.1 dB positions: every code is one of them.
            ASSERT_NEAR(at, dB, tiny) << code;
        } else {
            // Coarser positions below -10 dB: the quieter neighbour when between two.
            ASSERT_LE(at, dB + tiny) << code;
            // Code 797 is -10.3 dB, between position 221 (-10.2) and 222 (-10.4), and must land on
            // 222. Index 0 cannot reach this line and wrap around, since its +12 dB fails the
            // assertion above.
            ASSERT_GT(dbVolume_Slider_Index_Map_to_dB_Val(index - 1), dB + tiny) << code;
        }
    }
}

TEST(VolumeSliderMap, OutsideTheRangeStaysOnTheSlider)
{
    // Levels beyond either end are held at that end, and so is a position past 500 when it is read
    // back.
    EXPECT_EQ(uiVolume_dB_Val_Map_to_Slider_Index(13.0), 0u);
    EXPECT_EQ(uiVolume_dB_Val_Map_to_Slider_Index(-95.0), 500u);
    EXPECT_EQ(dbVolume_Slider_Index_Map_to_dB_Val(600), -90.0);
}

// ---- crossover frequency -------------------------------------------------

TEST(CrossoverSliderMap, EveryAxisPointIsItsOwnPosition)
{
    for (uint32_t i = 0; i < uint32_t(Freq_Response_Point_Count); i++) {
        // The axis value goes in unchanged, so a frequency equal to a point must count as having
        // reached it; a strict comparison in the map would give i - 1.
        ASSERT_EQ(uiLC_Filter_Freq_Hz_Val_Map_to_Slider_Index(Freq_Response_X_Axis_Data[i]), i) << i;
        ASSERT_EQ(uiHC_Filter_Freq_Hz_Val_Map_to_Slider_Index(Freq_Response_X_Axis_Data[i]), i) << i;
    }
}

TEST(CrossoverSliderMap, NamedFrequencies)
{
    struct Case { double Hz; uint32_t index; };
    // The map takes the point at or below the frequency, not the nearest: 19999 stays at 239
    // although 20000 is only 1 Hz away. Frequencies off the axis are held at 0 or 240.
    const Case cases[] = {{19.9, 0}, {20.0, 0}, {20.5, 0}, {20.6, 1}, {21.0, 1}, {1395.8, 147},
                          {19897.0, 239}, {19999.0, 239}, {20000.0, 240}, {25000.0, 240}};
    for (const Case &c : cases) {
        EXPECT_EQ(uiLC_Filter_Freq_Hz_Val_Map_to_Slider_Index(c.Hz), c.index) << c.Hz;
        EXPECT_EQ(uiHC_Filter_Freq_Hz_Val_Map_to_Slider_Index(c.Hz), c.index) << c.Hz;
    }
}

TEST(CrossoverSliderMap, EveryDecodedFrequencyLandsOnThePointBelowIt)
{
    for (uint32_t code = 20; code <= 20000; code++) {
        // A frequency code is the whole number of hertz, so it stands for its own decoded value
        // here.
        const double Hz = double(code);
        const uint32_t index = uiLC_Filter_Freq_Hz_Val_Map_to_Slider_Index(Hz);
        ASSERT_LE(Freq_Response_X_Axis_Data[index], Hz) << code;
        // Point 240 is the last one and has no upper neighbour to compare with.
        if (index < 240) {
            ASSERT_GT(Freq_Response_X_Axis_Data[index + 1], Hz) << code;
        }
    }
}

// ---- dynamics ratio ------------------------------------------------------

TEST(RatioSliderMap, NamedRatiosAndPositions)
{
    // The code is the one the slider's position is stored with.
    const Parameter_Row &gate_ratio = *pParameter_Row_Find(Noise_Gate_Ratio_Id, nullptr);
    struct Case { uint32_t index; double ratio; uint32_t code; };
    // The step changes at 180 and 280, so the cases sit on both sides of each change: 181 is 10.0
    // + 0.1, and 281 is 20.0 + 0.8, stored as code 2080.
    const Case cases[] = {{0, 1.0, 100},    {20, 2.0, 200},    {180, 10.0, 1000}, {181, 10.1, 1010},
                          {280, 20.0, 2000}, {281, 20.8, 2080}, {380, 100.0, 10000}};
    for (const Case &c : cases) {
        EXPECT_NEAR(dbSignal_Noise_Gate_Ratio_Index_Map_to_Ratio_Val(c.index), c.ratio, 1e-12) << c.index;
        EXPECT_NEAR(dbSignal_Compressor_Ratio_Index_Map_to_Ratio_Val(c.index), c.ratio, 1e-12) << c.index;
        // This stores a position, not a ratio, so the code read back also depends on the position
        // map the row applies. Every case reuses band 0, slot 0 and overwrites the one before.
        voidParameter_Position_Store(gate_ratio, 0, 0, c.index);
        EXPECT_EQ(uiParameter_Code_Read(gate_ratio, 0, 0), c.code) << c.index;
        EXPECT_EQ(uiSignal_Noise_Gate_Ratio_Val_Map_to_Ratio_Index(c.ratio), c.index) << c.ratio;
        EXPECT_EQ(uiSignal_Compressor_Ratio_Val_Map_to_Ratio_Index(c.ratio), c.index) << c.ratio;
    }
    // 50 lies between positions: 37 steps of 0.8 above 20 give 49.6 and 38 give 50.4, so the lower
    // one, 280 + 37, is taken.
    EXPECT_EQ(uiSignal_Compressor_Ratio_Val_Map_to_Ratio_Index(50.0), 317u);
    EXPECT_EQ(uiSignal_Compressor_Ratio_Val_Map_to_Ratio_Index(0.5), 0u);
    EXPECT_EQ(uiSignal_Compressor_Ratio_Val_Map_to_Ratio_Index(150.0), 380u);
    EXPECT_EQ(dbSignal_Compressor_Ratio_Index_Map_to_Ratio_Val(381), 100.0);
}

TEST(RatioSliderMap, EveryPositionsRatioIsItsTypedDecimal)
{
    for (uint32_t i = 0; i <= 380; i++) {
        // hundredths: 1.00 + 0.05 i, then 10.1 .. 20.0 in 0.1, then 20.8 .. 100.0 in 0.8
        const long hundredths = i <= 180 ? 100 + 5 * long(i) : i <= 280 ? 1000 + 10 * (long(i) - 180) : 2000 + 80 * (long(i) - 280);
        char text[32];
        // The fraction needs its leading zero: position 1 is 105 hundredths, which must read 1.05
        // and not 1.5.
        std::snprintf(text, sizeof text, "%ld.%02ld", hundredths / 100, hundredths % 100);
        ASSERT_EQ(dbSignal_Compressor_Ratio_Index_Map_to_Ratio_Val(i), typed(text)) << i << " " << text;
    }
}

TEST(RatioSliderMap, EveryPositionComesBackToItself)
{
    for (uint32_t i = 0; i <= 380; i++) {
        // Position 3 is 1.15, yet (1.15 - 1) / 0.05 falls just short of 3 in doubles; a map that
        // simply cut off the fraction would return 2.
        ASSERT_EQ(uiSignal_Noise_Gate_Ratio_Val_Map_to_Ratio_Index(dbSignal_Noise_Gate_Ratio_Index_Map_to_Ratio_Val(i)), i);
        ASSERT_EQ(uiSignal_Compressor_Ratio_Val_Map_to_Ratio_Index(dbSignal_Compressor_Ratio_Index_Map_to_Ratio_Val(i)), i);
        const double d = double(i);
        const double stepped = i <= 180 ? 1.0 + d * 0.05 : i <= 280 ? 10.0 + (d - 180) * 0.1 : 20.0 + (d - 280) * 0.8;
        ASSERT_EQ(uiSignal_Compressor_Ratio_Val_Map_to_Ratio_Index(stepped), i) << i << " " << stepped;
    }
}

TEST(RatioSliderMap, EveryDecodedRatioLandsOnThePositionBelowIt)
{
    for (uint32_t code = 100; code <= 10000; code++) {
        const double ratio = dbWire_Code_Decode(Ratio_Code_Encoding(), code);
        const uint32_t index = uiSignal_Noise_Gate_Ratio_Val_Map_to_Ratio_Index(ratio);
        ASSERT_LE(dbSignal_Noise_Gate_Ratio_Index_Map_to_Ratio_Val(index), ratio + tiny) << code;
        if (index < 380) {
            // Code 107 is 1.07 and lands on position 1 (1.05), as position 2 is 1.10. With the
            // slack on this side, a ratio equal to the next position fails here unless the map
            // chose that position.
            ASSERT_GT(dbSignal_Noise_Gate_Ratio_Index_Map_to_Ratio_Val(index + 1), ratio + tiny) << code;
        }
    }
}

}  // namespace
