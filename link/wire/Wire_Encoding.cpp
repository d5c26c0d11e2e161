#include "Wire_Encoding.h"

#include <cmath>

// A grid value divided by its step lands within about 1e-12 of its step number;
// anything farther off is a value between two grid points.
static const double Whole_Step_Tolerance = 1e-9;

double dbWhole_Step_Count(double quotient)
{
    double nearest = std::nearbyint(quotient);
    if (std::fabs(quotient - nearest) <= Whole_Step_Tolerance) {
        return nearest;
    }
    return std::trunc(quotient);
}

static int iWire_Encoding_Is_Stepped(Wire_Encoding_Kind kind)
{
    return kind == Gain_12dB_Code || kind == Level_15dB_Code || kind == Volume_dB_Code ||
           kind == Q_Code || kind == Ripple_Code || kind == Ratio_Code;
}

uint32_t uiWire_Code_Encode(const Wire_Encoding &encoding, double value)
{
    if (encoding.Kind == Switch_Word) {
        return value != 0.0 ? Switch_Word_Set : Switch_Word_Clear;
    }
    double quotient = (value + encoding.Offset) / encoding.Scale;
    double count = iWire_Encoding_Is_Stepped(encoding.Kind) ? dbWhole_Step_Count(quotient)
                                                             : std::trunc(quotient);
    // Below the lowest code (or NaN) is the lowest code, not a wrapped-around one.
    if (!(count >= double(encoding.Code_Min))) {
        return encoding.Code_Min;
    }
    if (count >= double(encoding.Code_Max)) {
        return encoding.Code_Max;
    }
    return uint32_t(count);
}

int iWire_Code_Accepted(const Wire_Encoding &encoding, uint32_t code)
{
    if (encoding.Kind == Switch_Word) {
        return code == Switch_Word_Clear || code == Switch_Word_Set;
    }
    return code >= encoding.Code_Min && code <= encoding.Code_Max;
}

double dbWire_Code_Decode(const Wire_Encoding &encoding, uint32_t code)
{
    switch (encoding.Kind) {
    case Switch_Word:
        return code == Switch_Word_Set ? 1.0 : 0.0;
    case Index_Code:
    case Freq_Hz_Code:
    case Plain_Code:
        return double(code);
    case Coefficient_Code: {
        double value = double(code) * encoding.Scale - encoding.Offset;
        return value > 100.0 ? 100.0 : value;
    }
    default: {
        // One division of two whole numbers gives the double nearest the decimal
        // value (903 -> 0.3 dB exactly as typed), where code * 0.1 - 90 would land
        // a few units of the last place off and fail an exact comparison.
        const double steps_per_unit = std::nearbyint(1.0 / encoding.Scale);
        return (double(code) - encoding.Offset * steps_per_unit) / steps_per_unit;
    }
    }
}
