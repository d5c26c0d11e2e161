#include "Volume_Delay_Process.h"

#include "Device_Store.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "Wire_Encoding.h"
#include "userint.h"

enum : uint32_t {
    Volume_Slider_Last_Index = 500,
    Volume_Slider_Minus_10dB_Index = 220,
    Volume_Slider_Minus_50dB_Index = 420,
};

// Each level is one division of two whole numbers, so it is the double nearest
// its decimal value: the same double as the level typed into the numeric.
double dbVolume_Slider_Index_Map_to_dB_Val(uint32_t index)
{
    const double i = double(index);
    double level;
    if (index <= Volume_Slider_Minus_10dB_Index) {
        level = (120.0 - i) / 10.0;     // (220 - i) * 0.1 - 10
    } else if (index <= Volume_Slider_Minus_50dB_Index) {
        level = (170.0 - i) / 5.0;      // (420 - i) * 0.2 - 50
    } else {
        level = (320.0 - i) / 2.0;      // (500 - i) * 0.5 - 90
    }
    if (level < -90.0) {
        return -90.0;
    }
    if (level > 12.0) {
        return 12.0;
    }
    return level;
}

// Positions are counted in whole steps, so a level that lies on a position
// (-10.2 dB, or 0.3 dB decoded as 903 * 0.1 - 90) maps to that position itself.
uint32_t uiVolume_dB_Val_Map_to_Slider_Index(double volume_dB)
{
    double index;
    if (volume_dB >= -10.0) {
        index = dbWhole_Step_Count((12.0 - volume_dB) / 0.1);
    } else if (volume_dB >= -50.0) {
        index = double(Volume_Slider_Minus_50dB_Index) - dbWhole_Step_Count((volume_dB + 50.0) / 0.2);
    } else {
        index = double(Volume_Slider_Last_Index) - dbWhole_Step_Count((volume_dB + 90.0) * 2.0);
    }
    // Above +12 dB is the top position; NaN and below -90 dB the bottom one.
    if (index < 0.0) {
        return 0;
    }
    if (!(index <= double(Volume_Slider_Last_Index))) {
        return Volume_Slider_Last_Index;
    }
    return uint32_t(index);
}

const char Output_Positive_Icon_File[] = "ICO\\Output Positive.ico";
const char Output_Negative_Icon_File[] = "ICO\\Output Negative.ico";

static const char *pcPolarity_Icon_File(uint32_t polarity)
{
    return polarity != 0 ? Output_Negative_Icon_File : Output_Positive_Icon_File;
}

void voidSignal_Volume_Mute_Delay_Parameter_Control_Update_Process(void)
{
    const uint32_t slot = Current_Device_Index < Device_Slot_Count ? Current_Device_Index : 0;
    const Volume_Mute_Delay_Parameter &r = Volume_Mute_Delay_Parameter_Table[slot];
    const int panel = System_Main_Panel_Handle;
    SetCtrlVal(panel, Input_Mute_Button, r.Input_Mute);
    SetCtrlAttribute(panel, Input_Volume_Slider, ATTR_CTRL_INDEX, int(r.Input_Volume_Slider_Index));
    SetCtrlVal(panel, Input_Volume_Numeric, r.Input_Volume_dB_Val);
    SetCtrlVal(panel, Output_Mute_Button, r.Output_Mute);
    SetCtrlAttribute(panel, Output_Volume_Slider, ATTR_CTRL_INDEX, int(r.Output_Volume_Slider_Index));
    SetCtrlVal(panel, Output_Volume_Numeric, r.Output_Volume_dB_Val);
    SetCtrlVal(panel, Delay_Numeric, r.Delay_Val);
    SetCtrlVal(panel, Output_Polarity_Toggle, r.Output_Polarity);
    SetCtrlAttribute(panel, Output_Polarity_Picture_Button, ATTR_IMAGE_FILE, pcPolarity_Icon_File(r.Output_Polarity));
}
