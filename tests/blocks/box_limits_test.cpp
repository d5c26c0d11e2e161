// A user types into a block's box itself, which takes nothing beyond its own limits:
// every box must admit its parameter's whole accepted range, as the protocol gives it.
#include <gtest/gtest.h>

#include "blocks_fixture.h"

namespace {

using namespace vx46r::testing;

TEST(BoxLimits, EveryBlockBoxAdmitsItsParametersWholeRange)
{
    const struct {
        const char *name;
        int control;
        double low, high;
    } boxes[] = {
        {"input volume", Input_Volume_Numeric, -90, 12},
        {"output volume", Output_Volume_Numeric, -90, 12},
        {"delay", Delay_Numeric, 0, 100},
        {"low-cut corner", LC_Filter_Freq_Numeric, 20, 20000},
        {"high-cut corner", HC_Filter_Freq_Numeric, 20, 20000},
        {"gate threshold", Noise_Gate_Threshold_Numeric, -135, -20},
        {"gate ratio", Noise_Gate_Ratio_Numeric, 1, 100},
        {"compressor threshold", Compressor_Threshold_Numeric, -129, 21},
        {"compressor ratio", Compressor_Ratio_Numeric, 1, 100},
        {"knee", Knee_Numeric, 1, 100},
        {"level offset", Level_Offset_Numeric, -36, 6},
        {"time 1", Time_Value_1_Numeric, 1, 500},
        {"time 2", Time_Value_2_Numeric, 1, 500},
        {"time 3", Time_Value_3_Numeric, 1, 2000},
    };
    run_fresh([&] {
        for (const auto &b : boxes) {
            double low = 0, high = 0;
            EXPECT_EQ(GetCtrlAttribute(System_Main_Panel_Handle, b.control, ATTR_MIN_VALUE, &low), 0) << b.name;
            EXPECT_EQ(GetCtrlAttribute(System_Main_Panel_Handle, b.control, ATTR_MAX_VALUE, &high), 0) << b.name;
            EXPECT_LE(low, b.low) << b.name;
            EXPECT_GE(high, b.high) << b.name;
        }
    });
}

}  // namespace
