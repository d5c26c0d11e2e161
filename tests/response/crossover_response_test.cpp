#include "Crossover_Response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <string>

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
    {ButterWorth_12dB, -3.0103},    {ButterWorth_24dB, -3.0103},    {ButterWorth_48dB, -3.0103},
    {ChebyShev_12dB, -1.0000},      {ChebyShev_24dB, -1.0000},      {ChebyShev_48dB, -1.0000},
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
    // Deep in the stop band each octave costs order x 6.02 dB. Four octaves above
    // its corner the eighth-order Chebyshev is still 0.06 dB short of that slope.
    struct Case { int type; int order; double tolerance = 0.05; };
    const Case cases[] = {
        {ButterWorth_12dB, 2},    {ButterWorth_24dB, 4},    {ButterWorth_48dB, 8},
        {ChebyShev_12dB, 2},      {ChebyShev_24dB, 4},      {ChebyShev_48dB, 8, 0.1},
        {Linkwitz_Riley_12dB, 2}, {Linkwitz_Riley_24dB, 4}, {Linkwitz_Riley_48dB, 8},
    };
    for (const Case &c : cases) {
        const double per_octave = c.order * 20.0 * std::log10(2.0);
        const Row lc = generate(LC_Filter_Response_Generator_Table[c.type], 5120.0);
        const Row hc = generate(HC_Filter_Response_Generator_Table[c.type], 40.0);
        EXPECT_NEAR(lc.v[48] - lc.v[24], per_octave, c.tolerance) << "LC type " << c.type;   // 80 vs 40 Hz
        EXPECT_NEAR(hc.v[120] - hc.v[144], per_octave, c.tolerance) << "HC type " << c.type; // 640 vs 1280 Hz
    }
}

// The steep designs, worked out here from the poles of their analogue low-pass
// prototypes (corner 1 rad/s) rather than from sections.
struct Steep_Design {
    const char *name;
    int type;
    bool chebyshev;   // type I with 1 dB ripple, else Butterworth
    int order;
    double dB_at_fc;
};
const Steep_Design steep_designs[] = {
    {"Butterworth 48 dB", ButterWorth_48dB, false, 8, -3.0103},
    {"Chebyshev 24 dB", ChebyShev_24dB, true, 4, -1.0},
    {"Chebyshev 48 dB", ChebyShev_48dB, true, 8, -1.0},
};
const double steep_corners[] = {20.0, 640.0, 3000.0, 20000.0};

double prototype_dB(const Steep_Design &d, double omega)
{
    const double pi = std::acos(-1.0);
    const double eps = std::sqrt(std::pow(10.0, 1.0 / 10.0) - 1.0);
    const double v = std::asinh(1.0 / eps) / d.order;
    // An even-order Chebyshev starts at the bottom of its ripple.
    std::complex<double> h = d.chebyshev ? 1.0 / std::sqrt(1.0 + eps * eps) : 1.0;
    for (int k = 0; k < d.order; ++k) {
        const double theta = pi * (2 * k + 1) / (2.0 * d.order);
        const std::complex<double> pole =
            d.chebyshev ? std::complex<double>(-std::sinh(v) * std::sin(theta), std::cosh(v) * std::cos(theta))
                        : std::complex<double>(-std::sin(theta), std::cos(theta));
        h *= -pole / (std::complex<double>(0.0, omega) - pole);
    }
    return 20.0 * std::log10(std::abs(h));
}

// The bilinear transform prewarped at fc takes f to the prototype's
// tan(pi f / 192000) / tan(pi fc / 192000); a high-pass takes the reciprocal.
double design_dB(const Steep_Design &d, bool high_pass, double fc, double f)
{
    const double pi = std::acos(-1.0);
    const double ratio = std::tan(pi * f / 192000.0) / std::tan(pi * fc / 192000.0);
    return prototype_dB(d, high_pass ? 1.0 / ratio : ratio);
}

// Every steep design's row, low cut and high cut, at each corner frequency.
void for_each_steep_row(const std::function<void(const Steep_Design &, double fc, bool high_pass, const Row &)> &check)
{
    for (const Steep_Design &d : steep_designs) {
        for (double fc : steep_corners) {
            for (bool high_pass : {true, false}) {
                SCOPED_TRACE(std::string(d.name) + (high_pass ? " LC" : " HC") + " fc " + std::to_string(fc));
                check(d, fc, high_pass,
                      generate((high_pass ? LC_Filter_Response_Generator_Table
                                          : HC_Filter_Response_Generator_Table)[d.type], fc));
            }
        }
    }
}

TEST(CrossoverResponse, SteepDesignsFollowTheirAnaloguePrototypes)
{
    for_each_steep_row([](const Steep_Design &d, double fc, bool high_pass, const Row &r) {
        for (int i = 0; i < Freq_Response_Point_Count; ++i) {
            const double expected = design_dB(d, high_pass, fc, Freq_Response_X_Axis_Data[i]);
            // Relative, so the deep stop band a few hundred dB down counts alike.
            ASSERT_NEAR(r.v[i], expected, 1e-6 * std::max(1.0, std::fabs(expected))) << "point " << i;
        }
    });
}

// The pass band lies between the corner level and 0 dB, the stop band below it.
TEST(CrossoverResponse, SteepDesignsKeepTheirPassBandBoundsAndCutTheStopBand)
{
    for_each_steep_row([](const Steep_Design &d, double fc, bool high_pass, const Row &r) {
        for (int i = 0; i < Freq_Response_Point_Count; ++i) {
            const double f = Freq_Response_X_Axis_Data[i];
            if (high_pass ? f >= fc : f <= fc) {
                EXPECT_LE(r.v[i], 1e-9) << "point " << i;
                EXPECT_GE(r.v[i], d.dB_at_fc - Four_Decimals) << "point " << i;
            } else {
                EXPECT_LT(r.v[i], d.dB_at_fc) << "point " << i;
            }
        }
    });
}

}  // namespace
