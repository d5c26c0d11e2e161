#include "Freq_Response.h"

#include <cmath>

namespace {

// sin/cos of w and 2w at every axis point; the axis never changes, so they are
// worked out once instead of four times per point on every curve redraw.
struct Axis_Trig {
    double cos_w[Freq_Response_Point_Count];
    double sin_w[Freq_Response_Point_Count];
    double cos_2w[Freq_Response_Point_Count];
    double sin_2w[Freq_Response_Point_Count];
};

Axis_Trig make_axis_trig()
{
    Axis_Trig t{};
    for (int i = 0; i < Freq_Response_Point_Count; ++i) {
        const double w = dbFilter_Response_Omega(Freq_Response_X_Axis_Data[i]);
        t.cos_w[i] = std::cos(w);
        t.sin_w[i] = std::sin(w);
        t.cos_2w[i] = std::cos(2.0 * w);
        t.sin_2w[i] = std::sin(2.0 * w);
    }
    return t;
}

const Axis_Trig &axis_trig()
{
    static const Axis_Trig t = make_axis_trig();
    return t;
}

}  // namespace

double dbFilter_Response_Omega(double freq_Hz)
{
    const double pi = Filter_Response_Pi;
    return (pi + pi) * freq_Hz / Filter_Response_Sample_Rate;
}

void voidFilter_Response_Sections_Evaluate(const Filter_Response_Section *sections,
                                           int sectionCount, double multiplicity,
                                           double row[Freq_Response_Point_Count])
{
    const Axis_Trig &t = axis_trig();
    for (int i = 0; i < Freq_Response_Point_Count; ++i) {
        double sum_dB = 0.0;
        for (int k = 0; k < sectionCount; ++k) {
            const Filter_Response_Section &s = sections[k];
            const double nr = s.b0 + s.b1 * t.cos_w[i] + s.b2 * t.cos_2w[i];
            const double ni = s.b1 * t.sin_w[i] + s.b2 * t.sin_2w[i];
            const double dr = 1.0 + s.a1 * t.cos_w[i] + s.a2 * t.cos_2w[i];
            const double di = s.a1 * t.sin_w[i] + s.a2 * t.sin_2w[i];
            const double p = dr * dr + di * di;
            const double re = (nr * dr + ni * di) / p;
            const double im = (di * nr - ni * dr) / p;
            double m = std::sqrt(re * re + im * im);
            // A zero on the axis (a notch centred on a point) would give -infinity.
            if (m <= 0.0)
                m = 1e-10;
            sum_dB += 20.0 * std::log10(m);
        }
        row[i] = sum_dB * multiplicity;
    }
}

void voidFilter_Response_Flat(double row[Freq_Response_Point_Count])
{
    for (int i = 0; i < Freq_Response_Point_Count; ++i)
        row[i] = 0.0;
}
