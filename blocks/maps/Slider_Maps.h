// The slider maps of the level, crossover and dynamics blocks: pure functions
// between a slider position and the value it stands for. The parameter table
// stores every slider through them.
#pragma once

#include <cstdint>

// ---- volume ------------------------------------------------------------------

// Slider position 0..500 to its level: 0.1 dB steps from +12 dB (position 0) to
// -10 dB (220), 0.2 dB steps to -50 dB (420), 0.5 dB steps to -90 dB (500).
double dbVolume_Slider_Index_Map_to_dB_Val(uint32_t index);

// Level in dB (-90..+12) to the slider position of that level. A level between
// two positions gets the one its step count, truncated, reaches: the louder one
// above -10 dB, the quieter one below.
uint32_t uiVolume_dB_Val_Map_to_Slider_Index(double volume_dB);

// ---- dynamics ratio: the noise-gate and compressor pairs are one map each ------

// Position to ratio: 1.00 to 10.00 in 0.05 steps (0..180), 10.1 to 20.0 in 0.1
// steps (181..280), 20.8 to 100.0 in 0.8 steps (281..380); above 380 gives 100.
double dbSignal_Noise_Gate_Ratio_Index_Map_to_Ratio_Val(uint32_t index);
double dbSignal_Compressor_Ratio_Index_Map_to_Ratio_Val(uint32_t index);

// Ratio to position: a ratio on a position maps to it, one between two positions
// to the lower one; below 1 gives 0, above 100 gives 380.
uint32_t uiSignal_Noise_Gate_Ratio_Val_Map_to_Ratio_Index(double ratio);
uint32_t uiSignal_Compressor_Ratio_Val_Map_to_Ratio_Index(double ratio);

// ---- crossover frequency: the 241 positions are the frequency axis's points ---

// Position to its axis point; above 240 gives 20000 Hz.
double dbFreq_Axis_Position_Map_to_Hz_Val(uint32_t position);

// Frequency in Hz to slider position 0..240: the last axis point not above the
// frequency (so an axis value maps to its own point, 20000 Hz to 240); below
// 20 Hz gives 0, above 20000 Hz gives 240. The two are the same map.
uint32_t uiLC_Filter_Freq_Hz_Val_Map_to_Slider_Index(double freq_Hz);
uint32_t uiHC_Filter_Freq_Hz_Val_Map_to_Slider_Index(double freq_Hz);
