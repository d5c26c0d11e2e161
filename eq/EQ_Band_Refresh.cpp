// A band's controls and picture shown from the store of the current slot.
#include "EQ_Band_Editor.h"
#include "EQ_Filter_Type.h"
#include "Panel_Handles.h"
#include "VX46R_uir.h"
#include "userint.h"

namespace {

typedef EQ_Band_Controls C;
typedef EQ_Filter_Parameter R;

// One control of the refresh: a numeric from a value field, or a ring's entry
// from a kind or index field.
struct Refresh_Row {
    const int C::*Control;
    double R::*Value;
    uint32_t R::*Entry;
};

constexpr Refresh_Row value(const int C::*control, double R::*field) { return {control, field, nullptr}; }
constexpr Refresh_Row entry(const int C::*control, uint32_t R::*field) { return {control, nullptr, field}; }

// In the order the controls are written, type by type.
const Refresh_Row Refresh_Rows[] = {
    value(&C::EQ_All_Pass_Gain_Control, &R::All_Pass_Gain_dB_Val),
    value(&C::EQ_All_Pass_Freq_Control, &R::All_Pass_Freq_Hz_Val),
    value(&C::EQ_All_Pass_Q_Mirror_Control, &R::All_Pass_Q_Val),
    value(&C::EQ_All_Pass_Q_Control, &R::All_Pass_Q_Val_2),
    value(&C::EQ_Parametric_Gain_Control, &R::Parametric_Gain_dB_Val),
    value(&C::EQ_Parametric_Freq_Control, &R::Parametric_Freq_Hz_Val),
    value(&C::EQ_Parametric_Q_Control, &R::Parametric_Q_Val),
    value(&C::EQ_Parametric_Level_Control, &R::Parametric_Level_dB_Val),
    value(&C::EQ_Peaking_Gain_Control, &R::Peaking_Gain_dB_Val),
    value(&C::EQ_Peaking_Freq_Control, &R::Peaking_Freq_Hz_Val),
    value(&C::EQ_Peaking_Q_Control, &R::Peaking_Q_Val),
    value(&C::EQ_Peaking_Level_Control, &R::Peaking_Level_dB_Val),
    entry(&C::EQ_Shelf_Kind_Ring, &R::Shelf_Kind),
    value(&C::EQ_Shelf_Gain_Control, &R::Shelf_Gain_dB_Val),
    value(&C::EQ_Shelf_Freq_Control, &R::Shelf_Freq_Hz_Val),
    value(&C::EQ_Shelf_Slope_Control, &R::Shelf_Slope_Val),
    value(&C::EQ_Shelf_Level_Control, &R::Shelf_Level_dB_Val),
    entry(&C::EQ_General_Filter_Kind_Ring, &R::General_Filter_Kind),
    value(&C::EQ_General_LP_HP_Freq_Control, &R::General_LP_HP_Freq_Hz_Val),
    value(&C::EQ_General_LP_HP_Q_Control, &R::General_LP_HP_Q_Val),
    value(&C::EQ_General_LP_HP_Level_Control, &R::General_LP_HP_Level_dB_Val),
    value(&C::EQ_General_BP_BS_Freq_Control, &R::General_BP_BS_Freq_Hz_Val),
    value(&C::EQ_General_BP_BS_Q_Control, &R::General_BP_BS_Q_Val),
    value(&C::EQ_General_BP_BS_Level_Control, &R::General_BP_BS_Level_dB_Val),
    entry(&C::EQ_ButterWorth_Pass_Kind_Ring, &R::ButterWorth_Pass_Kind),
    value(&C::EQ_ButterWorth_Freq_Control, &R::ButterWorth_Freq_Hz_Val),
    value(&C::EQ_ButterWorth_Level_Control, &R::ButterWorth_Level_dB_Val),
    entry(&C::EQ_Bessel_Pass_Kind_Ring, &R::Bessel_Pass_Kind),
    value(&C::EQ_Bessel_Freq_Control, &R::Bessel_Freq_Hz_Val),
    value(&C::EQ_Bessel_Level_Control, &R::Bessel_Level_dB_Val),
    entry(&C::EQ_ChebyShev_Pass_Kind_Ring, &R::ChebyShev_Pass_Kind),
    value(&C::EQ_ChebyShev_Freq_Control, &R::ChebyShev_Freq_Hz_Val),
    value(&C::EQ_ChebyShev_Ripple_Control, &R::ChebyShev_Ripple_dB_Val),
    value(&C::EQ_ChebyShev_Level_Control, &R::ChebyShev_Level_dB_Val),
    value(&C::EQ_Tone_Low_Freq_Control, &R::Tone_Low_Freq_Hz_Val),
    value(&C::EQ_Tone_Low_Gain_Control, &R::Tone_Low_Gain_dB_Val),
    value(&C::EQ_Tone_High_Freq_Control, &R::Tone_High_Freq_Hz_Val),
    value(&C::EQ_Tone_High_Gain_Control, &R::Tone_High_Gain_dB_Val),
    value(&C::EQ_IIR_B0_Control, &R::IIR_B0_Val),
    value(&C::EQ_IIR_B1_Control, &R::IIR_B1_Val),
    value(&C::EQ_IIR_B2_Control, &R::IIR_B2_Val),
    value(&C::EQ_IIR_A1_Control, &R::IIR_A1_Val),
    value(&C::EQ_IIR_A2_Control, &R::IIR_A2_Val),
    value(&C::EQ_Notch_Freq_Control, &R::Notch_Freq_Hz_Val),
    value(&C::EQ_Notch_Q_Control, &R::Notch_Q_Val),
    value(&C::EQ_Notch_Level_Control, &R::Notch_Level_dB_Val),
    entry(&C::EQ_FIR_Filter_Kind_Ring, &R::FIR_Filter_Kind),
    entry(&C::EQ_FIR_Option_Ring, &R::FIR_Option_Index),
    value(&C::EQ_General_FIR_LP_HP_Freq_Control, &R::General_FIR_LP_HP_Freq_Hz_Val),
    value(&C::EQ_General_FIR_LP_HP_Level_Control, &R::General_FIR_LP_HP_Level_dB_Val),
    value(&C::EQ_General_FIR_BP_BS_Freq_Control, &R::General_FIR_BP_BS_Freq_Hz_Val),
    value(&C::EQ_General_FIR_BP_BS_Level_Control, &R::General_FIR_BP_BS_Level_dB_Val),
    value(&C::EQ_General_FIR_BP_BS_Q_Control, &R::General_FIR_BP_BS_Q_Val),
};

// Row r of the coefficient table holds coefficient r.
double R::*const FIR_Table_Fields[] = {
    &R::FIR_Table_Coef_1_Val, &R::FIR_Table_Coef_2_Val, &R::FIR_Table_Coef_3_Val, &R::FIR_Table_Coef_4_Val,
    &R::FIR_Table_Coef_5_Val, &R::FIR_Table_Coef_6_Val, &R::FIR_Table_Coef_7_Val, &R::FIR_Table_Coef_8_Val,
    &R::FIR_Table_Coef_9_Val, &R::FIR_Table_Coef_10_Val,
};

}  // namespace

void voidEQ_Band_Filter_Parameter_Control_Update_Process(uint32_t band)
{
    const uint32_t slot = Current_Device_Index;
    if (band < 1 || band > EQ_Band_Count || slot >= Device_Slot_Count)
        return;
    const int panel = System_Main_Panel_Handle;
    const C &controls = EQ_Band_Control_Table[band - 1];
    const R &record = EQ_Band_Parameter_Table[band - 1][slot];
    SetCtrlVal(panel, controls.EQ_Active_Button, int(record.EQ_Band_State));
    // A stored type above 14 leaves the ring where it is.
    const uint32_t type_entry = uiEQ_Filter_Type_Ring_Entry(record.EQ_Band_Filter_Type);
    if (type_entry < EQ_Filter_Type_Ring_Entry_Count)
        SetCtrlAttribute(panel, controls.EQ_Filter_Type_Ring, ATTR_CTRL_INDEX, int(type_entry));
    for (const Refresh_Row &row : Refresh_Rows) {
        if (row.Value)
            SetCtrlVal(panel, controls.*row.Control, record.*row.Value);
        else
            SetCtrlAttribute(panel, controls.*row.Control, ATTR_CTRL_INDEX, int(record.*row.Entry));
    }
    for (int r = 1; r <= 10; ++r)
        SetTableCellVal(panel, controls.FIR_Coefficient_Table, MakePoint(1, r), record.*FIR_Table_Fields[r - 1]);
}

void voidEQ_Band_Filter_Type_ICO_Update_Process(uint32_t band, uint32_t type)
{
    const uint32_t slot = Current_Device_Index;
    if (band < 1 || band > EQ_Band_Count || slot >= Device_Slot_Count || type >= EQ_Filter_Type_Count)
        return;
    const C &controls = EQ_Band_Control_Table[band - 1];
    R &record = EQ_Band_Parameter_Table[band - 1][slot];
    const EQ_Filter_Type_Row &t = EQ_Filter_Type_Table[type];
    if (t.Kind_Ring) {
        int kind = -1;
        GetCtrlAttribute(System_Main_Panel_Handle, controls.*t.Kind_Ring, ATTR_CTRL_INDEX, &kind);
        if (kind >= 0)
            record.*t.Kind_Field = uint32_t(kind);
    }
    DisplayImageFile(System_Main_Panel_Handle, controls.EQ_Filter_Type_Icon,
                     pcEQ_Filter_Type_Icon_File(type, uiEQ_Filter_Type_Kind(type, record)));
}
