// The one evaluation routine that turns a filter design into a row of dB values
// on the fixed frequency axis of every response curve.
#pragma once

#include "Freq_Response_Axis.h"

// Every filter is designed and evaluated at this rate.
constexpr double Filter_Response_Sample_Rate = 192000.0;

// The double nearest pi, the same value the platform's Pi() returns; a constant
// keeps the generators free of any run-time library.
constexpr double Filter_Response_Pi = 3.141592653589793;

// One biquad with a0 = 1: H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
// A first-order section has b2 = a2 = 0.
struct Filter_Response_Section {
    double b0, b1, b2, a1, a2;
};

// Angular frequency of f at the response sample rate, 2*pi*f/192000 evaluated
// as (pi + pi) * f / 192000.0 so that every generator agrees to the last bit.
double dbFilter_Response_Omega(double freq_Hz);

// Writes all 241 elements of `row`: at each axis point the sum of the sections'
// 20*log10|H| times `multiplicity`. Each section's magnitude is floored at 1e-10
// on its own, so nothing drops below -200 dB per section or reaches -infinity.
void voidFilter_Response_Sections_Evaluate(const Filter_Response_Section *sections,
                                           int sectionCount, double multiplicity,
                                           double row[Freq_Response_Point_Count]);

// The row of a design with no response: 241 zeros.
void voidFilter_Response_Flat(double row[Freq_Response_Point_Count]);
