#include "Device_Store.h"

#include "EQ_Band_Editor.h"
#include "RS485_Com_Port.h"
#include "RS485_Frame.h"
#include "Response_Curves.h"
#include "Wire_Encoding.h"

Device_Info Device_Info_Table[Max_Device_Address];
struct Device_Group_Setting Device_Group_Setting;

Volume_Mute_Delay_Parameter Volume_Mute_Delay_Parameter_Table[Device_Slot_Count];
Compressor_Noise_Parameter Compressor_Noise_Parameter_Table[Device_Slot_Count];
LC_HC_Filter_Parameter LC_HC_Filter_Parameter_Table[Device_Slot_Count];
#define EQ_DEFINE_BAND_TABLE(n) EQ_Filter_Parameter EQ##n##_Filter_Parameter_Table[Device_Slot_Count];
EQ_BAND_LIST(EQ_DEFINE_BAND_TABLE)
#undef EQ_DEFINE_BAND_TABLE

#define EQ_BAND_TABLE_ENTRY(n) EQ##n##_Filter_Parameter_Table,
EQ_Filter_Parameter *const EQ_Band_Parameter_Table[EQ_Band_Count] = {EQ_BAND_LIST(EQ_BAND_TABLE_ENTRY)};
#undef EQ_BAND_TABLE_ENTRY

uint32_t Current_Device_Index = 0;

const double Default_Band_Frequency[EQ_Band_Count] = {60.0,   170.0,  370.0,   600.0,   1000.0,
                                                      3000.0, 6000.0, 12000.0, 14000.0, 15000.0};

#define EQ_BAND_HIDE_ENTRY(n) voidEQ##n##_Filter_Type_Parameters_Hide_Process,
static void (*const EQ_Band_Hide_Process[EQ_Band_Count])(void) = {EQ_BAND_LIST(EQ_BAND_HIDE_ENTRY)};
#undef EQ_BAND_HIDE_ENTRY

// Wire codes of the factory values, as the processors hold them after a reset.
enum : uint32_t {
    Volume_0dB_Code = 900,
    Gain_0dB_Code = 120,
    Level_0dB_Code = 150,
    Q_1_41_Code = 141,
    Coefficient_0_Code = 0x63FFD8F1u,
    Coefficient_1_Code = 0x64FFD88Du,
};

// ---- factory values of one record ----------------------------------------

static void voidVolume_Mute_Delay_Default_Fill(Volume_Mute_Delay_Parameter &p)
{
    p.Input_Mute = 0;
    p.Input_Mute_Code = Switch_Word_Clear;
    p.Input_Volume_Slider_Index = 120;
    p.Input_Volume_dB_Val = 0.0;
    p.Input_Volume_Code = Volume_0dB_Code;
    p.Output_Mute = 0;
    p.Output_Mute_Code = Switch_Word_Clear;
    p.Output_Volume_Slider_Index = 120;
    p.Output_Volume_dB_Val = 0.0;
    p.Output_Volume_Code = Volume_0dB_Code;
    p.Delay_Val = 0.0;
    p.Delay_Code = 0;
    p.Output_Polarity = 0;
    p.Output_Polarity_Code = Switch_Word_Clear;
}

static void voidCompressor_Noise_Default_Fill(Compressor_Noise_Parameter &p)
{
    p.Level_Offset_dB_Val = 0.0;
    p.Level_Offset_Code = 36;
    p.Noise_Gate_Threshold_dB_Val = -135.0;
    p.Noise_Gate_Threshold_Code = 0;
    p.Noise_Gate_Ratio_Index = 0;
    p.Noise_Gate_Ratio_Val = 1.0;
    p.Noise_Gate_Ratio_Code = 100;
    p.Compressor_Threshold_dB_Val = 21.0;
    p.Compressor_Threshold_Code = 150;
    p.Time_Value_1_Val = 100.0;
    p.Time_Value_1_Code = 100;
    p.Time_Value_2_Val = 100.0;
    p.Time_Value_2_Code = 100;
    p.Time_Value_3_Val = 100.0;
    p.Time_Value_3_Code = 100;
    p.Compressor_Ratio_Index = 0;
    p.Compressor_Ratio_Val = 1.0;
    p.Compressor_Ratio_Code = 100;
    p.Knee_Val = 1.0;
    p.Knee_Code = 1;
}

static void voidLC_HC_Filter_Default_Fill(LC_HC_Filter_Parameter &p)
{
    p.LC_Filter_State = 1;
    p.LC_Filter_State_Code = Switch_Word_Set;
    p.LC_Filter_Type = 0;   // ButterWorth_12dB
    p.LC_Filter_Type_Code = 0;
    p.LC_Filter_Slider_Index = 0;
    p.LC_Filter_Freq_Hz_Val = 20.0;
    p.LC_Filter_Freq_Code = 20;
    p.HC_Filter_State = 1;
    p.HC_Filter_State_Code = Switch_Word_Set;
    p.HC_Filter_Type = 0;
    p.HC_Filter_Type_Code = 0;
    p.HC_Filter_Slider_Index = 240;
    p.HC_Filter_Freq_Hz_Val = 20000.0;
    p.HC_Filter_Freq_Code = 20000;
}

static void voidEQ_Filter_Default_Fill(EQ_Filter_Parameter &p, double band_freq_Hz)
{
    const uint32_t f_code = uint32_t(band_freq_Hz);

    p.EQ_Band_State = 1;
    p.EQ_Band_State_Code = Switch_Word_Set;
    p.EQ_Band_Filter_Type = 0;   // All_Pass
    p.EQ_Band_Filter_Type_Code = 0;
    p.All_Pass_Gain_dB_Val = 0.0;
    p.All_Pass_Gain_Code = Level_0dB_Code;
    p.All_Pass_Freq_Hz_Val = band_freq_Hz;
    p.All_Pass_Freq_Code = f_code;
    p.All_Pass_Q_Val = 1.41;
    p.All_Pass_Q_Val_2 = 1.41;
    p.All_Pass_Q_Code = Q_1_41_Code;
    p.Parametric_Gain_dB_Val = 0.0;
    p.Parametric_Gain_Code = Gain_0dB_Code;
    p.Parametric_Freq_Hz_Val = band_freq_Hz;
    p.Parametric_Freq_Code = f_code;
    p.Parametric_Q_Val = 1.41;
    p.Parametric_Q_Code = Q_1_41_Code;
    p.Parametric_Level_dB_Val = 0.0;
    p.Parametric_Level_Code = Level_0dB_Code;
    p.Peaking_Gain_dB_Val = 0.0;
    p.Peaking_Gain_Code = Gain_0dB_Code;
    p.Peaking_Freq_Hz_Val = band_freq_Hz;
    p.Peaking_Freq_Code = f_code;
    p.Peaking_Q_Val = 1.41;
    p.Peaking_Q_Code = Q_1_41_Code;
    p.Peaking_Level_dB_Val = 0.0;
    p.Peaking_Level_Code = Level_0dB_Code;
    p.Shelf_Kind = 0;
    p.Shelf_Kind_Code = Switch_Word_Clear;
    p.Shelf_Gain_dB_Val = 0.0;
    p.Shelf_Gain_Code = Gain_0dB_Code;
    p.Shelf_Freq_Hz_Val = band_freq_Hz;
    p.Shelf_Freq_Code = f_code;
    p.Shelf_Slope_Val = 1.0;
    p.Shelf_Slope_Code = 100;
    p.Shelf_Level_dB_Val = 0.0;
    p.Shelf_Level_Code = Level_0dB_Code;
    p.General_Filter_Kind = 0;
    p.General_Filter_Kind_Code = 0;
    p.General_LP_HP_Freq_Hz_Val = band_freq_Hz;
    p.General_LP_HP_Freq_Code = f_code;
    p.General_LP_HP_Q_Val = 1.41;
    p.General_LP_HP_Q_Code = Q_1_41_Code;
    p.General_LP_HP_Level_dB_Val = 0.0;
    p.General_LP_HP_Level_Code = Level_0dB_Code;
    p.General_BP_BS_Freq_Hz_Val = band_freq_Hz;
    p.General_BP_BS_Freq_Code = f_code;
    p.General_BP_BS_Q_Val = 1.41;
    p.General_BP_BS_Q_Code = Q_1_41_Code;
    p.General_BP_BS_Level_dB_Val = 0.0;
    p.General_BP_BS_Level_Code = Level_0dB_Code;
    p.ButterWorth_Pass_Kind = 0;
    p.ButterWorth_Pass_Kind_Code = Switch_Word_Clear;
    p.ButterWorth_Freq_Hz_Val = band_freq_Hz;
    p.ButterWorth_Freq_Code = f_code;
    p.ButterWorth_Level_dB_Val = 0.0;
    p.ButterWorth_Level_Code = Level_0dB_Code;
    p.Bessel_Pass_Kind = 0;
    p.Bessel_Pass_Kind_Code = Switch_Word_Clear;
    p.Bessel_Freq_Hz_Val = band_freq_Hz;
    p.Bessel_Freq_Code = f_code;
    p.Bessel_Level_dB_Val = 0.0;
    p.Bessel_Level_Code = Level_0dB_Code;
    p.ChebyShev_Pass_Kind = 0;
    p.ChebyShev_Pass_Kind_Code = Switch_Word_Clear;
    p.ChebyShev_Freq_Hz_Val = band_freq_Hz;
    p.ChebyShev_Freq_Code = f_code;
    p.ChebyShev_Ripple_dB_Val = 1.0;
    p.ChebyShev_Ripple_Code = 10;
    p.ChebyShev_Level_dB_Val = 0.0;
    p.ChebyShev_Level_Code = Level_0dB_Code;
    p.Tone_Low_Freq_Hz_Val = 500.0;
    p.Tone_Low_Freq_Code = 500;
    p.Tone_Low_Gain_dB_Val = 0.0;
    p.Tone_Low_Gain_Code = Gain_0dB_Code;
    p.Tone_High_Freq_Hz_Val = 5000.0;
    p.Tone_High_Freq_Code = 5000;
    p.Tone_High_Gain_dB_Val = 0.0;
    p.Tone_High_Gain_Code = Gain_0dB_Code;
    p.IIR_B0_Val = 1.0;
    p.IIR_B0_Code = Coefficient_1_Code;
    p.IIR_B1_Val = 0.0;
    p.IIR_B1_Code = Coefficient_0_Code;
    p.IIR_B2_Val = 0.0;
    p.IIR_B2_Code = Coefficient_0_Code;
    p.IIR_A1_Val = 0.0;
    p.IIR_A1_Code = Coefficient_0_Code;
    p.IIR_A2_Val = 0.0;
    p.IIR_A2_Code = Coefficient_0_Code;
    p.Notch_Freq_Hz_Val = band_freq_Hz;
    p.Notch_Freq_Code = f_code;
    p.Notch_Q_Val = 1.41;
    p.Notch_Q_Code = Q_1_41_Code;
    p.Notch_Level_dB_Val = 0.0;
    p.Notch_Level_Code = Level_0dB_Code;
    p.FIR_Filter_Kind = 0;
    p.FIR_Filter_Kind_Code = 0;
    p.FIR_Option_Index = 0;
    p.FIR_Option_Index_Code = 0;
    p.General_FIR_LP_HP_Freq_Hz_Val = band_freq_Hz;
    p.General_FIR_LP_HP_Freq_Code = f_code;
    p.General_FIR_LP_HP_Level_dB_Val = 0.0;
    p.General_FIR_LP_HP_Level_Code = Level_0dB_Code;
    p.General_FIR_BP_BS_Freq_Hz_Val = band_freq_Hz;
    p.General_FIR_BP_BS_Freq_Code = f_code;
    p.General_FIR_BP_BS_Level_dB_Val = 0.0;
    p.General_FIR_BP_BS_Level_Code = Level_0dB_Code;
    p.General_FIR_BP_BS_Q_Val = 1.41;
    p.General_FIR_BP_BS_Q_Code = Q_1_41_Code;
    // The FIR table starts as a pass-through: 1 then nine zeros.
    p.FIR_Table_Coef_1_Val = 1.0;
    p.FIR_Table_Coef_1_Code = Coefficient_1_Code;
    p.FIR_Table_Coef_2_Val = 0.0;
    p.FIR_Table_Coef_2_Code = Coefficient_0_Code;
    p.FIR_Table_Coef_3_Val = 0.0;
    p.FIR_Table_Coef_3_Code = Coefficient_0_Code;
    p.FIR_Table_Coef_4_Val = 0.0;
    p.FIR_Table_Coef_4_Code = Coefficient_0_Code;
    p.FIR_Table_Coef_5_Val = 0.0;
    p.FIR_Table_Coef_5_Code = Coefficient_0_Code;
    p.FIR_Table_Coef_6_Val = 0.0;
    p.FIR_Table_Coef_6_Code = Coefficient_0_Code;
    p.FIR_Table_Coef_7_Val = 0.0;
    p.FIR_Table_Coef_7_Code = Coefficient_0_Code;
    p.FIR_Table_Coef_8_Val = 0.0;
    p.FIR_Table_Coef_8_Code = Coefficient_0_Code;
    p.FIR_Table_Coef_9_Val = 0.0;
    p.FIR_Table_Coef_9_Code = Coefficient_0_Code;
    p.FIR_Table_Coef_10_Val = 0.0;
    p.FIR_Table_Coef_10_Code = Coefficient_0_Code;
}

// ---- factory values of one slot, block by block --------------------------

static void voidFreq_Response_Row_Clear(double row[Freq_Response_Point_Count])
{
    for (int i = 0; i < Freq_Response_Point_Count; i++) {
        row[i] = 0.0;
    }
}

static void voidVolume_Block_Default_Process(uint32_t slot)
{
    voidVolume_Mute_Delay_Default_Fill(Volume_Mute_Delay_Parameter_Table[slot]);
}

static void voidCrossover_Block_Default_Process(uint32_t slot)
{
    voidLC_HC_Filter_Default_Fill(LC_HC_Filter_Parameter_Table[slot]);
    voidFreq_Response_Row_Clear(LC_Filter_Freq_Response_Y_Axis_Data[slot]);
    voidFreq_Response_Row_Clear(HC_Filter_Freq_Response_Y_Axis_Data[slot]);
}

static void voidEQ_Band_Default_Process(uint32_t band_index, uint32_t slot)
{
    voidEQ_Filter_Default_Fill(EQ_Band_Parameter_Table[band_index][slot], Default_Band_Frequency[band_index]);
    voidFreq_Response_Row_Clear(EQ_Band_Freq_Response_Y_Axis_Data[band_index][slot]);
}

// The transfer curve starts as the identity from -135 dB to +21 dB.
static void voidDynamics_Block_Default_Process(uint32_t slot)
{
    voidCompressor_Noise_Default_Fill(Compressor_Noise_Parameter_Table[slot]);
    for (int i = 0; i < Compressor_Noise_Curve_Point_Count; i++) {
        Compressor_Noise_Curve_X_Axis_Data[slot][i] = double(i - 135);
        Compressor_Noise_Curve_Y_Axis_Data[slot][i] = double(i - 135);
    }
}

void voidSystem_Control_Parameter_Reset(void)
{
    for (uint32_t slot = 0; slot < Device_Slot_Count; slot++) {
        voidVolume_Block_Default_Process(slot);
    }
    for (uint32_t slot = 0; slot < Device_Slot_Count; slot++) {
        voidCrossover_Block_Default_Process(slot);
        LC_Filter_Curve_Plot_Handle[slot] = -1;
        HC_Filter_Curve_Plot_Handle[slot] = -1;
    }
    for (uint32_t band_index = 0; band_index < EQ_Band_Count; band_index++) {
        EQ_Band_Hide_Process[band_index]();
        for (uint32_t slot = 0; slot < Device_Slot_Count; slot++) {
            voidEQ_Band_Default_Process(band_index, slot);
            EQ_Band_Curve_Plot_Handle[band_index][slot] = -1;
        }
    }
    for (uint32_t slot = 0; slot < Device_Slot_Count; slot++) {
        voidDynamics_Block_Default_Process(slot);
        Compressor_Noise_Curve_Plot_Handle[slot] = -1;
    }

    RS485_Interface_Selected = 1;
    for (int k = 0; k < RS485_Com_Port_Max; k++) {
        RS485_Com_Port_List[k] = 0;
    }
    RS485_Com_Port_Number = 0;
}

void voidDevice_Control_Parameter_Reset(uint32_t slot)
{
    if (slot >= Device_Slot_Count) {
        return;
    }
    voidVolume_Block_Default_Process(slot);
    voidCrossover_Block_Default_Process(slot);
    for (uint32_t band_index = 0; band_index < EQ_Band_Count; band_index++) {
        voidEQ_Band_Default_Process(band_index, slot);
    }
    voidDynamics_Block_Default_Process(slot);
}
