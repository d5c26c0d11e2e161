// The kind rings. The shelf kind and the three pass kinds change the generator and
// the icon only; the General and General FIR kinds also move the band between the
// two types each ring serves, sending the type before the kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EQ_Band_Editor.h"
#include "EQ_Band_Response.h"
#include "filter_type_fixture.h"


namespace {

using namespace filter_types;
using Row = std::vector<double>;

// Returns a copy of the response stored for the band, so a row taken before an action still holds
// the old curve afterwards. Bands count from 1 while the array's first index counts from 0; the
// slot is used as it is.
Row row_of(uint32_t band, uint32_t slot)
{
    const double *r = EQ_Band_Freq_Response_Y_Axis_Data[band - 1][slot];
    return Row(r, r + Freq_Response_Point_Count);
}

// Runs a generator into a local buffer and returns the points as a Row, ready to compare with
// row_of(). The callable receives the start of the buffer and must write Freq_Response_Point_Count
// values.
template <class Generate> Row generated(Generate g)
{
    // The buffer starts uninitialised, so a generator that skipped a point would leave an
    // arbitrary value in the expected row.
    double r[Freq_Response_Point_Count];
    g(r);
    return Row(r, r + Freq_Response_Point_Count);
}

// The General curve a processor's record draws, by the generator's name.
Row general_curve(const EQ_Filter_Parameter &r, const std::string &drawn)
{
    // The LP and HP branches read the General_LP_HP fields and the other two the General_BP_BS
    // fields, so a move between the types also changes which frequency, Q and level are drawn. A
    // name other than LP, HP or BP falls through to band-stop, so a misspelt name would not be
    // reported here.
    return generated([&](double *row) {
        if (drawn == "LP")
            voidGeneral_LP_Filter_Freq_Response_Y_Axis_Data_Generate(r.General_LP_HP_Freq_Hz_Val, r.General_LP_HP_Q_Val,
                                                                     r.General_LP_HP_Level_dB_Val, row);
        else if (drawn == "HP")
            voidGeneral_HP_Filter_Freq_Response_Y_Axis_Data_Generate(r.General_LP_HP_Freq_Hz_Val, r.General_LP_HP_Q_Val,
                                                                     r.General_LP_HP_Level_dB_Val, row);
        else if (drawn == "BP")
            voidGeneral_BP_Filter_Freq_Response_Y_Axis_Data_Generate(r.General_BP_BS_Freq_Hz_Val, r.General_BP_BS_Q_Val,
                                                                     r.General_BP_BS_Level_dB_Val, row);
        else
            voidGeneral_BS_Filter_Freq_Response_Y_Axis_Data_Generate(r.General_BP_BS_Freq_Hz_Val, r.General_BP_BS_Q_Val,
                                                                     r.General_BP_BS_Level_dB_Val, row);
    });
}

class KindRings : public Fixture {};

// ---- two-way kinds: generator and icon, the type stays --------------------------

struct Two_Way {
    const char *name;
    uint32_t type;
    int EQ_Band_Controls::*ring;
    // Parameter id of the kind relative to its band; the frame's id is the band's id base plus
    // this number.
    uint32_t k;
    uint32_t EQ_Filter_Parameter::*kind;
    // Holds the switch word sent for the kind, not the kind itself: 0x0000FFFF for kind 0 and
    // 0xFFFF0000 for kind 1.
    uint32_t EQ_Filter_Parameter::*kind_code;
    const char *icon_0, *icon_1;
    // Gives the expected curve from the record's values. The kind is passed in rather than read
    // from the record, so a wrongly stored kind cannot make the expectation agree with a wrong
    // curve.
    Row (*curve)(const EQ_Filter_Parameter &, uint32_t kind);
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// the curve member.
const Two_Way two_way[] = {
    {"shelf", 3, &EQ_Band_Controls::EQ_Shelf_Kind_Ring, 13, &EQ_Filter_Parameter::Shelf_Kind, &EQ_Filter_Parameter::Shelf_Kind_Code,
     "ICO\\Low Shelf.ico", "ICO\\High Shelf.ico",
     [](const EQ_Filter_Parameter &r, uint32_t kind) {
         // Both shelf generators take the same arguments, so the condition picks the function and
         // one argument list serves either kind. The pass kinds below work the same way.
         return generated([&](double *row) {
             (kind ? voidHigh_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate
                   : voidLow_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate)(
                 r.Shelf_Gain_dB_Val, r.Shelf_Freq_Hz_Val, r.Shelf_Slope_Val, r.Shelf_Level_dB_Val, row);
         });
     }},
    {"butterworth", 6, &EQ_Band_Controls::EQ_ButterWorth_Pass_Kind_Ring, 25, &EQ_Filter_Parameter::ButterWorth_Pass_Kind, &EQ_Filter_Parameter::ButterWorth_Pass_Kind_Code,
     "ICO\\Low Pass.ico", "ICO\\High Pass.ico",
     [](const EQ_Filter_Parameter &r, uint32_t kind) {
         return generated([&](double *row) {
             (kind ? voidButterWorth_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate
                   : voidButterWorth_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate)(
                 r.ButterWorth_Freq_Hz_Val, r.ButterWorth_Level_dB_Val, row);
         });
     }},
    {"bessel", 7, &EQ_Band_Controls::EQ_Bessel_Pass_Kind_Ring, 28, &EQ_Filter_Parameter::Bessel_Pass_Kind, &EQ_Filter_Parameter::Bessel_Pass_Kind_Code,
     "ICO\\Low Pass.ico", "ICO\\High Pass.ico",
     [](const EQ_Filter_Parameter &r, uint32_t kind) {
         return generated([&](double *row) {
             (kind ? voidBessel_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate
                   : voidBessel_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate)(
                 r.Bessel_Freq_Hz_Val, r.Bessel_Level_dB_Val, row);
         });
     }},
    {"chebyshev", 8, &EQ_Band_Controls::EQ_ChebyShev_Pass_Kind_Ring, 31, &EQ_Filter_Parameter::ChebyShev_Pass_Kind, &EQ_Filter_Parameter::ChebyShev_Pass_Kind_Code,
     "ICO\\Low Pass.ico", "ICO\\High Pass.ico",
     [](const EQ_Filter_Parameter &r, uint32_t kind) {
         return generated([&](double *row) {
             (kind ? voidChebyShev_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate
                   : voidChebyShev_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate)(
                 r.ChebyShev_Freq_Hz_Val, r.ChebyShev_Ripple_dB_Val, r.ChebyShev_Level_dB_Val, row);
         });
     }},
};

// Each kind is chosen as the user would and then checked in the icon, the frame, the record, the
// stored curve and the plot, so that none of them can lag behind the others.
TEST_F(KindRings, ATwoWayKindSwapsGeneratorAndIconAndSendsOneSwitchWord)
{
    const uint32_t band = 1, device = 2;
    put_online(device);
    make_current(device);
    for (const Two_Way &t : two_way) {
        SCOPED_TRACE(t.name);
        show(band, t.type);
        EQ_Filter_Parameter &r = band_record(band, device);
        r.Shelf_Gain_dB_Val = 6;   // a shelf with no gain draws the same either way
        // sent() hands over the frames gathered so far and empties the list. Calling it here drops
        // whatever the setup sent, so the count below belongs to the choice alone.
        sent();
        const int ring = id_of(band, t.ring);
        // Kind 1 comes first and kind 0 second, so the second pass is a change back. The tuples
        // must have identical types for the braced list to be deduced, hence the u suffix on both
        // numbers.
        for (auto [kind, word, file] : {std::tuple{1u, 0xFFFF0000u, t.icon_1}, std::tuple{0u, 0x0000FFFFu, t.icon_0}}) {
            ASSERT_TRUE(ui.choose(main_panel(), ring, int(kind))) << ui.why();
            EXPECT_EQ(icon(band), file);
            const frames out = sent();
            ASSERT_EQ(out.size(), 1u);
            EXPECT_EQ(out[0].id, Band_Parameter_Id_Base(band) + t.k);
            EXPECT_EQ(out[0].code, word);
            EXPECT_EQ(r.*(t.kind), kind);
            EXPECT_EQ(r.*(t.kind_code), word);
            EXPECT_EQ(r.EQ_Band_Filter_Type, t.type) << "the type stays";
            // Exact equality of doubles is intended: the expectation runs the generator on the
            // same record values, so a value rounded on its way to the drawing would show up here.
            EXPECT_EQ(row_of(band, device), t.curve(r, kind));
            ASSERT_NE(band_plot(band), nullptr);
            // The plot is checked apart from the stored row, since a correct row could still be
            // left undrawn.
            EXPECT_EQ(band_plot(band)->y, t.curve(r, kind));
        }
    }
}

// Slot 0 is used when no device is selected and still takes the change like any other record. Slot
// 6 belongs to a group but is not online, so neither it nor member 7 may be sent anything.
TEST_F(KindRings, ATwoWayKindWithoutAnOnlineDeviceChangesIconAndCurveOnly)
{
    for (uint32_t device : {0u, 6u}) {   // no device; an offline member of a group
        SCOPED_TRACE(device);
        make_group({6, 7});
        make_current(device);
        for (const Two_Way &t : two_way) {
            SCOPED_TRACE(t.name);
            show(8, t.type);
            // The gain must differ from zero, or the low and high shelf would draw the same and
            // the curve check would prove nothing.
            band_record(8, device).Shelf_Gain_dB_Val = -6;
            sent();
            ASSERT_TRUE(ui.choose(main_panel(), id_of(8, t.ring), 1));
            EXPECT_EQ(icon(8), t.icon_1);
            EXPECT_TRUE(sent().empty());
            EXPECT_EQ(band_record(8, device).*(t.kind), 1u);
            EXPECT_EQ(band_record(8, 7).*(t.kind), 0u) << "no member is touched";
            EXPECT_EQ(row_of(8, device), t.curve(band_record(8, device), 1));
        }
    }
}

// The current device stands in the middle of the group list, so the test can tell "current first,
// then the others in list order" from plain list order: the list 3, 5, 7 must go out as 5, 3, 7.
TEST_F(KindRings, AKindChangeGoesToTheGroupInListOrder)
{
    put_online(5);
    make_current(5);
    make_group({3, 5, 7});
    for (const Two_Way &t : two_way) {
        SCOPED_TRACE(t.name);
        show(4, t.type);
        const Row member_row = row_of(4, 3);
        sent();
        // Clears the recorded delays too, so the pauses counted below come from this one choice.
        ui.clear_records();
        ASSERT_TRUE(ui.choose(main_panel(), id_of(4, t.ring), 1));
        const frames out = sent();
        ASSERT_EQ(out.size(), 3u);
        const uint32_t id = Band_Parameter_Id_Base(4) + t.k;
        const uint32_t order[] = {5, 3, 7};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(out[i].address, order[i]);
            EXPECT_EQ(out[i].id, id);
            EXPECT_EQ(out[i].code, 0xFFFF0000u);
        }
        // The members' records take both the kind and its switch word although their curves are
        // not redrawn.
        for (uint32_t member : {3u, 7u}) {
            EXPECT_EQ(band_record(4, member).*(t.kind), 1u);
            EXPECT_EQ(band_record(4, member).*(t.kind_code), 0xFFFF0000u);
        }
        EXPECT_EQ(row_of(4, 3), member_row) << "a member's curve waits for its selection";
        int pauses = 0;
        for (double d : ui.delays())
            pauses += d == 0.001;
        // Three frames go out with two pauses, one for each member besides the current device.
        EXPECT_EQ(pauses, 2);
    }
}

TEST_F(KindRings, ValueChangedThenCommitOfOneChoiceActsOnce)
{
    put_online(1);
    make_current(1);
    show(1, 3);
    const int ring = band_controls(1).EQ_Shelf_Kind_Ring;
    // The index is set directly and the handler called by hand, which gives the test control over
    // the two events that a single choice on a ring produces.
    SetCtrlAttribute(main_panel(), ring, ATTR_CTRL_INDEX, 1);
    EQ1_FT3_Parameter_CallBack(main_panel(), ring, EVENT_VAL_CHANGED, nullptr, 0, 0);
    // Read between the two events: if the commit drew the curve again, the replaced plot would be
    // expected to have another handle.
    const int handle = EQ1_Filter_Curve_Plot_Handle[1];
    EQ1_FT3_Parameter_CallBack(main_panel(), ring, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_EQ(EQ1_Filter_Curve_Plot_Handle[1], handle) << "drawn once";

    // The same for a kind that moves the band to another type: one type frame, one kind frame.
    show(1, 4);
    sent();
    const int general = band_controls(1).EQ_General_Filter_Kind_Ring;
    SetCtrlAttribute(main_panel(), general, ATTR_CTRL_INDEX, 2);
    EQ1_FT4_Parameter_CallBack(main_panel(), general, EVENT_VAL_CHANGED, nullptr, 0, 0);
    EQ1_FT4_Parameter_CallBack(main_panel(), general, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(sent().size(), 2u);
    EXPECT_EQ(band_record(1, 1).EQ_Band_Filter_Type, 5u);
}

// ---- four-way kinds that move the band between two types ------------------------

struct Four_Way {
    const char *name;
    int EQ_Band_Controls::*ring;
    uint32_t k;
    uint32_t EQ_Filter_Parameter::*kind;
    // Unlike the two-way kinds, the code is the plain kind number 0 to 3, with no switch word.
    uint32_t EQ_Filter_Parameter::*kind_code;
    uint32_t lp_hp, bp_bs;               // the two types
    // One control from each type's own group, used as a probe for which group is visible.
    int EQ_Band_Controls::*lp_hp_control, EQ_Band_Controls::*bp_bs_control;
};
const Four_Way four_way[] = {
    {"general", &EQ_Band_Controls::EQ_General_Filter_Kind_Ring, 18, &EQ_Filter_Parameter::General_Filter_Kind,
     &EQ_Filter_Parameter::General_Filter_Kind_Code, 4, 5, &EQ_Band_Controls::EQ_General_LP_HP_Q_Control,
     &EQ_Band_Controls::EQ_General_BP_BS_Q_Control},
    {"FIR", &EQ_Band_Controls::EQ_FIR_Filter_Kind_Ring, 47, &EQ_Filter_Parameter::FIR_Filter_Kind,
     &EQ_Filter_Parameter::FIR_Filter_Kind_Code, 12, 13, &EQ_Band_Controls::EQ_General_FIR_LP_HP_Level_Control,
     &EQ_Band_Controls::EQ_General_FIR_BP_BS_Q_Control},
};

// Indexed by kind and shared by both rings: kinds 0 and 1 belong to the LP/HP type, 2 and 3 to the
// BP/BS type.
const char *const kind_icon[] = {"ICO\\Low Pass.ico", "ICO\\High Pass.ico", "ICO\\Band Pass.ico", "ICO\\Band Stop.ico"};

// (type, kind) before and the kind chosen; 'A' is the LP/HP type, 'B' the BP/BS type.
struct Move {
    char before;
    uint32_t kind_before, chosen;
    char after;
};
// The type afterwards depends on the chosen kind alone: 0 or 1 gives 'A', 2 or 3 gives 'B'. In the
// mismatched rows, {'A', 3, 1, 'A'} therefore sends just the kind, while {'B', 0, 1, 'A'} sends
// the type as well, although kind 0 already belonged to 'A'.
const Move moves[] = {
    {'A', 0, 1, 'A'}, {'A', 1, 0, 'A'}, {'A', 0, 2, 'B'}, {'A', 1, 3, 'B'},
    {'B', 2, 3, 'B'}, {'B', 3, 2, 'B'}, {'B', 2, 0, 'A'}, {'B', 3, 1, 'A'},
    // pairs a processor may report, brought into agreement by the next change
    {'A', 3, 1, 'A'}, {'A', 3, 2, 'B'}, {'B', 0, 1, 'A'}, {'B', 1, 2, 'B'},
};

TEST_F(KindRings, AFourWayKindMovesTheBandBetweenItsTwoTypes)
{
    const uint32_t band = 6, device = 11;
    put_online(device);
    make_current(device);
    for (const Four_Way &w : four_way)
        for (const Move &m : moves) {
            SCOPED_TRACE(std::string(w.name) + " " + m.before + std::to_string(m.kind_before) + " -> " +
                         std::to_string(m.chosen));
            const uint32_t before = m.before == 'A' ? w.lp_hp : w.bp_bs, after = m.after == 'A' ? w.lp_hp : w.bp_bs;
            show(band, before);
            EQ_Filter_Parameter &r = band_record(band, device);
            // show() has stored the first kind of the type, so the wanted starting kind is written
            // over it here and the ring set to match on the next line.
            r.*(w.kind) = r.*(w.kind_code) = m.kind_before;
            SetCtrlAttribute(main_panel(), id_of(band, w.ring), ATTR_CTRL_INDEX, int(m.kind_before));
            sent();

            ASSERT_TRUE(ui.choose(main_panel(), id_of(band, w.ring), int(m.chosen)))
                << ui.why();
            EXPECT_EQ(icon(band), kind_icon[m.chosen]);
            EXPECT_EQ(r.EQ_Band_Filter_Type, after);
            EXPECT_EQ(r.EQ_Band_Filter_Type_Code, after);
            EXPECT_EQ(r.*(w.kind), m.chosen);
            EXPECT_EQ(r.*(w.kind_code), m.chosen);

            frames want;
            const int base = band_id(band, 0);
            // A type frame is expected only when the type changes. For the General ring, going
            // from kind 0 to 2 gives base + 1 with type 5 and then base + 18 with kind 2; going
            // from 0 to 1 gives the second frame alone.
            if (after != before)
                want.push_back({int(device), base + 1, after});
            want.push_back({int(device), base + int(w.k), m.chosen});
            EXPECT_EQ(sent(), want);
            // Exactly the new type's controls are shown; the ring stays.
            const auto &lp = control(id_of(band, w.lp_hp_control));
            const auto &bp = control(id_of(band, w.bp_bs_control));
            EXPECT_EQ(lp.visible, after == w.lp_hp);
            EXPECT_EQ(bp.visible, after == w.bp_bs);
            EXPECT_TRUE(control(id_of(band, w.ring)).visible);
            EXPECT_EQ(control(band_controls(band).EQ_Filter_Type_Ring).index,
                      int(uiEQ_Filter_Type_Ring_Entry(before))) << "the type ring shows one entry for both types";
            // The empty marker is a filler: these types take their x from the record, so the
            // cursor's earlier position is not used.
            expect_marker(band, expected_marker(band, device, after, {}));
            // The General pair draws by the new pair; the FIR types are flat.
            const char *const drawn[] = {"LP", "HP", "BP", "BS"};
            EXPECT_EQ(row_of(band, device), w.lp_hp == General_LP_HP ? general_curve(r, drawn[m.chosen])
                                                                     : Row(Freq_Response_Point_Count, 0.0));
        }
}

// The type must reach the whole group before the first kind goes out, so the frames form two
// rounds, each with the current device 6 first and then 2 and 9.
TEST_F(KindRings, ATypeMoveInAGroupSendsTheTypeToAllBeforeTheKind)
{
    put_online(6);
    make_current(6);
    make_group({2, 6, 9});
    for (const Four_Way &w : four_way) {
        SCOPED_TRACE(w.name);
        show(1, w.lp_hp);
        const Row member_row = row_of(1, 9);
        sent();
        ui.clear_records();
        ASSERT_TRUE(ui.choose(main_panel(), id_of(1, w.ring), 2));
        // Band 1: the type goes out with id 23, the kind with 22 + its band-relative id.
        const int kind_id = 22 + int(w.k);
        // The kind's id is 22 + 18 = 40 for the General ring and 22 + 47 = 69 for the FIR ring.
        EXPECT_EQ(sent(), (frames{{6, 23, w.bp_bs}, {2, 23, w.bp_bs}, {9, 23, w.bp_bs},
                                  {6, kind_id, 2}, {2, kind_id, 2}, {9, kind_id, 2}}));
        for (uint32_t member : {2u, 9u}) {
            const EQ_Filter_Parameter &m = band_record(1, member);
            EXPECT_EQ(m.EQ_Band_Filter_Type, w.bp_bs);
            EXPECT_EQ(m.EQ_Band_Filter_Type_Code, w.bp_bs);
            EXPECT_EQ(m.*(w.kind), 2u);
            EXPECT_EQ(m.*(w.kind_code), 2u);
        }
        EXPECT_EQ(row_of(1, 9), member_row);
        int pauses = 0;
        for (double d : ui.delays())
            pauses += d == 0.001;
        // Two rounds with two members besides the current device give 2 x 2 = 4 pauses; there is
        // none between the rounds.
        EXPECT_EQ(pauses, 4);

        // A change within the type: the members get the kind alone.
        band_record(1, 2).EQ_Band_Filter_Type = 0;
        // Kinds 2 and 3 share a type, so three frames suffice, one for each device. The 0 planted
        // in member 2 must survive, which shows that its type is not written again.
        ASSERT_TRUE(ui.choose(main_panel(), id_of(1, w.ring), 3));
        EXPECT_EQ(sent().size(), 3u);
        EXPECT_EQ(band_record(1, 2).EQ_Band_Filter_Type, 0u);
        EXPECT_EQ(band_record(1, 2).*(w.kind), 3u);
    }
}

// The record, the visible controls, the icon and the marker follow the move as they do online; the
// frames and the group members' records are left out.
TEST_F(KindRings, ATypeMoveWithoutAnOnlineDeviceSwitchesEverythingButSendsNothing)
{
    for (uint32_t device : {0u, 12u}) {
        SCOPED_TRACE(device);
        make_group({12, 13});
        make_current(device);
        for (const Four_Way &w : four_way) {
            SCOPED_TRACE(w.name);
            show(2, w.bp_bs);
            sent();
            ASSERT_TRUE(ui.choose(main_panel(), id_of(2, w.ring), 1));
            EXPECT_TRUE(sent().empty());
            EXPECT_EQ(band_record(2, device).EQ_Band_Filter_Type, w.lp_hp);
            EXPECT_EQ(band_record(2, device).*(w.kind_code), 1u);
            EXPECT_EQ(band_record(2, 13).EQ_Band_Filter_Type, 0u) << "no member is touched";
            EXPECT_TRUE(control(id_of(2, w.lp_hp_control)).visible);
            EXPECT_EQ(icon(2), kind_icon[1]);
            expect_marker(2, expected_marker(2, device, w.lp_hp, {}));
            // Only the General pair has a curve that depends on the kind; the FIR types are flat,
            // so comparing them would not show the move.
            if (w.lp_hp == General_LP_HP) {
                EXPECT_EQ(row_of(2, device), general_curve(band_record(2, device), "HP"));
            }
        }
    }
}

// The General redraw draws high-pass only for kind 1 and band-pass only for kind 2,
// whatever else a processor reported.
TEST_F(KindRings, TheGeneralCurveFollowsTheStoredTypeAndKind)
{
    struct Case {
        uint32_t type, kind;
        const char *drawn;
    };
    // The mismatched pairs pin the fallback: type 4 draws low-pass for kinds 2 and 3 as well as 0,
    // and type 5 draws band-stop for kind 0 as well as 3.
    const Case cases[] = {{4, 0, "LP"}, {4, 1, "HP"}, {4, 3, "LP"}, {4, 2, "LP"}, {5, 2, "BP"}, {5, 3, "BS"}, {5, 0, "BS"}};
    put_online(3);
    make_current(3);
    double level = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.kind) + " " + c.drawn);
        level += 0.5;   // a new value each time, so every case redraws
        show(5, c.type);
        EQ_Filter_Parameter &r = band_record(5, 3);
        // The kind is put into the record alone and the ring is left as show() set it, so the
        // redraw has to take the kind from the store.
        r.General_Filter_Kind = r.General_Filter_Kind_Code = c.kind;
        // The level has to be entered on the control of the type shown, since each type keeps a
        // level of its own.
        const int control = c.type == 4 ? band_controls(5).EQ_General_LP_HP_Level_Control
                                         : band_controls(5).EQ_General_BP_BS_Level_Control;
        ASSERT_TRUE(ui.enter_number(main_panel(), control, level));
        EXPECT_EQ(row_of(5, 3), general_curve(r, c.drawn));
        expect_marker(5, expected_marker(5, 3, c.type, {}));
        sent();
    }
}

// A group dimmed while another device showed the band switched off must not stay
// dimmed when a kind change shows it on a band that is on.
TEST_F(KindRings, ATypeMoveShowsTheNewControlsUndimmedOnABandThatIsOn)
{
    for (const Four_Way &w : four_way) {
        SCOPED_TRACE(w.name);
        // Each ring starts from a fresh store, so the states and types set for the General pass
        // cannot carry over into the FIR pass.
        reset_store();
        put_online(3);
        put_online(4);
        // A state of 1 means the band is switched off and 0 that it is on.
        band_record(2, 3).EQ_Band_State = 1;
        band_record(2, 3).EQ_Band_Filter_Type = w.bp_bs;
        band_record(2, 3).*(w.kind) = 2;
        ASSERT_TRUE(select_device(3)) << ui.why();
        // Makes sure the starting point was reached: without a dimmed group the check after the
        // move would pass for nothing.
        ASSERT_TRUE(control(id_of(2, w.bp_bs_control)).dimmed);
        band_record(2, 4).EQ_Band_State = 0;
        band_record(2, 4).EQ_Band_Filter_Type = w.lp_hp;
        // Device 4 shows the band with the LP/HP type, so the BP/BS group is not the one on view
        // when the kind is chosen.
        ASSERT_TRUE(select_device(4)) << ui.why();
        sent();

        ASSERT_TRUE(ui.choose(main_panel(), id_of(2, w.ring), 3)) << ui.why();
        EXPECT_FALSE(control(id_of(2, w.bp_bs_control)).dimmed);
        // Entering a value goes beyond reading the dimmed flag: the control must accept input and
        // its handler must send it.
        ASSERT_TRUE(ui.enter_number(main_panel(), id_of(2, w.bp_bs_control), 4.5)) << ui.why();
        const frames out = sent();
        ASSERT_EQ(out.size(), 3u);   // the type, the kind, the Q
        // The Q goes out in hundredths: 4.5 becomes 450.
        EXPECT_EQ(out[2].code, 450u);
    }
}

}  // namespace
