// The in-memory copy of every processor's settings: one Device_Info per bus
// address and thirteen block tables of 33 slots (slot 0 = no device, slots 1 to
// 32 = bus addresses), the group link, and the factory defaults that fill them.
// Every parameter but the two texts is held as its value and as its wire code;
// whoever writes one writes the other in the same step.
#pragma once

#include <cstdint>

// The band list every per-band name (EQ1_... to EQ10_...) is generated from.
#define EQ_BAND_LIST(X) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10)

// ---- fixed counts --------------------------------------------------------
enum : uint32_t {
    Device_Slot_Count = 33,
    Max_Device_Address = 32,
    EQ_Band_Count = 10,
    RS485_Frame_Length = 20,
};

// Text capacities, terminator included.
enum : uint32_t {
    Device_Text_Length = 20,        // Device_Identity_Text, Device_Name
    Device_Label_Length = 260,      // Device_Label
    // 32 members with 19-character names in the "%s::%d#" / " / " form: 852 characters.
    Device_Group_Name_Capacity = 853,
};

// Device_Changed_Mark while settings were sent since the last save command.
enum : uint32_t { Changed_Mark_Value = 0xAAAAAAAAu };

// ---- records -------------------------------------------------------------
struct Device_Info {
    uint8_t Device_Address;                         // 1 to 32 (index + 1)
    int32_t Device_Online;                          // only 1 counts as online
    uint32_t Device_Changed_Mark;                   // Changed_Mark_Value or 0
    char Device_Identity_Text[Device_Text_Length];
    char Device_Name[Device_Text_Length];
    char Device_Label[Device_Label_Length];         // label of the device's Device_List item
};

// The group link. The type and the one record share their name; spell the type
// as `struct Device_Group_Setting`.
struct Device_Group_Setting {
    int32_t Device_Group_Active;                    // only 1 counts as on
    uint32_t Device_Group_Member_Count;             // valid entries of Device_Group_Members
    uint8_t Device_Group_Members[Max_Device_Address];
    char Device_Group_Name[Device_Group_Name_Capacity];
};

struct Volume_Mute_Delay_Parameter {
    uint32_t Input_Mute;                            // 1 = muted
    uint32_t Input_Mute_Code;
    uint32_t Input_Volume_Slider_Index;             // 0 = +12 dB, 120 = 0 dB, 500 = -90 dB
    double Input_Volume_dB_Val;
    uint32_t Input_Volume_Code;
    uint32_t Output_Mute;
    uint32_t Output_Mute_Code;
    uint32_t Output_Volume_Slider_Index;
    double Output_Volume_dB_Val;
    uint32_t Output_Volume_Code;
    double Delay_Val;
    uint32_t Delay_Code;
    uint32_t Output_Polarity;                       // 1 = negative (inverted) output
    uint32_t Output_Polarity_Code;
};

struct Compressor_Noise_Parameter {
    double Level_Offset_dB_Val;
    uint32_t Level_Offset_Code;
    double Noise_Gate_Threshold_dB_Val;
    uint32_t Noise_Gate_Threshold_Code;
    uint32_t Noise_Gate_Ratio_Index;                // slider position 0 to 380
    double Noise_Gate_Ratio_Val;
    uint32_t Noise_Gate_Ratio_Code;
    double Compressor_Threshold_dB_Val;
    uint32_t Compressor_Threshold_Code;
    double Time_Value_1_Val;
    uint32_t Time_Value_1_Code;
    double Time_Value_2_Val;
    uint32_t Time_Value_2_Code;
    double Time_Value_3_Val;
    uint32_t Time_Value_3_Code;
    uint32_t Compressor_Ratio_Index;                // slider position 0 to 380
    double Compressor_Ratio_Val;
    uint32_t Compressor_Ratio_Code;
    double Knee_Val;
    uint32_t Knee_Code;
};

// Low cut and high cut in one record.
struct LC_HC_Filter_Parameter {
    uint32_t LC_Filter_State;                       // 1 = switched off (bypassed)
    uint32_t LC_Filter_State_Code;
    uint32_t LC_Filter_Type;                        // LC_HC_Filter_Type 0 to 8
    uint32_t LC_Filter_Type_Code;
    uint32_t LC_Filter_Slider_Index;                // point 0 to 240 of Freq_Response_X_Axis_Data
    double LC_Filter_Freq_Hz_Val;
    uint32_t LC_Filter_Freq_Code;
    uint32_t HC_Filter_State;
    uint32_t HC_Filter_State_Code;
    uint32_t HC_Filter_Type;
    uint32_t HC_Filter_Type_Code;
    uint32_t HC_Filter_Slider_Index;
    double HC_Filter_Freq_Hz_Val;
    uint32_t HC_Filter_Freq_Code;
};

// One EQ band. The comment before each group gives its band-relative id.
struct EQ_Filter_Parameter {
    uint32_t EQ_Band_State;                         // 0: 1 = band switched off
    uint32_t EQ_Band_State_Code;
    uint32_t EQ_Band_Filter_Type;                   // 1: EQ_Filter_Type 0 to 14
    uint32_t EQ_Band_Filter_Type_Code;
    double All_Pass_Gain_dB_Val;                    // 2
    uint32_t All_Pass_Gain_Code;
    double All_Pass_Freq_Hz_Val;                    // 3
    uint32_t All_Pass_Freq_Code;
    double All_Pass_Q_Val;                          // 4: drawn, shown in the mirror control
    double All_Pass_Q_Val_2;                        //    shown in the Q control; always equal
    uint32_t All_Pass_Q_Code;
    double Parametric_Gain_dB_Val;                  // 5
    uint32_t Parametric_Gain_Code;
    double Parametric_Freq_Hz_Val;                  // 6
    uint32_t Parametric_Freq_Code;
    double Parametric_Q_Val;                        // 7
    uint32_t Parametric_Q_Code;
    double Parametric_Level_dB_Val;                 // 8
    uint32_t Parametric_Level_Code;
    double Peaking_Gain_dB_Val;                     // 9
    uint32_t Peaking_Gain_Code;
    double Peaking_Freq_Hz_Val;                     // 10
    uint32_t Peaking_Freq_Code;
    double Peaking_Q_Val;                           // 11
    uint32_t Peaking_Q_Code;
    double Peaking_Level_dB_Val;                    // 12
    uint32_t Peaking_Level_Code;
    uint32_t Shelf_Kind;                            // 13: 0 = low shelf, 1 = high shelf
    uint32_t Shelf_Kind_Code;
    double Shelf_Gain_dB_Val;                       // 14
    uint32_t Shelf_Gain_Code;
    double Shelf_Freq_Hz_Val;                       // 15
    uint32_t Shelf_Freq_Code;
    double Shelf_Slope_Val;                         // 16
    uint32_t Shelf_Slope_Code;
    double Shelf_Level_dB_Val;                      // 17
    uint32_t Shelf_Level_Code;
    uint32_t General_Filter_Kind;                   // 18: 0 LP, 1 HP, 2 BP, 3 BS
    uint32_t General_Filter_Kind_Code;
    double General_LP_HP_Freq_Hz_Val;               // 19
    uint32_t General_LP_HP_Freq_Code;
    double General_LP_HP_Q_Val;                     // 20
    uint32_t General_LP_HP_Q_Code;
    double General_LP_HP_Level_dB_Val;              // 21
    uint32_t General_LP_HP_Level_Code;
    double General_BP_BS_Freq_Hz_Val;               // 22
    uint32_t General_BP_BS_Freq_Code;
    double General_BP_BS_Q_Val;                     // 23
    uint32_t General_BP_BS_Q_Code;
    double General_BP_BS_Level_dB_Val;              // 24
    uint32_t General_BP_BS_Level_Code;
    uint32_t ButterWorth_Pass_Kind;                 // 25: 0 = low-pass, 1 = high-pass
    uint32_t ButterWorth_Pass_Kind_Code;
    double ButterWorth_Freq_Hz_Val;                 // 26
    uint32_t ButterWorth_Freq_Code;
    double ButterWorth_Level_dB_Val;                // 27
    uint32_t ButterWorth_Level_Code;
    uint32_t Bessel_Pass_Kind;                      // 28
    uint32_t Bessel_Pass_Kind_Code;
    double Bessel_Freq_Hz_Val;                      // 29
    uint32_t Bessel_Freq_Code;
    double Bessel_Level_dB_Val;                     // 30
    uint32_t Bessel_Level_Code;
    uint32_t ChebyShev_Pass_Kind;                   // 31
    uint32_t ChebyShev_Pass_Kind_Code;
    double ChebyShev_Freq_Hz_Val;                   // 32
    uint32_t ChebyShev_Freq_Code;
    double ChebyShev_Ripple_dB_Val;                 // 33
    uint32_t ChebyShev_Ripple_Code;
    double ChebyShev_Level_dB_Val;                  // 34
    uint32_t ChebyShev_Level_Code;
    double Tone_Low_Freq_Hz_Val;                    // 36
    uint32_t Tone_Low_Freq_Code;
    double Tone_Low_Gain_dB_Val;                    // 35
    uint32_t Tone_Low_Gain_Code;
    double Tone_High_Freq_Hz_Val;                   // 38
    uint32_t Tone_High_Freq_Code;
    double Tone_High_Gain_dB_Val;                   // 37
    uint32_t Tone_High_Gain_Code;
    double IIR_B0_Val;                              // 39 to 43: biquad with a0 = 1
    uint32_t IIR_B0_Code;
    double IIR_B1_Val;
    uint32_t IIR_B1_Code;
    double IIR_B2_Val;
    uint32_t IIR_B2_Code;
    double IIR_A1_Val;
    uint32_t IIR_A1_Code;
    double IIR_A2_Val;
    uint32_t IIR_A2_Code;
    double Notch_Freq_Hz_Val;                       // 44
    uint32_t Notch_Freq_Code;
    double Notch_Q_Val;                             // 45
    uint32_t Notch_Q_Code;
    double Notch_Level_dB_Val;                      // 46
    uint32_t Notch_Level_Code;
    uint32_t FIR_Filter_Kind;                       // 47: 0 LP, 1 HP, 2 BP, 3 BS
    uint32_t FIR_Filter_Kind_Code;
    uint32_t FIR_Option_Index;                      // 48: entry 0 to 3 of the FIR option ring
    uint32_t FIR_Option_Index_Code;
    double General_FIR_LP_HP_Freq_Hz_Val;           // 49
    uint32_t General_FIR_LP_HP_Freq_Code;
    double General_FIR_LP_HP_Level_dB_Val;          // 50
    uint32_t General_FIR_LP_HP_Level_Code;
    double General_FIR_BP_BS_Freq_Hz_Val;           // 51
    uint32_t General_FIR_BP_BS_Freq_Code;
    double General_FIR_BP_BS_Level_dB_Val;          // 52
    uint32_t General_FIR_BP_BS_Level_Code;
    double General_FIR_BP_BS_Q_Val;                 // 53
    uint32_t General_FIR_BP_BS_Q_Code;
    double FIR_Table_Coef_1_Val;                    // 54 to 63: rows 1 to 10 of the FIR table
    uint32_t FIR_Table_Coef_1_Code;
    double FIR_Table_Coef_2_Val;
    uint32_t FIR_Table_Coef_2_Code;
    double FIR_Table_Coef_3_Val;
    uint32_t FIR_Table_Coef_3_Code;
    double FIR_Table_Coef_4_Val;
    uint32_t FIR_Table_Coef_4_Code;
    double FIR_Table_Coef_5_Val;
    uint32_t FIR_Table_Coef_5_Code;
    double FIR_Table_Coef_6_Val;
    uint32_t FIR_Table_Coef_6_Code;
    double FIR_Table_Coef_7_Val;
    uint32_t FIR_Table_Coef_7_Code;
    double FIR_Table_Coef_8_Val;
    uint32_t FIR_Table_Coef_8_Code;
    double FIR_Table_Coef_9_Val;
    uint32_t FIR_Table_Coef_9_Code;
    double FIR_Table_Coef_10_Val;
    uint32_t FIR_Table_Coef_10_Code;
};

// ---- the store -----------------------------------------------------------
extern Device_Info Device_Info_Table[Max_Device_Address];      // index = bus address - 1
extern struct Device_Group_Setting Device_Group_Setting;

extern Volume_Mute_Delay_Parameter Volume_Mute_Delay_Parameter_Table[Device_Slot_Count];
extern Compressor_Noise_Parameter Compressor_Noise_Parameter_Table[Device_Slot_Count];
extern LC_HC_Filter_Parameter LC_HC_Filter_Parameter_Table[Device_Slot_Count];
#define EQ_DECLARE_BAND_TABLE(n) extern EQ_Filter_Parameter EQ##n##_Filter_Parameter_Table[Device_Slot_Count];
EQ_BAND_LIST(EQ_DECLARE_BAND_TABLE)
#undef EQ_DECLARE_BAND_TABLE

// Band n's record table at entry n - 1, for code written once for ten bands.
extern EQ_Filter_Parameter *const EQ_Band_Parameter_Table[EQ_Band_Count];

// The address shown in the main panel (0 = none): the slot every editor writes
// and the only address whose answers the decoder accepts.
extern uint32_t Current_Device_Index;

// Band n's default frequency F (Hz) at entry n - 1: the value of its twelve
// frequency fields after a factory reset.
extern const double Default_Band_Frequency[EQ_Band_Count];

// First parameter id of band n (1 to 10); band-relative ids 0 to 63 follow.
constexpr uint32_t Band_Parameter_Id_Base(uint32_t band) { return 22u + 64u * (band - 1u); }

// ---- factory defaults ----------------------------------------------------
// The factory value and its code into every parameter of the slot's block records
// (both texts, the device record, curves and plots are not the store's to reset).
// A slot above 32 writes nothing.
void voidDevice_Parameter_Default_Fill(uint32_t slot);
