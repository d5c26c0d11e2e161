// A band's curve and its marker (cursor and annotation band + 1) on EQ_Graph.
#include "EQ_Band_Editor.h"
#include "EQ_Filter_Type.h"
#include "Panel_Handles.h"
#include "Response_Curves.h"
#include "VX46R_uir.h"
#include "userint.h"

void voidEQ_Band_Type_Curve_Draw_Process(uint32_t band, uint32_t type, uint32_t kind_test)
{
    const uint32_t slot = Current_Device_Index;
    if (band < 1 || band > EQ_Band_Count || slot >= Device_Slot_Count || type >= EQ_Filter_Type_Count)
        return;
    const EQ_Filter_Parameter &record = EQ_Band_Parameter_Table[band - 1][slot];
    voidEQ_Filter_Type_Response_Generate(type, kind_test, record, EQ_Band_Freq_Response_Y_Axis_Data[band - 1][slot]);
    double x = 0.0, y = 0.0;
    if (!iEQ_Filter_Type_Marker(type, record, &x, &y)) {
        // The coefficient types have no frequency of their own: the marker stays where it is.
        GetGraphCursor(System_Main_Panel_Handle, EQ_Graph, int(band) + 1, &x, &y);
        y = 0.0;
    }
    voidEQ_Graph_Block_Curve_Replot_Process(EQ_Graph_Band_Block(int(band)), x, y);
}

void voidEQ_Band_Filter_Curve_Update_Process(uint32_t band)
{
    const uint32_t slot = Current_Device_Index;
    if (band < 1 || band > EQ_Band_Count || slot >= Device_Slot_Count)
        return;
    const EQ_Filter_Parameter &record = EQ_Band_Parameter_Table[band - 1][slot];
    if (record.EQ_Band_State == 1) {
        voidEQ_Graph_Block_Curve_Remove_Process(EQ_Graph_Band_Block(int(band)));
        return;
    }
    const uint32_t type = record.EQ_Band_Filter_Type;
    if (type < EQ_Filter_Type_Count)
        voidEQ_Band_Type_Curve_Draw_Process(band, type, EQ_Filter_Type_Table[type].Curve_Kind_Test);
}
