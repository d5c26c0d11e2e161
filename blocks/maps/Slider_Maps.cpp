#include "Slider_Maps.h"

#include "Freq_Response_Axis.h"
#include "Wire_Encoding.h"

// ---- volume ------------------------------------------------------------------

enum : uint32_t {
    Volume_Slider_Last_Index = 500,
    Volume_Slider_Minus_10dB_Index = 220,
    Volume_Slider_Minus_50dB_Index = 420,
};

// Each level is one division of two whole numbers, so it is the double nearest
// its decimal value: the same double as the level typed into the numeric.
double dbVolume_Slider_Index_Map_to_dB_Val(uint32_t index)
{
    const double i = double(index);
    double level;
    if (index <= Volume_Slider_Minus_10dB_Index) {
        level = (120.0 - i) / 10.0;     // (220 - i) * 0.1 - 10
    } else if (index <= Volume_Slider_Minus_50dB_Index) {
        level = (170.0 - i) / 5.0;      // (420 - i) * 0.2 - 50
    } else {
        level = (320.0 - i) / 2.0;      // (500 - i) * 0.5 - 90
    }
    if (level < -90.0) {
        return -90.0;
    }
    if (level > 12.0) {
        return 12.0;
    }
    return level;
}

// Positions are counted in whole steps, so a level that lies on a position
// (-10.2 dB, or 0.3 dB decoded as 903 * 0.1 - 90) maps to that position itself.
uint32_t uiVolume_dB_Val_Map_to_Slider_Index(double volume_dB)
{
    double index;
    if (volume_dB >= -10.0) {
        index = dbWhole_Step_Count((12.0 - volume_dB) / 0.1);
    } else if (volume_dB >= -50.0) {
        index = double(Volume_Slider_Minus_50dB_Index) - dbWhole_Step_Count((volume_dB + 50.0) / 0.2);
    } else {
        index = double(Volume_Slider_Last_Index) - dbWhole_Step_Count((volume_dB + 90.0) * 2.0);
    }
    // Above +12 dB is the top position; NaN and below -90 dB the bottom one.
    if (index < 0.0) {
        return 0;
    }
    if (!(index <= double(Volume_Slider_Last_Index))) {
        return Volume_Slider_Last_Index;
    }
    return uint32_t(index);
}

// ---- dynamics ratio ----------------------------------------------------------

enum : uint32_t {
    Ratio_Slider_Ratio_10_Index = 180,
    Ratio_Slider_Ratio_20_Index = 280,
    Ratio_Slider_Last_Index = 380,
};

static double dbRatio_Index_Map_to_Ratio_Val(uint32_t index)
{
    double ratio;
    // One division of two whole numbers each: the double nearest the decimal
    // ratio, equal to the ratio typed into the numeric.
    const double i = double(index);
    if (index > Ratio_Slider_Last_Index) {
        ratio = 100.0;
    } else if (index <= Ratio_Slider_Ratio_10_Index) {
        ratio = (20.0 + i) / 20.0;              // 1 + i * 0.05
    } else if (index <= Ratio_Slider_Ratio_20_Index) {
        ratio = (i - 80.0) / 10.0;              // 10 + (i - 180) * 0.1
    } else {
        ratio = (4.0 * i - 1020.0) / 5.0;       // 20 + (i - 280) * 0.8
    }
    if (ratio < 1.0) {
        return 1.0;
    }
    if (ratio > 100.0) {
        return 100.0;
    }
    return ratio;
}

// Steps are counted whole, so every position's own ratio (and a decoded ratio
// such as 1.15) comes back to that position.
static uint32_t uiRatio_Val_Map_to_Ratio_Index(double ratio)
{
    if (!(ratio >= 1.0)) {
        return 0;
    }
    if (ratio > 100.0) {
        return Ratio_Slider_Last_Index;
    }
    double index;
    if (ratio <= 10.0) {
        index = dbWhole_Step_Count((ratio - 1.0) / 0.05);
    } else if (ratio <= 20.0) {
        index = dbWhole_Step_Count((ratio - 10.0) / 0.1) + double(Ratio_Slider_Ratio_10_Index);
    } else {
        index = dbWhole_Step_Count((ratio - 20.0) / 0.8) + double(Ratio_Slider_Ratio_20_Index);
    }
    if (index > double(Ratio_Slider_Last_Index)) {
        return Ratio_Slider_Last_Index;
    }
    return uint32_t(index);
}

double dbSignal_Noise_Gate_Ratio_Index_Map_to_Ratio_Val(uint32_t index)
{
    return dbRatio_Index_Map_to_Ratio_Val(index);
}

double dbSignal_Compressor_Ratio_Index_Map_to_Ratio_Val(uint32_t index)
{
    return dbRatio_Index_Map_to_Ratio_Val(index);
}

uint32_t uiSignal_Noise_Gate_Ratio_Val_Map_to_Ratio_Index(double ratio)
{
    return uiRatio_Val_Map_to_Ratio_Index(ratio);
}

uint32_t uiSignal_Compressor_Ratio_Val_Map_to_Ratio_Index(double ratio)
{
    return uiRatio_Val_Map_to_Ratio_Index(ratio);
}

// ---- crossover frequency -----------------------------------------------------

// The crossover sliders' positions are the points of the frequency axis.
double dbFreq_Axis_Position_Map_to_Hz_Val(uint32_t position)
{
    return Freq_Response_X_Axis_Data[position < uint32_t(Freq_Response_Point_Count) ? position
                                                                                     : Freq_Response_Point_Count - 1];
}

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
