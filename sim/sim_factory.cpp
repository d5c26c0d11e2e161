// The processors' factory values are the application's own defaults: one slot of
// the store is reset, its codes read out by parameter id, and the slot put back.
#include "sim_bus.h"

#include <cstring>
#include <mutex>

#include "Device_Store.h"
#include "RS485_Parameter_Id.h"
#include "Response_Curves.h"

namespace vx46r::sim {
namespace {

// Code field of each band-relative id 0 to 63.
using Band_Code = uint32_t EQ_Filter_Parameter::*;
constexpr Band_Code band_code_fields[64] = {
    &EQ_Filter_Parameter::EQ_Band_State_Code,
    &EQ_Filter_Parameter::EQ_Band_Filter_Type_Code,
    &EQ_Filter_Parameter::All_Pass_Gain_Code,
    &EQ_Filter_Parameter::All_Pass_Freq_Code,
    &EQ_Filter_Parameter::All_Pass_Q_Code,
    &EQ_Filter_Parameter::Parametric_Gain_Code,
    &EQ_Filter_Parameter::Parametric_Freq_Code,
    &EQ_Filter_Parameter::Parametric_Q_Code,
    &EQ_Filter_Parameter::Parametric_Level_Code,
    &EQ_Filter_Parameter::Peaking_Gain_Code,
    &EQ_Filter_Parameter::Peaking_Freq_Code,
    &EQ_Filter_Parameter::Peaking_Q_Code,
    &EQ_Filter_Parameter::Peaking_Level_Code,
    &EQ_Filter_Parameter::Shelf_Kind_Code,
    &EQ_Filter_Parameter::Shelf_Gain_Code,
    &EQ_Filter_Parameter::Shelf_Freq_Code,
    &EQ_Filter_Parameter::Shelf_Slope_Code,
    &EQ_Filter_Parameter::Shelf_Level_Code,
    &EQ_Filter_Parameter::General_Filter_Kind_Code,
    &EQ_Filter_Parameter::General_LP_HP_Freq_Code,
    &EQ_Filter_Parameter::General_LP_HP_Q_Code,
    &EQ_Filter_Parameter::General_LP_HP_Level_Code,
    &EQ_Filter_Parameter::General_BP_BS_Freq_Code,
    &EQ_Filter_Parameter::General_BP_BS_Q_Code,
    &EQ_Filter_Parameter::General_BP_BS_Level_Code,
    &EQ_Filter_Parameter::ButterWorth_Pass_Kind_Code,
    &EQ_Filter_Parameter::ButterWorth_Freq_Code,
    &EQ_Filter_Parameter::ButterWorth_Level_Code,
    &EQ_Filter_Parameter::Bessel_Pass_Kind_Code,
    &EQ_Filter_Parameter::Bessel_Freq_Code,
    &EQ_Filter_Parameter::Bessel_Level_Code,
    &EQ_Filter_Parameter::ChebyShev_Pass_Kind_Code,
    &EQ_Filter_Parameter::ChebyShev_Freq_Code,
    &EQ_Filter_Parameter::ChebyShev_Ripple_Code,
    &EQ_Filter_Parameter::ChebyShev_Level_Code,
    &EQ_Filter_Parameter::Tone_Low_Gain_Code,
    &EQ_Filter_Parameter::Tone_Low_Freq_Code,
    &EQ_Filter_Parameter::Tone_High_Gain_Code,
    &EQ_Filter_Parameter::Tone_High_Freq_Code,
    &EQ_Filter_Parameter::IIR_B0_Code,
    &EQ_Filter_Parameter::IIR_B1_Code,
    &EQ_Filter_Parameter::IIR_B2_Code,
    &EQ_Filter_Parameter::IIR_A1_Code,
    &EQ_Filter_Parameter::IIR_A2_Code,
    &EQ_Filter_Parameter::Notch_Freq_Code,
    &EQ_Filter_Parameter::Notch_Q_Code,
    &EQ_Filter_Parameter::Notch_Level_Code,
    &EQ_Filter_Parameter::FIR_Filter_Kind_Code,
    &EQ_Filter_Parameter::FIR_Option_Index_Code,
    &EQ_Filter_Parameter::General_FIR_LP_HP_Freq_Code,
    &EQ_Filter_Parameter::General_FIR_LP_HP_Level_Code,
    &EQ_Filter_Parameter::General_FIR_BP_BS_Freq_Code,
    &EQ_Filter_Parameter::General_FIR_BP_BS_Level_Code,
    &EQ_Filter_Parameter::General_FIR_BP_BS_Q_Code,
    &EQ_Filter_Parameter::FIR_Table_Coef_1_Code,
    &EQ_Filter_Parameter::FIR_Table_Coef_2_Code,
    &EQ_Filter_Parameter::FIR_Table_Coef_3_Code,
    &EQ_Filter_Parameter::FIR_Table_Coef_4_Code,
    &EQ_Filter_Parameter::FIR_Table_Coef_5_Code,
    &EQ_Filter_Parameter::FIR_Table_Coef_6_Code,
    &EQ_Filter_Parameter::FIR_Table_Coef_7_Code,
    &EQ_Filter_Parameter::FIR_Table_Coef_8_Code,
    &EQ_Filter_Parameter::FIR_Table_Coef_9_Code,
    &EQ_Filter_Parameter::FIR_Table_Coef_10_Code,
};

void read_codes(uint32_t slot, std::array<uint32_t, parameter_id_count> &codes)
{
    const Volume_Mute_Delay_Parameter &v = Volume_Mute_Delay_Parameter_Table[slot];
    const LC_HC_Filter_Parameter &x = LC_HC_Filter_Parameter_Table[slot];
    const Compressor_Noise_Parameter &c = Compressor_Noise_Parameter_Table[slot];
    codes[Input_Volume_Id] = v.Input_Volume_Code;
    codes[Input_Mute_Id] = v.Input_Mute_Code;
    codes[LC_Filter_State_Id] = x.LC_Filter_State_Code;
    codes[LC_Filter_Type_Id] = x.LC_Filter_Type_Code;
    codes[LC_Filter_Freq_Id] = x.LC_Filter_Freq_Code;
    codes[HC_Filter_State_Id] = x.HC_Filter_State_Code;
    codes[HC_Filter_Type_Id] = x.HC_Filter_Type_Code;
    codes[HC_Filter_Freq_Id] = x.HC_Filter_Freq_Code;
    codes[Delay_Id] = v.Delay_Code;
    codes[Output_Volume_Id] = v.Output_Volume_Code;
    codes[Output_Mute_Id] = v.Output_Mute_Code;
    codes[Noise_Gate_Threshold_Id] = c.Noise_Gate_Threshold_Code;
    codes[Noise_Gate_Ratio_Id] = c.Noise_Gate_Ratio_Code;
    codes[Level_Offset_Id] = c.Level_Offset_Code;
    codes[Compressor_Threshold_Id] = c.Compressor_Threshold_Code;
    codes[Compressor_Ratio_Id] = c.Compressor_Ratio_Code;
    codes[Knee_Id] = c.Knee_Code;
    codes[Time_Value_1_Id] = c.Time_Value_1_Code;
    codes[Time_Value_2_Id] = c.Time_Value_2_Code;
    codes[Time_Value_3_Id] = c.Time_Value_3_Code;
    codes[Output_Polarity_Id] = v.Output_Polarity_Code;
    for (uint32_t band = 1; band <= EQ_Band_Count; ++band) {
        const EQ_Filter_Parameter &r = EQ_Band_Parameter_Table[band - 1][slot];
        for (uint32_t k = 0; k < 64; ++k)
            codes[Band_Parameter_Id_Base(band) + k] = r.*band_code_fields[k];
    }
}

// Everything the slot reset writes, so the slot can be put back as it was.
struct Slot_Copy {
    Volume_Mute_Delay_Parameter v;
    Compressor_Noise_Parameter c;
    LC_HC_Filter_Parameter x;
    EQ_Filter_Parameter eq[EQ_Band_Count];
    double lc[Freq_Response_Point_Count], hc[Freq_Response_Point_Count];
    double band[EQ_Band_Count][Freq_Response_Point_Count];
    double cx[Compressor_Noise_Curve_Point_Count], cy[Compressor_Noise_Curve_Point_Count];

    void take(uint32_t s)
    {
        v = Volume_Mute_Delay_Parameter_Table[s];
        c = Compressor_Noise_Parameter_Table[s];
        x = LC_HC_Filter_Parameter_Table[s];
        for (uint32_t b = 0; b < EQ_Band_Count; ++b) {
            eq[b] = EQ_Band_Parameter_Table[b][s];
            std::memcpy(band[b], EQ_Band_Freq_Response_Y_Axis_Data[b][s], sizeof band[b]);
        }
        std::memcpy(lc, LC_Filter_Freq_Response_Y_Axis_Data[s], sizeof lc);
        std::memcpy(hc, HC_Filter_Freq_Response_Y_Axis_Data[s], sizeof hc);
        std::memcpy(cx, Compressor_Noise_Curve_X_Axis_Data[s], sizeof cx);
        std::memcpy(cy, Compressor_Noise_Curve_Y_Axis_Data[s], sizeof cy);
    }
    void give(uint32_t s) const
    {
        Volume_Mute_Delay_Parameter_Table[s] = v;
        Compressor_Noise_Parameter_Table[s] = c;
        LC_HC_Filter_Parameter_Table[s] = x;
        for (uint32_t b = 0; b < EQ_Band_Count; ++b) {
            EQ_Band_Parameter_Table[b][s] = eq[b];
            std::memcpy(EQ_Band_Freq_Response_Y_Axis_Data[b][s], band[b], sizeof band[b]);
        }
        std::memcpy(LC_Filter_Freq_Response_Y_Axis_Data[s], lc, sizeof lc);
        std::memcpy(HC_Filter_Freq_Response_Y_Axis_Data[s], hc, sizeof hc);
        std::memcpy(Compressor_Noise_Curve_X_Axis_Data[s], cx, sizeof cx);
        std::memcpy(Compressor_Noise_Curve_Y_Axis_Data[s], cy, sizeof cy);
    }
};

}  // namespace

const std::array<uint32_t, parameter_id_count> &factory_codes()
{
    static std::array<uint32_t, parameter_id_count> codes{};
    static std::once_flag once;
    // Runs once, on the thread that first builds a processor (before any bus thread
    // could read the table), and leaves the store as it found it.
    std::call_once(once, [] {
        const uint32_t slot = Max_Device_Address;
        static Slot_Copy saved;
        saved.take(slot);
        voidDevice_Control_Parameter_Reset(slot);
        read_codes(slot, codes);
        saved.give(slot);
    });
    return codes;
}

}  // namespace vx46r::sim
