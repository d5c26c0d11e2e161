// Start-up and device selection draw the level, crossover and dynamics blocks
// from the slot that becomes current: controls, dimmed state, curves and cursors.
#include <gtest/gtest.h>

#include <string>

#include "Compressor_Noise_Process.h"
#include "Crossover_Response.h"
#include "Device_List.h"
#include "Device_Store.h"
#include "Response_Curves.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "Volume_Delay_Process.h"
#include "blocks_fixture.h"
#include "ui_test.h"

namespace {

using vx46r::testing::run_fresh;
using vx46r::uitest::control;
using vx46r::uitest::graph;

const vx46r::uitest::control_state &ctl(int id) { return control(System_Main_Panel_Handle, id); }

// Plots of EQ_Graph in one colour.
int plots_in_colour(int colour)
{
    // Each comparison adds 0 or 1. A count, unlike a search, also shows a curve left behind by an
    // earlier drawing.
    int n = 0;
    for (const auto &p : graph(System_Main_Panel_Handle, EQ_Graph).plots)
        n += p.color == colour;
    return n;
}

// First plot of that colour, or nullptr when none is drawn, so callers check before reading it.
// The pointer leads into the graph's own list: use it before the next device selection redraws the
// graph.
const vx46r::ui::plot *plot_in_colour(int colour)
{
    for (const auto &p : graph(System_Main_Panel_Handle, EQ_Graph).plots)
        if (p.color == colour)
            return &p;
    return nullptr;
}

// Compares with the wanted state, so one helper serves both live and dimmed controls; the
// control's name in the message tells which one failed.
void expect_crossover_dimmed(bool dimmed, std::initializer_list<int> controls)
{
    for (int id : controls)
        EXPECT_EQ(ctl(id).dimmed, dimmed) << ctl(id).name;
}

TEST(BlockRefresh, StartUpShowsTheFactoryValues)
{
    run_fresh([] {
        // Position 120 is 0 dB: 120 steps of 0.1 dB below the +12 dB at position 0.
        for (int slider : {Input_Volume_Slider, Output_Volume_Slider})
            EXPECT_EQ(ctl(slider).index, 120);
        for (int numeric : {Input_Volume_Numeric, Output_Volume_Numeric, Delay_Numeric})
            EXPECT_EQ(ctl(numeric).number, 0.0);
        for (int toggle : {Input_Mute_Button, Output_Mute_Button, Output_Polarity_Toggle})
            EXPECT_EQ(ctl(toggle).on, 0);
        EXPECT_EQ(ctl(Output_Polarity_Picture_Button).image, "ICO\\Output Positive.ico");

        // Both crossovers off: their controls dimmed, no curve, cursors at the edges.
        expect_crossover_dimmed(true, {LC_Filter_Type_Ring, LC_Filter_Freq_Slider, LC_Filter_Freq_Numeric,
                                       LC_Filter_Decoration, HC_Filter_Type_Ring, HC_Filter_Freq_Slider,
                                       HC_Filter_Freq_Numeric, HC_Filter_Decoration});
        EXPECT_FALSE(ctl(LC_Filter_State_Button).dimmed);
        // A crossover's button is on while the filter is bypassed, so 1 here goes with the dimmed
        // controls above. The button itself stays live, as it is the way to switch the filter on.
        EXPECT_EQ(ctl(LC_Filter_State_Button).on, 1);
        EXPECT_EQ(ctl(HC_Filter_Freq_Slider).index, 240);
        EXPECT_EQ(ctl(HC_Filter_Freq_Numeric).number, 20000.0);
        // Colours count from 0 and cursors from 1: the low cut is colour 0 and cursor 1, the high
        // cut colour 11 and cursor 12.
        EXPECT_EQ(plots_in_colour(EQ_Graph_Cursor_Color[0]), 0);
        EXPECT_EQ(plots_in_colour(EQ_Graph_Cursor_Color[11]), 0);
        const auto &g = graph(System_Main_Panel_Handle, EQ_Graph);
        EXPECT_EQ(g.cursors.at(1).x, 20.0);
        EXPECT_EQ(g.cursors.at(1).y, 0.0);
        EXPECT_EQ(g.cursors.at(12).x, 20000.0);
        EXPECT_EQ(g.cursors.at(12).y, 0.0);

        EXPECT_EQ(ctl(Noise_Gate_Threshold_Numeric).number, -135.0);
        EXPECT_EQ(ctl(Compressor_Threshold_Numeric).number, 21.0);
        EXPECT_EQ(graph(System_Main_Panel_Handle, Compressor_Noise_Graph).plots.size(), 1u);
    });
}

// Slot 7 as a read-out might leave it: low cut on, high cut off, levels, dynamics.
void fill_slot_7()
{
    // Writes straight into the tables, past the editors, so none of their rules run and nothing is
    // drawn until the slot is selected. Positions and values must be kept in agreement by hand,
    // such as 220 with -10 dB and 317 with a ratio of 50. The codes are left alone; the checks
    // after selection look at positions and values.
    Volume_Mute_Delay_Parameter &v = Volume_Mute_Delay_Parameter_Table[7];
    v.Input_Mute = 1;
    v.Input_Volume_Slider_Index = 220;
    v.Input_Volume_dB_Val = -10.0;
    v.Output_Volume_Slider_Index = 0;
    v.Output_Volume_dB_Val = 12.0;
    v.Delay_Val = 12.0;
    v.Output_Polarity = 1;
    LC_HC_Filter_Parameter &c = LC_HC_Filter_Parameter_Table[7];
    // 0 means the filter is in use, the reverse of what the field's name suggests.
    c.LC_Filter_State = 0;
    c.LC_Filter_Type = Linkwitz_Riley_24dB;
    c.LC_Filter_Slider_Index = 120;
    c.LC_Filter_Freq_Hz_Val = 640.0;
    Compressor_Noise_Parameter &d = Compressor_Noise_Parameter_Table[7];
    // These numbers respect the editors' rules: the gate is 40 dB below the compressor, more than
    // the required 21, and time value 1 (30) does not exceed time value 2 (40).
    d.Noise_Gate_Threshold_dB_Val = -60.0;
    d.Noise_Gate_Ratio_Index = 20;
    d.Noise_Gate_Ratio_Val = 2.0;
    d.Compressor_Threshold_dB_Val = -20.0;
    d.Compressor_Ratio_Index = 317;
    d.Compressor_Ratio_Val = 50.0;
    d.Level_Offset_dB_Val = -6.0;
    d.Time_Value_1_Val = 30.0;
    d.Time_Value_2_Val = 40.0;
    d.Time_Value_3_Val = 500.0;
    d.Knee_Val = 5.0;
}

void select(int address)
{
    // Device_Info_Table starts at address 1, hence the - 1, while the parameter tables are indexed
    // by the address itself. The device is marked online and its list item made live before it is
    // chosen.
    Device_Info_Table[address - 1].Device_Online = 1;
    SetTreeItemAttribute(System_Main_Panel_Handle, Device_List, address, ATTR_DIMMED, 0);
    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after
    // select() still run and may fail as a consequence.
    ASSERT_TRUE(vx46r::uitest::choose_tree_item(System_Main_Panel_Handle, Device_List, address))
        << vx46r::uitest::why();
}

TEST(BlockRefresh, DeviceSelectionDrawsTheBlocksFromTheChosenSlot)
{
    run_fresh([] {
        fill_slot_7();
        select(7);

        EXPECT_EQ(ctl(Input_Mute_Button).on, 1);
        EXPECT_EQ(ctl(Input_Volume_Slider).index, 220);
        EXPECT_EQ(ctl(Input_Volume_Numeric).number, -10.0);
        EXPECT_EQ(ctl(Output_Volume_Slider).index, 0);
        EXPECT_EQ(ctl(Output_Volume_Numeric).number, 12.0);
        EXPECT_EQ(ctl(Delay_Numeric).number, 12.0);
        EXPECT_EQ(ctl(Output_Polarity_Toggle).on, 1);
        EXPECT_EQ(ctl(Output_Polarity_Picture_Button).image, "ICO\\Output Negative.ico");

        // Low cut on: live controls, its curve at 640 Hz (-6.0206 dB there), cursor on it.
        expect_crossover_dimmed(false, {LC_Filter_Type_Ring, LC_Filter_Freq_Slider, LC_Filter_Freq_Numeric,
                                        LC_Filter_Decoration});
        expect_crossover_dimmed(true, {HC_Filter_Type_Ring, HC_Filter_Freq_Slider, HC_Filter_Freq_Numeric});
        EXPECT_EQ(ctl(LC_Filter_State_Button).on, 0);
        EXPECT_EQ(ctl(LC_Filter_Type_Ring).index, int(Linkwitz_Riley_24dB));
        EXPECT_EQ(ctl(LC_Filter_Freq_Slider).index, 120);
        EXPECT_EQ(ctl(LC_Filter_Freq_Numeric).number, 640.0);
        const vx46r::ui::plot *lc = plot_in_colour(EQ_Graph_Cursor_Color[0]);
        ASSERT_NE(lc, nullptr);
        // A 24 dB Linkwitz-Riley filter is two Butterworth stages in a row, each 3.0103 dB down at
        // the corner frequency, which makes -6.0206 dB together. Point 120 of the curve lies at
        // that corner, 640 Hz.
        EXPECT_NEAR(lc->y.at(120), -6.0206, 1e-4);
        // The slot remembers the handle of its drawn curve.
        EXPECT_EQ(LC_Filter_Curve_Plot_Handle[7], lc->handle);
        const auto &g = graph(System_Main_Panel_Handle, EQ_Graph);
        EXPECT_EQ(g.cursors.at(1).x, 640.0);
        EXPECT_EQ(g.annotations.at(1).x, 640.0);
        EXPECT_EQ(plots_in_colour(EQ_Graph_Cursor_Color[11]), 0);
        // The total carries the low cut.
        const vx46r::ui::plot *total = plot_in_colour(0x00FFFF);
        ASSERT_NE(total, nullptr);
        // The high cut is off and the bands are at factory values, so the total at this point
        // equals the low cut alone.
        EXPECT_NEAR(total->y.at(120), -6.0206, 1e-4);
        // Compares addresses, not contents: the total must be the very last plot in the list.
        EXPECT_EQ(&g.plots.back(), total) << "the total lies on top";

        EXPECT_EQ(ctl(Noise_Gate_Threshold_Numeric).number, -60.0);
        EXPECT_EQ(ctl(Noise_Gate_Ratio_Slider).index, 20);
        EXPECT_EQ(ctl(Noise_Gate_Ratio_Numeric).number, 2.0);
        EXPECT_EQ(ctl(Compressor_Ratio_Slider).index, 317);
        EXPECT_EQ(ctl(Compressor_Ratio_Numeric).number, 50.0);
        EXPECT_EQ(ctl(Level_Offset_Numeric).number, -6.0);
        EXPECT_EQ(ctl(Time_Value_1_Numeric).number, 30.0);
        EXPECT_EQ(ctl(Time_Value_2_Numeric).number, 40.0);
        EXPECT_EQ(ctl(Time_Value_3_Numeric).number, 500.0);
        EXPECT_EQ(ctl(Knee_Numeric).number, 5.0);
        const auto &dyn = graph(System_Main_Panel_Handle, Compressor_Noise_Graph);
        ASSERT_EQ(dyn.plots.size(), 1u);
        // The offset of -6 dB shifts the input axis, -135 - 6 = -141, and the gate mark with it,
        // -60 - 6 = -66.
        EXPECT_EQ(dyn.xmin, -141.0);
        EXPECT_EQ(dyn.cursors.at(2).x, -66.0);
        EXPECT_EQ(Compressor_Noise_Curve_Plot_Handle[7], dyn.plots.back().handle);

        // Back to a device at the factory values: the blocks follow it.
        select(3);
        EXPECT_EQ(ctl(Input_Mute_Button).on, 0);
        EXPECT_EQ(ctl(Output_Polarity_Picture_Button).image, "ICO\\Output Positive.ico");
        expect_crossover_dimmed(true, {LC_Filter_Type_Ring, LC_Filter_Freq_Slider, LC_Filter_Freq_Numeric,
                                       LC_Filter_Decoration});
        // Slot 3 has its low cut off, so the curve drawn for slot 7 must be gone and the cursor
        // back at the 20 Hz edge.
        EXPECT_EQ(plots_in_colour(EQ_Graph_Cursor_Color[0]), 0);
        EXPECT_EQ(graph(System_Main_Panel_Handle, EQ_Graph).cursors.at(1).x, 20.0);
        EXPECT_EQ(graph(System_Main_Panel_Handle, Compressor_Noise_Graph).plots.size(), 1u);
        EXPECT_EQ(graph(System_Main_Panel_Handle, Compressor_Noise_Graph).xmin, -135.0);
        // -1 stands for no curve on the graph. The slot being left has to give up its handles,
        // since the plots they named were removed when slot 3 was drawn.
        EXPECT_EQ(LC_Filter_Curve_Plot_Handle[7], -1);
        EXPECT_EQ(Compressor_Noise_Curve_Plot_Handle[7], -1);
    });
}

}  // namespace
