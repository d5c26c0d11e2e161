#include "Wire_Encoding.h"

#include <cmath>

// A grid value divided by its step lands within about 1e-12 of its step number;
// anything farther off is a value between two grid points.
static const double Whole_Step_Tolerance = 1e-9;

// A coefficient's quotient runs up to 3.4e9, where doubles lie 5e-7 apart: one on the
// divisor grid (read out, or moved from a read-out value by whole steps) lands up to
// about 2e-7 off its step number, and counted toward zero would fall to the step
// below. A coefficient typed at eight or six decimals that lies exactly on a step
// (-99.99988079 is 2000 steps) is counted as that step too, where the bare quotient
// would give the step below; any other typed value lies at least 8e-5 of a step away
// from the grid (1/11921), and the tolerance leaves it where it falls.
static const double Coefficient_Step_Tolerance = 1e-5;

static double dbSteps_Within(double quotient, double tolerance)
{
    double nearest = std::nearbyint(quotient);
    if (std::fabs(quotient - nearest) <= tolerance) {
        return nearest;
    }
    return std::trunc(quotient);
}

double dbWhole_Step_Count(double quotient) { return dbSteps_Within(quotient, Whole_Step_Tolerance); }

// How far off a whole step a quotient still counts as that step: 0 for the
// encodings that simply count toward zero.
static double dbStep_Tolerance(Wire_Encoding_Kind kind)
{
    if (kind == Gain_12dB_Code || kind == Level_15dB_Code || kind == Volume_dB_Code || kind == Q_Code ||
        kind == Ripple_Code || kind == Ratio_Code) {
        return Whole_Step_Tolerance;
    }
    return kind == Coefficient_Code ? Coefficient_Step_Tolerance : 0.0;
}

uint32_t uiWire_Code_Encode(const Wire_Encoding &encoding, double value)
{
    if (encoding.Kind == Switch_Word) {
        return value != 0.0 ? Switch_Word_Set : Switch_Word_Clear;
    }
    double quotient = (value + encoding.Offset) / encoding.Scale;
    double count = dbSteps_Within(quotient, dbStep_Tolerance(encoding.Kind));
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
