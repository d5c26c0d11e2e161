// Response generators of the low-cut (high-pass) and high-cut (low-pass)
// crossover filters, one pair per LC_HC_Filter_Type. Each takes the corner
// frequency in Hz and overwrites all 241 elements of the row.
#pragma once

#include "Freq_Response.h"

// As stored in LC_Filter_Type and HC_Filter_Type.
enum LC_HC_Filter_Type {
    // Each value is also the index into Crossover_Designs and both generator tables, so a new or
    // renumbered type has to be changed there and in the macro list together.
    ButterWorth_12dB = 0,
    ButterWorth_24dB = 1,
    ButterWorth_48dB = 2,
    // The ChebyShev types take no ripple argument; it is fixed at 1 dB for all three.
    ChebyShev_12dB = 3,
    ChebyShev_24dB = 4,
    ChebyShev_48dB = 5,
    // The slope is that of the doubled filter: 12 dB here is a first-order section of 6 dB per
    // octave counted twice.
    Linkwitz_Riley_12dB = 6,
    Linkwitz_Riley_24dB = 7,
    Linkwitz_Riley_48dB = 8,
};

// LC and HC name what is cut: the LC generator passes what lies above fc, the HC one what lies
// below. The definitions come from a macro that pastes the enumerator into the name, so the
// spelling must match the enum.
void voidButterWorth_12dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count]);
void voidButterWorth_12dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count]);
void voidButterWorth_24dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count]);
void voidButterWorth_24dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count]);
void voidButterWorth_48dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count]);
void voidButterWorth_48dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count]);
void voidChebyShev_12dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count]);
void voidChebyShev_12dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count]);
void voidChebyShev_24dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count]);
void voidChebyShev_24dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count]);
void voidChebyShev_48dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count]);
void voidChebyShev_48dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count]);
void voidLinkwitz_Riley_12dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count]);
void voidLinkwitz_Riley_12dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count]);
void voidLinkwitz_Riley_24dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count]);
void voidLinkwitz_Riley_24dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count]);
void voidLinkwitz_Riley_48dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count]);
void voidLinkwitz_Riley_48dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double row[Freq_Response_Point_Count]);

// The same generators indexed by LC_HC_Filter_Type, for the editor's dispatch.
typedef void (*Crossover_Response_Generator)(double fc, double row[Freq_Response_Point_Count]);
// Valid indices are 0 to 8. Entry 4, for example, is the ChebyShev_24dB low cut, and the same
// index in the table below gives its high-cut partner.
extern const Crossover_Response_Generator LC_Filter_Response_Generator_Table[9];
extern const Crossover_Response_Generator HC_Filter_Response_Generator_Table[9];
