// Where each type draws its curve and puts the band's cursor and annotation: the
// level (or shelf gain plus level) limited to -12..+12 dB while the curve keeps
// it in full; the tone control's low shelf; the coefficient types at 0 dB on the
// cursor's own x; the FIR types flat.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EQ_Band_Editor.h"
#include "filter_type_fixture.h"

namespace {

using namespace filter_types;

class Markers : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        put_online(band_device);
        make_current(band_device);
    }
    static constexpr uint32_t band_device = 8;

    static std::vector<double> row(uint32_t band)
    {
        const double *r = EQ_Band_Freq_Response_Y_Axis_Data[band - 1][band_device];
        return std::vector<double>(r, r + Freq_Response_Point_Count);
    }
    void type(uint32_t band, const char *name, double value)
    {
        ASSERT_TRUE(act(band, param(name), value)) << name << ": " << ui.why();
    }
};

TEST_F(Markers, ALevelBeyondTwelveDecibelsIsDrawnInFullAndMarkedAtTheLimit)
{
    struct Case {
        const char *level;
        bool flat;   // the FIR types draw 0 dB whatever the level
    };
    const Case cases[] = {{"general LP/HP level", false}, {"general BP/BS level", false}, {"butterworth level", false},
                          {"bessel level", false},        {"chebyshev level", false},     {"notch level", false},
                          {"FIR LP/HP level", true},      {"FIR BP/BS level", true}};
    const double levels[][2] = {{15, 12}, {-13.5, -12}, {12, 12}, {-12, -12}, {0, 0}, {3.3, 3.3}};
    for (const Case &c : cases) {
        const Param &p = param(c.level);
        SCOPED_TRACE(c.level);
        show(7, p.type);
        type(7, c.level, 1);
        const std::vector<double> at_one_dB = row(7);
        for (const auto &l : levels) {
            type(7, c.level, l[0]);
            const Marker m = marker(7);
            EXPECT_DOUBLE_EQ(m.cursor_y, l[1]) << l[0];
            EXPECT_DOUBLE_EQ(m.annotation_y, l[1]) << l[0];
            EXPECT_DOUBLE_EQ(m.cursor_x, band_record(7, band_device).*(marker_rule(p.type).x));
            const std::vector<double> now = row(7);
            for (int i = 0; i < Freq_Response_Point_Count; i += 20) {
                if (c.flat) {
                    EXPECT_EQ(now[i], 0.0);
                } else if (at_one_dB[i] > -150) {
                    EXPECT_NEAR(now[i] - at_one_dB[i], l[0] - 1, 1e-9) << "point " << i;
                }
            }
        }
    }
}

TEST_F(Markers, AShelfIsMarkedAtGainPlusLevel)
{
    const double cases[][3] = {{12, 15, 12}, {-12, -15, -12}, {6, -4, 2}, {12, 0, 12}, {-3, 1.5, -1.5}};
    show(1, 3);
    type(1, "shelf freq", 440.6);
    for (const auto &c : cases) {
        type(1, "shelf gain", c[0]);
        type(1, "shelf level", c[1]);
        expect_marker(1, {440.6, c[2], 440.6, c[2]});
    }
}

TEST_F(Markers, TheToneControlIsMarkedAtItsLowShelf)
{
    show(9, 9);
    type(9, "tone low gain", 3);
    type(9, "tone low freq", 250.7);
    expect_marker(9, {250.7, 3, 250.7, 3});
    const auto before = eq_graph().plots.size();
    const std::vector<double> low_only = row(9);
    type(9, "tone high gain", -9);
    type(9, "tone high freq", 100);   // below the low corner: taken all the same
    EXPECT_EQ(band_record(9, band_device).Tone_High_Freq_Code, 100u);
    expect_marker(9, {250.7, 3, 250.7, 3});
    EXPECT_NE(row(9), low_only) << "the high shelf is in the curve";
    EXPECT_EQ(eq_graph().plots.size(), before) << "its plot is replaced, not added";
    type(9, "tone low gain", -4.5);
    expect_marker(9, {250.7, -4.5, 250.7, -4.5});
}

TEST_F(Markers, TheIirTypeKeepsTheCursorsFrequencyAndMarksZeroDecibels)
{
    show(4, 10);
    SetGraphCursor(main_panel(), EQ_Graph, 5, 1000, 7);
    type(4, "IIR b0", 2);
    expect_marker(4, {1000, 0, 1000, 0});
    for (double v : row(4))
        ASSERT_NEAR(v, 20 * std::log10(2.0), 1e-9);
    type(4, "IIR b0", 0);
    for (double v : row(4))
        ASSERT_EQ(v, -200.0);   // no numerator at all
    type(4, "IIR b0", 1);
    for (double v : row(4))
        ASSERT_NEAR(v, 0.0, 1e-12);   // the factory coefficients pass everything
    expect_marker(4, {1000, 0, 1000, 0});
}

TEST_F(Markers, TheFirTableIsFlatAndKeepsTheCursorsFrequency)
{
    show(4, 14);
    SetGraphCursor(main_panel(), EQ_Graph, 5, 3000, -4);
    type(4, "FIR coefficient 4", 37.5);
    type(4, "FIR coefficient 1", -0.5);
    expect_marker(4, {3000, 0, 3000, 0});
    EXPECT_EQ(row(4), std::vector<double>(Freq_Response_Point_Count, 0.0));
    ASSERT_NE(band_plot(4), nullptr);
}

TEST_F(Markers, TheFirTableTakesItsCellFromTheEventAndIgnoresOtherCells)
{
    show(4, 14);
    const int table = band_controls(4).FIR_Coefficient_Table;
    sent();
    // Column 2, row 0 and row 11 (as a wider table would report them) change nothing,
    // though row 1 of column 1 holds a new value by then.
    SetTableCellVal(main_panel(), table, MakePoint(1, 1), 0.75);
    for (auto [row, column] : {std::pair{1, 2}, std::pair{11, 1}, std::pair{0, 1}, std::pair{-1, 1}}) {
        EQ4_FT12_Parameter_CallBack(main_panel(), table, EVENT_COMMIT, nullptr, row, column);
        EXPECT_TRUE(sent().empty()) << row << "," << column;
    }
    EXPECT_EQ(band_record(4, band_device).FIR_Table_Coef_1_Val, 1.0);

    // The row comes from the event, not from the control id the callback is given.
    SetTableCellVal(main_panel(), table, MakePoint(1, 7), 0.5);
    EQ4_FT12_Parameter_CallBack(main_panel(), 0, EVENT_VAL_CHANGED, nullptr, 7, 1);
    EQ4_FT12_Parameter_CallBack(main_panel(), 0, EVENT_COMMIT, nullptr, 7, 1);
    const frames out = sent();
    ASSERT_EQ(out.size(), 1u) << "value-changed then commit of one value sends once";
    EXPECT_EQ(out[0].id, Band_Parameter_Id_Base(4) + 60);
    EXPECT_EQ(out[0].code, 1686100159u);
    EXPECT_EQ(band_record(4, band_device).FIR_Table_Coef_7_Val, 0.5);

    // Other events do nothing.
    SetTableCellVal(main_panel(), table, MakePoint(1, 7), 0.25);
    EQ4_FT12_Parameter_CallBack(main_panel(), table, EVENT_TIMER_TICK, nullptr, 7, 1);
    EXPECT_TRUE(sent().empty());
}

}  // namespace
