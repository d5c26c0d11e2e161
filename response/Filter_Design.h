// Section designs shared by the crossover and EQ band generators. Each returns
// one section normalised to a0 = 1, its numerator multiplied by `gain` (a
// linear factor), for the angular corner frequency w0 at the response rate.
#pragma once

#include "Freq_Response.h"

namespace filter_design {

// Cookbook low-pass / high-pass with the given alpha (sin w0 / (2Q)).
Filter_Response_Section cookbook_lpf(double w0, double alpha, double gain);
Filter_Response_Section cookbook_hpf(double w0, double alpha, double gain);

// Section `section` (0 to order/2 - 1) of an even-order Chebyshev type I with
// `ripple_dB` of pass-band ripple, by the bilinear transform prewarped at w0:
// one conjugate pole pair of the analogue prototype each. Section 0 alone carries
// the pass-band gain 10^(-ripple/20), so the sections together are -ripple dB at
// the corner and never above 0 dB.
Filter_Response_Section chebyshev_lpf(double w0, double ripple_dB, double gain, int order = 2,
                                      int section = 0);
Filter_Response_Section chebyshev_hpf(double w0, double ripple_dB, double gain, int order = 2,
                                      int section = 0);

// alpha (sin w0 / (2Q)) of section `section` (0 to order/2 - 1) of an even-order
// Butterworth as cookbook sections: sin w0 * sin((2 section + 1) pi / (2 order)).
// The second order keeps its own form, sin w0 / (2/sqrt 2).
double butterworth_alpha(double w0, int order = 2, int section = 0);

}  // namespace filter_design
