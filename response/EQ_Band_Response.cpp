/*
 * Turns the user's settings for one EQ band into a response row. Except for the FIR designs, a
 * generator converts its dB, Hz, Q, slope or octave values into the five coefficients of one
 * second-order section and hands it to evaluate(), which fills the row. Sections are stored as b0,
 * b1, b2, a1, a2 with a0 already divided out. Where a level applies, it multiplies the b terms
 * only, which shifts the whole curve without changing its shape. The FIR generators write a flat
 * row, and no state is kept between calls.
 */
#include "EQ_Band_Response.h"

#include "Filter_Design.h"

#include <cmath>

using namespace filter_design;

namespace {

// dB to a linear amplitude factor: 0 dB gives 1, 20 dB gives 10, -20 dB gives 0.1.
double level_factor(double level_dB) { return std::pow(10.0, level_dB / 20.0); }

void evaluate(const Filter_Response_Section &s, double *row)
{
    voidFilter_Response_Sections_Evaluate(&s, 1, 1.0, row);
}

// Boosts or cuts around fc. Q must not be 0, as it divides alpha.
Filter_Response_Section peaking_eq(double gain_dB, double fc, double Q, double level_dB)
{
    const double w0 = dbFilter_Response_Omega(fc);
    const double cw = std::cos(w0);
    const double alpha = std::sin(w0) / (Q + Q);
    // The square root of the linear gain, hence 40 and not 20. It multiplies alpha in the
    // numerator and divides it in the denominator, so the gain at fc is a * a: for 12 dB, a is
    // about 1.995 and a * a about 3.98, which is 12 dB. At 0 dB both sides are equal and only the
    // level remains.
    const double a = std::pow(10.0, gain_dB / 40.0);
    const double g = level_factor(level_dB);
    const double a0 = 1.0 + alpha / a;
    return {(1.0 + alpha * a) / a0 * g, -2.0 * cw / a0 * g, (1.0 - alpha * a) / a0 * g,
            -2.0 * cw / a0, (1.0 - alpha / a) / a0};
}

enum Shelf_Side { Low_Side, High_Side };

// Shelf with gain a * a on its own side and 1 on the far side, before the level. At 0 dB gain a is
// 1, the b and a terms coincide and the curve is flat.
Filter_Response_Section shelf(Shelf_Side side, double gain_dB, double fc, double slope,
                              double level_dB)
{
    const double w0 = dbFilter_Response_Omega(fc);
    const double cw = std::cos(w0);
    const double a = std::pow(10.0, gain_dB / 40.0);
    const double g = level_factor(level_dB);
    // 2 sqrt(A) alpha in its slope form.
    const double r = std::sin(w0) * std::sqrt((a * a + 1.0) * (1.0 / slope - 1.0) + 2.0 * a);
    // With slope 1 the first term under the root vanishes and r is sin(w0) * sqrt(2a). Any slope
    // above 0 and up to 1 keeps the root's argument positive.
    double b0, b1, b2, a0, a1, a2;
    if (side == Low_Side) {
        b0 = a * ((a + 1.0) - (a - 1.0) * cw + r);
        b1 = 2.0 * a * ((a - 1.0) - (a + 1.0) * cw);
        b2 = a * ((a + 1.0) - (a - 1.0) * cw - r);
        a0 = (a + 1.0) + (a - 1.0) * cw + r;
        a1 = -2.0 * ((a - 1.0) + (a + 1.0) * cw);
        a2 = (a + 1.0) + (a - 1.0) * cw - r;
    } else {
        // The low shelf mirrored in frequency: cw changes sign throughout, and so do b1 and a1 as
        // a whole. A change to one branch needs its mirror in the other.
        b0 = a * ((a + 1.0) + (a - 1.0) * cw + r);
        b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * cw);
        b2 = a * ((a + 1.0) + (a - 1.0) * cw - r);
        a0 = (a + 1.0) - (a - 1.0) * cw + r;
        a1 = 2.0 * ((a - 1.0) - (a + 1.0) * cw);
        a2 = (a + 1.0) - (a - 1.0) * cw - r;
    }
    // Dividing by a0 brings the section to the form with a leading 1 in the denominator, the only
    // form it can hold.
    return {b0 / a0 * g, b1 / a0 * g, b2 / a0 * g, a1 / a0, a2 / a0};
}

// alpha of the band-pass and band-stop, from a bandwidth in octaves.
double bandwidth_alpha(double w0, double bandwidth)
{
    // w0 / sw makes up for the bilinear transform squeezing the band near the top of the range. It
    // needs w0 strictly between 0 and pi, where sw is not 0. At low fc the quotient is near 1, and
    // one octave gives sinh(0.3466) * sw, about 0.354 * sw, the same as a Q of 1.41.
    const double sw = std::sin(w0);
    return std::sinh(std::log(2.0) * 0.5 * bandwidth * w0 / sw) * sw;
}

enum Band_Kind { Band_Pass, Band_Stop };

// The band-pass (0 dB peak) and the band-stop share their denominator.
Filter_Response_Section bandwidth_section(Band_Kind kind, double fc, double bandwidth,
                                          double level_dB)
{
    const double w0 = dbFilter_Response_Omega(fc);
    const double cw = std::cos(w0);
    const double alpha = bandwidth_alpha(w0, bandwidth);
    const double g = level_factor(level_dB);
    const double a0 = 1.0 + alpha;
    if (kind == Band_Pass)
        return {alpha / a0 * g, 0.0, -alpha / a0 * g, -2.0 * cw / a0, (1.0 - alpha) / a0};
    // The numerator has its zeros on the unit circle at w0, so the response drops to nothing
    // exactly at fc. Far from fc it returns to the level.
    return {1.0 / a0 * g, -2.0 * cw / a0 * g, 1.0 / a0 * g, -2.0 * cw / a0, (1.0 - alpha) / a0};
}

double q_alpha(double w0, double Q) { return std::sin(w0) / (Q + Q); }

// The same as q_alpha with Q = 1 / sqrt(3), about 0.577.
double bessel_alpha(double w0) { return std::sin(w0) / (2.0 / std::sqrt(3.0)); }

}  // namespace

// The numerator is the denominator reversed, which gives magnitude 1 at every frequency. The row
// is therefore constant at gain_dB; fc and Q would show only in the phase.
void voidAll_Pass_Filter_Freq_Response_Y_Axis_Data_Generate(double gain_dB, double fc, double Q, Freq_Response_Row row)
{
    const double w0 = dbFilter_Response_Omega(fc);
    const double cw = std::cos(w0);
    const double alpha = q_alpha(w0, Q);
    const double g = std::pow(10.0, gain_dB / 20.0);
    const double a0 = 1.0 + alpha;
    evaluate({(1.0 - alpha) / a0 * g, -2.0 * cw / a0 * g, (1.0 + alpha) / a0 * g, -2.0 * cw / a0,
              (1.0 - alpha) / a0},
             row);
}

void voidParametric_Filter_Freq_Response_Y_Axis_Data_Generate(double gain_dB, double fc, double Q, double level_dB, Freq_Response_Row row)
{
    evaluate(peaking_eq(gain_dB, fc, Q, level_dB), row);
}

// Uses the same section as the parametric design, so equal arguments give equal rows.
void voidPeaking_Filter_Freq_Response_Y_Axis_Data_Generate(double gain_dB, double fc, double Q, double level_dB, Freq_Response_Row row)
{
    evaluate(peaking_eq(gain_dB, fc, Q, level_dB), row);
}

void voidLow_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate(double gain_dB, double fc, double slope, double level_dB, Freq_Response_Row row)
{
    evaluate(shelf(Low_Side, gain_dB, fc, slope, level_dB), row);
}

void voidHigh_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate(double gain_dB, double fc, double slope, double level_dB, Freq_Response_Row row)
{
    evaluate(shelf(High_Side, gain_dB, fc, slope, level_dB), row);
}

void voidGeneral_LP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double Q, double level_dB, Freq_Response_Row row)
{
    const double w0 = dbFilter_Response_Omega(fc);
    evaluate(cookbook_lpf(w0, q_alpha(w0, Q), level_factor(level_dB)), row);
}

void voidGeneral_HP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double Q, double level_dB, Freq_Response_Row row)
{
    const double w0 = dbFilter_Response_Omega(fc);
    evaluate(cookbook_hpf(w0, q_alpha(w0, Q), level_factor(level_dB)), row);
}

void voidGeneral_BP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double bandwidth, double level_dB, Freq_Response_Row row)
{
    evaluate(bandwidth_section(Band_Pass, fc, bandwidth, level_dB), row);
}

void voidGeneral_BS_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double bandwidth, double level_dB, Freq_Response_Row row)
{
    evaluate(bandwidth_section(Band_Stop, fc, bandwidth, level_dB), row);
}

// Relies on the default order and section of butterworth_alpha, whereas the crossovers pass both.
void voidButterWorth_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double level_dB, Freq_Response_Row row)
{
    const double w0 = dbFilter_Response_Omega(fc);
    evaluate(cookbook_hpf(w0, butterworth_alpha(w0), level_factor(level_dB)), row);
}

void voidButterWorth_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double level_dB, Freq_Response_Row row)
{
    const double w0 = dbFilter_Response_Omega(fc);
    evaluate(cookbook_lpf(w0, butterworth_alpha(w0), level_factor(level_dB)), row);
}

void voidBessel_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double level_dB, Freq_Response_Row row)
{
    const double w0 = dbFilter_Response_Omega(fc);
    evaluate(cookbook_hpf(w0, bessel_alpha(w0), level_factor(level_dB)), row);
}

void voidBessel_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double level_dB, Freq_Response_Row row)
{
    const double w0 = dbFilter_Response_Omega(fc);
    evaluate(cookbook_lpf(w0, bessel_alpha(w0), level_factor(level_dB)), row);
}

// The ripple is the caller's here, not the fixed 1 dB of the crossovers.
void voidChebyShev_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double ripple_dB, double level_dB, Freq_Response_Row row)
{
    evaluate(chebyshev_hpf(dbFilter_Response_Omega(fc), ripple_dB, level_factor(level_dB)), row);
}

void voidChebyShev_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double ripple_dB, double level_dB, Freq_Response_Row row)
{
    evaluate(chebyshev_lpf(dbFilter_Response_Omega(fc), ripple_dB, level_factor(level_dB)), row);
}

// A first-order low shelf and a first-order high shelf multiplied into one section.
void voidTone_Control_Filter_Freq_Response_Y_Axis_Data_Generate(double low_fc, double low_gain_dB, double high_fc, double high_gain_dB, Freq_Response_Row row)
{
    const double pi = Filter_Response_Pi;
    const double gl = std::pow(10.0, low_gain_dB / 20.0);
    const double gh = std::pow(10.0, high_gain_dB / 20.0);
    // Prewarps both corners for the bilinear transform. They must lie below half the sample rate,
    // where the tangent turns from positive to negative.
    const double kh = std::tan(pi * high_fc / Filter_Response_Sample_Rate);
    const double kl = std::tan(pi * low_fc / Filter_Response_Sample_Rate);
    // m / n equals gl and l / e equals gh, so the curve starts at low_gain_dB at the bottom and
    // ends at high_gain_dB at half the sample rate. With low_gain_dB = 20, gl is 10 and m / n = 11
    // / 1.1 = 10.
    const double m = 2.0 * kl / (1.0 / gl + 1.0);
    const double n = 2.0 * kl / (gl + 1.0);
    const double l = 2.0 / (1.0 / gh + 1.0);
    const double e = 2.0 / (gh + 1.0);
    // The a0 of the product, by which all five coefficients are divided. In the b terms the low
    // shelf enters with m - 1 leading and m + 1 trailing; the reverse order would give the same
    // magnitude.
    const double r = (e + kh) * (n + 1.0);
    evaluate({(m - 1.0) * (kh + l) / r,
              ((kh + l) * (m + 1.0) + (kh - l) * (m - 1.0)) / r,
              (m + 1.0) * (kh - l) / r,
              ((n - 1.0) * (e + kh) + (n + 1.0) * (kh - e)) / r,
              (kh - e) * (n - 1.0) / r},
             row);
}

void voidIIR_Coefficient_Filter_Freq_Response_Y_Axis_Data_Generate(double b0, double b1, double b2, double a1, double a2, Freq_Response_Row row)
{
    // Taken as given: the caller must already have divided by a0, and a1 and a2 carry the sign
    // they have in the denominator 1 + a1/z + a2/z^2.
    evaluate({b0, b1, b2, a1, a2}, row);
}

// Second-order notch whose -3 dB width is w0/Q.
void voidNotch_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double Q, double level_dB, Freq_Response_Row row)
{
    const double w0 = dbFilter_Response_Omega(fc);
    const double cw = std::cos(w0);
    // For w0 = pi/2 and Q = 1, e is 1 and t is 0.5, giving {0.5, 0, 0.5, 0, 0}: zero at w0 and 3
    // dB down at pi/4 and 3pi/4, a width of pi/2 = w0/Q.
    const double e = std::tan(w0 / Q * 0.5);
    const double t = 1.0 / (e + 1.0);
    const double g = level_factor(level_dB);
    evaluate({t * g, -2.0 * t * cw * g, t * g, -2.0 * t * cw, 2.0 * t - 1.0}, row);
}

// The parameters are unnamed because the row does not depend on them; they keep the signature in
// line with the header. The other FIR generators do the same.
void voidGeneral_FIR_HP_Filter_Freq_Response_Y_Axis_Data_Generate(double, double, Freq_Response_Row row)
{
    voidFilter_Response_Flat(row);
}

void voidGeneral_FIR_LP_Filter_Freq_Response_Y_Axis_Data_Generate(double, double, Freq_Response_Row row)
{
    voidFilter_Response_Flat(row);
}

void voidGeneral_FIR_BP_Filter_Freq_Response_Y_Axis_Data_Generate(double, double, double, Freq_Response_Row row)
{
    voidFilter_Response_Flat(row);
}

void voidGeneral_FIR_BS_Filter_Freq_Response_Y_Axis_Data_Generate(double, double, double, Freq_Response_Row row)
{
    voidFilter_Response_Flat(row);
}

void voidFIR_Table_Filter_Freq_Response_Y_Axis_Data_Generate(double, double, double, double, double, double,
                                                            double, double, double, double, Freq_Response_Row row)
{
    voidFilter_Response_Flat(row);
}
