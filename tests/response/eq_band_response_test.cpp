/*
 * Tests the EQ band generators, which write one decibel value per axis point into a row that the
 * caller supplies. Several tests bind a design's parameters in a lambda, let generate() run it
 * into a fresh Row and compare a few elements with figures derived by hand; one recomputes whole
 * rows from H(z) instead. Elements 0, 120 and 240 recur because they are 20 Hz, 640 Hz and 20 kHz,
 * the ends and the middle of the axis. The tests share no mutable state, so their order does not
 * matter.
 */
#include "EQ_Band_Response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>

namespace {

// For levels that follow exactly from the arguments, where only floating-point error may remain.
// Four_Decimals is half a unit in the fourth decimal, for expected values that were themselves
// rounded.
constexpr double Rounding = 1e-9;
constexpr double Four_Decimals = 0.5e-4;

// The array starts uninitialised, so a generator must fill it before max() or an element is read.
struct Row {
    double v[Freq_Response_Point_Count];
    double max() const { return *std::max_element(std::begin(v), std::end(v)); }
};

// Takes a callable that already holds the design's parameters, so generators with different
// argument lists can share this one path.
Row generate(const std::function<void(double *)> &g)
{
    Row r;
    g(r.v);
    return r;
}

// Element 120 is 640 Hz: every case below puts fc there.
constexpr double Fc = 640.0;

// An all-pass changes phase but not magnitude, so Q must leave no trace and the 3.5 dB gain is all
// that remains.
TEST(EQBandResponse, AllPassIsFlatAtItsGainForAnyQ)
{
    for (double q : {0.01, 0.707, 16.0}) {
        const Row r = generate([&](double *row) {
            voidAll_Pass_Filter_Freq_Response_Y_Axis_Data_Generate(3.5, Fc, q, row);
        });
        for (double v : r.v)
            ASSERT_NEAR(v, 3.5, Rounding) << "Q " << q;
    }
}

// At fc the bell adds its whole gain to the level, 6 - 3 = 3 dB. At the ends about 0.003 dB of the
// bell is left, hence -2.997 rather than -3.
TEST(EQBandResponse, ParametricAndPeakingAddGainAndLevelAtFcAndTendToTheLevel)
{
    const Row parametric = generate([](double *row) {
        voidParametric_Filter_Freq_Response_Y_Axis_Data_Generate(6.0, Fc, 1.41, -3.0, row);
    });
    const Row peaking = generate([](double *row) {
        voidPeaking_Filter_Freq_Response_Y_Axis_Data_Generate(6.0, Fc, 1.41, -3.0, row);
    });
    EXPECT_NEAR(parametric.v[120], 3.0, Rounding);
    EXPECT_NEAR(parametric.v[0], -2.997, 0.0005);
    EXPECT_NEAR(parametric.v[240], -2.997, 0.0005);
    // Exact equality is intended: for the same arguments both generators must give identical
    // doubles, not merely close ones.
    for (int i = 0; i < Freq_Response_Point_Count; ++i)
        ASSERT_EQ(parametric.v[i], peaking.v[i]) << "point " << i;
}

TEST(EQBandResponse, ShelvesGiveHalfTheGainAtFcAndTheFullGainInTheShelf)
{
    struct Case {
        const char *what;
        void (*g)(double, double, double, double, Freq_Response_Row);
        double gain, slope, level;
        double at_0, at_fc, at_240;
        double about;   // how close the ends come to the shelf levels
    };
    // With gain -12 and level 5, the corner is 5 - 12 / 2 = -1 dB, the shelf end is 5 - 12 = -7 dB
    // and the other end stays at 5 dB. Low and high shelf swap the two ends.
    const Case cases[] = {
        {"low shelf +12", voidLow_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate, 12.0, 1.0, 0.0, 12.0, 6.0, 0.0, 0.01},
        {"high shelf +12", voidHigh_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate, 12.0, 1.0, 0.0, 0.0, 6.0, 12.0, 0.01},
        {"low shelf -12, level 5", voidLow_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate, -12.0, 1.0, 5.0, -7.0, -1.0, 5.0, 0.01},
        {"high shelf -12, level 5", voidHigh_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate, -12.0, 1.0, 5.0, 5.0, -1.0, -7.0, 0.01},
    };
    for (const Case &c : cases) {
        Row r;
        c.g(c.gain, Fc, c.slope, c.level, r.v);
        EXPECT_NEAR(r.v[120], c.at_fc, Rounding) << c.what;
        EXPECT_NEAR(r.v[0], c.at_0, c.about) << c.what;
        EXPECT_NEAR(r.v[240], c.at_240, c.about) << c.what;
    }
}

// Designs whose value at fc follows from the design alone.
TEST(EQBandResponse, LevelAtFc)
{
    struct Case {
        const char *what;
        std::function<void(double *)> g;
        double dB;
        double tolerance;
    };
    // At fc a general high or low pass has magnitude Q, so 1.41 gives 20 log10(1.41) = 2.9844 dB,
    // and level 2 lifts that to 4.9844. Butterworth gives 1/sqrt(2), Bessel 1/sqrt(3), and
    // Chebyshev sits one ripple below its level: 1 - 0.5 = 0.5 dB. The band pass shows its level
    // whatever the bandwidth.
    const Case cases[] = {
        {"General HP, Q 1.41", [](double *r) { voidGeneral_HP_Filter_Freq_Response_Y_Axis_Data_Generate(Fc, 1.41, 0.0, r); }, 2.9844, Four_Decimals},
        {"General LP, Q 1.41, level 2", [](double *r) { voidGeneral_LP_Filter_Freq_Response_Y_Axis_Data_Generate(Fc, 1.41, 2.0, r); }, 4.9844, Four_Decimals},
        {"General BP, 1.41 octaves, level -2", [](double *r) { voidGeneral_BP_Filter_Freq_Response_Y_Axis_Data_Generate(Fc, 1.41, -2.0, r); }, -2.0, Rounding},
        {"Butterworth HP", [](double *r) { voidButterWorth_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate(Fc, 0.0, r); }, -3.0103, Four_Decimals},
        {"Butterworth LP, level 1", [](double *r) { voidButterWorth_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(Fc, 1.0, r); }, -2.0103, Four_Decimals},
        {"Bessel HP", [](double *r) { voidBessel_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate(Fc, 0.0, r); }, -4.7712, Four_Decimals},
        {"Bessel LP, level 1.5", [](double *r) { voidBessel_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(Fc, 1.5, r); }, -3.2712, Four_Decimals},
        {"Chebyshev HP, ripple 3", [](double *r) { voidChebyShev_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate(Fc, 3.0, 0.0, r); }, -3.0, Rounding},
        {"Chebyshev LP, ripple 0.5, level 1", [](double *r) { voidChebyShev_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(Fc, 0.5, 1.0, r); }, 0.5, Rounding},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(generate(c.g).v[120], c.dB, c.tolerance) << c.what;
}

TEST(EQBandResponse, BandPassPeaksAtItsLevel)
{
    const Row r = generate([](double *row) {
        voidGeneral_BP_Filter_Freq_Response_Y_Axis_Data_Generate(Fc, 1.41, -2.0, row);
    });
    // max_element returns the first of equal maxima, so a flat top starting before element 120
    // would fail as well.
    EXPECT_EQ(std::max_element(std::begin(r.v), std::end(r.v)) - std::begin(r.v), 120);
}

// A second-order Chebyshev ripples between its level minus the ripple and the level itself. The
// peak may touch the level, so the bound allows for rounding.
TEST(EQBandResponse, ChebyshevNeverRisesAboveItsLevel)
{
    for (double ripple : {0.1, 3.0, 10.0}) {
        for (double fc : {20.0, 640.0, 20000.0}) {
            Row hp, lp;
            voidChebyShev_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate(fc, ripple, 2.0, hp.v);
            voidChebyShev_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(fc, ripple, 2.0, lp.v);
            EXPECT_LE(hp.max(), 2.0 + Rounding) << "HP ripple " << ripple << " fc " << fc;
            EXPECT_LE(lp.max(), 2.0 + Rounding) << "LP ripple " << ripple << " fc " << fc;
        }
    }
}

// A zero on an axis point: deepest there, finite, the ends at the level.
TEST(EQBandResponse, NotchesCentredOnAnAxisPointAreDeepButFinite)
{
    struct Case {
        const char *what;
        std::function<void(double *)> g;
    };
    const Case cases[] = {
        {"Notch", [](double *r) { voidNotch_Filter_Freq_Response_Y_Axis_Data_Generate(Fc, 2.0, -4.0, r); }},
        {"General BS", [](double *r) { voidGeneral_BS_Filter_Freq_Response_Y_Axis_Data_Generate(Fc, 0.5, -4.0, r); }},
    };
    for (const Case &c : cases) {
        Row r = generate(c.g);
        // An exact zero at this point would make the logarithm minus infinity, so finiteness is
        // checked before the value is used.
        ASSERT_TRUE(std::isfinite(r.v[120])) << c.what;
        const double centre = r.v[120];
        r.v[120] = -1e9;
        EXPECT_LT(centre, r.max() - 100.0) << c.what;   // far below every other element
        EXPECT_LT(centre, -150.0) << c.what;
        EXPECT_NEAR(r.v[0], -4.0, 0.01) << c.what;
        EXPECT_NEAR(r.v[240], -4.0, 0.01) << c.what;
    }
}

TEST(EQBandResponse, ToneControlShelvesTheEndsOfTheBand)
{
    Row flat, tilt;
    voidTone_Control_Filter_Freq_Response_Y_Axis_Data_Generate(500.0, 0.0, 5000.0, 0.0, flat.v);
    // The arguments are low corner, low gain, high corner, high gain. The axis ends lie close
    // enough to the shelves to show most of each gain: 5.72 of 6 dB at 20 Hz and -5.61 of -6 dB at
    // 20 kHz.
    voidTone_Control_Filter_Freq_Response_Y_Axis_Data_Generate(100.0, 6.0, 5000.0, -6.0, tilt.v);
    for (double v : flat.v)
        ASSERT_NEAR(v, 0.0, Rounding);
    EXPECT_NEAR(tilt.v[0], 5.72, 0.005);
    EXPECT_NEAR(tilt.v[240], -5.61, 0.005);
}

TEST(EQBandResponse, IIRCoefficientsAreTheSectionItself)
{
    Row unity, half, zero, pole;
    // The coefficients go in as b0, b1, b2, a1, a2. With b0 alone the section is a plain gain, so
    // its value is the same at each point: 1 gives exactly 0 dB and 0.5 gives -6.0206 dB.
    voidIIR_Coefficient_Filter_Freq_Response_Y_Axis_Data_Generate(1, 0, 0, 0, 0, unity.v);
    voidIIR_Coefficient_Filter_Freq_Response_Y_Axis_Data_Generate(0.5, 0, 0, 0, 0, half.v);
    voidIIR_Coefficient_Filter_Freq_Response_Y_Axis_Data_Generate(0, 0, 0, 0, 0, zero.v);
    voidIIR_Coefficient_Filter_Freq_Response_Y_Axis_Data_Generate(1, 0, 0, -0.5, 0, pole.v);
    for (int i = 0; i < Freq_Response_Point_Count; ++i) {
        ASSERT_EQ(unity.v[i], 0.0) << "point " << i;
        ASSERT_NEAR(half.v[i], -6.0206, Four_Decimals) << "point " << i;
        ASSERT_EQ(zero.v[i], -200.0) << "point " << i;   // the floor, never -infinity
    }
    // a1 enters the denominator with a plus sign: 1 / (1 - 0.5) at DC is +6.02 dB.
    EXPECT_NEAR(pole.v[0], 6.02, 0.005);
}

// Each coefficient in its own place, checked against H(z) evaluated directly.
TEST(EQBandResponse, IIRCoefficientsTakeTheirArgumentPlaces)
{
    struct Case { double b0, b1, b2, a1, a2; };
    // The values are unequal within a case, and three cases set a single coefficient besides b0,
    // so swapped arguments would change the curve. No numerator vanishes on the axis, which
    // matters because the direct formula below has no floor.
    const Case cases[] = {
        {1.0, 0.0, 0.5, 0.0, 0.0}, {1.0, 0.0, 0.0, 0.0, -0.5}, {0.5, 0.25, 0.0, 0.0, 0.0},
        {1.0, 0.0, 0.0, 0.3, 0.0}, {0.9, -0.3, 0.2, -0.4, 0.1},
    };
    for (const Case &c : cases) {
        Row r;
        voidIIR_Coefficient_Filter_Freq_Response_Y_Axis_Data_Generate(c.b0, c.b1, c.b2, c.a1, c.a2, r.v);
        for (int i = 0; i < Freq_Response_Point_Count; ++i) {
            // Angle per sample at a rate of 192000 Hz; the top of the axis, 20000 Hz, gives about
            // 0.654 rad.
            const double w = 2.0 * 3.141592653589793 * Freq_Response_X_Axis_Data[i] / 192000.0;
            // This is z to the power -1 on the unit circle, hence the negative angle.
            const std::complex<double> z1 = std::polar(1.0, -w);
            const std::complex<double> h = (c.b0 + c.b1 * z1 + c.b2 * z1 * z1) /
                                           (1.0 + c.a1 * z1 + c.a2 * z1 * z1);
            ASSERT_NEAR(r.v[i], 20.0 * std::log10(std::abs(h)), 1e-9)
                << c.b0 << " " << c.b1 << " " << c.b2 << " " << c.a1 << " " << c.a2 << ", point " << i;
        }
    }
}

TEST(EQBandResponse, FIRDesignsAreFlatWhateverTheLevel)
{
    const std::function<void(double *)> generators[] = {
        [](double *r) { voidGeneral_FIR_HP_Filter_Freq_Response_Y_Axis_Data_Generate(Fc, 9.0, r); },
        [](double *r) { voidGeneral_FIR_LP_Filter_Freq_Response_Y_Axis_Data_Generate(Fc, -9.0, r); },
        [](double *r) { voidGeneral_FIR_BP_Filter_Freq_Response_Y_Axis_Data_Generate(Fc, 2.0, 9.0, r); },
        [](double *r) { voidGeneral_FIR_BS_Filter_Freq_Response_Y_Axis_Data_Generate(Fc, 2.0, -9.0, r); },
        [](double *r) { voidFIR_Table_Filter_Freq_Response_Y_Axis_Data_Generate(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, r); },
    };
    for (const auto &g : generators) {
        Row r;
        // Filling the row with 3.0 first makes a generator that writes nothing, or only part of
        // the row, fail the comparison with 0. That is why generate() is not used here.
        std::fill(std::begin(r.v), std::end(r.v), 3.0);
        g(r.v);
        for (double v : r.v)
            ASSERT_EQ(v, 0.0);
    }
}

}  // namespace
