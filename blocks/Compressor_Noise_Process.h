// Noise gate and compressor block: the maps between a ratio slider position
// (0..380) and the ratio (1..100). The noise-gate and compressor pairs are the
// same map under two names each.
#pragma once

#include <cstdint>

// Position to ratio: 1.00 to 10.00 in 0.05 steps (0..180), 10.1 to 20.0 in 0.1
// steps (181..280), 20.8 to 100.0 in 0.8 steps (281..380); above 380 gives 100.
double dbSignal_Noise_Gate_Ratio_Index_Map_to_Ratio_Val(uint32_t index);
double dbSignal_Compressor_Ratio_Index_Map_to_Ratio_Val(uint32_t index);

// Ratio to position: a ratio on a position maps to it, one between two positions
// to the lower one; below 1 gives 0, above 100 gives 380.
uint32_t uiSignal_Noise_Gate_Ratio_Val_Map_to_Ratio_Index(double ratio);
uint32_t uiSignal_Compressor_Ratio_Val_Map_to_Ratio_Index(double ratio);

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
