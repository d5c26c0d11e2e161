// Low-cut and high-cut block: state, curve and editor (its frequency slider
// maps: Slider_Maps.h).
#pragma once

#include <cstdint>

#include "Slider_Maps.h"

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
