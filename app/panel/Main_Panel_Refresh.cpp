/*
 * Draws the main panel from the store and clears its two graphs. Both functions work with the
 * per-slot plot handles, where -1 stands for no plot. When another device is selected, the old
 * slot's plots are removed first, then Current_Device_Index changes, then the refresh draws the
 * new slot.
 */
#include "Main_Panel_Refresh.h"

#include "Compressor_Noise_Process.h"
#include "Device_Store.h"
#include "EQ_Band_Editor.h"
#include "LC_HC_Filter_Process.h"
#include "Panel_Handles.h"
#include "Response_Curves.h"
#include "VX46R_uir.h"
#include "Volume_Delay_Process.h"
#include "userint.h"

void voidMain_Panel_Refresh_Process(int with_band_icons)
{
    // One order for every caller: volume, low cut, bands 1 to 10 (controls, state,
    // icon on a selection, group, curve), high cut, total, dynamics.
    voidSignal_Volume_Mute_Delay_Parameter_Control_Update_Process();
    voidLC_Filter_Parameter_Control_Update_Process();
    voidLC_Filter_State_and_Curve_Update_Process();
    for (uint32_t band = 1; band <= EQ_Band_Count; ++band)
        voidEQ_Band_Refresh_Process(band, with_band_icons);
    voidHC_Filter_Parameter_Control_Update_Process();
    voidHC_Filter_State_and_Curve_Update_Process();
    voidTotal_EQ_Filter_Freq_Response_Curve_Display();
    voidSignal_Compressor_Noise_Parameter_Control_Update_Process();
    voidSignal_Compressor_Noise_Curve_Update_Process();
}

void voidMain_Panel_Plots_Remove_Process(uint32_t old_slot)
{
    // Plot index -1 removes all plots of the graph at once, so the handles kept for them go stale
    // and are reset below.
    DeleteGraphPlot(System_Main_Panel_Handle, EQ_Graph, -1, VAL_IMMEDIATE_DRAW);
    // Slot 0 passes as well, since the panel also draws curves with no device selected; a larger
    // index leaves the handle arrays untouched while the graphs are still cleared.
    if (old_slot < Device_Slot_Count) {
        for (int *const handles : EQ_Graph_Block_Curve_Plot_Handle)
            handles[old_slot] = -1;
        Total_EQ_Filter_Curve_Plot_Handle[old_slot] = -1;
    }
    DeleteGraphPlot(System_Main_Panel_Handle, Compressor_Noise_Graph, -1, VAL_IMMEDIATE_DRAW);
    if (old_slot < Device_Slot_Count)
        Compressor_Noise_Curve_Plot_Handle[old_slot] = -1;
}
