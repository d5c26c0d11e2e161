// Volume, mute, delay and polarity block (its slider maps: Slider_Maps.h).
#pragma once

#include <cstdint>

#include "Slider_Maps.h"

// The polarity picture button's two pictures.
extern const char Output_Positive_Icon_File[];
extern const char Output_Negative_Icon_File[];

// Writes every control of the block from the current slot, the polarity picture
// included; stores, sends and draws nothing.
void voidSignal_Volume_Mute_Delay_Parameter_Control_Update_Process(void);

int Input_Volume_CallBack(int panel, int control, int event, void *callbackData, int eventData1,
                          int eventData2);
int Output_Volume_CallBack(int panel, int control, int event, void *callbackData, int eventData1,
                           int eventData2);
int Delay_Parameter_CallBack(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2);
