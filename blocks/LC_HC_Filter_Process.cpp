#include "LC_HC_Filter_Process.h"

#include "Freq_Response.h"

// The axis points are rounded to 0.1 Hz, so a log formula counts some of them one
// position short; searching the axis itself gives every point its own position.
static uint32_t uiCrossover_Freq_Hz_Val_Map_to_Slider_Index(double freq_Hz)
{
    const uint32_t last = Freq_Response_Point_Count - 1;
    if (!(freq_Hz >= Freq_Response_X_Axis_Data[0])) {
        return 0;
    }
    if (freq_Hz >= Freq_Response_X_Axis_Data[last]) {
        return last;
    }
    // Invariant: axis[low] <= f < axis[high].
    uint32_t low = 0;
    uint32_t high = last;
    while (high - low > 1) {
        uint32_t middle = (low + high) / 2;
        if (Freq_Response_X_Axis_Data[middle] <= freq_Hz) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return low;
}

uint32_t uiLC_Filter_Freq_Hz_Val_Map_to_Slider_Index(double freq_Hz)
{
    return uiCrossover_Freq_Hz_Val_Map_to_Slider_Index(freq_Hz);
}

uint32_t uiHC_Filter_Freq_Hz_Val_Map_to_Slider_Index(double freq_Hz)
{
    return uiCrossover_Freq_Hz_Val_Map_to_Slider_Index(freq_Hz);
}
