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
