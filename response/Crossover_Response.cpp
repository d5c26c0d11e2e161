/*
 * Turns a crossover type, a pass direction and a corner frequency into one response row. A named
 * generator calls crossover_response, which looks up the design, builds one to four filter
 * sections through design_section and passes them on for evaluation together with the design's
 * multiplicity. The generators and both dispatch tables are expanded from a single macro list, so
 * their order cannot drift apart. Nothing here keeps state between calls.
 */
#include "Crossover_Response.h"

#include "Filter_Design.h"

#include <cmath>

using namespace filter_design;

namespace {

enum Pass { Low_Pass, High_Pass };

// The first order has its own family because the Butterworth branch builds second-order sections
// only.
enum Design_Family { Butterworth_First_Order, Butterworth, Chebyshev };

// A design is order/2 second-order sections of its family (one first-order
// section for the first order), each counted `multiplicity` times in dB.
struct Crossover_Design {
    Design_Family family;
    int order;
    // Scales the dB sum: 2.0 squares the magnitude, so a Butterworth that is 3 dB down at the
    // corner becomes a Linkwitz-Riley 6 dB down there.
    double multiplicity;
};

// Indexed by LC_HC_Filter_Type. The Linkwitz-Riley types are the Butterworth of
// half their slope, counted twice.
const Crossover_Design Crossover_Designs[9] = {
    {Butterworth, 2, 1.0},              // ButterWorth_12dB
    {Butterworth, 4, 1.0},              // ButterWorth_24dB
    {Butterworth, 8, 1.0},              // ButterWorth_48dB
    {Chebyshev, 2, 1.0},                // ChebyShev_12dB
    {Chebyshev, 4, 1.0},                // ChebyShev_24dB
    {Chebyshev, 8, 1.0},                // ChebyShev_48dB
    {Butterworth_First_Order, 1, 2.0},  // Linkwitz_Riley_12dB
    {Butterworth, 2, 2.0},              // Linkwitz_Riley_24dB
    {Butterworth, 4, 2.0},              // Linkwitz_Riley_48dB
};

// The highest order in the table is 8, giving 8 / 2 = 4 sections. A steeper design needs this
// raised, since it sizes the array in crossover_response.
constexpr int Crossover_Max_Sections = 4;

// Every Chebyshev crossover ripples by 1 dB in its pass band.
constexpr double Crossover_Ripple_dB = 1.0;

// The first-order Butterworth section of the bilinear transform prewarped at w0.
Filter_Response_Section first_order_butterworth(double w0, Pass pass)
{
    const double sw = std::sin(w0);
    const double cw = std::cos(w0);
    // Multiplying tan(w0/2) / (tan(w0/2) + 1) through by 1 + cos(w0) gives sw / d. At w0 = pi/2, d
    // is 2 and the low-pass is {0.5, 0.5, 0, 0, 0}, the high-pass {0.5, -0.5, 0, 0, 0}.
    const double d = sw + cw + 1.0;
    if (pass == High_Pass) {
        const double b0 = (1.0 + cw) / d;
        return {b0, -b0, 0.0, (sw - cw - 1.0) / d, 0.0};
    }
    return {sw / d, sw / d, 0.0, (sw - cw - 1.0) / d, 0.0};
}

// k picks the section within the cascade, from 0 to order/2 - 1, and the first order ignores it.
// The 1.0 passed as gain means that a crossover adds no level of its own.
Filter_Response_Section design_section(const Crossover_Design &d, double w0, Pass pass, int k)
{
    switch (d.family) {
    case Butterworth_First_Order:
        return first_order_butterworth(w0, pass);
    case Butterworth: {
        const double alpha = butterworth_alpha(w0, d.order, k);
        return pass == High_Pass ? cookbook_hpf(w0, alpha, 1.0) : cookbook_lpf(w0, alpha, 1.0);
    }
    case Chebyshev:
        return pass == High_Pass ? chebyshev_hpf(w0, Crossover_Ripple_dB, 1.0, d.order, k)
                                 : chebyshev_lpf(w0, Crossover_Ripple_dB, 1.0, d.order, k);
    }
    // Passes the signal unchanged; reached only by a family outside the enum.
    return {1.0, 0.0, 0.0, 0.0, 0.0};
}

void crossover_response(LC_HC_Filter_Type type, Pass pass, double fc, double *row)
{
    // type is used directly as the index and must be 0 to 8.
    const Crossover_Design &d = Crossover_Designs[type];
    const double w0 = dbFilter_Response_Omega(fc);
    // Order 1 is singled out because 1 / 2 is 0 in integers and would leave no section at all.
    const int count = d.order == 1 ? 1 : d.order / 2;
    Filter_Response_Section s[Crossover_Max_Sections];
    for (int k = 0; k < count; ++k)
        s[k] = design_section(d, w0, pass, k);
    voidFilter_Response_Sections_Evaluate(s, count, d.multiplicity, row);
}

}  // namespace

// The eighteen named generators, the low cut a high-pass and the high cut a low-pass.
#define CROSSOVER_GENERATORS(type)                                                               \
    void void##type##_LC_Filter_Freq_Response_Y_Axis_Data_Generate(                              \
        double fc, double row[Freq_Response_Point_Count])                                        \
    {                                                                                            \
        crossover_response(type, High_Pass, fc, row);                                            \
    }                                                                                            \
    void void##type##_HC_Filter_Freq_Response_Y_Axis_Data_Generate(                              \
        double fc, double row[Freq_Response_Point_Count])                                        \
    {                                                                                            \
        crossover_response(type, Low_Pass, fc, row);                                             \
    }

// Keep this in the order of LC_HC_Filter_Type: the tables below are filled in list order and
// indexed by the enum value.
#define LC_HC_FILTER_TYPES(X)                                                                    \
    X(ButterWorth_12dB)                                                                          \
    X(ButterWorth_24dB)                                                                          \
    X(ButterWorth_48dB)                                                                          \
    X(ChebyShev_12dB)                                                                            \
    X(ChebyShev_24dB)                                                                            \
    X(ChebyShev_48dB)                                                                            \
    X(Linkwitz_Riley_12dB)                                                                       \
    X(Linkwitz_Riley_24dB)                                                                       \
    X(Linkwitz_Riley_48dB)

LC_HC_FILTER_TYPES(CROSSOVER_GENERATORS)

#define LC_GENERATOR(type) void##type##_LC_Filter_Freq_Response_Y_Axis_Data_Generate,
#define HC_GENERATOR(type) void##type##_HC_Filter_Freq_Response_Y_Axis_Data_Generate,

const Crossover_Response_Generator LC_Filter_Response_Generator_Table[9] = {
    LC_HC_FILTER_TYPES(LC_GENERATOR)};

// High cut means low-pass, so entry 6 is the Linkwitz_Riley_12dB_HC generator, which runs with
// Low_Pass.
const Crossover_Response_Generator HC_Filter_Response_Generator_Table[9] = {
    LC_HC_FILTER_TYPES(HC_GENERATOR)};
