#include "Parameter_Reset.h"

#include "Device_Serach_Connect.h"
#include "Device_Store.h"
#include "EQ_Band_Editor.h"
#include "RS485_Com_Port.h"
#include "RS485_Frame.h"
#include "Response_Curves.h"

namespace {

void curve_row_clear(double row[Freq_Response_Point_Count])
{
    for (int i = 0; i < Freq_Response_Point_Count; i++)
        row[i] = 0.0;
}

// The curve rows of one slot as after a reset: every frequency response flat, the
// transfer curve the identity from -135 dB to +21 dB.
void slot_curves_reset(uint32_t slot)
{
    curve_row_clear(LC_Filter_Freq_Response_Y_Axis_Data[slot]);
    curve_row_clear(HC_Filter_Freq_Response_Y_Axis_Data[slot]);
    for (uint32_t band_index = 0; band_index < EQ_Band_Count; band_index++)
        curve_row_clear(EQ_Band_Freq_Response_Y_Axis_Data[band_index][slot]);
    for (int i = 0; i < Compressor_Noise_Curve_Point_Count; i++) {
        Compressor_Noise_Curve_X_Axis_Data[slot][i] = double(i - 135);
        Compressor_Noise_Curve_Y_Axis_Data[slot][i] = double(i - 135);
    }
}

}  // namespace

void voidSystem_Control_Parameter_Reset(void)
{
    for (uint32_t band = 1; band <= EQ_Band_Count; band++)
        voidEQ_Band_Filter_Type_Parameters_Hide_Process(band);
    for (uint32_t slot = 0; slot < Device_Slot_Count; slot++) {
        voidDevice_Control_Parameter_Reset(slot);
        LC_Filter_Curve_Plot_Handle[slot] = -1;
        HC_Filter_Curve_Plot_Handle[slot] = -1;
        for (uint32_t band_index = 0; band_index < EQ_Band_Count; band_index++)
            EQ_Band_Curve_Plot_Handle[band_index][slot] = -1;
        Compressor_Noise_Curve_Plot_Handle[slot] = -1;
    }

    RS485_Interface_Selected = 1;
    for (int k = 0; k < RS485_Com_Port_Max; k++)
        RS485_Com_Port_List[k] = 0;
    RS485_Com_Port_Number = 0;
    // The link sits below the search, so the search hands it its step here.
    RS485_Search_Next_Step_Hook = voidDevice_Serach_Connect_Flow_Process;
}

void voidDevice_Control_Parameter_Reset(uint32_t slot)
{
    if (slot >= Device_Slot_Count)
        return;
    voidDevice_Parameter_Default_Fill(slot);
    slot_curves_reset(slot);
}
