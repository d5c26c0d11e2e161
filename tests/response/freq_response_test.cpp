/*
 * Pins down the frequency axis and the evaluator that turns filter sections into a dB row. The
 * axis is checked by hand-picked values, by its octaves and against the reference table, all with
 * exact comparison. The last test bypasses the filter designs and feeds constant sections straight
 * to the evaluator, so that each expected level is known by hand.
 */
#include "c_numbers.h"
#include "Freq_Response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "response_reference.inc"

namespace {

TEST(FreqAxis, TellingPointsHoldTheirExactValues)
{
    struct Case { int point; double hz; };
    const Case cases[] = {
        {0, 20.0},     {1, 20.6},     {4, 22.4},     {120, 640.0},   {128, 806.3},
        {147, 1395.8}, {194, 5424.5}, {200, 6450.8}, {238, 19330.5}, {239, 19897.0},
        {240, 20000.0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Freq_Response_X_Axis_Data[c.point], c.hz) << "point " << c.point;
}

TEST(FreqAxis, EveryTwentyFourthPointIsAnExactOctaveOf20Hz)
{
    double octave = 20.0;
    // Stops before point 240: the doubling would give 20480 there, but the axis ends at 20000. The
    // last point compared is 216, at 10240 Hz.
    for (int i = 0; i < 240; i += 24, octave *= 2.0)
        EXPECT_EQ(Freq_Response_X_Axis_Data[i], octave) << "point " << i;
}

TEST(FreqAxis, MatchesTheRoundedSeriesAndIsStrictlyAscending)
{
    for (int i = 0; i < Freq_Response_Point_Count; ++i) {
        EXPECT_EQ(Freq_Response_X_Axis_Data[i], Ref_Freq_Axis[i]) << "point " << i;
        // One decimal at most: printing one decimal and reading it back loses nothing.
        char text[32];
        // to_chars writes no terminating zero, so the text's length has to come from printed.ptr.
        const auto printed = std::to_chars(text, text + sizeof text, Freq_Response_X_Axis_Data[i], std::chars_format::fixed, 1);
        // Zero is not on the axis, so a read that leaves this untouched fails the comparison
        // below.
        double back = 0;
        vx46r::text::read_number(std::string_view(text, std::size_t(printed.ptr - text)), back);
        EXPECT_EQ(back, Freq_Response_X_Axis_Data[i]) << "point " << i;
        if (i > 0) {
            EXPECT_GT(Freq_Response_X_Axis_Data[i], Freq_Response_X_Axis_Data[i - 1]);
        }
    }
}

// The frame's floor and multiplicity, seen through raw sections.
TEST(ResponseFrame, EachSectionIsFlooredOnItsOwnAndMultiplicityScalesTheSum)
{
    // These sections have the same magnitude at every frequency, 0 and 0.5, so one expected number
    // serves the whole row.
    const Filter_Response_Section zero = {0, 0, 0, 0, 0};
    const Filter_Response_Section half = {0.5, 0, 0, 0, 0};
    struct Case {
        const char *what;
        Filter_Response_Section s[2];
        int count;
        double multiplicity;
        double expected_dB;
    };
    // Zero plus a half must give about -206.02 dB; a floor applied to the sum would give -200.
    // With count 1 the second section is only filler: were it read in the last case, the result
    // would fall far below the expected -12.04.
    const Case cases[] = {
        {"zero magnitude", {zero, zero}, 1, 1.0, -200.0},
        {"zero plus a half", {zero, half}, 2, 1.0, -200.0 + 20.0 * std::log10(0.5)},
        {"two zeros", {zero, zero}, 2, 1.0, -400.0},
        {"zero counted twice", {zero, zero}, 1, 2.0, -400.0},
        {"half counted twice", {half, zero}, 1, 2.0, 40.0 * std::log10(0.5)},
    };
    for (const Case &c : cases) {
        double row[Freq_Response_Point_Count];
        voidFilter_Response_Sections_Evaluate(c.s, c.count, c.multiplicity, row);
        for (int i = 0; i < Freq_Response_Point_Count; ++i)
            ASSERT_DOUBLE_EQ(row[i], c.expected_dB) << c.what << ", point " << i;
    }
}

}  // namespace
