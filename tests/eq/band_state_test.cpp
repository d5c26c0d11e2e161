// A band's on/off button and filter-type ring as a user works them on the main
// panel: what is sent, what is dimmed and shown, which icon appears, and the
// band's curve and marker that follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EQ_Filter_Type_Parameters.h"
#include "editor_fixture.h"

namespace {

using vx46r::testing::frames;

// Both group helpers read the controls on the panel, not the record, so a test can set the two
// against each other. Controls are reached through the member pointers of a type's group row, so
// the same code serves every band.
class BandState : public vx46r::testing::editor_fixture {
protected:
    // Types whose group is visible in the band.
    std::vector<uint32_t> visible_groups(uint32_t band)
    {
        std::vector<uint32_t> types;
        for (uint32_t type = 0; type < EQ_Filter_Type_Count; ++type) {
            const EQ_Type_Control_Group &g = EQ_Type_Control_Group_Table[type];
            // One visible control is not enough to name a type, because some controls serve two
            // types: the general kind ring belongs to types 4 and 5. A group counts only when
            // every one of its controls shows.
            bool all = true;
            for (uint32_t k = 0; k < g.count; ++k)
                all = all && control(band_controls(band).*(g.roles[k])).visible;
            if (all)
                types.push_back(type);
        }
        return types;
    }
    // True needs every control of the group to be dimmed. False therefore means that at least one
    // is not, which is weaker than the whole group taking input.
    bool group_dimmed(uint32_t band, uint32_t type)
    {
        const EQ_Type_Control_Group &g = EQ_Type_Control_Group_Table[type];
        for (uint32_t k = 0; k < g.count; ++k)
            if (!control(band_controls(band).*(g.roles[k])).dimmed)
                return false;
        return true;
    }
    std::string icon(uint32_t band) { return control(band_controls(band).EQ_Filter_Type_Icon).image; }
};

TEST_F(BandState, SwitchingABandOffSendsDimsAndRemovesItsCurveAndOnAgainRedrawsIt)
{
    put_online(5);
    ASSERT_TRUE(select_device(5)) << ui.why();
    // The gain goes into the record before the band is shown, so the marker assert below finds it
    // at 6 dB.
    band_record(1, 5).Parametric_Gain_dB_Val = 6.0;
    show_band_type(1, Parametric);
    const EQ_Band_Controls &b = band_controls(1);
    // Switching off sets the global handle to -1, so the old one is kept here to look up the plot
    // itself afterwards.
    const int live = EQ1_Filter_Curve_Plot_Handle[5];
    ASSERT_GT(live, 0);
    ASSERT_EQ(band_cursor(1).y, 6.0);
    const double row_before = EQ1_Filter_Freq_Response_Y_Axis_Data[5][120];

    ASSERT_TRUE(ui.click(main_panel(), b.EQ_Active_Button)) << ui.why();
    EXPECT_EQ(sent(), (frames{{5, 22, 0xFFFF0000u}}));
    // The state field is inverted: 1 is off and 0 is on. Off travels as 0xFFFF0000 and on as
    // 0x0000FFFF.
    EXPECT_EQ(band_record(1, 5).EQ_Band_State, 1u);
    EXPECT_EQ(band_record(1, 5).EQ_Band_State_Code, 0xFFFF0000u);
    EXPECT_TRUE(control(b.EQ_Filter_Type_Icon).dimmed);
    EXPECT_TRUE(control(b.EQ_Filter_Type_Ring).dimmed);
    EXPECT_TRUE(group_dimmed(1, Parametric));
    EXPECT_FALSE(control(b.EQ_Active_Button).dimmed);
    EXPECT_EQ(EQ1_Filter_Curve_Plot_Handle[5], -1);
    EXPECT_EQ(plot_of(live), nullptr);
    EXPECT_EQ(band_cursor(1).x, 60.0) << "the marker keeps its x";
    EXPECT_EQ(band_cursor(1).y, 0.0);
    EXPECT_EQ(band_annotation(1).y, 0.0);
    // Only the plot goes away; the computed data of the band stays in its row.
    EXPECT_EQ(EQ1_Filter_Freq_Response_Y_Axis_Data[5][120], row_before) << "the row is kept";
    // The total leaves the band out: every other band is off, so it is flat.
    ASSERT_EQ(eq_graph().plots.size(), 1u);
    EXPECT_EQ(eq_graph().plots[0].handle, Total_EQ_Filter_Curve_Plot_Handle[5]);
    EXPECT_EQ(eq_graph().plots[0].y[120], 0.0);

    ASSERT_TRUE(ui.click(main_panel(), b.EQ_Active_Button)) << ui.why();
    // Just the second click's frame is expected here, so sent() has to give only what was sent
    // since its last call.
    EXPECT_EQ(sent(), (frames{{5, 22, 0x0000FFFFu}}));
    EXPECT_FALSE(control(b.EQ_Filter_Type_Icon).dimmed);
    EXPECT_FALSE(control(b.EQ_Filter_Type_Ring).dimmed);
    EXPECT_FALSE(group_dimmed(1, Parametric));
    EXPECT_GT(EQ1_Filter_Curve_Plot_Handle[5], 0);
    EXPECT_EQ(band_cursor(1).y, 6.0);
    ASSERT_EQ(eq_graph().plots.size(), 2u);
    // Band 1 is again the only band that is on, so the total equals its own curve and must match
    // its row up to rounding.
    EXPECT_NEAR(eq_graph().plots[1].y[0], EQ1_Filter_Freq_Response_Y_Axis_Data[5][0], 1e-12);
}

// One choice in the type ring with the result expected of it. The ring entry is not the type
// number, since one entry can stand for two types and the kind decides between them.
struct Type_Case {
    const char *what;
    int general_kind, fir_kind;     // the kind rings as the store set them
    int entry;
    uint32_t type;
    const char *icon;
};

TEST_F(BandState, ARingEntrySelectsItsTypeGroupAndIconAndSendsTheType)
{
    // Entry 4 gives type 4 for kinds 0 and 1 but type 5 for kinds 2 and 3; entry 11 splits into
    // types 12 and 13 in the same way. Later numbers shift, so entry 10 sends 11 and entry 12
    // sends 14.
    const Type_Case cases[] = {
        {"band pass", 2, 0, 4, General_BP_BS, "ICO\\Band Pass.ico"},
        {"band stop", 3, 0, 4, General_BP_BS, "ICO\\Band Stop.ico"},
        {"low pass", 0, 0, 4, General_LP_HP, "ICO\\Low Pass.ico"},
        {"high pass", 1, 0, 4, General_LP_HP, "ICO\\High Pass.ico"},
        {"FIR band stop", 0, 3, 11, General_FIR_BP_BS, "ICO\\Band Stop.ico"},
        {"FIR high pass", 0, 1, 11, General_FIR_LP_HP, "ICO\\High Pass.ico"},
        {"FIR table", 0, 0, 12, FIR_Table, "ICO\\FIR Table.ico"},
        {"Notch", 0, 0, 10, Notch, "ICO\\Notch.ico"},
        {"Peaking", 0, 0, 2, Peaking, "ICO\\Peaking.ico"},
    };
    put_online(5);
    make_current(5);
    for (const Type_Case &c : cases) {
        reset_store();
        band_record(1, 5).General_Filter_Kind = uint32_t(c.general_kind);
        band_record(1, 5).FIR_Filter_Kind = uint32_t(c.fir_kind);
        // The band starts from a type that no case selects, because choosing the entry of the
        // stored type sends nothing.
        show_band_type(1, All_Pass);
        ASSERT_TRUE(ui.choose(main_panel(), band_controls(1).EQ_Filter_Type_Ring, c.entry)) << ui.why();
        EXPECT_EQ(sent(), (frames{{5, 23, c.type}})) << c.what;
        EXPECT_EQ(band_record(1, 5).EQ_Band_Filter_Type, c.type) << c.what;
        EXPECT_EQ(band_record(1, 5).EQ_Band_Filter_Type_Code, c.type) << c.what;
        // Equality with a single type also proves that the All Pass group was hidden again.
        EXPECT_EQ(visible_groups(1), std::vector<uint32_t>{c.type}) << c.what;
        EXPECT_FALSE(group_dimmed(1, c.type)) << c.what;
        EXPECT_EQ(icon(1), c.icon) << c.what;
        EXPECT_GT(EQ1_Filter_Curve_Plot_Handle[5], 0) << c.what;
    }
}

TEST_F(BandState, TheEntryOfTheStoredTypeSendsAndRedrawsNothingButTakesTheKind)
{
    put_online(5);
    make_current(5);
    show_band_type(1, General_LP_HP);
    const int handle = EQ1_Filter_Curve_Plot_Handle[5];
    // The kind ring shows high pass: still type 4.
    SetCtrlAttribute(main_panel(), band_controls(1).EQ_General_Filter_Kind_Ring, ATTR_CTRL_INDEX, 1);
    // Kind 1 resolves entry 4 to the stored type 4, so nothing changes. Kind 2 or 3 would resolve
    // it to type 5 and count as a change.
    ASSERT_TRUE(ui.choose(main_panel(), band_controls(1).EQ_Filter_Type_Ring, 4)) << ui.why();
    EXPECT_EQ(sent(), frames{});
    EXPECT_EQ(EQ1_Filter_Curve_Plot_Handle[5], handle);
    EXPECT_EQ(band_record(1, 5).General_Filter_Kind, 1u);
    EXPECT_EQ(band_record(1, 5).General_Filter_Kind_Code, 0u) << "the kind's code is not touched";
}

TEST_F(BandState, AGroupGetsTheChangeAfterTheCurrentDeviceInListOrderAndKeepsItsKinds)
{
    put_online(5);
    make_current(5);
    make_group({3, 5, 7});
    // The current device's kind 2 makes entry 4 mean type 5. Device 7's own kind 1 would give type
    // 4, yet it must receive 5: the type is resolved once, from the current device.
    band_record(1, 5).General_Filter_Kind = 2;
    band_record(1, 7).General_Filter_Kind = 1;
    show_band_type(1, All_Pass);
    ASSERT_TRUE(ui.choose(main_panel(), band_controls(1).EQ_Filter_Type_Ring, 4)) << ui.why();
    EXPECT_EQ(sent(), (frames{{5, 23, 5}, {3, 23, 5}, {7, 23, 5}}));
    // Three frames go out with two pauses, one for each member besides the current device.
    EXPECT_EQ(ui.delays(), (std::vector<double>{0.001, 0.001}));
    for (uint32_t member : {3u, 7u}) {
        EXPECT_EQ(band_record(1, member).EQ_Band_Filter_Type, 5u) << member;
        EXPECT_EQ(band_record(1, member).EQ_Band_Filter_Type_Code, 5u) << member;
    }
    EXPECT_EQ(band_record(1, 7).General_Filter_Kind, 1u);
    EXPECT_EQ(band_record(1, 3).General_Filter_Kind, 0u);

    ASSERT_TRUE(ui.click(main_panel(), band_controls(1).EQ_Active_Button)) << ui.why();
    // Devices 3 and 7 still have the factory state, which is off. They are given the current
    // device's new state rather than each being toggled, or they would have been switched on here.
    EXPECT_EQ(sent(), (frames{{5, 22, 0xFFFF0000u}, {3, 22, 0xFFFF0000u}, {7, 22, 0xFFFF0000u}}));
    EXPECT_EQ(band_record(1, 3).EQ_Band_State, 1u);
    EXPECT_EQ(band_record(1, 7).EQ_Band_State_Code, 0xFFFF0000u);
}

TEST_F(BandState, AGroupDimmedForAnotherDeviceIsShownUndimmedOnABandThatIsOn)
{
    band_record(1, 3).EQ_Band_Filter_Type = Parametric;   // device 3: band 1 off
    band_record(1, 4).EQ_Band_State = 0;                  // device 4: band 1 on, All Pass
    ASSERT_TRUE(select_device(3)) << ui.why();
    // This is the precondition of the test: device 3's band is off, so it leaves the Parametric
    // controls dimmed, while device 4 shows All Pass and has no reason to touch them until the
    // choice below.
    ASSERT_TRUE(group_dimmed(1, Parametric));
    ASSERT_TRUE(select_device(4)) << ui.why();
    ASSERT_TRUE(ui.choose(main_panel(), band_controls(1).EQ_Filter_Type_Ring, 1)) << ui.why();
    EXPECT_EQ(visible_groups(1), std::vector<uint32_t>{Parametric});
    EXPECT_FALSE(group_dimmed(1, Parametric)) << "a band that is on takes input in its group";
    EXPECT_TRUE(ui.enter_number(main_panel(), band_controls(1).EQ_Parametric_Gain_Control, 3.0)) << ui.why();
}

TEST_F(BandState, WithNoDeviceSlotZeroChangesAndIsDrawnButNothingIsSent)
{
    // A group is set up on purpose: without a current device its members must get no frames and no
    // pauses either.
    make_group({1, 2});
    make_current(0);
    const EQ_Band_Controls &b = band_controls(1);
    ASSERT_TRUE(control(b.EQ_Filter_Type_Ring).dimmed) << "the factory band is off";
    ASSERT_TRUE(ui.click(main_panel(), b.EQ_Active_Button)) << ui.why();
    // The factory state 1 flips to 0, so this click switches the band on.
    EXPECT_EQ(band_record(1, 0).EQ_Band_State, 0u);
    EXPECT_FALSE(control(b.EQ_Filter_Type_Ring).dimmed);
    EXPECT_GT(EQ1_Filter_Curve_Plot_Handle[0], 0);
    ASSERT_TRUE(ui.choose(main_panel(), b.EQ_Filter_Type_Ring, 1)) << ui.why();
    EXPECT_EQ(band_record(1, 0).EQ_Band_Filter_Type, uint32_t(Parametric));
    EXPECT_EQ(visible_groups(1), std::vector<uint32_t>{Parametric});
    EXPECT_EQ(icon(1), "ICO\\Parametric.ico");
    EXPECT_EQ(sent(), frames{});
    EXPECT_TRUE(ui.delays().empty());
}

TEST_F(BandState, BandTenUsesItsOwnIdsCursorAndColour)
{
    put_online(2);
    make_current(2);
    // The band is shown switched off, so the click below turns it on and sends the on code.
    show_band_type(10, Parametric, false);
    ASSERT_TRUE(ui.click(main_panel(), band_controls(10).EQ_Active_Button)) << ui.why();
    ASSERT_TRUE(ui.choose(main_panel(), band_controls(10).EQ_Filter_Type_Ring, 2)) << ui.why();
    // The ids fit a step of 64 a band: 22 + 9 * 64 = 598 for the state, and 599 for the type.
    EXPECT_EQ(sent(), (frames{{2, 598, 0x0000FFFFu}, {2, 599, 2}}));
    EXPECT_EQ(band_cursor(10).x, 15000.0);
    const auto *p = plot_of(EQ10_Filter_Curve_Plot_Handle[2]);
    // A fatal check, since the next line reads through the pointer.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->color, band_cursor(10).color) << "the colour of cursor 11";
    EXPECT_EQ(EQ1_Filter_Curve_Plot_Handle[2], -1) << "band 1 is untouched";
    EXPECT_EQ(band_record(1, 2).EQ_Band_State, 1u);
}

}  // namespace
