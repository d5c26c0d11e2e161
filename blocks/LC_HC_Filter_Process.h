// Low-cut and high-cut block: the map from a corner frequency to the position of
// the frequency slider, whose 241 positions are the points of
// Freq_Response_X_Axis_Data.
#pragma once

#include <cstdint>

// Frequency in Hz to slider position 0..240: the last axis point not above the
// frequency (so an axis value maps to its own point, 20000 Hz to 240); below
// 20 Hz gives 0, above 20000 Hz gives 240. The two are the same map.
uint32_t uiLC_Filter_Freq_Hz_Val_Map_to_Slider_Index(double freq_Hz);
uint32_t uiHC_Filter_Freq_Hz_Val_Map_to_Slider_Index(double freq_Hz);

// Dims or undims the block's type ring, frequency slider and numeric and its
// decoration, then draws its curve (from the stored type and frequency, with the
// cursor at the frequency) or removes it while the block is off. Current slot.
void voidLC_Filter_State_and_Curve_Update_Process(void);
void voidHC_Filter_State_and_Curve_Update_Process(void);

// Writes the block's on/off toggle, type ring, slider and numeric from the current
// slot; changes no dimmed state and draws nothing.
void voidLC_Filter_Parameter_Control_Update_Process(void);
void voidHC_Filter_Parameter_Control_Update_Process(void);

int LC_Filter_Parameter_CallBack(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);
int HC_Filter_Parameter_CallBack(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);
