// The fixed frequency axis of every response curve, which is also the value list
// of the crossover frequency sliders.
#pragma once

constexpr int Freq_Response_Point_Count = 241;

// 20 * 2^(i/24) Hz rounded to 0.1 Hz for i = 0..239; point 240 is 20000 Hz.
extern const double Freq_Response_X_Axis_Data[Freq_Response_Point_Count];
