// Drawing on EQ_Graph: a block's curve and the total curve of the current slot.
// Kept apart from the curve tables so that code which only fills the tables (the
// factory defaults) does not pull in the graph operations.
#include "Response_Curves.h"

#include "Device_Store.h"
#include "Panel_Handles.h"
#include "VX46R_uir.h"
#include "userint.h"

namespace {

constexpr int Total_EQ_Curve_Color = VAL_CYAN;

int block_cursor(int block) { return block + 1; }

bool slot_is_valid(uint32_t slot) { return slot < uint32_t(Response_Curve_Slot_Count); }

void delete_plot_if_live(int handle)
{
    if (handle > 0)
        DeleteGraphPlot(System_Main_Panel_Handle, EQ_Graph, handle, VAL_IMMEDIATE_DRAW);
}

}  // namespace

void voidEQ_Graph_Block_Curve_Replot_Process(int block, double x, double y)
{
    const uint32_t slot = Current_Device_Index;
    if (block < 0 || block >= EQ_Graph_Block_Count || !slot_is_valid(slot))
        return;
    int &handle = EQ_Graph_Block_Curve_Plot_Handle[block][slot];
    delete_plot_if_live(handle);
    handle = PlotXY(System_Main_Panel_Handle, EQ_Graph, Freq_Response_X_Axis_Data,
                    EQ_Graph_Block_Freq_Response_Y_Axis_Data[block][slot], Freq_Response_Point_Count,
                    VAL_DOUBLE, VAL_DOUBLE, VAL_BASE_ZERO_VERTICAL_BAR, VAL_NO_POINT, VAL_SOLID, 1,
                    EQ_Graph_Cursor_Color[block]);
    SetGraphCursor(System_Main_Panel_Handle, EQ_Graph, block_cursor(block), x, y);
    SetAnnotationAttribute(System_Main_Panel_Handle, EQ_Graph, block_cursor(block),
                           ATTR_ANNOTATION_XVALUE, x);
    SetAnnotationAttribute(System_Main_Panel_Handle, EQ_Graph, block_cursor(block),
                           ATTR_ANNOTATION_YVALUE, y);
}

void voidEQ_Graph_Block_Curve_Remove_Process(int block)
{
    const uint32_t slot = Current_Device_Index;
    if (block < 0 || block >= EQ_Graph_Block_Count || !slot_is_valid(slot))
        return;
    int &handle = EQ_Graph_Block_Curve_Plot_Handle[block][slot];
    if (handle > 0) {
        delete_plot_if_live(handle);
        handle = -1;
    }
    // The row keeps its last response; it is recomputed when the block is switched on.
    const int cursor = block_cursor(block);
    if (block == EQ_Graph_LC_Block) {
        SetGraphCursor(System_Main_Panel_Handle, EQ_Graph, cursor, Freq_Response_X_Axis_Data[0], 0.0);
    } else if (block == EQ_Graph_HC_Block) {
        SetGraphCursor(System_Main_Panel_Handle, EQ_Graph, cursor,
                       Freq_Response_X_Axis_Data[Freq_Response_Point_Count - 1], 0.0);
    } else {
        double x = 0.0, y = 0.0;
        GetGraphCursor(System_Main_Panel_Handle, EQ_Graph, cursor, &x, &y);
        SetGraphCursor(System_Main_Panel_Handle, EQ_Graph, cursor, x, 0.0);
        SetAnnotationAttribute(System_Main_Panel_Handle, EQ_Graph, cursor, ATTR_ANNOTATION_XVALUE, x);
        SetAnnotationAttribute(System_Main_Panel_Handle, EQ_Graph, cursor, ATTR_ANNOTATION_YVALUE, 0.0);
    }
}

void voidTotal_EQ_Filter_Freq_Response_Curve_Display(void)
{
    const uint32_t slot = Current_Device_Index;
    if (!slot_is_valid(slot))
        return;
    voidTotal_EQ_Filter_Freq_Response_Y_Axis_Data_Sum(slot);
    int &handle = Total_EQ_Filter_Curve_Plot_Handle[slot];
    delete_plot_if_live(handle);
    // Drawn last, so the line lies on top of the blocks' filled areas.
    handle = PlotXY(System_Main_Panel_Handle, EQ_Graph, Freq_Response_X_Axis_Data,
                    Total_EQ_Filter_Freq_Response_Y_Axis_Data[slot], Freq_Response_Point_Count,
                    VAL_DOUBLE, VAL_DOUBLE, VAL_FAT_LINE, VAL_NO_POINT, VAL_SOLID, 1,
                    Total_EQ_Curve_Color);
}
