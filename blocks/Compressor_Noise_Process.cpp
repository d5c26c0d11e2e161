#include "Compressor_Noise_Process.h"

#include "Wire_Encoding.h"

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
