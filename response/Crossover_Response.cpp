#include "Crossover_Response.h"

#include "Filter_Design.h"

#include <cmath>

using namespace filter_design;

namespace {

enum Pass { Low_Pass, High_Pass };

void butterworth_12dB(double fc, Pass pass, double multiplicity, double *row)
{
    const double w0 = dbFilter_Response_Omega(fc);
    const double alpha = butterworth_alpha(w0);
    const Filter_Response_Section s[1] = {pass == High_Pass ? cookbook_hpf(w0, alpha, 1.0)
                                                            : cookbook_lpf(w0, alpha, 1.0)};
    voidFilter_Response_Sections_Evaluate(s, 1, multiplicity, row);
}

// Fourth-order Butterworth as two cookbook sections, Q = 1/(2 sin(pi/8)) and 1/(2 sin(3pi/8)).
void butterworth_24dB(double fc, Pass pass, double multiplicity, double *row)
{
    const double pi = Filter_Response_Pi;
    const double w0 = dbFilter_Response_Omega(fc);
    const double alpha1 = std::sin(w0) * std::sin(pi * 0.25 * 0.5);
    const double alpha2 = std::sin(w0) * std::sin(pi * 0.25 * 1.5);
    Filter_Response_Section s[2];
    if (pass == High_Pass) {
        s[0] = cookbook_hpf(w0, alpha1, 1.0);
        s[1] = cookbook_hpf(w0, alpha2, 1.0);
    } else {
        s[0] = cookbook_lpf(w0, alpha1, 1.0);
        s[1] = cookbook_lpf(w0, alpha2, 1.0);
    }
    voidFilter_Response_Sections_Evaluate(s, 2, multiplicity, row);
}

void chebyshev_12dB(double fc, Pass pass, double *row)
{
    const double w0 = dbFilter_Response_Omega(fc);
    const Filter_Response_Section s[1] = {pass == High_Pass ? chebyshev_hpf(w0, 1.0, 1.0)
                                                            : chebyshev_lpf(w0, 1.0, 1.0)};
    voidFilter_Response_Sections_Evaluate(s, 1, 1.0, row);
}

// First-order Butterworth section, counted twice.
void linkwitz_riley_12dB(double fc, Pass pass, double *row)
{
    const double w0 = dbFilter_Response_Omega(fc);
    const double sw = std::sin(w0);
    const double cw = std::cos(w0);
    const double d = sw + cw + 1.0;
    Filter_Response_Section s[1];
    if (pass == High_Pass) {
        const double b0 = (1.0 + cw) / d;
        s[0] = {b0, -b0, 0.0, (sw - cw - 1.0) / d, 0.0};
    } else {
        s[0] = {sw / d, sw / d, 0.0, (sw - cw - 1.0) / d, 0.0};
    }
    voidFilter_Response_Sections_Evaluate(s, 1, 2.0, row);
}

}  // namespace

void voidButterWorth_12dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count])
{
    butterworth_12dB(fc, High_Pass, 1.0, row);
}

void voidButterWorth_12dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count])
{
    butterworth_12dB(fc, Low_Pass, 1.0, row);
}

void voidButterWorth_24dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count])
{
    butterworth_24dB(fc, High_Pass, 1.0, row);
}

void voidButterWorth_24dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count])
{
    butterworth_24dB(fc, Low_Pass, 1.0, row);
}

void voidButterWorth_48dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(double, double row[Freq_Response_Point_Count])
{
    voidFilter_Response_Flat(row);
}

void voidButterWorth_48dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(double, double row[Freq_Response_Point_Count])
{
    voidFilter_Response_Flat(row);
}

void voidChebyShev_12dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count])
{
    chebyshev_12dB(fc, High_Pass, row);
}

void voidChebyShev_12dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count])
{
    chebyshev_12dB(fc, Low_Pass, row);
}

void voidChebyShev_24dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(double, double row[Freq_Response_Point_Count])
{
    voidFilter_Response_Flat(row);
}

void voidChebyShev_24dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(double, double row[Freq_Response_Point_Count])
{
    voidFilter_Response_Flat(row);
}

void voidChebyShev_48dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(double, double row[Freq_Response_Point_Count])
{
    voidFilter_Response_Flat(row);
}

void voidChebyShev_48dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(double, double row[Freq_Response_Point_Count])
{
    voidFilter_Response_Flat(row);
}

void voidLinkwitz_Riley_12dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count])
{
    linkwitz_riley_12dB(fc, High_Pass, row);
}

void voidLinkwitz_Riley_12dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count])
{
    linkwitz_riley_12dB(fc, Low_Pass, row);
}

void voidLinkwitz_Riley_24dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count])
{
    butterworth_12dB(fc, High_Pass, 2.0, row);
}

void voidLinkwitz_Riley_24dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count])
{
    butterworth_12dB(fc, Low_Pass, 2.0, row);
}

void voidLinkwitz_Riley_48dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count])
{
    butterworth_24dB(fc, High_Pass, 2.0, row);
}

void voidLinkwitz_Riley_48dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count])
{
    butterworth_24dB(fc, Low_Pass, 2.0, row);
}

const Crossover_Response_Generator LC_Filter_Response_Generator_Table[9] = {
    voidButterWorth_12dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate,
    voidButterWorth_24dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate,
    voidButterWorth_48dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate,
    voidChebyShev_12dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate,
    voidChebyShev_24dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate,
    voidChebyShev_48dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate,
    voidLinkwitz_Riley_12dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate,
    voidLinkwitz_Riley_24dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate,
    voidLinkwitz_Riley_48dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate,
};

const Crossover_Response_Generator HC_Filter_Response_Generator_Table[9] = {
    voidButterWorth_12dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate,
    voidButterWorth_24dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate,
    voidButterWorth_48dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate,
    voidChebyShev_12dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate,
    voidChebyShev_24dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate,
    voidChebyShev_48dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate,
    voidLinkwitz_Riley_12dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate,
    voidLinkwitz_Riley_24dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate,
    voidLinkwitz_Riley_48dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate,
};
