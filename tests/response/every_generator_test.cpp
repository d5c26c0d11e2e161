// What holds for every one of the forty-one generators.
#include "Crossover_Response.h"
#include "EQ_Band_Response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// One entry per generator call, with its arguments already bound, so the test can run generators
// of differing signatures through one shape: a pointer to a row that the call fills.
struct Generator {
    // Goes into the failure messages. It is a bare pointer, which works because each entry is
    // given a string literal.
    const char *name;
    std::function<void(double *)> call;
};

// Arguments at the edges of what the editors and the decoder let into the store.
std::vector<Generator> all_generators(double fc)
{
    // The entries add up to the 41 that the test asserts: nine types of LC and of HC make 18, and
    // the single calls below make 23. A generator added or removed here needs that number changed
    // too.
    std::vector<Generator> g;
    for (int type = 0; type < 9; ++type) {
        // The captures are by value because the lambda runs after this loop and function have
        // ended; a reference to type or fc would dangle. All nine types share one name, so use the
        // order to tell them apart: LC type 3 is entry 6 and HC type 3 is entry 7.
        g.push_back({"LC", [=](double *r) { LC_Filter_Response_Generator_Table[type](fc, r); }});
        g.push_back({"HC", [=](double *r) { HC_Filter_Response_Generator_Table[type](fc, r); }});
    }
    g.push_back({"All Pass", [=](double *r) { voidAll_Pass_Filter_Freq_Response_Y_Axis_Data_Generate(-15, fc, 0.01, r); }});
    // Parametric takes gain, frequency, Q and level in that order. Neighbouring calls swap
    // extremes, here +12 with Q 16 and below -12 with Q 0.01, so high and low ends are both met
    // without trying each combination.
    g.push_back({"Parametric", [=](double *r) { voidParametric_Filter_Freq_Response_Y_Axis_Data_Generate(12, fc, 16, -15, r); }});
    g.push_back({"Peaking", [=](double *r) { voidPeaking_Filter_Freq_Response_Y_Axis_Data_Generate(-12, fc, 0.01, 15, r); }});
    g.push_back({"Low shelf", [=](double *r) { voidLow_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate(12, fc, 2, 0, r); }});
    g.push_back({"High shelf", [=](double *r) { voidHigh_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate(-12, fc, 0.01, 0, r); }});
    g.push_back({"General LP", [=](double *r) { voidGeneral_LP_Filter_Freq_Response_Y_Axis_Data_Generate(fc, 16, 0, r); }});
    g.push_back({"General HP", [=](double *r) { voidGeneral_HP_Filter_Freq_Response_Y_Axis_Data_Generate(fc, 0.01, 0, r); }});
    // The second argument of the band pass and band stop calls is a width in octaves, not a Q as
    // in the two calls above.
    g.push_back({"General BP", [=](double *r) { voidGeneral_BP_Filter_Freq_Response_Y_Axis_Data_Generate(fc, 10, 0, r); }});
    g.push_back({"General BS", [=](double *r) { voidGeneral_BS_Filter_Freq_Response_Y_Axis_Data_Generate(fc, 0.01, 0, r); }});
    g.push_back({"Butterworth HP", [=](double *r) { voidButterWorth_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate(fc, 15, r); }});
    g.push_back({"Butterworth LP", [=](double *r) { voidButterWorth_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(fc, -15, r); }});
    g.push_back({"Bessel HP", [=](double *r) { voidBessel_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate(fc, 0, r); }});
    g.push_back({"Bessel LP", [=](double *r) { voidBessel_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(fc, 0, r); }});
    g.push_back({"Chebyshev HP", [=](double *r) { voidChebyShev_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate(fc, 10, 0, r); }});
    g.push_back({"Chebyshev LP", [=](double *r) { voidChebyShev_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(fc, 0.1, 0, r); }});
    // Both corner frequencies get the same fc with opposite gains, so the bass and treble parts
    // meet at one point.
    g.push_back({"Tone", [=](double *r) { voidTone_Control_Filter_Freq_Response_Y_Axis_Data_Generate(fc, 12, fc, -12, r); }});
    // Takes no corner frequency, so the test's five passes repeat this same call; the FIR table
    // entry below does likewise.
    g.push_back({"IIR", [=](double *r) { voidIIR_Coefficient_Filter_Freq_Response_Y_Axis_Data_Generate(1, 0, 0, 0, 0, r); }});
    g.push_back({"Notch", [=](double *r) { voidNotch_Filter_Freq_Response_Y_Axis_Data_Generate(fc, 16, 0, r); }});
    g.push_back({"FIR HP", [=](double *r) { voidGeneral_FIR_HP_Filter_Freq_Response_Y_Axis_Data_Generate(fc, 0, r); }});
    g.push_back({"FIR LP", [=](double *r) { voidGeneral_FIR_LP_Filter_Freq_Response_Y_Axis_Data_Generate(fc, 0, r); }});
    g.push_back({"FIR BP", [=](double *r) { voidGeneral_FIR_BP_Filter_Freq_Response_Y_Axis_Data_Generate(fc, 1, 0, r); }});
    g.push_back({"FIR BS", [=](double *r) { voidGeneral_FIR_BS_Filter_Freq_Response_Y_Axis_Data_Generate(fc, 1, 0, r); }});
    // All ten arguments are zero, and the row must still be finite: a plain logarithm of a zero
    // magnitude would give minus infinity and fail the test.
    g.push_back({"FIR table", [=](double *r) { voidFIR_Table_Filter_Freq_Response_Y_Axis_Data_Generate(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, r); }});
    return g;
}

TEST(EveryGenerator, OverwritesTheWholeRowWithFiniteValuesAcrossTheFrequencyRange)
{
    // The two ends of the axis, the points next to them (1 and 239), and 1000 Hz, which falls
    // between two points.
    for (double fc : {20.0, 20.6, 1000.0, 19897.0, 20000.0}) {
        const std::vector<Generator> generators = all_generators(fc);
        ASSERT_EQ(generators.size(), 41u);
        for (const Generator &g : generators) {
            // One guard cell on each side of the row. The generator gets row + 1, so axis point 0
            // is row[1] and the last guard is row[Freq_Response_Point_Count + 1].
            double row[Freq_Response_Point_Count + 2];
            for (double &v : row)
                v = 12345.0;
            g.call(row + 1);
            EXPECT_EQ(row[0], 12345.0) << g.name << " wrote before the row";
            EXPECT_EQ(row[Freq_Response_Point_Count + 1], 12345.0) << g.name << " wrote past the row";
            for (int i = 1; i <= Freq_Response_Point_Count; ++i) {
                // A cell still holding the filler was never written. NaN passes this check because
                // it differs from everything, which is why the finite check follows. Either
                // failure ends the whole test, so later generators and frequencies are not run.
                ASSERT_NE(row[i], 12345.0) << g.name << " fc " << fc << " left point " << i - 1;
                ASSERT_TRUE(std::isfinite(row[i])) << g.name << " fc " << fc << " point " << i - 1;
            }
        }
    }
}

}  // namespace
