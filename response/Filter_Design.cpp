#include "Filter_Design.h"


#include <cmath>

namespace filter_design {

namespace {

Filter_Response_Section normalised(double b0, double b1, double b2, double a0, double a1,
                                   double a2, double gain)
{
    return {b0 / a0 * gain, b1 / a0 * gain, b2 / a0 * gain, a1 / a0, a2 / a0};
}

// high_pass picks the low-pass to high-pass mapping of the analogue prototype.
// theta is the angle of the section's upper pole from the positive real axis; the
// poles lie at sigma cos theta + j cosh(asinh(1/eps)/order) sin theta, whose squared
// modulus sigma^2 + sin^2 theta is what p scales.
Filter_Response_Section chebyshev(double w0, double ripple_dB, double gain, int order, int section,
                                  bool high_pass)
{
    const double pi = Filter_Response_Pi;
    const double k = std::tan(w0 * 0.5);
    const double eps = std::pow(std::pow(10.0, ripple_dB * 0.1) - 1.0, 0.5);
    const double sigma =
        std::sinh(std::log(std::pow(1.0 / (eps * eps) + 1.0, 0.5) + 1.0 / eps) / order);
    // For the second order pi * 0.75, the same double as pi * 0.25 * 3.
    const double theta = pi * (0.5 + (2 * section + 1) / (2.0 * order));
    const double c_theta = std::cos(theta);
    const double s_theta = std::sin(theta);
    const double g = section == 0 ? std::pow(1.0 / (eps * eps + 1.0), 0.5) : 1.0;
    const double scale = high_pass ? 1.0 / k : k;
    const double x = sigma * scale;
    const double y = s_theta * scale;
    const double p = x * x + y * y;
    const double d = 1.0 - 2.0 * c_theta * x + p;
    const double b0 = g * p / d;
    const double b1 = high_pass ? -2.0 * b0 : 2.0 * b0;
    const double a1 = high_pass ? -2.0 * (p - 1.0) / d : 2.0 * (p - 1.0) / d;
    const double a2 = (1.0 + 2.0 * c_theta * x + p) / d;
    return {b0 * gain, b1 * gain, b0 * gain, a1, a2};
}

}  // namespace

Filter_Response_Section cookbook_lpf(double w0, double alpha, double gain)
{
    const double cw = std::cos(w0);
    return normalised((1.0 - cw) / 2.0, 1.0 - cw, (1.0 - cw) / 2.0, 1.0 + alpha, -2.0 * cw,
                      1.0 - alpha, gain);
}

Filter_Response_Section cookbook_hpf(double w0, double alpha, double gain)
{
    const double cw = std::cos(w0);
    return normalised((1.0 + cw) / 2.0, -(1.0 + cw), (1.0 + cw) / 2.0, 1.0 + alpha, -2.0 * cw,
                      1.0 - alpha, gain);
}

Filter_Response_Section chebyshev_lpf(double w0, double ripple_dB, double gain, int order,
                                      int section)
{
    return chebyshev(w0, ripple_dB, gain, order, section, false);
}

Filter_Response_Section chebyshev_hpf(double w0, double ripple_dB, double gain, int order,
                                      int section)
{
    return chebyshev(w0, ripple_dB, gain, order, section, true);
}

double butterworth_alpha(double w0, int order, int section)
{
    if (order == 2) {
        return std::sin(w0) / (2.0 / std::sqrt(2.0));
    }
    // The angles are multiples of pi/16 or pi/8, exact in binary, so the fourth
    // order gets pi * 0.125 and pi * 0.375 to the last bit.
    const double pi = Filter_Response_Pi;
    return std::sin(w0) * std::sin(pi * ((2 * section + 1) / (2.0 * order)));
}

}  // namespace filter_design
