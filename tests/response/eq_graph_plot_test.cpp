// What EQ_Graph shows after a block's curve is replotted or removed and after the
// total is redrawn, read back from the loaded main panel.
#include "Crossover_Response.h"
#include "Device_Store.h"
#include "EQ_Band_Response.h"
#include "Response_Curves.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "ui_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

namespace uitest = vx46r::uitest;

// Colour of the total curve; the block curves are checked to differ from it.
constexpr int Cyan = 0x00FFFF;

// The parameter is the device slot that indexes the tables under test. Those tables are globals,
// so SetUp and TearDown put the entries of that slot into a known state around each test.
class EQGraphPlot : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override
    {
        // LoadPanel returns a positive handle on success. A fatal failure here keeps the test body
        // from running without a panel.
        panel_ = LoadPanel(0, "VX46R.uir", System_Main_Panel);
        ASSERT_GT(panel_, 0) << uitest::last_load_error();
        // The plotting functions take neither a panel nor a slot, so both are chosen through
        // globals, here and at Current_Device_Index below.
        System_Main_Panel_Handle = panel_;
        // As start-up does: the curves take their cursors' colours.
        voidEQ_Graph_Cursor_Color_Read_Process(panel_);
        slot_ = GetParam();
        Current_Device_Index = slot_;
        // In these tables 1 means off and 0 means on. Every block starts off, so a test's total
        // contains just the bands it switches on.
        LC_HC_Filter_Parameter_Table[slot_].LC_Filter_State = 1;
        LC_HC_Filter_Parameter_Table[slot_].HC_Filter_State = 1;
        for (int b = 0; b < int(EQ_Band_Count); ++b)
            EQ_Band_Parameter_Table[b][slot_].EQ_Band_State = 1;
        // No plots exist on the newly loaded panel, so handles from an earlier test must not be
        // taken for live ones.
        for (int block = 0; block < EQ_Graph_Block_Count; ++block)
            EQ_Graph_Block_Curve_Plot_Handle[block][slot_] = -1;
        Total_EQ_Filter_Curve_Plot_Handle[slot_] = -1;
    }

    void TearDown() override
    {
        // The globals outlive the fixture, while the panel and its plots belong to this test's
        // session.
        System_Main_Panel_Handle = 0;
        Current_Device_Index = 0;
        for (int block = 0; block < EQ_Graph_Block_Count; ++block)
            EQ_Graph_Block_Curve_Plot_Handle[block][slot_] = -1;
        Total_EQ_Filter_Curve_Plot_Handle[slot_] = -1;
    }

    const uitest::graph_model &graph() const { return uitest::graph(panel_, EQ_Graph); }
    // Returns null when no plot has the handle. The pointer refers into the graph's plot list, so
    // use it before plots are added or removed.
    const vx46r::ui::plot *plot_of(int handle) const
    {
        for (const auto &p : graph().plots)
            if (p.handle == handle)
                return &p;
        return nullptr;
    }
    // Copies the row, so it can be compared as a whole or kept as a snapshot while the global row
    // may change.
    static std::vector<double> as_vector(const double *row)
    {
        return std::vector<double>(row, row + Freq_Response_Point_Count);
    }
    static std::vector<double> axis() { return as_vector(Freq_Response_X_Axis_Data); }

    // Switches band n on and gives it a peaking curve, as the band editor would.
    void band_on(int band, double fc)
    {
        // Bands count from 1 and the tables from 0, so band 6 uses index 5.
        EQ_Band_Parameter_Table[band - 1][slot_].EQ_Band_State = 0;
        voidPeaking_Filter_Freq_Response_Y_Axis_Data_Generate(
            6.0, fc, 1.41, 0.0, EQ_Band_Freq_Response_Y_Axis_Data[band - 1][slot_]);
        // The row has to be filled first, because the replot draws what it finds there. The total
        // is not redrawn; a test that needs it calls for that itself.
        voidEQ_Graph_Block_Curve_Replot_Process(EQ_Graph_Band_Block(band), fc, 6.0);
    }

    // Declared first, so it is constructed before the other members and destroyed after TearDown
    // has run.
    uitest::session session_;
    int panel_ = 0;
    uint32_t slot_ = 0;
};

// Slot 0 (no device) is drawn like a bus address.
INSTANTIATE_TEST_SUITE_P(Slots, EQGraphPlot, ::testing::Values(0u, 7u, 32u));

TEST_P(EQGraphPlot, AllBlocksOffStillDrawAFlatCyanTotal)
{
    // With nothing to add up the total is 0 dB at each point, and it is still plotted.
    voidTotal_EQ_Filter_Freq_Response_Curve_Display();
    ASSERT_EQ(graph().plots.size(), 1u);
    const auto &p = graph().plots.front();
    EXPECT_EQ(p.handle, Total_EQ_Filter_Curve_Plot_Handle[slot_]);
    EXPECT_GT(p.handle, 0);
    EXPECT_EQ(p.x, axis());
    EXPECT_EQ(p.y, std::vector<double>(Freq_Response_Point_Count, 0.0));
    EXPECT_EQ(p.plot_style, VAL_FAT_LINE);
    EXPECT_EQ(p.point_style, VAL_NO_POINT);
    EXPECT_EQ(p.line_style, VAL_SOLID);
    EXPECT_EQ(p.color, Cyan);
}

TEST_P(EQGraphPlot, EachRedrawReplacesTheTotalsPlot)
{
    voidTotal_EQ_Filter_Freq_Response_Curve_Display();
    const int first = Total_EQ_Filter_Curve_Plot_Handle[slot_];
    voidTotal_EQ_Filter_Freq_Response_Curve_Display();
    ASSERT_EQ(graph().plots.size(), 1u);
    // The replacement must carry a new handle, and the table must hold it, or the next redraw
    // could not find the plot to delete.
    EXPECT_NE(Total_EQ_Filter_Curve_Plot_Handle[slot_], first);
    EXPECT_EQ(graph().plots.front().handle, Total_EQ_Filter_Curve_Plot_Handle[slot_]);
}

// 0 and -1 both mean no plot: nothing is deleted, and the new handle is kept.
TEST_P(EQGraphPlot, AHandleOfZeroOrMinusOneDeletesNothing)
{
    const double other[Freq_Response_Point_Count] = {};
    for (int none : {0, -1}) {
        // To DeleteGraphPlot, -1 means all plots on the graph. It clears the previous pass here,
        // and it is also why a stored -1 must not be passed on as an ordinary handle.
        DeleteGraphPlot(panel_, EQ_Graph, -1, VAL_IMMEDIATE_DRAW);
        // A plot that no table knows about. If it survives, no call has wiped the whole graph.
        const int stranger = PlotXY(panel_, EQ_Graph, Freq_Response_X_Axis_Data, other,
                                    Freq_Response_Point_Count, VAL_DOUBLE, VAL_DOUBLE,
                                    VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1, VAL_RED);
        Total_EQ_Filter_Curve_Plot_Handle[slot_] = none;
        EQ3_Filter_Curve_Plot_Handle[slot_] = none;
        voidTotal_EQ_Filter_Freq_Response_Curve_Display();
        voidEQ_Graph_Block_Curve_Replot_Process(EQ_Graph_Band_Block(3), 370.0, 4.0);
        // The stranger, the total and band 3 make three.
        EXPECT_EQ(graph().plots.size(), 3u) << "handle " << none;
        EXPECT_NE(plot_of(stranger), nullptr) << "handle " << none;
        EXPECT_NE(plot_of(Total_EQ_Filter_Curve_Plot_Handle[slot_]), nullptr) << "handle " << none;
        EXPECT_NE(plot_of(EQ3_Filter_Curve_Plot_Handle[slot_]), nullptr) << "handle " << none;
        // Removing a block without a plot deletes nothing either.
        EQ3_Filter_Curve_Plot_Handle[slot_] = none;
        // The handle was just overwritten, so band 3's plot stays on the graph and the count
        // remains three.
        voidEQ_Graph_Block_Curve_Remove_Process(EQ_Graph_Band_Block(3));
        EXPECT_EQ(graph().plots.size(), 3u) << "handle " << none;
        // The entry keeps its old value: 0 stays 0 and is not turned into -1.
        EXPECT_EQ(EQ3_Filter_Curve_Plot_Handle[slot_], none);
        // Cursor numbers are one above block numbers, so band 3 owns cursor 4.
        EXPECT_EQ(graph().cursors.at(4).x, 370.0) << "handle " << none;   // the marker still drops
        EXPECT_EQ(graph().cursors.at(4).y, 0.0) << "handle " << none;
    }
}

TEST_P(EQGraphPlot, ABlockCurveIsAFilledAreaInItsCursorsColourWithItsMarker)
{
    struct Case {
        int block;
        double x, y;
    };
    const Case cases[] = {{EQ_Graph_LC_Block, 80.0, 0.0},
                          {EQ_Graph_Band_Block(1), 60.0, 6.0},
                          {EQ_Graph_Band_Block(10), 15000.0, -12.0},
                          {EQ_Graph_HC_Block, 12000.0, 0.0}};
    for (const Case &c : cases) {
        double *row = EQ_Graph_Block_Freq_Response_Y_Axis_Data[c.block][slot_];
        // Crossover blocks get a parametric curve too, since only the passage from row to plot is
        // tested, not the filter's shape.
        voidParametric_Filter_Freq_Response_Y_Axis_Data_Generate(c.y, c.x, 2.0, 0.0, row);
        // The blocks are still off from SetUp, yet their curves are drawn: a block's state decides
        // its share in the total, not whether a replot draws it.
        voidEQ_Graph_Block_Curve_Replot_Process(c.block, c.x, c.y);
        voidEQ_Graph_Block_Curve_Replot_Process(c.block, c.x, c.y);   // replaces, never adds
        // Read after the second replot, since that replaces the plot and the first handle no
        // longer counts.
        const int handle = EQ_Graph_Block_Curve_Plot_Handle[c.block][slot_];
        const auto *p = plot_of(handle);
        ASSERT_NE(p, nullptr) << "block " << c.block;
        EXPECT_EQ(p->x, axis());
        EXPECT_EQ(p->y, as_vector(row));
        // Vertical bars drawn from zero to the curve make the filled area.
        EXPECT_EQ(p->plot_style, VAL_BASE_ZERO_VERTICAL_BAR);
        EXPECT_EQ(p->point_style, VAL_NO_POINT);
        EXPECT_EQ(p->line_style, VAL_SOLID);
        const int number = c.block + 1;
        EXPECT_EQ(p->color, graph().cursors.at(number).color) << "block " << c.block;
        EXPECT_NE(p->color, Cyan);
        EXPECT_EQ(graph().cursors.at(number).x, c.x);
        EXPECT_EQ(graph().cursors.at(number).y, c.y);
        EXPECT_EQ(graph().annotations.at(number).x, c.x);
        EXPECT_EQ(graph().annotations.at(number).y, c.y);
    }
    // Eight replots of four blocks leave four plots; the total was never drawn here.
    EXPECT_EQ(graph().plots.size(), 4u);
}

TEST_P(EQGraphPlot, RemovingABandKeepsItsRowAndDropsItsMarkerToZero)
{
    band_on(6, 3000.0);
    const std::vector<double> before = as_vector(EQ6_Filter_Freq_Response_Y_Axis_Data[slot_]);
    // The caller switches the band off; the removal deals with the plot and the marker.
    EQ6_Filter_Parameter_Table[slot_].EQ_Band_State = 1;
    voidEQ_Graph_Block_Curve_Remove_Process(EQ_Graph_Band_Block(6));
    EXPECT_TRUE(graph().plots.empty());
    EXPECT_EQ(EQ6_Filter_Curve_Plot_Handle[slot_], -1);
    EXPECT_EQ(as_vector(EQ6_Filter_Freq_Response_Y_Axis_Data[slot_]), before);
    // The marker keeps its frequency and loses only its height.
    EXPECT_EQ(graph().cursors.at(7).x, 3000.0);
    EXPECT_EQ(graph().cursors.at(7).y, 0.0);
    EXPECT_EQ(graph().annotations.at(7).x, 3000.0);
    EXPECT_EQ(graph().annotations.at(7).y, 0.0);
}

// The crossover markers go to the ends of the axis; their annotations stay put.
TEST_P(EQGraphPlot, RemovingACrossoverParksItsCursorAtTheEndOfTheAxis)
{
    struct Case {
        int block;
        double fc;
        double parked_x;
    };
    // The low cut parks at the bottom of the axis, 20 Hz, and the high cut at the top, 20000 Hz.
    const Case cases[] = {{EQ_Graph_LC_Block, 250.0, 20.0}, {EQ_Graph_HC_Block, 8000.0, 20000.0}};
    for (const Case &c : cases) {
        const int number = c.block + 1;
        // The low-cut generator serves both blocks because only handles and markers are checked,
        // not curve values.
        voidButterWorth_12dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(
            c.fc, EQ_Graph_Block_Freq_Response_Y_Axis_Data[c.block][slot_]);
        voidEQ_Graph_Block_Curve_Replot_Process(c.block, c.fc, 0.0);
        voidEQ_Graph_Block_Curve_Remove_Process(c.block);
        EXPECT_EQ(EQ_Graph_Block_Curve_Plot_Handle[c.block][slot_], -1);
        EXPECT_EQ(graph().cursors.at(number).x, c.parked_x);
        EXPECT_EQ(graph().cursors.at(number).y, 0.0);
        EXPECT_EQ(graph().annotations.at(number).x, c.fc);
    }
    EXPECT_TRUE(graph().plots.empty());
}

// The editors' order: the block first, then the total, which ends up on top.
TEST_P(EQGraphPlot, TheTotalFollowsBandsSwitchedOnAndOff)
{
    band_on(2, 170.0);
    band_on(8, 12000.0);
    voidTotal_EQ_Filter_Freq_Response_Curve_Display();
    ASSERT_EQ(graph().plots.size(), 3u);
    // New plots go to the end of the list, so the last one is drawn on top.
    const auto &on_top = graph().plots.back();
    EXPECT_EQ(on_top.color, Cyan);
    // Blocks act in series, so their decibel values add point by point.
    for (int i = 0; i < Freq_Response_Point_Count; ++i)
        ASSERT_NEAR(on_top.y[i],
                    EQ2_Filter_Freq_Response_Y_Axis_Data[slot_][i] + EQ8_Filter_Freq_Response_Y_Axis_Data[slot_][i],
                    1e-12);

    const std::vector<double> band2 = as_vector(EQ2_Filter_Freq_Response_Y_Axis_Data[slot_]);
    // Without this the next total would still include band 2, because its row stays filled after
    // the removal.
    EQ2_Filter_Parameter_Table[slot_].EQ_Band_State = 1;
    voidEQ_Graph_Block_Curve_Remove_Process(EQ_Graph_Band_Block(2));
    voidTotal_EQ_Filter_Freq_Response_Curve_Display();
    ASSERT_EQ(graph().plots.size(), 2u);
    // Band 8 is now the only summand, so the total must equal its row exactly.
    EXPECT_EQ(graph().plots.back().y, as_vector(EQ8_Filter_Freq_Response_Y_Axis_Data[slot_]));
    EXPECT_EQ(as_vector(EQ2_Filter_Freq_Response_Y_Axis_Data[slot_]), band2);   // stale, not summed
}

TEST_P(EQGraphPlot, EventsOnTheGraphChangeNothing)
{
    band_on(5, 1000.0);
    voidTotal_EQ_Filter_Freq_Response_Curve_Display();
    const auto plots_before = graph().plots.size();
    // Cursor 6 belongs to band 5. Its height and the plot count are copied before the events, so
    // later changes would show.
    const double y_before = graph().cursors.at(6).y;
    for (int event : {EVENT_COMMIT, EVENT_VAL_CHANGED, EVENT_NONE})
        EXPECT_EQ(EQ_Graph_CallBack(panel_, EQ_Graph, event, nullptr, 0, 0), 0);
    EXPECT_EQ(graph().plots.size(), plots_before);
    EXPECT_EQ(graph().cursors.at(6).y, y_before);
    // Still 0, which means on: the events did not toggle the band.
    EXPECT_EQ(EQ5_Filter_Parameter_Table[slot_].EQ_Band_State, 0u);
}

}  // namespace
