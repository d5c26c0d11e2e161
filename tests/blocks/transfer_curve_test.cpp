// The dynamics transfer curve on Compressor_Noise_Graph, checked against values
// worked out here from the curve's definition: the three segments, the knee pull
// toward the chord, the entry at -135 dB and the input axis shifted by the offset.
#include <gtest/gtest.h>

#include <cmath>

#include "Compressor_Noise_Process.h"
#include "Device_Store.h"
#include "Response_Curves.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "blocks_fixture.h"
#include "ui_test.h"

namespace {

using vx46r::testing::run_fresh;

struct Dynamics {
    double offset, gate, gate_ratio, comp, comp_ratio, knee;
};

const vx46r::uitest::graph_model &transfer_graph()
{
    return vx46r::uitest::graph(System_Main_Panel_Handle, Compressor_Noise_Graph);
}

// Stores the settings in the current slot and redraws, as an edit would.
void draw(const Dynamics &d)
{
    Compressor_Noise_Parameter &r = Compressor_Noise_Parameter_Table[Current_Device_Index];
    r.Level_Offset_dB_Val = d.offset;
    r.Noise_Gate_Threshold_dB_Val = d.gate;
    r.Noise_Gate_Ratio_Val = d.gate_ratio;
    r.Compressor_Threshold_dB_Val = d.comp;
    r.Compressor_Ratio_Val = d.comp_ratio;
    r.Knee_Val = d.knee;
    voidSignal_Compressor_Noise_Curve_Update_Process();
}

// Output at input x without any knee: expander, straight, compressor.
double unblended(const Dynamics &d, double x)
{
    if (x < d.gate)
        return (1.0 + 0.25 * (d.gate_ratio - 1.0)) * (x - d.gate) + d.gate;
    if (x <= d.comp)
        return x;
    return d.comp + (x - d.comp) / d.comp_ratio;
}

const vx46r::ui::plot &the_plot()
{
    const auto &plots = transfer_graph().plots;
    EXPECT_EQ(plots.size(), 1u);
    return plots.back();
}

void expect_cursor(int n, double x, double y)
{
    const auto &g = transfer_graph();
    EXPECT_NEAR(g.cursors.at(n).x, x, 1e-9) << "cursor " << n;
    EXPECT_NEAR(g.cursors.at(n).y, y, 1e-9) << "cursor " << n;
    EXPECT_NEAR(g.annotations.at(n).x, x, 1e-9) << "annotation " << n;
    EXPECT_NEAR(g.annotations.at(n).y, y, 1e-9) << "annotation " << n;
}

TEST(TransferCurve, FactoryValuesDrawTheStraightLineWithItsMarksAtTheEnds)
{
    run_fresh([] {
        const auto &p = the_plot();
        ASSERT_EQ(p.x.size(), 157u);
        for (int i = 0; i < 157; ++i) {
            EXPECT_EQ(p.x[i], i - 135.0);
            EXPECT_EQ(p.y[i], i - 135.0);
        }
        EXPECT_EQ(p.plot_style, VAL_VERTICAL_BAR);
        EXPECT_EQ(p.point_style, VAL_SMALL_SOLID_SQUARE);
        EXPECT_EQ(p.line_style, VAL_SOLID);
        EXPECT_EQ(p.color, 0x00FFFF);
        expect_cursor(1, -135, -135);
        expect_cursor(2, -135, -135);
        expect_cursor(3, 21, 21);
        expect_cursor(4, 21, 21);
        EXPECT_EQ(transfer_graph().xmin, -135);
        EXPECT_EQ(transfer_graph().xmax, 21);
    });
}

TEST(TransferCurve, SegmentsWithoutKneeFollowTheirSlopes)
{
    run_fresh([] {
        // Gate -60 dB at 2:1 (slope 1.25 below it), compressor -20 dB at 4:1, hard knee.
        const Dynamics d{0, -60, 2, -20, 4, 1};
        draw(d);
        const auto &p = the_plot();
        EXPECT_DOUBLE_EQ(p.y[0], -153.75);         // -135 in: 1.25 * -75 - 60
        EXPECT_DOUBLE_EQ(p.y[74], -61.25);
        EXPECT_DOUBLE_EQ(p.y[75], -60.0);
        EXPECT_DOUBLE_EQ(p.y[100], -35.0);
        EXPECT_DOUBLE_EQ(p.y[116], -19.75);
        EXPECT_DOUBLE_EQ(p.y[156], -9.75);          // +21 in: -20 + 41 / 4
        // The curve enters the graph where the output first reaches -135 dB: -120 in.
        expect_cursor(1, -120, -135);
        expect_cursor(2, -60, -60);
        expect_cursor(3, -20, -20);
        expect_cursor(4, 21, -9.75);
    });
}

TEST(TransferCurve, KneeOfFiveMovesOnlyTheTwoThresholdPointsTwoThirdsTowardTheirNeighbours)
{
    run_fresh([] {
        const Dynamics d{0, -60, 2, -20, 4, 5};
        draw(d);
        const auto &p = the_plot();
        // Chord at the gate: (-61.25 + -59) / 2 = -60.125; two thirds of 0.125 down.
        EXPECT_NEAR(p.y[75], -60.0 - 0.125 * 2.0 / 3.0, 1e-12);
        // Chord at the compressor: (-21 + -19.75) / 2 = -20.375; two thirds of 0.375 down.
        EXPECT_NEAR(p.y[115], -20.0 - 0.375 * 2.0 / 3.0, 1e-12);
        for (int i = 0; i < 157; ++i)
            if (i != 75 && i != 115) {
                EXPECT_DOUBLE_EQ(p.y[i], unblended(d, i - 135.0)) << "point " << i;
            }

        draw({0, -60, 2, -20, 4, 4.9});   // below 5: no blending at all
        for (int i = 0; i < 157; ++i)
            EXPECT_DOUBLE_EQ(the_plot().y[i], unblended(d, i - 135.0)) << "point " << i;
    });
}

TEST(TransferCurve, WideKneePullsEachPointByItsOwnShare)
{
    run_fresh([] {
        // Knee 20: four points either side of the compressor threshold at 0 dB (point 135).
        // Chord from (-4, -4) at point 131 to (4, 2) at point 139; point k moves
        // (140 - k) / 9 of the way to it.
        const Dynamics d{0, -135, 1, 0, 2, 20};
        draw(d);
        const auto &p = the_plot();
        for (int k = 132; k <= 138; ++k) {
            const double x = k - 135.0;
            const double chord = -4.0 + (k - 131) * 6.0 / 8.0;
            const double raw = unblended(d, x);
            EXPECT_NEAR(p.y[k], raw - (raw - chord) * (140 - k) / 9.0, 1e-12) << "point " << k;
        }
        EXPECT_NEAR(p.y[135], -5.0 / 9.0, 1e-12);
        EXPECT_DOUBLE_EQ(p.y[131], -4.0);
        EXPECT_DOUBLE_EQ(p.y[139], 2.0);
    });
}

TEST(TransferCurve, KneeIsLeftOutWhereThereIsNoCornerToRound)
{
    struct Case { const char *what; Dynamics d; };
    const Case cases[] = {
        {"compressor at +21: no compression segment, no knee", {0, -80, 1, 21, 5, 50}},
        {"gate at -135: no expander, no gate knee", {0, -135, 10, 21, 1, 50}},
        {"gate ratio 1: slope 1 through the threshold, no gate knee", {0, -60, 1, 21, 1, 50}},
    };
    run_fresh([&] {
        for (const Case &c : cases) {
            draw(c.d);
            const auto &p = the_plot();
            for (int i = 0; i < 157; ++i)
                ASSERT_DOUBLE_EQ(p.y[i], unblended(c.d, i - 135.0)) << c.what << ", point " << i;
        }
    });
}

TEST(TransferCurve, SteepGateEntersAtMinus24)
{
    run_fresh([] {
        draw({0, -20, 100, 21, 1, 1});
        const auto &p = the_plot();
        EXPECT_DOUBLE_EQ(p.y[110], -25.75 * 5 - 20);   // -148.75: below the floor
        EXPECT_DOUBLE_EQ(p.y[111], -123.0);
        expect_cursor(1, -24, -135);
        expect_cursor(2, -20, -20);
    });
}

TEST(TransferCurve, LevelOffsetShiftsTheInputAxisAndTheMarksButNotTheOutputs)
{
    run_fresh([] {
        draw({-36, -60, 2, -20, 4, 1});
        const auto &g = transfer_graph();
        EXPECT_EQ(g.xmin, -171);
        EXPECT_EQ(g.xmax, -15);
        const auto &p = the_plot();
        EXPECT_EQ(p.x[0], -171);
        EXPECT_EQ(p.x[156], -15);
        EXPECT_DOUBLE_EQ(p.y[156], -9.75);
        expect_cursor(1, -120 - 36, -135);
        expect_cursor(2, -96, -60);
        expect_cursor(3, -56, -20);
        expect_cursor(4, -15, -9.75);
    });
}

TEST(TransferCurve, KneesReadFromAProcessorStayInsideTheCurve)
{
    run_fresh([] {
        // Widest knee against the lowest compressor threshold and the highest gate:
        // both blending ranges reach past the curve's ends and are clipped.
        draw({0, -20, 100, -129, 100, 100});
        draw({0, -150, 2, 20.5, 1, 100});
        for (double y : the_plot().y)
            EXPECT_TRUE(std::isfinite(y));
        // Nothing beside the slot's own rows was written.
        for (int i = 0; i < 157; ++i)
            EXPECT_EQ(Compressor_Noise_Curve_X_Axis_Data[1][i], i - 135.0);
    });
}

TEST(TransferCurve, ARedrawReplacesThePlot)
{
    run_fresh([] {
        const int first = the_plot().handle;
        draw({0, -60, 2, -20, 4, 10});
        EXPECT_NE(the_plot().handle, first);
        EXPECT_EQ(Compressor_Noise_Curve_Plot_Handle[0], the_plot().handle);
    });
}

}  // namespace
