#include "Freq_Response.h"


#include <cmath>

// 24 points per octave from 20 Hz, each rounded to 0.1 Hz. The last point is
// the top of the audio band, 20000 Hz, rather than the 20480 Hz the series
// would give.
const double Freq_Response_X_Axis_Data[Freq_Response_Point_Count] = {
    20.0, 20.6, 21.2, 21.8, 22.4, 23.1, 23.8, 24.5, 25.2, 25.9, 26.7, 27.5,
    28.3, 29.1, 30.0, 30.8, 31.7, 32.7, 33.6, 34.6, 35.6, 36.7, 37.8, 38.9,
    40.0, 41.2, 42.4, 43.6, 44.9, 46.2, 47.6, 49.0, 50.4, 51.9, 53.4, 55.0,
    56.6, 58.2, 59.9, 61.7, 63.5, 65.4, 67.3, 69.2, 71.3, 73.4, 75.5, 77.7,
    80.0, 82.3, 84.8, 87.2, 89.8, 92.4, 95.1, 97.9, 100.8, 103.7, 106.8, 109.9,
    113.1, 116.5, 119.9, 123.4, 127.0, 130.7, 134.5, 138.5, 142.5, 146.7, 151.0, 155.4,
    160.0, 164.7, 169.5, 174.5, 179.6, 184.9, 190.3, 195.8, 201.6, 207.5, 213.6, 219.8,
    226.3, 232.9, 239.7, 246.8, 254.0, 261.4, 269.1, 277.0, 285.1, 293.4, 302.0, 310.9,
    320.0, 329.4, 339.0, 349.0, 359.2, 369.7, 380.5, 391.7, 403.2, 415.0, 427.1, 439.7,
    452.5, 465.8, 479.5, 493.5, 508.0, 522.9, 538.2, 553.9, 570.2, 586.9, 604.1, 621.8,
    640.0, 658.8, 678.1, 697.9, 718.4, 739.4, 761.1, 783.4, 806.3, 830.0, 854.3, 879.3,
    905.1, 931.6, 958.9, 987.0, 1015.9, 1045.7, 1076.3, 1107.9, 1140.4, 1173.8, 1208.2, 1243.6,
    1280.0, 1317.5, 1356.1, 1395.8, 1436.8, 1478.9, 1522.2, 1566.8, 1612.7, 1660.0, 1708.6, 1758.7,
    1810.2, 1863.2, 1917.8, 1974.0, 2031.9, 2091.4, 2152.7, 2215.8, 2280.7, 2347.5, 2416.3, 2487.1,
    2560.0, 2635.0, 2712.2, 2791.7, 2873.5, 2957.7, 3044.4, 3133.6, 3225.4, 3319.9, 3417.2, 3517.3,
    3620.4, 3726.5, 3835.7, 3948.1, 4063.7, 4182.8, 4305.4, 4431.5, 4561.4, 4695.1, 4832.6, 4974.2,
    5120.0, 5270.0, 5424.5, 5583.4, 5747.0, 5915.4, 6088.7, 6267.2, 6450.8, 6639.8, 6834.4, 7034.6,
    7240.8, 7452.9, 7671.3, 7896.1, 8127.5, 8365.6, 8610.8, 8863.1, 9122.8, 9390.1, 9665.3, 9948.5,
    10240.0, 10540.1, 10848.9, 11166.8, 11494.0, 11830.8, 12177.5, 12534.3, 12901.6, 13279.6, 13668.8, 14069.3,
    14481.5, 14905.9, 15342.7, 15792.2, 16255.0, 16731.3, 17221.6, 17726.2, 18245.6, 18780.2, 19330.5, 19897.0,
    20000.0,
};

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
