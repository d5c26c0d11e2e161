// A band's on/off button and filter-type ring.
#include "EQ_Band_Editor.h"
#include "EQ_Filter_Type.h"
#include "Panel_Handles.h"
#include "Parameter_Edit.h"
#include "Response_Curves.h"
#include "VX46R_uir.h"
#include "userint.h"

namespace {

EQ_Filter_Parameter *current_record(uint32_t band)
{
    const uint32_t slot = Current_Device_Index;
    if (band < 1 || band > EQ_Band_Count || slot >= Device_Slot_Count)
        return nullptr;
    return &EQ_Band_Parameter_Table[band - 1][slot];
}

// A ring's selected entry into a kind field; the kind's code stays as it is.
void read_kind_ring(int control, uint32_t &kind)
{
    int entry = -1;
    GetCtrlAttribute(System_Main_Panel_Handle, control, ATTR_CTRL_INDEX, &entry);
    if (entry >= 0)
        kind = uint32_t(entry);
}

void redraw_band_and_total(uint32_t band)
{
    voidEQ_Band_Filter_Curve_Update_Process(band);
    voidTotal_EQ_Filter_Freq_Response_Curve_Display();
}

}  // namespace

int iEQ_Band_Active_Button_Process(uint32_t band, int event)
{
    EQ_Filter_Parameter *record = current_record(band);
    if (event != EVENT_COMMIT || !record)
        return 0;
    const Parameter_Row &row = Band_Parameter_Rows[EQ_Band_State_Id];
    const Parameter_Control button = {EQ_Band_Control_Table[band - 1].EQ_Active_Button, Read_Integer_Value, 0, 0,
                                      Read_Integer_Value};
    double state = 0.0;
    if (!iParameter_Control_Read_Process(row, band, button, &state) ||
        iParameter_Value_Unchanged(row, band, button, state))
        return 0;
    if (state != 0.0)
        voidEQ_Band_Filter_Type_Parameters_Dimmed_Process(band, record->EQ_Band_Filter_Type);
    else
        voidEQ_Band_Filter_Type_Parameters_Active_Process(band, record->EQ_Band_Filter_Type);
    voidParameter_Control_Value_Store(row, band, button, state);
    voidParameter_Send_Process(row, band);
    redraw_band_and_total(band);
    return 0;
}

int iEQ_Band_Filter_Type_Process(uint32_t band, int event)
{
    EQ_Filter_Parameter *record = current_record(band);
    if (event != EVENT_COMMIT || !record)
        return 0;
    const EQ_Band_Controls &controls = EQ_Band_Control_Table[band - 1];
    int entry = -1;
    GetCtrlAttribute(System_Main_Panel_Handle, controls.EQ_Filter_Type_Ring, ATTR_CTRL_INDEX, &entry);
    // An entry that serves two types takes its kind first, even when the type then
    // turns out unchanged.
    if (const EQ_Filter_Type_Row *pair = entry < 0 ? nullptr : pEQ_Filter_Type_Ring_Entry_Pair(uint32_t(entry)))
        read_kind_ring(controls.*pair->Kind_Ring, record->*pair->Kind_Field);
    const uint32_t type = entry < 0 ? uint32_t(EQ_Filter_Type_Count)
                                    : uiEQ_Filter_Type_Of_Ring_Entry(uint32_t(entry), record->General_Filter_Kind,
                                                                     record->FIR_Filter_Kind);
    if (type >= EQ_Filter_Type_Count || type == record->EQ_Band_Filter_Type)
        return 0;

    voidEQ_Band_Filter_Type_Parameters_Hide_Process(band);
    voidEQ_Band_Filter_Type_Parameter_Display_Process(band, type);
    // A group keeps the dimmed state it was last given, perhaps by another device
    // while the band was off; the band is on here, so the new group is too.
    voidEQ_Band_Filter_Type_Parameters_State_Process(band, type);
    record->EQ_Band_Filter_Type = type;
    voidEQ_Band_Filter_Type_ICO_Update_Process(band, type);

    const Parameter_Row &row = Band_Parameter_Rows[EQ_Band_Filter_Type_Id];
    voidParameter_Value_Store(row, band, Current_Device_Index, double(type));
    voidParameter_Send_Process(row, band);
    redraw_band_and_total(band);
    return 0;
}
