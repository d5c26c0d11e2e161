// The ten EQ bands as the main window first shows them: every band off at its
// factory values, its All Pass group shown and dimmed, no band curve, each
// marker at 0 dB where the layout put its cursor.
#include <gtest/gtest.h>

#include <string>

#include "Device_Store.h"
#include "EQ_Filter_Type.h"
#include "EQ_Filter_Type_Parameters.h"
#include "Response_Curves.h"
#include "VX46R_uir.h"
#include "application_run.h"
#include "ui_test.h"

namespace {

using vx46r::testing::run_application;
using vx46r::uitest::control;

// The checks sit inside the body passed to run_application because they read the live panel; plain
// EXPECTs name the band, so one bad band doesn't hide the others.
TEST(StartUpBands, EveryBandShowsSlotZerosFactoryValuesSwitchedOff)
{
    run_application([] {
        const int panel = System_Main_Panel_Handle;
        const auto &graph = vx46r::uitest::graph(panel, EQ_Graph);
        // Bands count from 1 while the tables count from 0, hence n - 1 below.
        for (uint32_t n = 1; n <= EQ_Band_Count; ++n) {
            const EQ_Band_Controls &b = EQ_Band_Control_Table[n - 1];
            const double f = Default_Band_Frequency[n - 1];
            // The button reads 1 while its band is off, with the ring and picture dimmed, so 1
            // here does not mean active.
            EXPECT_EQ(control(panel, b.EQ_Active_Button).on, 1) << "band " << n;
            EXPECT_EQ(control(panel, b.EQ_Filter_Type_Ring).index, 0) << "band " << n;
            EXPECT_TRUE(control(panel, b.EQ_Filter_Type_Ring).dimmed) << "band " << n;
            EXPECT_TRUE(control(panel, b.EQ_Filter_Type_Icon).dimmed) << "band " << n;
            EXPECT_EQ(control(panel, b.EQ_Filter_Type_Icon).image, "ICO\\All Pass.ico") << "the layout's picture";
            for (int id : {b.EQ_All_Pass_Freq_Control, b.EQ_Parametric_Freq_Control, b.EQ_Notch_Freq_Control,
                           b.EQ_General_FIR_BP_BS_Freq_Control})
                EXPECT_EQ(control(panel, id).number, f) << "band " << n;
            // The tone type has two corners of its own, the same for each band, so neither is
            // compared with f.
            EXPECT_EQ(control(panel, b.EQ_Tone_Low_Freq_Control).number, 500.0);
            EXPECT_EQ(control(panel, b.EQ_Tone_High_Freq_Control).number, 5000.0);
            for (uint32_t type = 0; type < EQ_Filter_Type_Count; ++type) {
                const EQ_Type_Control_Group &g = EQ_Type_Control_Group_Table[type];
                for (uint32_t k = 0; k < g.count; ++k) {
                    // A group's roles are pointers to members of EQ_Band_Controls; applied to b
                    // they give this band's control ids, so one table serves all ten bands.
                    const auto &c = control(panel, b.*(g.roles[k]));
                    EXPECT_EQ(c.visible, type == All_Pass) << "band " << n << " " << c.name;
                    // Dimming is checked only for the visible group; the hidden groups may hold
                    // either state.
                    if (type == All_Pass) {
                        EXPECT_TRUE(c.dimmed) << "band " << n << " " << c.name;
                    }
                }
            }
            EXPECT_EQ(EQ_Band_Curve_Plot_Handle[n - 1][0], -1) << "band " << n;
            // Cursors and annotations are keyed from 1 and the low cut owns key 1, so band 1 is at
            // key 2 and band 10 at key 11.
            EXPECT_EQ(graph.cursors.at(int(n) + 1).x, f) << "band " << n;
            EXPECT_EQ(graph.cursors.at(int(n) + 1).y, 0.0) << "band " << n;
            EXPECT_EQ(graph.annotations.at(int(n) + 1).y, 0.0) << "band " << n;
        }
        // An ASSERT, since the next line reads plots[0].
        ASSERT_EQ(graph.plots.size(), 1u) << "the total alone";
        EXPECT_EQ(graph.plots[0].handle, Total_EQ_Filter_Curve_Plot_Handle[0]);
    });
}

}  // namespace
