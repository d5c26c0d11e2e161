// A band's controls and picture shown from the store of the current slot, and its
// part of the main-panel refresh.
#include "EQ_Band_Editor.h"
#include "EQ_Filter_Type.h"
#include "EQ_Parameter_Handler.h"
#include "Panel_Handles.h"
#include "VX46R_uir.h"
#include "userint.h"

void voidEQ_Band_Filter_Parameter_Control_Update_Process(uint32_t band)
{
    const uint32_t slot = Current_Device_Index;
    if (band < 1 || band > EQ_Band_Count || slot >= Device_Slot_Count)
        return;
    const int panel = System_Main_Panel_Handle;
    const EQ_Band_Controls &controls = EQ_Band_Control_Table[band - 1];
    const EQ_Filter_Parameter &record = EQ_Band_Parameter_Table[band - 1][slot];
    SetCtrlVal(panel, controls.EQ_Active_Button, int(record.EQ_Band_State));
    // A stored type above 14 leaves the ring where it is.
    const uint32_t type_entry = uiEQ_Filter_Type_Ring_Entry(record.EQ_Band_Filter_Type);
    if (type_entry < EQ_Filter_Type_Ring_Entry_Count)
        SetCtrlAttribute(panel, controls.EQ_Filter_Type_Ring, ATTR_CTRL_INDEX, int(type_entry));
    // Every control a handler edits shows the field that handler stores, read the
    // way the handler reads it.
    for (const EQ_Parameter_Handler_Table *table : EQ_Parameter_Handler_Index) {
        for (uint32_t k = 0; k < table->Row_Count; ++k) {
            const EQ_Parameter_Handler_Row &row = table->Rows[k];
            const Parameter_Control control = {controls.*row.Control, row.Read, row.Compare_Second_Value, 0,
                                               row.Read};
            voidParameter_Control_Show_Process(Band_Parameter_Rows[row.Parameter_Id], band, slot, control);
        }
    }
    for (int r = 1; r <= EQ_FIR_Table_Row_Count; ++r)
        SetTableCellVal(panel, controls.FIR_Coefficient_Table, MakePoint(1, r),
                        dbParameter_Value_Read(rEQ_FIR_Table_Cell_Row(r), band, slot, 0));
}

void voidEQ_Band_Filter_Type_ICO_Update_Process(uint32_t band, uint32_t type)
{
    const uint32_t slot = Current_Device_Index;
    if (band < 1 || band > EQ_Band_Count || slot >= Device_Slot_Count || type >= EQ_Filter_Type_Count)
        return;
    const EQ_Band_Controls &controls = EQ_Band_Control_Table[band - 1];
    EQ_Filter_Parameter &record = EQ_Band_Parameter_Table[band - 1][slot];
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

void voidEQ_Band_Refresh_Process(uint32_t band, int with_icon)
{
    const uint32_t slot = Current_Device_Index;
    if (band < 1 || band > EQ_Band_Count || slot >= Device_Slot_Count)
        return;
    const EQ_Filter_Parameter *record = &EQ_Band_Parameter_Table[band - 1][slot];
    voidEQ_Band_Filter_Parameter_Control_Update_Process(band);
    voidEQ_Band_Filter_Type_Parameters_State_Process(band, record->EQ_Band_Filter_Type);
    if (with_icon)
        voidEQ_Band_Filter_Type_ICO_Update_Process(band, record->EQ_Band_Filter_Type);
    voidEQ_Band_Filter_Type_Parameter_Display_Process(band, record->EQ_Band_Filter_Type);
    voidEQ_Band_Filter_Curve_Update_Process(band);
}
