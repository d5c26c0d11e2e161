// Rows checked against designs computed once with SciPy (make_reference.py).
#include "Crossover_Response.h"
#include "EQ_Band_Response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "response_reference.inc"

namespace {

// Pairs a generator call with the row it has to reproduce.
struct Case {
    const char *name;
    std::function<void(double *)> generate;
    // A bare pointer carries no length, so the table behind it must hold at least
    // Freq_Response_Point_Count values, in axis order.
    const double *reference;
};

// The arguments are written out three times, in the label, in the call and in the reference's
// name, and must be changed together. In the reference names m stands for minus and p for the
// decimal point: Ref_Low_Shelf_m8_300_0p5_2 belongs to the call with -8, 300, 0.5 and 2. New
// arguments also need a newly computed row, since the old one describes another filter. The
// lambdas capture nothing, so the table depends on no state from a test.
const Case cases[] = {
    {"Butterworth 12 dB LC 1 kHz", [](double *r) { voidButterWorth_12dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(1000, r); }, Ref_ButterWorth_12dB_LC_1000},
    {"Butterworth 12 dB HC 1 kHz", [](double *r) { voidButterWorth_12dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(1000, r); }, Ref_ButterWorth_12dB_HC_1000},
    {"Butterworth 24 dB LC 250 Hz", [](double *r) { voidButterWorth_24dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(250, r); }, Ref_ButterWorth_24dB_LC_250},
    {"Butterworth 24 dB HC 8 kHz", [](double *r) { voidButterWorth_24dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(8000, r); }, Ref_ButterWorth_24dB_HC_8000},
    {"Chebyshev 12 dB LC 2 kHz", [](double *r) { voidChebyShev_12dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(2000, r); }, Ref_ChebyShev_12dB_LC_2000},
    {"Chebyshev 12 dB HC 2 kHz", [](double *r) { voidChebyShev_12dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(2000, r); }, Ref_ChebyShev_12dB_HC_2000},
    {"Butterworth 48 dB LC 200 Hz", [](double *r) { voidButterWorth_48dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(200, r); }, Ref_ButterWorth_48dB_LC_200},
    {"Butterworth 48 dB HC 12 kHz", [](double *r) { voidButterWorth_48dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(12000, r); }, Ref_ButterWorth_48dB_HC_12000},
    {"Chebyshev 24 dB LC 80 Hz", [](double *r) { voidChebyShev_24dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(80, r); }, Ref_ChebyShev_24dB_LC_80},
    {"Chebyshev 24 dB HC 5 kHz", [](double *r) { voidChebyShev_24dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(5000, r); }, Ref_ChebyShev_24dB_HC_5000},
    {"Chebyshev 48 dB LC 1 kHz", [](double *r) { voidChebyShev_48dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(1000, r); }, Ref_ChebyShev_48dB_LC_1000},
    {"Chebyshev 48 dB HC 300 Hz", [](double *r) { voidChebyShev_48dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(300, r); }, Ref_ChebyShev_48dB_HC_300},
    {"Linkwitz-Riley 12 dB LC 3 kHz", [](double *r) { voidLinkwitz_Riley_12dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(3000, r); }, Ref_Linkwitz_Riley_12dB_LC_3000},
    {"Linkwitz-Riley 12 dB HC 3 kHz", [](double *r) { voidLinkwitz_Riley_12dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(3000, r); }, Ref_Linkwitz_Riley_12dB_HC_3000},
    {"Linkwitz-Riley 24 dB LC 120 Hz", [](double *r) { voidLinkwitz_Riley_24dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(120, r); }, Ref_Linkwitz_Riley_24dB_LC_120},
    {"Linkwitz-Riley 48 dB HC 20 Hz", [](double *r) { voidLinkwitz_Riley_48dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(20, r); }, Ref_Linkwitz_Riley_48dB_HC_20},
    {"Linkwitz-Riley 48 dB LC 15 kHz", [](double *r) { voidLinkwitz_Riley_48dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(15000, r); }, Ref_Linkwitz_Riley_48dB_LC_15000},
    {"All Pass -4 dB 700 Hz Q 2", [](double *r) { voidAll_Pass_Filter_Freq_Response_Y_Axis_Data_Generate(-4, 700, 2, r); }, Ref_All_Pass_m4_700_2},
    {"Parametric +9 dB 1.2 kHz Q 4 level -1", [](double *r) { voidParametric_Filter_Freq_Response_Y_Axis_Data_Generate(9, 1200, 4, -1, r); }, Ref_Parametric_9_1200_4_m1},
    {"Low shelf -8 dB 300 Hz S 0.5 level 2", [](double *r) { voidLow_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate(-8, 300, 0.5, 2, r); }, Ref_Low_Shelf_m8_300_0p5_2},
    {"High shelf +10 dB 4 kHz S 2", [](double *r) { voidHigh_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate(10, 4000, 2, 0, r); }, Ref_High_Shelf_10_4000_2_0},
    {"General LP 900 Hz Q 3 level 1", [](double *r) { voidGeneral_LP_Filter_Freq_Response_Y_Axis_Data_Generate(900, 3, 1, r); }, Ref_General_LP_900_3_1},
    {"General HP 150 Hz Q 0.3 level -2", [](double *r) { voidGeneral_HP_Filter_Freq_Response_Y_Axis_Data_Generate(150, 0.3, -2, r); }, Ref_General_HP_150_0p3_m2},
    {"General BP 2.5 kHz 0.7 octaves", [](double *r) { voidGeneral_BP_Filter_Freq_Response_Y_Axis_Data_Generate(2500, 0.7, 0, r); }, Ref_General_BP_2500_0p7_0},
    {"General BS 477 Hz 2 octaves level 3", [](double *r) { voidGeneral_BS_Filter_Freq_Response_Y_Axis_Data_Generate(477, 2, 3, r); }, Ref_General_BS_477_2_3},
    {"Bessel LP 10 kHz", [](double *r) { voidBessel_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(10000, 0, r); }, Ref_Bessel_LP_10000_0},
    {"Chebyshev HP 500 Hz ripple 3", [](double *r) { voidChebyShev_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate(500, 3, 0, r); }, Ref_ChebyShev_2nd_HP_500_3_0},
    {"Chebyshev LP 12 kHz ripple 0.5 level 1", [](double *r) { voidChebyShev_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(12000, 0.5, 1, r); }, Ref_ChebyShev_2nd_LP_12000_0p5_1},
    {"Tone 100 Hz +6 / 5 kHz -6", [](double *r) { voidTone_Control_Filter_Freq_Response_Y_Axis_Data_Generate(100, 6, 5000, -6, r); }, Ref_Tone_Control_100_6_5000_m6},
    {"Tone 300 Hz -9 / 2 kHz +4", [](double *r) { voidTone_Control_Filter_Freq_Response_Y_Axis_Data_Generate(300, -9, 2000, 4, r); }, Ref_Tone_Control_300_m9_2000_4},
    {"Notch 1 kHz Q 5 level -2", [](double *r) { voidNotch_Filter_Freq_Response_Y_Axis_Data_Generate(1000, 5, -2, r); }, Ref_Notch_1000_5_m2},
};

// Checks the values themselves. The test over all generators asks only for complete, finite rows,
// so a wrong sign or a swapped coefficient could pass there but shows up here.
TEST(ResponseReference, RowsAgreeWithIndependentDesigns)
{
    for (const Case &c : cases) {
        // Left uninitialised, so the comparison relies on the generator writing every point.
        double row[Freq_Response_Point_Count];
        c.generate(row);
        // The tolerance grows with the level: a reference of -400 dB allows 4e-5 dB, while
        // anything between -1 and 1 dB allows 1e-7. Without that lower bound of 1.0, a reference
        // of exactly 0 dB would leave no room for rounding at all.
        for (int i = 0; i < Freq_Response_Point_Count; ++i) {
            // Relative, so the deep stop bands of the steep designs count alike.
            const double tolerance = 1e-7 * std::max(1.0, std::fabs(c.reference[i]));
            // A NaN in the row fails too, since its difference is not within any tolerance. The
            // first mismatch ends the test, so the cases after it in the table stay unchecked
            // until it is resolved. To find the frequency, look up the printed point in
            // Freq_Response_X_Axis_Data: point 120 is 640 Hz.
            ASSERT_NEAR(row[i], c.reference[i], tolerance) << c.name << ", point " << i;
        }
    }
}

}  // namespace
