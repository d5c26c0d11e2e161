// Noise gate and compressor block: the transfer curve and the editor (its ratio
// slider maps: Slider_Maps.h).
#pragma once

#include <cstdint>

#include "Slider_Maps.h"

// Fills the transfer-curve rows of `slot` (157 points, input shifted by the level
// offset) from its record, knees blended, and returns the first point whose output
// reaches -135 dB (0 when none does). Draws nothing and allocates nothing.
uint32_t uiSignal_Compressor_Noise_Curve_Data_Generate(uint32_t slot);

// Recomputes the transfer curve of the current slot and replaces its plot, the
// input axis range and cursors and annotations 1 to 4.
void voidSignal_Compressor_Noise_Curve_Update_Process(void);

// Writes every dynamics control from the current slot; stores, sends and draws nothing.
void voidSignal_Compressor_Noise_Parameter_Control_Update_Process(void);

int Compressor_Noise_Parameter_CallBack(int panel, int control, int event, void *callbackData,
                                        int eventData1, int eventData2);
int Compressor_Noise_Graph_CallBack(int panel, int control, int event, void *callbackData,
                                    int eventData1, int eventData2);
