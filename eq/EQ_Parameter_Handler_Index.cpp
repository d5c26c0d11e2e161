// Entry m of a band's filter-type ring -> the handler table of
// EQn_FTm_Parameter_CallBack. The one place a newly built type is listed.
#include "EQ_Parameter_Handler.h"

const EQ_Parameter_Handler_Table *const EQ_Parameter_Handler_Index[EQ_Filter_Type_Ring_Entry_Count] = {
    &EQ_All_Pass_Handler_Table,     // 0  All_Pass
    &EQ_Parametric_Handler_Table,   // 1  Parametric
    &EQ_Peaking_Handler_Table,      // 2  Peaking
    &EQ_Shelf_Handler_Table,        // 3  Shelf
    &EQ_General_Handler_Table,      // 4  General_LP_HP, General_BP_BS
    &EQ_ButterWorth_Handler_Table,  // 5  ButterWorth_2nd_Order
    &EQ_Bessel_Handler_Table,       // 6  Bessel_2nd_Order
    &EQ_ChebyShev_Handler_Table,    // 7  ChebyShev_2nd_Order
    &EQ_Tone_Handler_Table,         // 8  Tone_Control
    &EQ_IIR_Handler_Table,          // 9  IIR_Coefficient
    &EQ_Notch_Handler_Table,        // 10 Notch
    &EQ_General_FIR_Handler_Table,  // 11 General_FIR_LP_HP, General_FIR_BP_BS
    &EQ_FIR_Table_Handler_Table,    // 12 FIR_Table
};
