// A band's filter-type groups on the loaded main panel: hiding every group,
// showing one, and dimming or undimming the shown one with the band's ring and
// picture, each band apart from the others.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "EQ_Band_Editor.h"
#include "EQ_Filter_Type_Parameters.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "ui_test.h"

namespace {

using vx46r::uitest::control;

// Drives the entry points that hide, display, dim and undim a band's filter-type groups on a
// freshly loaded main panel, then reads the result back from the controls' visible and dimmed
// flags. Two tables work together in the lookups: a group lists its roles as pointers to members,
// and a band's row turns a role into a control id. Bands are numbered from 1 and rows from 0,
// hence the band - 1. SetUp stores the handle in the program's global, since the entry points take
// no panel argument.
class BandGroups : public ::testing::Test {
protected:
    void SetUp() override
    {
        System_Main_Panel_Handle = LoadPanel(0, "VX46R.uir", System_Main_Panel);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // handle that is not positive.
        ASSERT_GT(System_Main_Panel_Handle, 0) << vx46r::uitest::last_load_error();
    }

    // Visible and dimmed flags of every group control of a band, by type.
    static std::vector<std::pair<bool, bool>> state(uint32_t band)
    {
        std::vector<std::pair<bool, bool>> s;
        // The walk follows table order, so two snapshots of a band compare element by element. A
        // ring shared by two groups appears twice.
        for (const EQ_Type_Control_Group &g : EQ_Type_Control_Group_Table)
            for (uint32_t k = 0; k < g.count; ++k) {
                const auto &c = control(System_Main_Panel_Handle, EQ_Band_Control_Table[band - 1].*(g.roles[k]));
                s.emplace_back(c.visible, c.dimmed);
            }
        return s;
    }

    // The first hidden control settles the answer, so a partly visible group counts as not shown.
    // The type must be below EQ_Filter_Type_Count.
    static bool group_visible(uint32_t band, uint32_t type)
    {
        const EQ_Type_Control_Group &g = EQ_Type_Control_Group_Table[type];
        for (uint32_t k = 0; k < g.count; ++k)
            if (!control(System_Main_Panel_Handle, EQ_Band_Control_Table[band - 1].*(g.roles[k])).visible)
                return false;
        return true;
    }

    // As a member it is built before SetUp loads the panel and lives until the fixture is
    // destroyed.
    vx46r::uitest::session session_;
};

TEST_F(BandGroups, TheGroupsHoldEveryControlOfTheStripOnce)
{
    // 54 parameter controls and 33 decorations, the shared rings counted once.
    std::set<int> ids;
    uint32_t listed = 0;
    for (const EQ_Type_Control_Group &g : EQ_Type_Control_Group_Table)
        for (uint32_t k = 0; k < g.count; ++k, ++listed)
            ids.insert(EQ_Band_Control_Table[0].*(g.roles[k]));
    EXPECT_EQ(ids.size(), 87u);
    EXPECT_EQ(listed, 87u + 3u);   // the General ring twice, the FIR kind and option rings twice
}

TEST_F(BandGroups, DisplayAfterHideLeavesExactlyThatGroupShown)
{
    for (uint32_t type = 0; type < EQ_Filter_Type_Count; ++type) {
        // Clears the group left over from the previous turn of the loop.
        voidEQ7_Filter_Type_Parameters_Hide_Process();
        voidEQ7_Filter_Type_Parameter_Display_Process(type);
        for (uint32_t other = 0; other < EQ_Filter_Type_Count; ++other) {
            // A shared ring makes its sister group partly visible, never wholly.
            EXPECT_EQ(group_visible(7, other), other == type) << "shown " << type << ", group " << other;
        }
        // Row 6 is band 7. Hiding its groups must leave the on/off button and the type ring in
        // place.
        EXPECT_TRUE(control(System_Main_Panel_Handle, EQ_Band_Control_Table[6].EQ_Active_Button).visible);
        EXPECT_TRUE(control(System_Main_Panel_Handle, EQ_Band_Control_Table[6].EQ_Filter_Type_Ring).visible);
    }
}

TEST_F(BandGroups, DimmedAndActiveTouchTheRingThePictureAndOneGroupOnly)
{
    const EQ_Band_Controls &band2 = EQ_Band_Control_Table[1];
    // Taken before band 2 is touched, and compared after both the dimming and the undimming.
    const auto others_before = state(3);
    voidEQ2_Filter_Type_Parameters_Dimmed_Process(3);
    EXPECT_TRUE(control(System_Main_Panel_Handle, band2.EQ_Filter_Type_Ring).dimmed);
    EXPECT_TRUE(control(System_Main_Panel_Handle, band2.EQ_Filter_Type_Icon).dimmed);
    // Type 3 is the shelf group, so its gain dims while the peaking gain does not.
    EXPECT_TRUE(control(System_Main_Panel_Handle, band2.EQ_Shelf_Gain_Control).dimmed);
    EXPECT_FALSE(control(System_Main_Panel_Handle, band2.EQ_Peaking_Gain_Control).dimmed);
    EXPECT_FALSE(control(System_Main_Panel_Handle, band2.EQ_Active_Button).dimmed);

    voidEQ2_Filter_Type_Parameters_Active_Process(3);
    EXPECT_FALSE(control(System_Main_Panel_Handle, band2.EQ_Filter_Type_Ring).dimmed);
    EXPECT_FALSE(control(System_Main_Panel_Handle, band2.EQ_Shelf_Kind_Ring).dimmed);
    EXPECT_EQ(state(3), others_before) << "band 3 changed with band 2";
}

TEST_F(BandGroups, ATypeAboveFourteenOrABandOutsideOneToTenDoesNothing)
{
    voidEQ4_Filter_Type_Parameter_Display_Process(0);
    const auto before = state(4);
    // The type ring belongs to no group, so state() does not cover it.
    const bool ring_dimmed = control(System_Main_Panel_Handle, EQ_Band_Control_Table[3].EQ_Filter_Type_Ring).dimmed;
    voidEQ4_Filter_Type_Parameter_Display_Process(15);
    voidEQ4_Filter_Type_Parameters_Active_Process(15);
    voidEQ4_Filter_Type_Parameters_Dimmed_Process(0xFFFFFFFFu);
    voidEQ_Band_Filter_Type_Parameters_Hide_Process(0);
    voidEQ_Band_Filter_Type_Parameters_Hide_Process(11);
    EXPECT_EQ(state(4), before);
    EXPECT_EQ(control(System_Main_Panel_Handle, EQ_Band_Control_Table[3].EQ_Filter_Type_Ring).dimmed, ring_dimmed);
}

}  // namespace
