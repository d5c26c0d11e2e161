// Volume, mute, delay and polarity block: the maps between a volume slider
// position and a level in dB.
#pragma once

#include <cstdint>

// Slider position 0..500 to its level: 0.1 dB steps from +12 dB (position 0) to
// -10 dB (220), 0.2 dB steps to -50 dB (420), 0.5 dB steps to -90 dB (500).
double dbVolume_Slider_Index_Map_to_dB_Val(uint32_t index);

// Level in dB (-90..+12) to the slider position of that level. A level between
// two positions gets the one its step count, truncated, reaches: the louder one
// above -10 dB, the quieter one below.
uint32_t uiVolume_dB_Val_Map_to_Slider_Index(double volume_dB);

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
