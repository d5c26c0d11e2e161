// What a device selection shows of the ten bands: every control written from
// the chosen slot, the filter-type icon, the group of the stored type, and each
// band's curve and marker drawn by its type's generator and marker rule.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "EQ_Band_Response.h"
#include "EQ_Filter_Type_Parameters.h"
#include "editor_fixture.h"

namespace {

using vx46r::testing::frames;

// Shared setup for these tests. They edit the record of one band in a slot that is not yet shown,
// then select that slot and read back what the panel holds. The fixture's store, panel and frame
// log do the rest, so a test needs no callback of its own to see a refresh.
class BandCurveRefresh : public vx46r::testing::editor_fixture {
protected:
    // Serves both as the device number given to select_device and as the index into the per-device
    // plot handle tables, so the two must stay the same number.
    static constexpr uint32_t slot = 6;
    // Returns a reference into the store itself. Writing through it changes no control and sends
    // no frame, so the new values show up on the panel only after a selection or an update call.
    EQ_Filter_Parameter &record(uint32_t band = 1) { return band_record(band, slot); }
    std::string icon(uint32_t band) { return control(band_controls(band).EQ_Filter_Type_Icon).image; }
    int ring_entry(int id) { return control(id).index; }
};

// One row of the drawing test. set changes a few fields of a freshly reset record, expected fills
// a row by calling the generator directly, and x and y give the place where the marker must end
// up.
struct Curve_Case {
    const char *what;
    uint32_t type;
    std::function<void(EQ_Filter_Parameter &)> set;
    // Gets the record as it stands after the selection, so a case can take a field it did not set,
    // such as the Q or the shelf slope, from the store instead of repeating the factory value.
    std::function<void(const EQ_Filter_Parameter &, Freq_Response_Row)> expected;
    double x, y;       // x < 0: the cursor keeps its x
};

// Checks the dispatch from stored type and kind to generator, not the generators' mathematics:
// both sides of the comparison run the same generator, so a wrong formula would pass here while a
// wrong choice or argument fails.
TEST_F(BandCurveRefresh, ASelectedBandIsDrawnByItsTypeKindAndMarkerRule)
{
    typedef EQ_Filter_Parameter R;
    // A frequency of 60 is what band 1 holds when a case leaves it alone. Markers stand at gain
    // plus level held to 12 dB either way: +10 and +5 make 15 and give 12, while -12 and -15 make
    // -27 and give -12.
    const Curve_Case cases[] = {
        {"Parametric +10 / +5", Parametric,
         [](R &r) { r.Parametric_Gain_dB_Val = 10; r.Parametric_Level_dB_Val = 5; r.Parametric_Freq_Hz_Val = 800; },
         [](const R &r, Freq_Response_Row row) {
             voidParametric_Filter_Freq_Response_Y_Axis_Data_Generate(10, 800, r.Parametric_Q_Val, 5, row);
         },
         800, 12},
        {"low shelf -12 / -15", Shelf,
         [](R &r) { r.Shelf_Kind = 0; r.Shelf_Gain_dB_Val = -12; r.Shelf_Level_dB_Val = -15; },
         [](const R &r, Freq_Response_Row row) {
             // The curve receives gain and level as stored, -12 and -15. The limit applies to the
             // marker alone, which is why the expected y below is -12 and not -27.
             voidLow_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate(-12, 60, r.Shelf_Slope_Val, -15, row);
         },
         60, -12},
        {"high shelf by any kind but 0", Shelf, [](R &r) { r.Shelf_Kind = 1; r.Shelf_Gain_dB_Val = 4; },
         [](const R &r, Freq_Response_Row row) {
             voidHigh_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate(4, 60, r.Shelf_Slope_Val, 0, row);
         },
         60, 4},
        {"All Pass +14", All_Pass, [](R &r) { r.All_Pass_Gain_dB_Val = 14; },
         [](const R &, Freq_Response_Row row) { voidAll_Pass_Filter_Freq_Response_Y_Axis_Data_Generate(14, 60, 1.41, row); },
         60, 12},
        {"Notch at -12 exactly", Notch, [](R &r) { r.Notch_Level_dB_Val = -12; },
         [](const R &, Freq_Response_Row row) { voidNotch_Filter_Freq_Response_Y_Axis_Data_Generate(60, 1.41, -12, row); },
         60, -12},
        {"band stop: general kind 3", General_BP_BS, [](R &r) { r.General_Filter_Kind = 3; r.General_BP_BS_Level_dB_Val = 2; },
         [](const R &, Freq_Response_Row row) { voidGeneral_BS_Filter_Freq_Response_Y_Axis_Data_Generate(60, 1.41, 2, row); },
         60, 2},
        {"band pass: general kind 2", General_BP_BS, [](R &r) { r.General_Filter_Kind = 2; },
         [](const R &, Freq_Response_Row row) { voidGeneral_BP_Filter_Freq_Response_Y_Axis_Data_Generate(60, 1.41, 0, row); },
         60, 0},
        {"type 4 is high-pass for any kind but 0", General_LP_HP, [](R &r) { r.General_Filter_Kind = 2; },
         [](const R &, Freq_Response_Row row) { voidGeneral_HP_Filter_Freq_Response_Y_Axis_Data_Generate(60, 1.41, 0, row); },
         60, 0},
        {"Butterworth is high-pass for kind 1 only", ButterWorth_2nd_Order, [](R &r) { r.ButterWorth_Pass_Kind = 2; },
         [](const R &, Freq_Response_Row row) {
             // Kind 2 is neither 0 nor 1. It must fall through to the low-pass, unlike type 4
             // above, where the same kind gives a high-pass.
             voidButterWorth_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(60, 0, row);
         },
         60, 0},
        {"Chebyshev high-pass", ChebyShev_2nd_Order, [](R &r) { r.ChebyShev_Pass_Kind = 1; r.ChebyShev_Level_dB_Val = -3; },
         [](const R &, Freq_Response_Row row) {
             voidChebyShev_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate(60, 1, -3, row);
         },
         60, -3},
        {"FIR band pass +6", General_FIR_BP_BS, [](R &r) { r.FIR_Filter_Kind = 2; r.General_FIR_BP_BS_Level_dB_Val = 6; },
         [](const R &, Freq_Response_Row row) { voidFilter_Response_Flat(row); }, 60, 6},
        {"FIR band stop +6", General_FIR_BP_BS, [](R &r) { r.FIR_Filter_Kind = 3; r.General_FIR_BP_BS_Level_dB_Val = 6; },
         [](const R &, Freq_Response_Row row) { voidFilter_Response_Flat(row); }, 60, 6},
        {"Tone +3 / -9", Tone_Control, [](R &r) { r.Tone_Low_Gain_dB_Val = 3; r.Tone_High_Gain_dB_Val = -9; },
         [](const R &, Freq_Response_Row row) {
             // The tone curve has two frequencies and two gains but one marker. It follows the low
             // pair, 500 Hz and +3 dB, and ignores the -9 dB at 5000 Hz.
             voidTone_Control_Filter_Freq_Response_Y_Axis_Data_Generate(500, 3, 5000, -9, row);
         },
         500, 3},
        {"IIR keeps the cursor's x", IIR_Coefficient, [](R &r) { r.IIR_B1_Val = 0.5; },
         [](const R &, Freq_Response_Row row) {
             // Only the second coefficient is set; the other four arguments are the factory
             // values. This type has no frequency to place a marker at, hence the negative x in
             // the row.
             voidIIR_Coefficient_Filter_Freq_Response_Y_Axis_Data_Generate(1, 0.5, 0, 0, 0, row);
         },
         -1, 0},
    };
    for (const Curve_Case &c : cases) {
        // Each case starts from factory values, otherwise a level or kind set by an earlier row
        // would leak into the curve of a later one.
        reset_store();
        // State 0 means the band is on and 1 means it is off. Without this line there would be no
        // band plot to look up below.
        record().EQ_Band_State = 0;
        record().EQ_Band_Filter_Type = c.type;
        c.set(record());
        // The marker stood elsewhere before.
        SetGraphCursor(main_panel(), EQ_Graph, 2, 1234.0, 5.0);
        ASSERT_TRUE(select_device(int(slot))) << ui.why();

        // The handle is read after the selection, because drawing the band stores the new plot's
        // handle in the slot's entry of the table.
        const auto *p = plot_of(EQ1_Filter_Curve_Plot_Handle[slot]);
        ASSERT_NE(p, nullptr) << c.what;
        double expected[Freq_Response_Point_Count];
        c.expected(record(), expected);
        ASSERT_EQ(p->y.size(), size_t(Freq_Response_Point_Count)) << c.what;
        // Exact equality is right here: the same generator with the same arguments gives the same
        // doubles, so even a last-bit difference points to another argument or another path.
        for (int i = 0; i < Freq_Response_Point_Count; ++i)
            ASSERT_EQ(p->y[i], expected[i]) << c.what << " at point " << i;
        // A negative x in the table stands for the 1234.0 planted before the selection, which
        // proves that the cursor was left where it stood and not merely set to some default.
        EXPECT_EQ(band_cursor(1).x, c.x < 0 ? 1234.0 : c.x) << c.what;
        EXPECT_EQ(band_cursor(1).y, c.y) << c.what;
        EXPECT_EQ(band_annotation(1).x, c.x < 0 ? 1234.0 : c.x) << c.what;
        EXPECT_EQ(band_annotation(1).y, c.y) << c.what;
        EXPECT_EQ(sent(), frames{}) << c.what << ": a selection sends nothing";
    }
}

// Covers the update of a band that is off when its table entry names no plot. The entry must
// survive unchanged, the graph must keep its plots, and the marker must fall to 0 dB without
// moving sideways.
TEST_F(BandCurveRefresh, ABandSwitchedOffWithNoLivePlotDeletesNothingAndDropsItsMarker)
{
    make_current(int(slot));
    // Both -1 and 0 count as no plot. The check on the handle below also shows that the update
    // does not turn one into the other: an entry of 0 is still 0 afterwards.
    for (int handle : {-1, 0}) {
        EQ1_Filter_Curve_Plot_Handle[slot] = handle;
        // Cursor 2 of the graph is the one that band_cursor(1) reads back. The values 700 and 4
        // are planted so that a kept x and a cleared y can be told apart.
        SetGraphCursor(main_panel(), EQ_Graph, 2, 700.0, 4.0);
        const size_t plots = eq_graph().plots.size();
        voidEQ1_Filter_Curve_Update_Process();
        EXPECT_EQ(EQ1_Filter_Curve_Plot_Handle[slot], handle);
        EXPECT_EQ(eq_graph().plots.size(), plots);
        EXPECT_EQ(band_cursor(1).x, 700.0);
        EXPECT_EQ(band_cursor(1).y, 0.0);
        EXPECT_EQ(band_annotation(1).x, 700.0);
    }
}

// Starts from a marker placed by another type, at 1000 Hz and -6 dB, so that the kept x and the
// dropped y each have a value that could go wrong.
TEST_F(BandCurveRefresh, ChoosingIIRKeepsTheMarkerAtTheNotchFrequencyAndDropsItToZero)
{
    make_current(int(slot));
    record().Notch_Freq_Hz_Val = 1000.0;
    record().Notch_Level_dB_Val = -6.0;
    show_band_type(1, Notch);
    ASSERT_EQ(band_cursor(1).x, 1000.0);
    ASSERT_EQ(band_cursor(1).y, -6.0);
    // Entry 9 of the ring stands for the IIR type. Going through the ring runs the edit path,
    // whereas the table test above reaches the same type by a selection.
    ASSERT_TRUE(ui.choose(main_panel(), band_controls(1).EQ_Filter_Type_Ring, 9)) << ui.why();
    EXPECT_EQ(band_cursor(1).x, 1000.0);
    EXPECT_EQ(band_cursor(1).y, 0.0);
    const auto *p = plot_of(EQ1_Filter_Curve_Plot_Handle[slot]);
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->y[100], 0.0, 1e-9) << "the factory coefficients pass everything";
}

// ---- the control refresh and the icon ------------------------------------------------

struct Entry_Case {
    uint32_t type;
    int entry;
};

// Ring entries and type numbers are different scales. The two general types, low/high-pass and
// band pass/stop, share entry 4, so the ring alone cannot tell which of them is stored.
TEST_F(BandCurveRefresh, TheTypeRingShowsTheEntryOfTheStoredType)
{
    for (Entry_Case c : {Entry_Case{General_BP_BS, 4}, Entry_Case{General_FIR_BP_BS, 11}, Entry_Case{FIR_Table, 12},
                         Entry_Case{ButterWorth_2nd_Order, 5}, Entry_Case{IIR_Coefficient, 9},
                         Entry_Case{General_LP_HP, 4}}) {
        // The slot is already selected from the second round on, so this also relies on a
        // selection of the same slot writing the controls again.
        record(3).EQ_Band_Filter_Type = c.type;
        ASSERT_TRUE(select_device(int(slot))) << ui.why();
        EXPECT_EQ(ring_entry(band_controls(3).EQ_Filter_Type_Ring), c.entry) << "type " << c.type;
    }
}

// Sets a sample of fields belonging to several types, although Notch is the stored type, to show
// that a selection writes the controls of the types that are not on view as well.
TEST_F(BandCurveRefresh, EveryControlOfEveryTypeIsWrittenFromTheSlotAndNothingElseChanges)
{
    EQ_Filter_Parameter &r = record(4);
    r.EQ_Band_State = 0;
    r.EQ_Band_Filter_Type = Notch;
    r.All_Pass_Q_Val = 2.5;        // the two copies differ only to show which control gets which
    r.All_Pass_Q_Val_2 = 3.0;
    r.Parametric_Gain_dB_Val = -7.5;
    r.Shelf_Kind = 1;
    r.General_FIR_BP_BS_Q_Val = 9.5;
    r.FIR_Option_Index = 3;
    r.FIR_Table_Coef_10_Val = -42.25;
    r.Tone_High_Freq_Hz_Val = 7000;
    // The copy is taken after the edits and before the selection. Comparing it at the end shows
    // that the refresh only reads the record, codes included, and that writing the controls does
    // not come back as an edit.
    const EQ_Filter_Parameter stored = r;

    ASSERT_TRUE(select_device(int(slot))) << ui.why();
    const EQ_Band_Controls &b = band_controls(4);
    EXPECT_EQ(control(b.EQ_Active_Button).on, 0);
    // The mirror control takes All_Pass_Q_Val and the main one All_Pass_Q_Val_2. An edit keeps the
    // two fields equal, so a swap would stay unnoticed without the different values set above.
    EXPECT_EQ(control(b.EQ_All_Pass_Q_Mirror_Control).number, 2.5);
    EXPECT_EQ(control(b.EQ_All_Pass_Q_Control).number, 3.0);
    EXPECT_EQ(control(b.EQ_Parametric_Gain_Control).number, -7.5);
    EXPECT_EQ(ring_entry(b.EQ_Shelf_Kind_Ring), 1);
    EXPECT_EQ(control(b.EQ_General_FIR_BP_BS_Q_Control).number, 9.5);
    EXPECT_EQ(ring_entry(b.EQ_FIR_Option_Ring), 3);
    EXPECT_EQ(control(b.EQ_Tone_High_Freq_Control).number, 7000.0);
    // This field and the Notch frequency were not set above, so the controls must show the factory
    // 500 and 600.
    EXPECT_EQ(control(b.EQ_Tone_Low_Freq_Control).number, 500.0);
    EXPECT_EQ(control(b.EQ_Notch_Freq_Control).number, 600.0);
    // Cells are indexed by row and then column, both from 0, so coefficient n sits at cells[n -
    // 1][0].
    const auto &cells = control(b.FIR_Coefficient_Table).cells;
    ASSERT_EQ(cells.size(), 10u);
    EXPECT_EQ(cells[9][0], -42.25) << "coefficient 10 in row 10, column 1";
    EXPECT_EQ(cells[0][0], 1.0);
    EXPECT_EQ(sent(), frames{});
    EXPECT_EQ(std::memcmp(&stored, &record(4), sizeof stored), 0);
}

struct Icon_Case {
    uint32_t type;
    std::function<void(EQ_Filter_Parameter &)> set;
    const char *icon;
};

// Uses band 7 and leaves band 6 alone. The kinds read 0 for low, 1 for high and 3 for band stop,
// and each type keeps its kind in its own field, so the case must set the field that belongs to
// its type.
TEST_F(BandCurveRefresh, ASelectionShowsEachBandsIconByItsTypeAndKind)
{
    typedef EQ_Filter_Parameter R;
    const Icon_Case cases[] = {
        {General_BP_BS, [](R &r) { r.General_Filter_Kind = 3; }, "ICO\\Band Stop.ico"},
        {General_LP_HP, [](R &r) { r.General_Filter_Kind = 1; }, "ICO\\High Pass.ico"},
        {General_FIR_LP_HP, [](R &r) { r.FIR_Filter_Kind = 1; }, "ICO\\High Pass.ico"},
        {Tone_Control, [](R &) {}, "ICO\\Tone Control.ico"},
        {Shelf, [](R &r) { r.Shelf_Kind = 1; }, "ICO\\High Shelf.ico"},
        {Bessel_2nd_Order, [](R &r) { r.Bessel_Pass_Kind = 0; }, "ICO\\Low Pass.ico"},
        {All_Pass, [](R &) {}, "ICO\\All Pass.ico"},
    };
    for (const Icon_Case &c : cases) {
        reset_store();
        record(7).EQ_Band_Filter_Type = c.type;
        c.set(record(7));
        ASSERT_TRUE(select_device(int(slot))) << ui.why();
        EXPECT_EQ(icon(7), c.icon) << "type " << c.type;
        // The neighbour still has its factory type, so its icon must not follow the change in band
        // 7.
        EXPECT_EQ(icon(6), "ICO\\All Pass.ico");
    }
}

// ---- every band from the chosen slot ------------------------------------------------------

TEST_F(BandCurveRefresh, SelectingADeviceDrawsEveryBandFromItsSlot)
{
    const uint32_t types[EQ_Band_Count] = {Parametric, Peaking,   Shelf, General_LP_HP, General_BP_BS,
                                           Notch,      All_Pass,  Tone_Control, ButterWorth_2nd_Order, Peaking};
    put_online(3);
    for (uint32_t n = 1; n <= EQ_Band_Count; ++n) {
        EQ_Filter_Parameter &r = record(n);
        r.EQ_Band_State = n == 7 ? 1 : 0;   // band 7 stays off
        r.EQ_Band_Filter_Type = types[n - 1];
        // Three gains get the same value and the band's type decides which one counts. Band 1 gets
        // 2.1 and band 10 gets 3.0; the levels that go with these gains stay at 0, so the marker
        // equals the gain.
        r.Parametric_Gain_dB_Val = r.Peaking_Gain_dB_Val = r.Shelf_Gain_dB_Val = 2.0 + n / 10.0;
        r.General_LP_HP_Level_dB_Val = r.General_BP_BS_Level_dB_Val = r.Notch_Level_dB_Val = -1.0 * n;
        r.ButterWorth_Level_dB_Val = -1.0 * n;
        r.Tone_Low_Gain_dB_Val = 1.5;
        r.General_Filter_Kind = n == 5 ? 2 : 0;
    }
    // Makes the next selection a real change of device, so the handles of slot 3 can be checked at
    // the end.
    ASSERT_TRUE(select_device(3)) << ui.why();   // another device first
    ASSERT_TRUE(select_device(int(slot))) << ui.why();
    EXPECT_EQ(Current_Device_Index, slot);

    // Follows from the types: gains for bands 1 to 3 and 10, the negated band number for 4, 5, 6
    // and 9, the low tone gain for band 8, and 0 for band 7, which is off.
    const double marker_y[EQ_Band_Count] = {2.1, 2.2, 2.3, -4, -5, -6, 0, 1.5, -9, 3.0};
    for (uint32_t n = 1; n <= EQ_Band_Count; ++n) {
        const EQ_Band_Controls &b = band_controls(n);
        const uint32_t type = types[n - 1];
        EXPECT_EQ(control(b.EQ_Active_Button).on, n == 7 ? 1 : 0) << "band " << n;
        EXPECT_EQ(control(b.EQ_Filter_Type_Ring).dimmed, n == 7) << "band " << n;
        EXPECT_EQ(icon(n), pcEQ_Filter_Type_Icon_File(type, n == 5 ? 2 : 0)) << "band " << n;
        for (uint32_t t = 0; t < EQ_Filter_Type_Count; ++t) {
            const EQ_Type_Control_Group &g = EQ_Type_Control_Group_Table[t];
            // The two general types are exempt in both directions: with either one stored, nothing
            // is asserted about the other's group, as they share one ring entry.
            const bool shown = t == type || (t == General_LP_HP && type == General_BP_BS) ||
                               (t == General_BP_BS && type == General_LP_HP);
            if (!shown) {
                // The last control stands in for its whole group. Each role is a pointer to a
                // member of EQ_Band_Controls, so one table of groups serves all ten bands.
                EXPECT_FALSE(control(b.*(g.roles[g.count - 1])).visible) << "band " << n << " type " << t;
            }
        }
        const int handle = EQ_Band_Curve_Plot_Handle[n - 1][slot];
        if (n == 7) {
            EXPECT_EQ(handle, -1);
            EXPECT_EQ(band_cursor(n).y, 0.0);
            continue;
        }
        const auto *p = plot_of(handle);
        ASSERT_NE(p, nullptr) << "band " << n;
        EXPECT_EQ(p->color, band_cursor(n).color) << "band " << n;
        const double x = type == Tone_Control ? 500.0 : Default_Band_Frequency[n - 1];
        EXPECT_EQ(band_cursor(n).x, x) << "band " << n;
        // A tolerance is needed because 2.0 + n / 10.0 need not be the same double as the literal
        // in the table.
        EXPECT_NEAR(band_cursor(n).y, marker_y[n - 1], 1e-12) << "band " << n;
        // Checked for bands of every type in the list, so it also covers gain controls that are
        // hidden.
        EXPECT_EQ(control(b.EQ_Parametric_Gain_Control).number, record(n).Parametric_Gain_dB_Val);
    }
    // Nine band curves, then the total over them.
    ASSERT_EQ(eq_graph().plots.size(), 10u);
    EXPECT_EQ(eq_graph().plots.back().handle, Total_EQ_Filter_Curve_Plot_Handle[slot]);
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(EQ_Band_Curve_Plot_Handle[n - 1][3], -1) << "the old device's plots are gone";
}

}  // namespace
