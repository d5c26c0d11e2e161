// The course every parameter edit takes, shown on the All Pass, Parametric and
// Peaking controls of the real main panel: the range test and the set-back, the
// unchanged test, the store, the frames to the current device and its group,
// and the band's curve, marker and the total curve that follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor_fixture.h"

namespace {

using vx46r::testing::frames;

// Adds nothing to the fixture; it names the group of tests. Most tests put a device online, make
// it current and show the band's type before typing, since the frames, the slot written and the
// redraw depend on these three.
class BandParameterEdit : public vx46r::testing::editor_fixture {};

// The Parametric Q of band 1 (id 29) typed as a user would.
TEST_F(BandParameterEdit, AValueChangedThenACommitOfTheSameValueSendsOnce)
{
    put_online(5);
    make_current(5);
    show_band_type(1, Parametric);
    const int q = band_controls(1).EQ_Parametric_Q_Control;

    // The arrows raise a value-changed event; the Enter that ends the gesture commits.
    SetCtrlVal(main_panel(), q, 2.5);
    EQ1_FT1_Parameter_CallBack(main_panel(), q, EVENT_VAL_CHANGED, nullptr, 0, 0);
    ASSERT_TRUE(ui.enter_number(main_panel(), q, 2.5)) << ui.why();

    // A frame reads device, parameter id, code. The Q is coded in hundredths, so 2.5 goes out as
    // 250.
    EXPECT_EQ(sent(), (frames{{5, 29, 250}}));
    EXPECT_EQ(band_record(1, 5).Parametric_Q_Val, 2.5);
    EXPECT_EQ(band_record(1, 5).Parametric_Q_Code, 250u);
}

// One typed value and its outcome. The control is a pointer to member, so the row names it
// independently of the band; id and code are read only for accepted values and are 0 in the
// others.
struct Range_Case {
    uint32_t type;
    const int EQ_Band_Controls::*control;
    double value;
    bool accepted;
    int id;          // band 1
    uint32_t code;
};

// Tries both ends of the ranges and the nearest steps beyond them, and pins the codes that
// accepted values turn into.
TEST_F(BandParameterEdit, BoundsAreAcceptedAndAValueJustOutsideIsSetBack)
{
    typedef EQ_Band_Controls C;
    // Gain is coded as (value + 12) * 10, level and All Pass gain as (value + 15) * 10, so 13.5
    // gives 285. Tenths and hundredths must be rounded: 0.57 * 100 is slightly under 57 in a
    // double, and cutting it off would give 56. Frequencies are cut to whole hertz instead: 440.6
    // gives 440.
    const Range_Case cases[] = {
        {Parametric, &C::EQ_Parametric_Gain_Control, -12.0, true, 27, 0},
        {Parametric, &C::EQ_Parametric_Gain_Control, -11.9, true, 27, 1},
        {Parametric, &C::EQ_Parametric_Gain_Control, 12.0, true, 27, 240},
        {Parametric, &C::EQ_Parametric_Gain_Control, 12.1, false, 0, 0},
        {Parametric, &C::EQ_Parametric_Gain_Control, -12.1, false, 0, 0},
        {Parametric, &C::EQ_Parametric_Freq_Control, 20.0, true, 28, 20},
        {Parametric, &C::EQ_Parametric_Freq_Control, 20000.0, true, 28, 20000},
        {Parametric, &C::EQ_Parametric_Freq_Control, 440.5, true, 28, 440},
        {Parametric, &C::EQ_Parametric_Freq_Control, 19.9, false, 0, 0},
        {Parametric, &C::EQ_Parametric_Freq_Control, 20000.1, false, 0, 0},
        {Parametric, &C::EQ_Parametric_Q_Control, 0.01, true, 29, 1},
        {Parametric, &C::EQ_Parametric_Q_Control, 0.57, true, 29, 57},
        {Parametric, &C::EQ_Parametric_Q_Control, 16.0, true, 29, 1600},
        {Parametric, &C::EQ_Parametric_Q_Control, 0.0, false, 0, 0},
        {Parametric, &C::EQ_Parametric_Level_Control, -15.0, true, 30, 0},
        {Parametric, &C::EQ_Parametric_Level_Control, 15.0, true, 30, 300},
        {Parametric, &C::EQ_Parametric_Level_Control, 15.1, false, 0, 0},
        {Peaking, &C::EQ_Peaking_Q_Control, 2.5, true, 33, 250},
        {Peaking, &C::EQ_Peaking_Gain_Control, 12.1, false, 0, 0},
        {All_Pass, &C::EQ_All_Pass_Gain_Control, -15.0, true, 24, 0},
        {All_Pass, &C::EQ_All_Pass_Gain_Control, -14.9, true, 24, 1},
        {All_Pass, &C::EQ_All_Pass_Gain_Control, 13.5, true, 24, 285},
        {All_Pass, &C::EQ_All_Pass_Gain_Control, 15.1, false, 0, 0},
        {All_Pass, &C::EQ_All_Pass_Freq_Control, 440.6, true, 25, 440},
        {All_Pass, &C::EQ_All_Pass_Q_Control, 0.29, true, 26, 29},
        {All_Pass, &C::EQ_All_Pass_Q_Control, 16.01, false, 0, 0},
    };
    // Set once for the whole table. The frames expected in each case depend on device 5 still
    // being online and current after the store is reset.
    put_online(5);
    make_current(5);
    for (const Range_Case &c : cases) {
        // Puts the factory values back, so that an accepted value differs from the stored one. A
        // value left by an earlier row could meet the unchanged test and send nothing.
        reset_store();
        show_band_type(1, c.type);
        const int id = band_controls(1).*c.control;
        // Everything a refused value must leave alone is recorded before typing: the number shown,
        // the whole record and the number of plots.
        const double before = control(id).number;
        const EQ_Filter_Parameter stored = band_record(1, 5);
        const int plots = int(eq_graph().plots.size());
        // The range test in the handler is the subject here, so the control itself has to let
        // values such as 12.1 through.
        widen(id);
        ASSERT_TRUE(ui.enter_number(main_panel(), id, c.value)) << ui.why();
        if (c.accepted) {
            EXPECT_EQ(sent(), (frames{{5, c.id, c.code}})) << c.value;
        } else {
            EXPECT_EQ(sent(), frames{}) << c.value;
            EXPECT_EQ(control(id).number, before) << c.value << ": the control shows the stored value again";
            EXPECT_EQ(std::memcmp(&stored, &band_record(1, 5), sizeof stored), 0) << c.value;
            EXPECT_EQ(int(eq_graph().plots.size()), plots) << c.value;
        }
    }
}

// 1.41 is the factory Q. The same plot handle afterwards shows that the curve was not replaced, as
// a redraw gives the band a new plot.
TEST_F(BandParameterEdit, TheStoredValueTypedAgainSendsAndDrawsNothing)
{
    put_online(5);
    make_current(5);
    show_band_type(1, Peaking);
    const int handle = EQ1_Filter_Curve_Plot_Handle[5];
    ASSERT_TRUE(ui.enter_number(main_panel(), band_controls(1).EQ_Peaking_Q_Control, 1.41)) << ui.why();
    EXPECT_EQ(sent(), frames{});
    EXPECT_EQ(EQ1_Filter_Curve_Plot_Handle[5], handle);
}

// A callback must act only on its own events and its own controls. Each call below breaks one of
// these conditions, and the record, the frames and the curve are compared once at the end for all
// of them.
TEST_F(BandParameterEdit, AnotherEventOrAControlTheHandlerDoesNotKnowChangesNothing)
{
    put_online(5);
    make_current(5);
    show_band_type(1, Parametric);
    const int q = band_controls(1).EQ_Parametric_Q_Control;
    // Leaves the control different from the stored Q, so a handler that acted by mistake would
    // have something to store and send.
    SetCtrlVal(main_panel(), q, 3.0);
    const EQ_Filter_Parameter stored = band_record(1, 5);
    const int handle = EQ1_Filter_Curve_Plot_Handle[5];
    EQ1_FT1_Parameter_CallBack(main_panel(), q, EVENT_TIMER_TICK, nullptr, 0, 0);
    // Peaking's handler does not know the Parametric Q, nor band 2's handler band 1's.
    EQ1_FT2_Parameter_CallBack(main_panel(), q, EVENT_COMMIT, nullptr, 0, 0);
    EQ2_FT1_Parameter_CallBack(main_panel(), q, EVENT_COMMIT, nullptr, 0, 0);
    // Nor does the handler of another type.
    EQ1_FT3_Parameter_CallBack(main_panel(), q, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(sent(), frames{});
    EXPECT_EQ(std::memcmp(&stored, &band_record(1, 5), sizeof stored), 0);
    EXPECT_EQ(EQ1_Filter_Curve_Plot_Handle[5], handle);
}

// ---- the group copy -------------------------------------------------------------

TEST_F(BandParameterEdit, AGroupMemberSendsToItselfThenToTheOthersInListOrderAMillisecondApart)
{
    put_online(5);   // 3 and 7 stay offline: they get the frame all the same
    make_current(5);
    make_group({3, 5, 7});
    show_band_type(1, Parametric);
    band_record(1, 3).Parametric_Gain_dB_Val = -4.0;   // another field of a member stays
    ASSERT_TRUE(ui.enter_number(main_panel(), band_controls(1).EQ_Parametric_Q_Control, 2.5)) << ui.why();

    EXPECT_EQ(sent(), (frames{{5, 29, 250}, {3, 29, 250}, {7, 29, 250}}));
    // Delays are in seconds. There are two for three frames, one for each member besides the
    // current device.
    EXPECT_EQ(ui.delays(), (std::vector<double>{0.001, 0.001}));
    for (uint32_t member : {3u, 7u}) {
        EXPECT_EQ(band_record(1, member).Parametric_Q_Val, 2.5) << member;
        EXPECT_EQ(band_record(1, member).Parametric_Q_Code, 250u) << member;
        // A member's curve waits until it is selected.
        EXPECT_EQ(EQ1_Filter_Curve_Plot_Handle[member], -1) << member;
    }
    EXPECT_EQ(band_record(1, 3).Parametric_Gain_dB_Val, -4.0);
    // The test wrote the gain of -4 dB without its code, so the code is still the 120 of 0 dB.
    // Copying or recoding the whole record would have left 120 for both or turned the code into
    // 80.
    EXPECT_EQ(band_record(1, 3).Parametric_Gain_Code, 120u) << "only the edited parameter is copied";
}

// One Q on the bus has two value fields in the record, one for each control. A member that
// received only one of them would show two different Qs once selected.
TEST_F(BandParameterEdit, TheAllPassQCopiesBothFieldsAndItsCodeToTheGroup)
{
    put_online(2);
    make_current(2);
    make_group({2, 4});
    show_band_type(1, All_Pass);
    ASSERT_TRUE(ui.enter_number(main_panel(), band_controls(1).EQ_All_Pass_Q_Control, 2.5)) << ui.why();
    EXPECT_EQ(sent(), (frames{{2, 26, 250}, {4, 26, 250}}));
    EXPECT_EQ(band_record(1, 4).All_Pass_Q_Val, 2.5);
    EXPECT_EQ(band_record(1, 4).All_Pass_Q_Val_2, 2.5);
    EXPECT_EQ(band_record(1, 4).All_Pass_Q_Code, 250u);
}

// Entries 0 and 40 are neither sent to nor stored for, and they do not end the walk either, since
// 7 comes after them and still gets its frame.
TEST_F(BandParameterEdit, AMemberEntryThatIsNoBusAddressIsPassedOver)
{
    put_online(5);
    make_current(5);
    make_group({5, 0, 40, 7});
    // A count beyond the 32 entries of the list reads no further than the list.
    Device_Group_Setting.Device_Group_Member_Count = 200;
    show_band_type(1, Parametric);
    const EQ_Filter_Parameter slot_0 = band_record(1, 0);
    ASSERT_TRUE(ui.enter_number(main_panel(), band_controls(1).EQ_Parametric_Q_Control, 2.5)) << ui.why();
    EXPECT_EQ(sent(), (frames{{5, 29, 250}, {7, 29, 250}}));
    // A skipped entry costs no delay, so one copy means one pause.
    EXPECT_EQ(ui.delays(), (std::vector<double>{0.001}));
    EXPECT_EQ(std::memcmp(&slot_0, &band_record(1, 0), sizeof slot_0), 0) << "slot 0 is no device";
}

// A group that does not contain the current device is ignored as a whole: no member gets a frame
// or a new stored value.
TEST_F(BandParameterEdit, OnlyTheCurrentDeviceGetsTheFrameWhenItIsNoMember)
{
    put_online(5);
    make_current(5);
    make_group({3, 7});
    show_band_type(1, Parametric);
    ASSERT_TRUE(ui.enter_number(main_panel(), band_controls(1).EQ_Parametric_Q_Control, 2.5)) << ui.why();
    EXPECT_EQ(sent(), (frames{{5, 29, 250}}));
    EXPECT_TRUE(ui.delays().empty());
    EXPECT_EQ(band_record(1, 3).Parametric_Q_Val, 1.41);
}

struct Unsent_Case {
    const char *what;
    int current;
    bool online;
};

// The edit still reaches the store, the curve and the marker; what falls away is the frames and
// with them the copies to the group.
TEST_F(BandParameterEdit, NoDeviceOrAnOfflineOneIsStoredAndDrawnButSentToNobody)
{
    for (Unsent_Case c : {Unsent_Case{"slot 0", 0, false}, Unsent_Case{"offline member", 5, false}}) {
        reset_store();
        put_offline(5);
        if (c.online)
            put_online(c.current);
        make_current(c.current);
        // Contains both 0 and 5, so the current slot is in the list in either case and membership
        // cannot be the reason that nothing is copied.
        make_group({0, 3, 5, 7});
        show_band_type(1, Parametric);
        ASSERT_TRUE(ui.enter_number(main_panel(), band_controls(1).EQ_Parametric_Gain_Control, 6.0)) << ui.why();
        EXPECT_EQ(sent(), frames{}) << c.what;
        EXPECT_TRUE(ui.delays().empty()) << c.what;
        EXPECT_EQ(band_record(1, c.current).Parametric_Gain_dB_Val, 6.0) << c.what;
        // (6 + 12) * 10 = 180: the code is worked out and stored even when there is nobody to send
        // it to.
        EXPECT_EQ(band_record(1, c.current).Parametric_Gain_Code, 180u) << c.what;
        EXPECT_EQ(band_record(1, 3).Parametric_Gain_dB_Val, 0.0) << c.what << ": no member changes";
        EXPECT_GT(EQ1_Filter_Curve_Plot_Handle[c.current], 0) << c.what;
        EXPECT_EQ(band_cursor(1).y, 6.0) << c.what;
    }
}

// ---- the two All Pass Q controls ---------------------------------------------------

TEST_F(BandParameterEdit, EachAllPassQControlMirrorsTheOther)
{
    put_online(1);
    make_current(1);
    show_band_type(1, All_Pass);
    const EQ_Band_Controls &b = band_controls(1);
    ASSERT_TRUE(ui.enter_number(main_panel(), b.EQ_All_Pass_Q_Control, 2.5)) << ui.why();
    EXPECT_EQ(sent(), (frames{{1, 26, 250}}));
    EXPECT_EQ(band_record(1, 1).All_Pass_Q_Val, 2.5);
    EXPECT_EQ(band_record(1, 1).All_Pass_Q_Val_2, 2.5);
    EXPECT_EQ(control(b.EQ_All_Pass_Q_Mirror_Control).number, 2.5);

    // The same Q in the other control is unchanged there.
    ASSERT_TRUE(ui.enter_number(main_panel(), b.EQ_All_Pass_Q_Mirror_Control, 2.5)) << ui.why();
    // The frame read above does not appear again: sent() gives what has gone out since it was last
    // called, so each check covers one edit.
    EXPECT_EQ(sent(), frames{});

    // A refused Q puts back only its own control.
    widen(b.EQ_All_Pass_Q_Mirror_Control);
    // 0.0 lies below the smallest accepted Q of 0.01. The mirror goes back to its stored 2.5, and
    // the other control has nothing to undo.
    ASSERT_TRUE(ui.enter_number(main_panel(), b.EQ_All_Pass_Q_Mirror_Control, 0.0)) << ui.why();
    EXPECT_EQ(control(b.EQ_All_Pass_Q_Mirror_Control).number, 2.5);
    EXPECT_EQ(control(b.EQ_All_Pass_Q_Control).number, 2.5);
    EXPECT_EQ(sent(), frames{});
}

// ---- the redraw -----------------------------------------------------------------------

struct Marker_Case {
    uint32_t type;
    double gain, level;    // All Pass: gain only
    double marker_y;
};

// The limit of 12 dB belongs to the marker only. Gain and level are added first and limited
// afterwards: -12 and 15 give 3, and -8 and -10 give -18, shown at -12.
TEST_F(BandParameterEdit, TheMarkerStandsAtGainPlusLevelHeldToTwelveDecibelsWhileTheCurveIsNot)
{
    const Marker_Case cases[] = {
        {Parametric, 6.0, 3.0, 9.0},   {Parametric, 10.0, 5.0, 12.0}, {Parametric, -12.0, 15.0, 3.0},
        {Parametric, -8.0, -10.0, -12.0}, {Peaking, 10.0, 5.0, 12.0}, {Peaking, 0.0, 15.0, 12.0},
        {All_Pass, 13.5, 0.0, 12.0},   {All_Pass, -12.5, 0.0, -12.0}, {All_Pass, 0.0, 0.0, 0.0},
    };
    typedef EQ_Band_Controls C;
    for (const Marker_Case &m : cases) {
        reset_store();
        // Slot 0 is no device, so the edits are stored and drawn without frames to account for.
        make_current(0);
        show_band_type(1, m.type);
        const C &b = band_controls(1);
        const int gain = m.type == All_Pass ? b.EQ_All_Pass_Gain_Control
                         : m.type == Peaking ? b.EQ_Peaking_Gain_Control
                                             : b.EQ_Parametric_Gain_Control;
        // All Pass has no level in these cases; it falls to the Parametric control here, which is
        // not used because its level is 0 in every row.
        const int level = m.type == Peaking ? b.EQ_Peaking_Level_Control : b.EQ_Parametric_Level_Control;
        const int freq = m.type == All_Pass ? b.EQ_All_Pass_Freq_Control
                         : m.type == Peaking ? b.EQ_Peaking_Freq_Control
                                             : b.EQ_Parametric_Freq_Control;
        // 440.6 has a fraction that is lost in the code, so the marker's x below shows that
        // drawing uses the stored value.
        ASSERT_TRUE(ui.enter_number(main_panel(), freq, 440.6)) << ui.why();
        // A zero is skipped because it equals the factory value and typing it would change
        // nothing. For All Pass this also keeps the level control above out of play.
        if (m.level != 0.0) {
            ASSERT_TRUE(ui.enter_number(main_panel(), level, m.level)) << ui.why();
        }
        if (m.gain != 0.0) {
            ASSERT_TRUE(ui.enter_number(main_panel(), gain, m.gain)) << ui.why();
        }

        EXPECT_EQ(band_cursor(1).x, 440.6) << "the frequency as entered";
        EXPECT_EQ(band_cursor(1).y, m.marker_y) << m.gain << " + " << m.level;
        EXPECT_EQ(band_annotation(1).x, 440.6);
        EXPECT_EQ(band_annotation(1).y, m.marker_y);
        const auto *band_plot = plot_of(EQ1_Filter_Curve_Plot_Handle[0]);
        ASSERT_NE(band_plot, nullptr);
        const double peak = *std::max_element(band_plot->y.begin(), band_plot->y.end());
        const double dip = *std::min_element(band_plot->y.begin(), band_plot->y.end());
        if (m.type == All_Pass) {
            // The all-pass section has unit magnitude: a flat line at the gain.
            EXPECT_NEAR(peak, m.gain, 1e-9);
            EXPECT_NEAR(dip, m.gain, 1e-9);
        } else {
            // A boost is measured at the top of the curve and a cut at the bottom: 10 + 5 must
            // peak near 15, and -8 - 10 must dip near -18. The 0.2 dB allows for curve points that
            // do not fall exactly on the centre frequency.
            EXPECT_NEAR(m.gain >= 0 ? peak : dip, m.gain + m.level, 0.2) << "the curve keeps the full sum";
        }
        // The total is drawn last, over the band.
        ASSERT_FALSE(eq_graph().plots.empty());
        // The last plot in the list is the one drawn last, so the total has to be drawn again
        // after each change of a band.
        EXPECT_EQ(eq_graph().plots.back().handle, Total_EQ_Filter_Curve_Plot_Handle[0]);
    }
}

// Each type has fields of its own in the record even where the parameters share a name. Peaking
// therefore keeps its 0 dB and the matching code of 120.
TEST_F(BandParameterEdit, AChangeOfOneTypeLeavesTheOtherTypesFieldsAndControls)
{
    make_current(0);
    show_band_type(1, Parametric);
    ASSERT_TRUE(ui.enter_number(main_panel(), band_controls(1).EQ_Parametric_Gain_Control, 6.0)) << ui.why();
    EXPECT_EQ(band_record(1, 0).Peaking_Gain_dB_Val, 0.0);
    EXPECT_EQ(band_record(1, 0).Peaking_Gain_Code, 120u);
    EXPECT_EQ(control(band_controls(1).EQ_Peaking_Gain_Control).number, 0.0);
}

// ---- the ten bands ----------------------------------------------------------------------

TEST_F(BandParameterEdit, EveryBandEditsItsOwnIdsRecordCurveAndMarker)
{
    put_online(4);
    make_current(4);
    for (uint32_t n = 1; n <= EQ_Band_Count; ++n) {
        reset_store();
        show_band_type(n, Parametric);
        // Taken after show_band_type, which may itself change the record, and before the edits, so
        // that any difference found later comes from typing.
        std::vector<EQ_Filter_Parameter> before;
        for (uint32_t other = 1; other <= EQ_Band_Count; ++other)
            before.push_back(band_record(other, 4));
        const EQ_Band_Controls &b = band_controls(n);

        ASSERT_TRUE(ui.enter_number(main_panel(), b.EQ_Parametric_Q_Control, 2.5)) << ui.why();
        ASSERT_TRUE(ui.enter_number(main_panel(), b.EQ_Parametric_Gain_Control, 3.0)) << ui.why();
        // Ids are 64 apart from band to band. Band 1 gives 29 for the Q and 27 for the gain, band
        // 10 gives 605 and 603. The gain code is (3 + 12) * 10 = 150.
        EXPECT_EQ(sent(), (frames{{4, int(22 + 64 * (n - 1) + 7), 250}, {4, int(22 + 64 * (n - 1) + 5), 150}}))
            << "band " << n;

        EXPECT_EQ(band_cursor(n).x, Default_Band_Frequency[n - 1]) << "band " << n;
        EXPECT_EQ(band_cursor(n).y, 3.0) << "band " << n;
        EXPECT_EQ(band_annotation(n).y, 3.0) << "band " << n;
        const auto *p = plot_of(EQ_Band_Curve_Plot_Handle[n - 1][4]);
        ASSERT_NE(p, nullptr) << "band " << n;
        EXPECT_EQ(p->color, band_cursor(n).color) << "band " << n;
        // Compares the first plotted point with the band's row in the response table for slot 4,
        // which ties the plot to the data of this band.
        EXPECT_EQ(p->y[0], EQ_Band_Freq_Response_Y_Axis_Data[n - 1][4][0]) << "band " << n << "'s own row";
        for (uint32_t other = 1; other <= EQ_Band_Count; ++other)
            if (other != n) {
                // A byte comparison covers all fields, values and codes alike, without listing
                // them, so a stray write to a neighbour is noticed wherever it lands.
                EXPECT_EQ(std::memcmp(&before[other - 1], &band_record(other, 4), sizeof before[0]), 0)
                    << "band " << n << " changed band " << other;
            }
    }
}

}  // namespace
