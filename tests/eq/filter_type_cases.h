// The parameter controls of a band's thirteen filter-type entries as a user meets
// them: control role, the type the band must have for the control to show, the
// band-relative id it sends, and the record fields it writes. Written from the
// protocol's tables, not from the editor's rows, so a row of the editor that points
// at the wrong field or id shows up here.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "Device_Store.h"
#include "VX46R_uir.h"

namespace filter_types {

enum class Read { Number, Ring, Cell };

// The accepted ranges of the numeric parameters, with the codes of their two ends,
// the nearest values beyond them that a user could type (a box takes a typed number
// at the precision it shows) and the nearest ones the program could hand a handler
// (a value it writes is kept as written), finer than any box shows.
enum class Range { Index, Freq, Gain12, Level15, Q16, Q10, Slope, Ripple, Coef };
struct Range_Ends {
    Range range;
    double low, high;
    uint32_t low_code, high_code;
    double below, above;
    double handed_below, handed_above;
};
inline const Range_Ends range_ends[] = {
    {Range::Freq, 20, 20000, 20, 20000, 19.9, 20000.1, 19.999, 20000.001},
    {Range::Gain12, -12, 12, 0, 240, -12.1, 12.1, -12.001, 12.001},
    {Range::Level15, -15, 15, 0, 300, -15.1, 15.1, -15.001, 15.001},
    {Range::Q16, 0.01, 16, 1, 1600, 0.0, 16.01, 0.009, 16.001},
    {Range::Q10, 0.01, 10, 1, 1000, 0.0, 10.01, 0.009, 10.001},
    {Range::Slope, 0.01, 2, 1, 200, 0.0, 2.01, 0.009, 2.001},
    {Range::Ripple, 0.1, 10, 1, 100, 0.0, 10.1, 0.099, 10.001},
    // +100 gives the code one below the cap 0xC7FFB1E3.
    {Range::Coef, -100, 100, 0, 0xC7FFB1E2u, -100.5, 100.5, -100.000001, 100.000001},
};
inline const Range_Ends &ends_of(Range r)
{
    for (const Range_Ends &e : range_ends)
        if (e.range == r)
            return e;
    return range_ends[0];
}

// A value field is a double or a u32 (flags, kinds, indexes); one of the two is set.
struct Param {
    const char *name;
    uint32_t type;                          // EQ_Filter_Type that shows the control
    int EQ_Band_Controls::*role;
    Read read;
    uint32_t k;                             // band-relative id
    double EQ_Filter_Parameter::*value;     // double value field, or null
    uint32_t EQ_Filter_Parameter::*number;  // u32 value field, or null
    uint32_t EQ_Filter_Parameter::*code;
    int row;                                // FIR table row (Read::Cell)
    double walk;                            // a new value from the factory record (a ring: the index)
    uint32_t walk_code;                     // its wire code, as the protocol gives it
    Range range;
};

#define FT_NUM(name, type, role, k, field, code, range, walk, walk_code) \
    { name, type, &EQ_Band_Controls::role, Read::Number, k, &EQ_Filter_Parameter::field, nullptr, \
      &EQ_Filter_Parameter::code, 0, walk, walk_code, Range::range }
#define FT_RING(name, type, role, k, field, code, walk, walk_code) \
    { name, type, &EQ_Band_Controls::role, Read::Ring, k, nullptr, &EQ_Filter_Parameter::field, \
      &EQ_Filter_Parameter::code, 0, walk, walk_code, Range::Index }
#define FT_CELL(r, walk, walk_code) \
    { "FIR coefficient " #r, 14, &EQ_Band_Controls::FIR_Coefficient_Table, Read::Cell, 53 + r, \
      &EQ_Filter_Parameter::FIR_Table_Coef_##r##_Val, nullptr, &EQ_Filter_Parameter::FIR_Table_Coef_##r##_Code, r, \
      walk, walk_code, Range::Coef }

// Every parameter control of the thirteen entries, with the type under which it shows.
inline const Param all_params[] = {
    FT_NUM("all pass gain", 0, EQ_All_Pass_Gain_Control, 2, All_Pass_Gain_dB_Val, All_Pass_Gain_Code, Level15, -14.9, 1),
    FT_NUM("all pass freq", 0, EQ_All_Pass_Freq_Control, 3, All_Pass_Freq_Hz_Val, All_Pass_Freq_Code, Freq, 440.6, 440),
    FT_NUM("all pass Q", 0, EQ_All_Pass_Q_Control, 4, All_Pass_Q_Val_2, All_Pass_Q_Code, Q16, 2.5, 250),
    FT_NUM("all pass Q, second control", 0, EQ_All_Pass_Q_Mirror_Control, 4, All_Pass_Q_Val, All_Pass_Q_Code, Q16, 0.29, 29),
    FT_NUM("parametric gain", 1, EQ_Parametric_Gain_Control, 5, Parametric_Gain_dB_Val, Parametric_Gain_Code, Gain12, -11.9, 1),
    FT_NUM("parametric freq", 1, EQ_Parametric_Freq_Control, 6, Parametric_Freq_Hz_Val, Parametric_Freq_Code, Freq, 1000.5, 1000),
    FT_NUM("parametric Q", 1, EQ_Parametric_Q_Control, 7, Parametric_Q_Val, Parametric_Q_Code, Q16, 0.57, 57),
    FT_NUM("parametric level", 1, EQ_Parametric_Level_Control, 8, Parametric_Level_dB_Val, Parametric_Level_Code, Level15, 15, 300),
    FT_NUM("peaking gain", 2, EQ_Peaking_Gain_Control, 9, Peaking_Gain_dB_Val, Peaking_Gain_Code, Gain12, 12, 240),
    FT_NUM("peaking freq", 2, EQ_Peaking_Freq_Control, 10, Peaking_Freq_Hz_Val, Peaking_Freq_Code, Freq, 20, 20),
    FT_NUM("peaking Q", 2, EQ_Peaking_Q_Control, 11, Peaking_Q_Val, Peaking_Q_Code, Q16, 16, 1600),
    FT_NUM("peaking level", 2, EQ_Peaking_Level_Control, 12, Peaking_Level_dB_Val, Peaking_Level_Code, Level15, -15, 0),
    FT_RING("shelf kind", 3, EQ_Shelf_Kind_Ring, 13, Shelf_Kind, Shelf_Kind_Code, 1, 0xFFFF0000u),
    FT_NUM("shelf gain", 3, EQ_Shelf_Gain_Control, 14, Shelf_Gain_dB_Val, Shelf_Gain_Code, Gain12, 6.5, 185),
    FT_NUM("shelf freq", 3, EQ_Shelf_Freq_Control, 15, Shelf_Freq_Hz_Val, Shelf_Freq_Code, Freq, 440.6, 440),
    FT_NUM("shelf slope", 3, EQ_Shelf_Slope_Control, 16, Shelf_Slope_Val, Shelf_Slope_Code, Slope, 0.29, 29),
    FT_NUM("shelf level", 3, EQ_Shelf_Level_Control, 17, Shelf_Level_dB_Val, Shelf_Level_Code, Level15, -14.9, 1),
    FT_RING("general kind (LP/HP)", 4, EQ_General_Filter_Kind_Ring, 18, General_Filter_Kind, General_Filter_Kind_Code, 1, 1),
    FT_NUM("general LP/HP freq", 4, EQ_General_LP_HP_Freq_Control, 19, General_LP_HP_Freq_Hz_Val, General_LP_HP_Freq_Code, Freq, 250.7, 250),
    FT_NUM("general LP/HP Q", 4, EQ_General_LP_HP_Q_Control, 20, General_LP_HP_Q_Val, General_LP_HP_Q_Code, Q16, 0.57, 57),
    FT_NUM("general LP/HP level", 4, EQ_General_LP_HP_Level_Control, 21, General_LP_HP_Level_dB_Val, General_LP_HP_Level_Code, Level15, 13.5, 285),
    FT_RING("general kind (BP/BS)", 5, EQ_General_Filter_Kind_Ring, 18, General_Filter_Kind, General_Filter_Kind_Code, 3, 3),
    FT_NUM("general BP/BS freq", 5, EQ_General_BP_BS_Freq_Control, 22, General_BP_BS_Freq_Hz_Val, General_BP_BS_Freq_Code, Freq, 1234.9, 1234),
    FT_NUM("general BP/BS width", 5, EQ_General_BP_BS_Q_Control, 23, General_BP_BS_Q_Val, General_BP_BS_Q_Code, Q10, 10, 1000),
    FT_NUM("general BP/BS level", 5, EQ_General_BP_BS_Level_Control, 24, General_BP_BS_Level_dB_Val, General_BP_BS_Level_Code, Level15, -0.5, 145),
    FT_RING("butterworth kind", 6, EQ_ButterWorth_Pass_Kind_Ring, 25, ButterWorth_Pass_Kind, ButterWorth_Pass_Kind_Code, 1, 0xFFFF0000u),
    FT_NUM("butterworth freq", 6, EQ_ButterWorth_Freq_Control, 26, ButterWorth_Freq_Hz_Val, ButterWorth_Freq_Code, Freq, 20000, 20000),
    FT_NUM("butterworth level", 6, EQ_ButterWorth_Level_Control, 27, ButterWorth_Level_dB_Val, ButterWorth_Level_Code, Level15, 15, 300),
    FT_RING("bessel kind", 7, EQ_Bessel_Pass_Kind_Ring, 28, Bessel_Pass_Kind, Bessel_Pass_Kind_Code, 1, 0xFFFF0000u),
    FT_NUM("bessel freq", 7, EQ_Bessel_Freq_Control, 29, Bessel_Freq_Hz_Val, Bessel_Freq_Code, Freq, 20, 20),
    FT_NUM("bessel level", 7, EQ_Bessel_Level_Control, 30, Bessel_Level_dB_Val, Bessel_Level_Code, Level15, -15, 0),
    FT_RING("chebyshev kind", 8, EQ_ChebyShev_Pass_Kind_Ring, 31, ChebyShev_Pass_Kind, ChebyShev_Pass_Kind_Code, 1, 0xFFFF0000u),
    FT_NUM("chebyshev freq", 8, EQ_ChebyShev_Freq_Control, 32, ChebyShev_Freq_Hz_Val, ChebyShev_Freq_Code, Freq, 250.7, 250),
    FT_NUM("chebyshev ripple", 8, EQ_ChebyShev_Ripple_Control, 33, ChebyShev_Ripple_dB_Val, ChebyShev_Ripple_Code, Ripple, 0.3, 3),
    FT_NUM("chebyshev level", 8, EQ_ChebyShev_Level_Control, 34, ChebyShev_Level_dB_Val, ChebyShev_Level_Code, Level15, 13, 280),
    FT_NUM("tone low gain", 9, EQ_Tone_Low_Gain_Control, 35, Tone_Low_Gain_dB_Val, Tone_Low_Gain_Code, Gain12, -11.9, 1),
    FT_NUM("tone low freq", 9, EQ_Tone_Low_Freq_Control, 36, Tone_Low_Freq_Hz_Val, Tone_Low_Freq_Code, Freq, 100.9, 100),
    FT_NUM("tone high gain", 9, EQ_Tone_High_Gain_Control, 37, Tone_High_Gain_dB_Val, Tone_High_Gain_Code, Gain12, 12, 240),
    FT_NUM("tone high freq", 9, EQ_Tone_High_Freq_Control, 38, Tone_High_Freq_Hz_Val, Tone_High_Freq_Code, Freq, 8000.5, 8000),
    FT_NUM("IIR b0", 10, EQ_IIR_B0_Control, 39, IIR_B0_Val, IIR_B0_Code, Coef, 0.5, 1686100159u),
    FT_NUM("IIR b1", 10, EQ_IIR_B1_Control, 40, IIR_B1_Val, IIR_B1_Code, Coef, -100, 0),
    FT_NUM("IIR b2", 10, EQ_IIR_B2_Control, 41, IIR_B2_Val, IIR_B2_Code, Coef, 1, 0x64FFD88Du),
    FT_NUM("IIR a1", 10, EQ_IIR_A1_Control, 42, IIR_A1_Val, IIR_A1_Code, Coef, 2, 1711265833u),
    FT_NUM("IIR a2", 10, EQ_IIR_A2_Control, 43, IIR_A2_Val, IIR_A2_Code, Coef, -0.25, 1673517322u),
    FT_NUM("notch freq", 11, EQ_Notch_Freq_Control, 44, Notch_Freq_Hz_Val, Notch_Freq_Code, Freq, 440.6, 440),
    FT_NUM("notch Q", 11, EQ_Notch_Q_Control, 45, Notch_Q_Val, Notch_Q_Code, Q16, 2.5, 250),
    FT_NUM("notch level", 11, EQ_Notch_Level_Control, 46, Notch_Level_dB_Val, Notch_Level_Code, Level15, -13.5, 15),
    FT_RING("FIR kind (LP/HP)", 12, EQ_FIR_Filter_Kind_Ring, 47, FIR_Filter_Kind, FIR_Filter_Kind_Code, 1, 1),
    FT_RING("FIR option (LP/HP)", 12, EQ_FIR_Option_Ring, 48, FIR_Option_Index, FIR_Option_Index_Code, 3, 3),
    FT_NUM("FIR LP/HP freq", 12, EQ_General_FIR_LP_HP_Freq_Control, 49, General_FIR_LP_HP_Freq_Hz_Val, General_FIR_LP_HP_Freq_Code, Freq, 999.9, 999),
    FT_NUM("FIR LP/HP level", 12, EQ_General_FIR_LP_HP_Level_Control, 50, General_FIR_LP_HP_Level_dB_Val, General_FIR_LP_HP_Level_Code, Level15, 0.1, 151),
    FT_RING("FIR kind (BP/BS)", 13, EQ_FIR_Filter_Kind_Ring, 47, FIR_Filter_Kind, FIR_Filter_Kind_Code, 3, 3),
    FT_RING("FIR option (BP/BS)", 13, EQ_FIR_Option_Ring, 48, FIR_Option_Index, FIR_Option_Index_Code, 2, 2),
    FT_NUM("FIR BP/BS freq", 13, EQ_General_FIR_BP_BS_Freq_Control, 51, General_FIR_BP_BS_Freq_Hz_Val, General_FIR_BP_BS_Freq_Code, Freq, 5000, 5000),
    FT_NUM("FIR BP/BS level", 13, EQ_General_FIR_BP_BS_Level_Control, 52, General_FIR_BP_BS_Level_dB_Val, General_FIR_BP_BS_Level_Code, Level15, -3, 120),
    FT_NUM("FIR BP/BS Q", 13, EQ_General_FIR_BP_BS_Q_Control, 53, General_FIR_BP_BS_Q_Val, General_FIR_BP_BS_Q_Code, Q10, 0.01, 1),
    FT_CELL(1, 0.5, 1686100159u), FT_CELL(2, -100, 0), FT_CELL(3, 100, 3355423202u),
    FT_CELL(4, 2, 1711265833u), FT_CELL(5, -0.25, 1673517322u), FT_CELL(6, -1.5, 1652545927u),
    FT_CELL(7, 0.125, 1679808740u), FT_CELL(8, 3.75, 1740625786u), FT_CELL(9, -99.5, 8388558u),
    FT_CELL(10, 42, 2382350473u),
};

#undef FT_NUM
#undef FT_RING
#undef FT_CELL

}  // namespace filter_types

namespace filter_types {

// Where a type puts the band's marker: x at a frequency field and y at a level (or
// gain plus level) limited to -12..+12 dB; the coefficient types keep the cursor's x
// and sit at 0 dB (x field null).
struct Marker_Rule {
    double EQ_Filter_Parameter::*x;
    double EQ_Filter_Parameter::*y;
    double EQ_Filter_Parameter::*y_plus;   // added to y, or null
};
inline Marker_Rule marker_rule(uint32_t type)
{
    using R = EQ_Filter_Parameter;
    switch (type) {
    case 3: return {&R::Shelf_Freq_Hz_Val, &R::Shelf_Gain_dB_Val, &R::Shelf_Level_dB_Val};
    case 4: return {&R::General_LP_HP_Freq_Hz_Val, &R::General_LP_HP_Level_dB_Val, nullptr};
    case 5: return {&R::General_BP_BS_Freq_Hz_Val, &R::General_BP_BS_Level_dB_Val, nullptr};
    case 6: return {&R::ButterWorth_Freq_Hz_Val, &R::ButterWorth_Level_dB_Val, nullptr};
    case 7: return {&R::Bessel_Freq_Hz_Val, &R::Bessel_Level_dB_Val, nullptr};
    case 8: return {&R::ChebyShev_Freq_Hz_Val, &R::ChebyShev_Level_dB_Val, nullptr};
    case 9: return {&R::Tone_Low_Freq_Hz_Val, &R::Tone_Low_Gain_dB_Val, nullptr};
    case 11: return {&R::Notch_Freq_Hz_Val, &R::Notch_Level_dB_Val, nullptr};
    case 12: return {&R::General_FIR_LP_HP_Freq_Hz_Val, &R::General_FIR_LP_HP_Level_dB_Val, nullptr};
    case 13: return {&R::General_FIR_BP_BS_Freq_Hz_Val, &R::General_FIR_BP_BS_Level_dB_Val, nullptr};
    default: return {nullptr, nullptr, nullptr};   // 10 and 14
    }
}

inline const Param &param(const char *name)
{
    for (const Param &p : all_params)
        if (std::string(p.name) == name)
            return p;
    throw std::out_of_range(name);
}

}  // namespace filter_types
