// The twelve wire encodings of the RS485 protocol, encode and decode side by
// side: every 32-bit code the editors send, the defaults hold and the decoder
// accepts is formed and read here (through the parameter rows), and nowhere else.
//
// The stepped encodings (0.1 or 0.01 steps) count steps exactly: a value on the
// step grid gives its own step number even where the double quotient falls a
// hair short of it (90.3 / 0.1 = 902.999...); a value between two grid points
// gives the lower one. A coefficient counts its divisor steps the same way, so that
// a value read out, or moved from one by whole steps, goes out as its own code.
// Every encode keeps its code within the encoding's codes.
#pragma once

#include <cstdint>

// Every flag and two-way choice.
enum : uint32_t {
    Switch_Word_Set = 0xFFFF0000u,      // flag 1
    Switch_Word_Clear = 0x0000FFFFu,    // flag 0
};

enum Wire_Encoding_Kind : uint32_t {
    Switch_Word,
    Index_Code,
    Freq_Hz_Code,
    Gain_12dB_Code,
    Level_15dB_Code,
    Volume_dB_Code,
    Q_Code,
    Ripple_Code,
    Ratio_Code,
    Shifted_dB_Code,
    Plain_Code,
    Coefficient_Code,
};

// One parameter's encoding: value = code * Scale - Offset, for the codes
// Code_Min to Code_Max (also the encode's limits).
struct Wire_Encoding {
    Wire_Encoding_Kind Kind;
    double Scale;
    double Offset;
    uint32_t Code_Min;
    uint32_t Code_Max;
};

// Caps of the per-id encodings.
enum : uint32_t {
    LC_HC_Filter_Type_Code_Max = 8,
    EQ_Filter_Type_Code_Max = 14,
    Filter_Kind_Code_Max = 3,           // the four-way kinds and the FIR option
    Q_Code_Max = 1600,
    BP_BS_Q_Code_Max = 1000,
    Shelf_Slope_Code_Max = 1736,
    Coefficient_Code_Max = 0xC7FFB1E3u,
};

// Descriptors of each encoding with its per-id limits.
constexpr Wire_Encoding Switch_Word_Encoding() { return {Switch_Word, 1.0, 0.0, Switch_Word_Clear, Switch_Word_Set}; }
constexpr Wire_Encoding Index_Code_Encoding(uint32_t max) { return {Index_Code, 1.0, 0.0, 0, max}; }
constexpr Wire_Encoding Freq_Hz_Code_Encoding() { return {Freq_Hz_Code, 1.0, 0.0, 20, 20000}; }
constexpr Wire_Encoding Gain_12dB_Code_Encoding() { return {Gain_12dB_Code, 0.1, 12.0, 0, 240}; }
constexpr Wire_Encoding Level_15dB_Code_Encoding() { return {Level_15dB_Code, 0.1, 15.0, 0, 300}; }
constexpr Wire_Encoding Volume_dB_Code_Encoding() { return {Volume_dB_Code, 0.1, 90.0, 0, 1020}; }
constexpr Wire_Encoding Q_Code_Encoding(uint32_t max) { return {Q_Code, 0.01, 0.0, 1, max}; }
constexpr Wire_Encoding Ripple_Code_Encoding() { return {Ripple_Code, 0.1, 0.0, 1, 100}; }
constexpr Wire_Encoding Ratio_Code_Encoding() { return {Ratio_Code, 0.01, 0.0, 100, 10000}; }
// (shift, max) = (135, 115) gate threshold, (36, 42) level offset, (129, 150) compressor threshold.
constexpr Wire_Encoding Shifted_dB_Code_Encoding(uint32_t shift, uint32_t max) { return {Shifted_dB_Code, 1.0, double(shift), 0, max}; }
// (min, max) = (0, 100) delay, (1, 100) knee, (1, 500) time values 1 and 2, (1, 2000) time value 3.
constexpr Wire_Encoding Plain_Code_Encoding(uint32_t min, uint32_t max) { return {Plain_Code, 1.0, 0.0, min, max}; }
constexpr Wire_Encoding Coefficient_Code_Encoding() { return {Coefficient_Code, 5.9605e-08, 100.0, 0, Coefficient_Code_Max}; }

// ---- the generic pair ----------------------------------------------------
// The code of `value`: Switch_Word_Clear for 0 and Switch_Word_Set for any other
// value; otherwise (value + Offset) / Scale counted toward zero (in whole steps
// for the stepped encodings and the coefficients) and held within Code_Min to Code_Max.
uint32_t uiWire_Code_Encode(const Wire_Encoding &encoding, double value);
// 1 when `code` is one the decoder accepts for this encoding, else 0.
int iWire_Code_Accepted(const Wire_Encoding &encoding, uint32_t code);
// The value an accepted code stands for: the flag 0 or 1 for Switch_Word, the code
// itself for Index, Freq and Plain, code * Scale - Offset otherwise (a coefficient
// above 100 becomes 100). The stepped and shifted values come out as the double
// nearest their decimal value, the same double a typed value is.
double dbWire_Code_Decode(const Wire_Encoding &encoding, uint32_t code);

// The whole number of steps in `quotient`, toward zero, except that a quotient
// within a hair of a whole number is that number. The stepped encodings and the
// slider maps count with it.
double dbWhole_Step_Count(double quotient);
