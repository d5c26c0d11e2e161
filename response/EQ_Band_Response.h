// Response generators of the EQ band filter designs. Arguments are in user
// units as stored in EQ_Filter_Parameter; the row always comes last and is
// overwritten in full.
#pragma once

#include "Freq_Response.h"

// As a parameter this is a plain pointer to double, so the compiler does not check the length; the
// caller must supply all Freq_Response_Point_Count elements.
typedef double Freq_Response_Row[Freq_Response_Point_Count];

// Has no separate level: gain_dB moves the whole row.
void voidAll_Pass_Filter_Freq_Response_Y_Axis_Data_Generate(double gain_dB, double fc, double Q, Freq_Response_Row row);
// gain_dB acts around fc, level_dB everywhere. With gain 3 and level -2 the curve peaks at 1 dB
// and settles at -2 dB away from fc.
void voidParametric_Filter_Freq_Response_Y_Axis_Data_Generate(double gain_dB, double fc, double Q, double level_dB, Freq_Response_Row row);
void voidPeaking_Filter_Freq_Response_Y_Axis_Data_Generate(double gain_dB, double fc, double Q, double level_dB, Freq_Response_Row row);
// The third argument is a shelf slope, not a Q, although it sits in the same position; 1 is the
// plain case and values above 0 up to 1 are valid.
void voidLow_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate(double gain_dB, double fc, double slope, double level_dB, Freq_Response_Row row);
void voidHigh_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate(double gain_dB, double fc, double slope, double level_dB, Freq_Response_Row row);
// Q must be non-zero. It sets the damping that the Butterworth and Bessel versions below fix for
// themselves.
void voidGeneral_LP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double Q, double level_dB, Freq_Response_Row row);
void voidGeneral_HP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double Q, double level_dB, Freq_Response_Row row);
// The bandwidth is in octaves.
void voidGeneral_BP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double bandwidth, double level_dB, Freq_Response_Row row);
// A wider bandwidth widens the notch, the opposite sense to the Q of voidNotch.
void voidGeneral_BS_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double bandwidth, double level_dB, Freq_Response_Row row);
void voidButterWorth_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double level_dB, Freq_Response_Row row);
void voidButterWorth_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double level_dB, Freq_Response_Row row);
void voidBessel_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double level_dB, Freq_Response_Row row);
void voidBessel_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double level_dB, Freq_Response_Row row);
// ripple_dB comes before level_dB; both are plain doubles, so swapping them compiles.
void voidChebyShev_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double ripple_dB, double level_dB, Freq_Response_Row row);
void voidChebyShev_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double ripple_dB, double level_dB, Freq_Response_Row row);
// Two corner and gain pairs, low first, with no overall level. Both gains at 0 dB give a flat row
// at 0 dB.
void voidTone_Control_Filter_Freq_Response_Y_Axis_Data_Generate(double low_fc, double low_gain_dB, double high_fc, double high_gain_dB, Freq_Response_Row row);
// Expects coefficients normalised to a0 = 1 and applies no level; a gain has to be in b0, b1 and
// b2 already.
void voidIIR_Coefficient_Filter_Freq_Response_Y_Axis_Data_Generate(double b0, double b1, double b2, double a1, double a2, Freq_Response_Row row);
// Width follows from Q as fc / Q: 1000 Hz with Q 10 is 100 Hz wide between the -3 dB points.
void voidNotch_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double Q, double level_dB, Freq_Response_Row row);
// No response is drawn for the FIR designs: these write 241 zeros and apply no level.
void voidGeneral_FIR_HP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double level_dB, Freq_Response_Row row);
void voidGeneral_FIR_LP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double level_dB, Freq_Response_Row row);
void voidGeneral_FIR_BP_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double Q, double level_dB, Freq_Response_Row row);
void voidGeneral_FIR_BS_Filter_Freq_Response_Y_Axis_Data_Generate(double fc, double Q, double level_dB, Freq_Response_Row row);
// The ten values leave the row unaffected, so any of them may be passed.
void voidFIR_Table_Filter_Freq_Response_Y_Axis_Data_Generate(double c1, double c2, double c3, double c4, double c5,
                                                            double c6, double c7, double c8, double c9, double c10,
                                                            Freq_Response_Row row);
