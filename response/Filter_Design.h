// Section designs shared by the crossover and EQ band generators. Each returns
// one section normalised to a0 = 1, its numerator multiplied by `gain` (a
// linear factor), for the angular corner frequency w0 at the response rate.
#pragma once

#include "Freq_Response.h"

namespace filter_design {

// Cookbook low-pass / high-pass with the given alpha (sin w0 / (2Q)).
Filter_Response_Section cookbook_lpf(double w0, double alpha, double gain);
Filter_Response_Section cookbook_hpf(double w0, double alpha, double gain);

// Second-order Chebyshev type I with `ripple_dB` of pass-band ripple, by the
// bilinear transform prewarped at w0: -ripple dB at the corner, never above 0 dB.
Filter_Response_Section chebyshev_lpf(double w0, double ripple_dB, double gain);
Filter_Response_Section chebyshev_hpf(double w0, double ripple_dB, double gain);

// alpha of a second-order Butterworth (Q = 1/sqrt 2).
double butterworth_alpha(double w0);

}  // namespace filter_design
