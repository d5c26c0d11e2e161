// The noise gate and compressor as a user sets them: the 21 dB gap between the
// thresholds, time value 2 following time value 1, the ratio twins, and the
// transfer curve drawn after each accepted edit.
#include <gtest/gtest.h>

#include "Response_Curves.h"
#include "blocks_fixture.h"

namespace {

using namespace vx46r::testing;
using vx46r::uitest::drag_slider;
using vx46r::uitest::enter_number;

// The reference is into the table itself, so a call made after an edit reads what that edit
// stored. The index is the device address: slot 5 belongs to the 5 passed to run_on_device.
const Compressor_Noise_Parameter &slot5() { return Compressor_Noise_Parameter_Table[5]; }

// Handle of the plot drawn last. Tests take it before an edit and compare it afterwards: an
// unchanged handle means the curve was not drawn again. back() needs at least one plot, and the
// panel already has its curve at start-up.
int transfer_plot_handle() { return main_graph(Compressor_Noise_Graph).plots.back().handle; }

void type(int control, double value) { ACT(enter_number(System_Main_Panel_Handle, control, value)); }

TEST(DynamicsEditor, ThresholdsKeepTheirGap)
{
    run_on_device(5, true, [] {
        type(Compressor_Threshold_Numeric, 0);
        // A frame reads device, parameter id, code. Compressor threshold codes count whole dB up
        // from -129, so 0 dB gives 129. sent_frames() hands over what was sent since its last
        // call, so a check covers just the edits made after the previous check.
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, 16, 129}}));

        type(Noise_Gate_Threshold_Numeric, -20);   // 20 dB below: held at 21
        EXPECT_EQ(ctl(Noise_Gate_Threshold_Numeric).number, -21.0);
        EXPECT_EQ(slot5().Noise_Gate_Threshold_dB_Val, -21.0);
        // Gate codes count up from -135 dB: -21 + 135 = 114.
        EXPECT_EQ(slot5().Noise_Gate_Threshold_Code, 114u);
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, 13, 114}}));

        // Moved back onto the stored value by the rule: nothing sent, nothing redrawn.
        const int plot = transfer_plot_handle();
        type(Noise_Gate_Threshold_Numeric, -20);
        EXPECT_EQ(ctl(Noise_Gate_Threshold_Numeric).number, -21.0);
        EXPECT_TRUE(sent_frames().empty());
        EXPECT_EQ(transfer_plot_handle(), plot);

        type(Noise_Gate_Threshold_Numeric, -135);
        type(Compressor_Threshold_Numeric, -129);   // held 21 dB above the gate
        // The threshold being edited is the one that gives way: -135 + 21 = -114, code -114 + 129
        // = 15, while the gate stays at -135.
        EXPECT_EQ(ctl(Compressor_Threshold_Numeric).number, -114.0);
        EXPECT_EQ(slot5().Compressor_Threshold_Code, 15u);
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, 13, 0}, {5, 16, 15}}));

        // Exactly 21 dB apart is accepted as typed.
        type(Compressor_Threshold_Numeric, -50);
        // -50 - 21 = -71, so the limit itself is allowed. The compressor has to move first: while
        // it stood at -114, the rule would have pushed this gate value down.
        type(Noise_Gate_Threshold_Numeric, -71);
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, 16, 79}, {5, 13, 64}}));
    });
}

TEST(DynamicsEditor, GateFollowingAVeryLowCompressorStopsAtItsFloor)
{
    run_on_device(5, true, [] {
        // Only a processor can leave the compressor below -114 dB.
        Compressor_Noise_Parameter_Table[5].Compressor_Threshold_dB_Val = -120;
        // The stored gate value must differ from the -135 expected below. At the factory's -135
        // the edit would end on the stored value and send no frame.
        Compressor_Noise_Parameter_Table[5].Noise_Gate_Threshold_dB_Val = -100;
        type(Noise_Gate_Threshold_Numeric, -130);
        // -130 is just 10 dB under the compressor, so the rule asks for -120 - 21 = -141. That
        // lies below the gate's range, and the result stops at -135, code 0.
        EXPECT_EQ(slot5().Noise_Gate_Threshold_dB_Val, -135.0);
        EXPECT_EQ(ctl(Noise_Gate_Threshold_Numeric).number, -135.0);
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, 13, 0}}));
    });
}

TEST(DynamicsEditor, TimeValueTwoNeverStaysBelowTimeValueOne)
{
    run_on_device(5, true, [] {
        // Time value 2 goes up first, so that 150 in time value 1 stays below it and does not pull
        // it along.
        type(Time_Value_2_Numeric, 200);
        type(Time_Value_1_Numeric, 150);
        sent_frames();
        type(Time_Value_2_Numeric, 149);   // refused
        EXPECT_EQ(ctl(Time_Value_2_Numeric).number, 200.0);
        EXPECT_EQ(slot5().Time_Value_2_Val, 200.0);
        EXPECT_TRUE(sent_frames().empty());

        // 300 passes the stored 200, so time value 2 is raised to match and sent as a second
        // frame, after time value 1. Codes here equal the typed numbers.
        type(Time_Value_1_Numeric, 300);
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, 19, 300}, {5, 20, 300}}));
        EXPECT_EQ(ctl(Time_Value_2_Numeric).number, 300.0);
        EXPECT_EQ(slot5().Time_Value_2_Code, 300u);

        type(Time_Value_1_Numeric, 250);   // below time value 2: it stays
        type(Time_Value_3_Numeric, 2000);
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, 19, 250}, {5, 21, 2000}}));
        EXPECT_EQ(slot5().Time_Value_2_Val, 300.0);
    });
}

TEST(DynamicsEditor, TimeValueOneGoesToTheWholeGroupBeforeTimeValueTwo)
{
    run_on_device(5, true, [] {
        type(Time_Value_2_Numeric, 200);
        // The group is set after the edit to 200, so the members have not received that value and
        // their 300 below can come only from the grouped edit.
        set_group({5, 6, 8});
        sent_frames();
        vx46r::uitest::clear_records();
        type(Time_Value_1_Numeric, 300);
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{
                                     {5, 19, 300}, {6, 19, 300}, {8, 19, 300}, {5, 20, 300}, {6, 20, 300}, {8, 20, 300}}));
        // One wait per member besides the edited device, for two parameters: 2 x 2 = 4.
        EXPECT_EQ(vx46r::uitest::delays(), std::vector<double>(4, 0.001));
        for (uint32_t member : {6u, 8u}) {
            EXPECT_EQ(Compressor_Noise_Parameter_Table[member].Time_Value_1_Code, 300u);
            EXPECT_EQ(Compressor_Noise_Parameter_Table[member].Time_Value_2_Val, 300.0);
        }
    });
}

TEST(DynamicsEditor, RatioSliderPositionsAndTypedRatios)
{
    struct Position { int index; double ratio; uint32_t code; };
    // The slider has three step sizes: 0.05 up to position 180, 0.1 up to 280 and 0.8 up to 380.
    // Position 281 is therefore 20 + 0.8 = 20.8. The pairs sit on both sides of each change of
    // step; the code is the ratio times 100.
    const Position positions[] = {{180, 10.0, 1000}, {181, 10.1, 1010}, {280, 20.0, 2000}, {281, 20.8, 2080},
                                  {380, 100.0, 10000}};
    struct Typed { double ratio; int index; uint32_t code; };
    // A typed ratio may fall between positions: 50 is 37.5 steps of 0.8 above 20, and the slider
    // takes 317, which alone would mean 49.6. The stored value and the code keep the typed 50.
    const Typed typed[] = {{2.0, 20, 200}, {50.0, 317, 5000}};
    struct Twin { int slider, numeric; uint32_t id; };
    const Twin twins[] = {{Noise_Gate_Ratio_Slider, Noise_Gate_Ratio_Numeric, 14},
                          {Compressor_Ratio_Slider, Compressor_Ratio_Numeric, 17}};
    run_on_device(5, true, [&] {
        for (const Twin &t : twins) {
            for (const Position &p : positions) {
                ACT(drag_slider(System_Main_Panel_Handle, t.slider, {p.index}));
                EXPECT_NEAR(ctl(t.numeric).number, p.ratio, 1e-12) << p.index;
                EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, t.id, p.code}})) << p.index;
            }
            for (const Typed &r : typed) {
                type(t.numeric, r.ratio);
                EXPECT_EQ(ctl(t.slider).index, r.index) << r.ratio;
                EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, t.id, r.code}})) << r.ratio;
            }
        }
        EXPECT_EQ(slot5().Compressor_Ratio_Index, 317u);
        EXPECT_EQ(slot5().Compressor_Ratio_Val, 50.0);
        EXPECT_EQ(slot5().Compressor_Ratio_Code, 5000u);
        // One past the last position, 380. It is refused and the slider returns to 317, left there
        // by the last typed ratio.
        commit_index(Noise_Gate_Ratio_Slider, 381);
        EXPECT_EQ(ctl(Noise_Gate_Ratio_Slider).index, 317);
        EXPECT_TRUE(sent_frames().empty());
    });
}

TEST(DynamicsEditor, EditsRedrawTheTransferCurve)
{
    run_on_device(5, true, [] {
        type(Noise_Gate_Threshold_Numeric, -20);
        ACT(drag_slider(System_Main_Panel_Handle, Noise_Gate_Ratio_Slider, {380}));
        const auto &g = main_graph(Compressor_Noise_Graph);
        EXPECT_EQ(g.cursors.at(1).x, -24.0);
        EXPECT_EQ(g.cursors.at(1).y, -135.0);
        type(Level_Offset_Numeric, -36);
        // The offset shifts the whole input axis: -135 - 36 = -171 and 21 - 36 = -15. Since g is a
        // reference, it shows the graph as redrawn.
        EXPECT_EQ(g.xmin, -171.0);
        EXPECT_EQ(g.xmax, -15.0);
        // The gate mark moves with the axis, -20 - 36 = -56, while its output level stays at -20.
        EXPECT_EQ(g.cursors.at(2).x, -56.0);
        EXPECT_EQ(g.cursors.at(2).y, -20.0);
        type(Knee_Numeric, 5);
        // Nothing was collected earlier in this test, so all four edits appear in order. Offset
        // codes count from -36, which makes this one 0.
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, 13, 115}, {5, 14, 10000}, {5, 15, 0}, {5, 18, 5}}));
        // A redraw replaces the curve instead of adding another.
        EXPECT_EQ(g.plots.size(), 1u);
    });
}

TEST(DynamicsEditor, OutOfRangeAndUnchangedInput)
{
    struct Case { int control; double typed; double shown; };
    // Values outside a range are refused and the stored value comes back; they are not moved to
    // the nearest limit. A gate of -19 shows -135 again, not -20.
    const Case cases[] = {{Level_Offset_Numeric, 6.5, 0}, {Level_Offset_Numeric, -37, 0}, {Knee_Numeric, 0.5, 1},
                          {Knee_Numeric, 101, 1}, {Time_Value_1_Numeric, 501, 100}, {Time_Value_3_Numeric, 2001, 100},
                          {Noise_Gate_Threshold_Numeric, -19, -135}, {Compressor_Threshold_Numeric, 22, 21},
                          {Compressor_Ratio_Numeric, 0.9, 1}};
    run_on_device(5, true, [&] {
        const int plot = transfer_plot_handle();
        for (const Case &c : cases) {
            commit_value(c.control, c.typed);
            EXPECT_EQ(ctl(c.control).number, c.shown) << ctl(c.control).name << " " << c.typed;
        }
        type(Knee_Numeric, 1);
        type(Time_Value_2_Numeric, 100);
        // Covers the refused values above as well as the two retyped ones, since no frames were
        // collected in between.
        EXPECT_TRUE(sent_frames().empty());
        EXPECT_EQ(transfer_plot_handle(), plot);
    });
}

TEST(DynamicsEditor, OfflineStoresAndDrawsButSendsNothing)
{
    run_on_device(7, false, [] {
        set_group({7, 8});
        type(Time_Value_1_Numeric, 150);
        type(Compressor_Ratio_Numeric, 4);
        EXPECT_TRUE(sent_frames().empty());
        EXPECT_EQ(Compressor_Noise_Parameter_Table[7].Time_Value_2_Val, 150.0);
        EXPECT_EQ(Compressor_Noise_Parameter_Table[7].Time_Value_2_Code, 150u);
        EXPECT_EQ(ctl(Time_Value_2_Numeric).number, 150.0);
        // 1 + 60 x 0.05 = 4.
        EXPECT_EQ(ctl(Compressor_Ratio_Slider).index, 60);
        EXPECT_EQ(Compressor_Noise_Parameter_Table[8].Time_Value_1_Val, 100.0) << "no member touched";
        EXPECT_EQ(Compressor_Noise_Curve_Plot_Handle[7], transfer_plot_handle());
    });
}

}  // namespace
