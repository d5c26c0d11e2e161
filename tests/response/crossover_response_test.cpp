#include "Crossover_Response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The decimals the published values carry.
constexpr double Four_Decimals = 0.5e-4;

struct Row {
    double v[Freq_Response_Point_Count];
};

Row generate(Crossover_Response_Generator g, double fc)
{
    Row r;
    g(fc, r.v);
    return r;
}

struct Corner_Case {
    int type;
    double dB_at_fc;
};
const Corner_Case corner_cases[] = {
    {ButterWorth_12dB, -3.0103},    {ButterWorth_24dB, -3.0103},    {ChebyShev_12dB, -1.0000},
    {Linkwitz_Riley_12dB, -6.0206}, {Linkwitz_Riley_24dB, -6.0206}, {Linkwitz_Riley_48dB, -6.0206},
};

// fc on an axis point: that element shows the design's corner level, for the
// low cut and the high cut, at the bottom, middle and top of the axis.
TEST(CrossoverResponse, CornerLevelAtFcForEveryDesignedType)
{
    struct Point { double fc; int element; };
    const Point points[] = {{640.0, 120}, {20000.0, 240}, {20.0, 0}};
    for (const Corner_Case &c : corner_cases) {
        for (const Point &p : points) {
            const Row lc = generate(LC_Filter_Response_Generator_Table[c.type], p.fc);
            const Row hc = generate(HC_Filter_Response_Generator_Table[c.type], p.fc);
            EXPECT_NEAR(lc.v[p.element], c.dB_at_fc, Four_Decimals) << "LC type " << c.type << " fc " << p.fc;
            EXPECT_NEAR(hc.v[p.element], c.dB_at_fc, Four_Decimals) << "HC type " << c.type << " fc " << p.fc;
        }
    }
}

TEST(CrossoverResponse, StopBandValues)
{
    struct Case {
        const char *what;
        Crossover_Response_Generator g;
        double fc;
        int element;
        double dB;
    };
    const Case cases[] = {
        {"LC Butterworth 12 dB at 20 Hz", voidButterWorth_12dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate, 640.0, 0, -60.2066},
        {"HC Butterworth 12 dB at 20 kHz", voidButterWorth_12dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate, 640.0, 240, -60.4295},
        // Far below one section's -200 dB floor, yet computed, not floored.
        {"HC Linkwitz-Riley 48 dB at 20 kHz", voidLinkwitz_Riley_48dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate, 20.0, 240, -482.5444},
    };
    for (const Case &c : cases) {
        const Row r = generate(c.g, c.fc);
        EXPECT_NEAR(r.v[c.element], c.dB, Four_Decimals) << c.what;
    }
}

TEST(CrossoverResponse, ChebyshevRipplesBetweenMinusOneAndZeroDecibels)
{
    const Row hc = generate(voidChebyShev_12dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate, 640.0);
    const Row lc = generate(voidChebyShev_12dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate, 640.0);
    EXPECT_NEAR(hc.v[0], -0.9965, Four_Decimals);
    EXPECT_NEAR(lc.v[240], -0.9966, Four_Decimals);
    EXPECT_LE(*std::max_element(std::begin(hc.v), std::end(hc.v)), 0.0);
    EXPECT_LE(*std::max_element(std::begin(lc.v), std::end(lc.v)), 0.0);
    // The ripple peak reaches 0 dB inside the pass band.
    EXPECT_GT(*std::max_element(std::begin(hc.v), std::end(hc.v)), -0.01);
}

TEST(CrossoverResponse, StopBandFallsAtTheTypesOrder)
{
    // Deep in the stop band each octave costs order x 6.02 dB.
    struct Case { int type; int order; };
    const Case cases[] = {
        {ButterWorth_12dB, 2},    {ButterWorth_24dB, 4},    {ChebyShev_12dB, 2},
        {Linkwitz_Riley_12dB, 2}, {Linkwitz_Riley_24dB, 4}, {Linkwitz_Riley_48dB, 8},
    };
    for (const Case &c : cases) {
        const double per_octave = c.order * 20.0 * std::log10(2.0);
        const Row lc = generate(LC_Filter_Response_Generator_Table[c.type], 5120.0);
        const Row hc = generate(HC_Filter_Response_Generator_Table[c.type], 40.0);
        EXPECT_NEAR(lc.v[48] - lc.v[24], per_octave, 0.05) << "LC type " << c.type;   // 80 vs 40 Hz
        EXPECT_NEAR(hc.v[120] - hc.v[144], per_octave, 0.05) << "HC type " << c.type; // 640 vs 1280 Hz
    }
}

TEST(CrossoverResponse, UndesignedTypesWriteAFlatRowForAnyFc)
{
    const int flat_types[] = {ButterWorth_48dB, ChebyShev_24dB, ChebyShev_48dB};
    for (int type : flat_types) {
        for (double fc : {20.0, 640.0, 20000.0}) {
            for (const Crossover_Response_Generator g :
                 {LC_Filter_Response_Generator_Table[type], HC_Filter_Response_Generator_Table[type]}) {
                Row r;
                std::fill(std::begin(r.v), std::end(r.v), 7.0);
                g(fc, r.v);
                for (double v : r.v)
                    ASSERT_EQ(v, 0.0) << "type " << type << " fc " << fc;
            }
        }
    }
}

}  // namespace
