// The low-cut and high-cut editor as a user drives it on the loaded panel, with
// the frames checked as the processor reads them.
#include <gtest/gtest.h>

#include "Crossover_Response.h"
#include "Response_Curves.h"
#include "blocks_fixture.h"

namespace {

using namespace vx46r::testing;
using vx46r::uitest::choose;
using vx46r::uitest::click;
using vx46r::uitest::drag_slider;
using vx46r::uitest::enter_number;

// What differs between the two halves, as the tests see it.
struct Half {
    const char *name;
    int button, ring, slider, numeric, decoration;
    // Parameter ids expected in the sent frames: 4, 5 and 6 for the low cut, 7, 8 and 9 for the
    // high cut.
    uint32_t state_id, type_id, freq_id;
    // The cursor is a key counted from 1 and the colour entry an index counted from 0, so they
    // differ by one: 1 and 0, or 12 and 11.
    int cursor, colour_entry;
    // The cursor's resting frequency in hertz while the half is off. It equals the factory corner,
    // so a first switch-on leaves the cursor where it was.
    double off_x;
    // Pointers to members let one test body read either half's fields, as in
    // LC_HC_Filter_Parameter_Table[5].*h.freq.
    uint32_t LC_HC_Filter_Parameter::*state;
    double LC_HC_Filter_Parameter::*freq;
    uint32_t LC_HC_Filter_Parameter::*index;
    uint32_t LC_HC_Filter_Parameter::*type_code;
};

// The order matters: the test without an online device takes Halves[0] as the low cut.
const Half Halves[] = {
    {"low cut", LC_Filter_State_Button, LC_Filter_Type_Ring, LC_Filter_Freq_Slider, LC_Filter_Freq_Numeric,
     LC_Filter_Decoration, 4, 5, 6, 1, 0, 20.0, &LC_HC_Filter_Parameter::LC_Filter_State,
     &LC_HC_Filter_Parameter::LC_Filter_Freq_Hz_Val, &LC_HC_Filter_Parameter::LC_Filter_Slider_Index,
     &LC_HC_Filter_Parameter::LC_Filter_Type_Code},
    {"high cut", HC_Filter_State_Button, HC_Filter_Type_Ring, HC_Filter_Freq_Slider, HC_Filter_Freq_Numeric,
     HC_Filter_Decoration, 7, 8, 9, 12, 11, 20000.0, &LC_HC_Filter_Parameter::HC_Filter_State,
     &LC_HC_Filter_Parameter::HC_Filter_Freq_Hz_Val, &LC_HC_Filter_Parameter::HC_Filter_Slider_Index,
     &LC_HC_Filter_Parameter::HC_Filter_Type_Code},
};

// Finds the half's curve by its colour, which works only while each block's colour is its own. The
// pointer leads into the live plot list, so fetch it again after any action that may redraw.
const vx46r::ui::plot *block_plot(const Half &h)
{
    for (const auto &p : main_graph(EQ_Graph).plots)
        if (p.color == EQ_Graph_Cursor_Color[h.colour_entry])
            return &p;
    // Null means the half has no curve on the graph, which is how the tests recognise a half that
    // is off.
    return nullptr;
}

// Relies on the total being the last plot in the list, and on the list never being empty: the
// total is drawn even with every block off.
const vx46r::ui::plot &total_plot() { return main_graph(EQ_Graph).plots.back(); }

// The half switched on with its corner at 640 Hz (slider position 120), the frames that
// took forgotten.
bool switch_on_at_640(const Half &h)
{
    // The button comes first because the slider is dimmed until the half is on. Position 120 is
    // 640 Hz as the axis has 24 points to the octave: 20 * 2^(120/24) = 640.
    const bool done = click(System_Main_Panel_Handle, h.button) &&
                      drag_slider(System_Main_Panel_Handle, h.slider, {120});
    // Reading the sent frames also empties the record, so the caller's next read holds only what
    // its own edits sent.
    sent_frames();
    return done;
}

TEST(CrossoverEditor, SwitchingOnAndOffSendsTheStateDimsAndDraws)
{
    for (const Half &h : Halves) {
        SCOPED_TRACE(h.name);
        run_on_device(5, true, [&] {
            ACT(click(System_Main_Panel_Handle, h.button));   // on
            // On is sent as 0x0000FFFF and off as 0xFFFF0000, the same word with its halves
            // swapped.
            EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, h.state_id, 0x0000FFFFu}}));
            for (int id : {h.ring, h.slider, h.numeric, h.decoration})
                EXPECT_FALSE(ctl(id).dimmed) << ctl(id).name;
            ASSERT_NE(block_plot(h), nullptr);
            // Butterworth 12 dB at the factory corner: -3.0103 dB there, cursor on it.
            const int corner = h.cursor == 1 ? 0 : 240;
            // The axis has 241 points: index 0 is 20 Hz and index 240 is 20000 Hz, the two factory
            // corners.
            EXPECT_NEAR(block_plot(h)->y.at(corner), -3.0103, 1e-4);
            // With the other blocks off, adding 0 dB each, the total must equal this one curve.
            EXPECT_NEAR(total_plot().y.at(corner), -3.0103, 1e-4);
            EXPECT_EQ(main_graph(EQ_Graph).cursors.at(h.cursor).x, h.off_x);

            // Moves the corner away from its factory value. Without this, the checks after
            // switch-off could not tell a cursor sent back to its resting place from an annotation
            // left at 640 Hz.
            ACT(drag_slider(System_Main_Panel_Handle, h.slider, {120}));
            sent_frames();
            ACT(click(System_Main_Panel_Handle, h.button));   // off
            EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, h.state_id, 0xFFFF0000u}}));
            for (int id : {h.ring, h.slider, h.numeric, h.decoration})
                EXPECT_TRUE(ctl(id).dimmed) << ctl(id).name;
            EXPECT_EQ(block_plot(h), nullptr);
            EXPECT_EQ(main_graph(EQ_Graph).cursors.at(h.cursor).x, h.off_x);
            EXPECT_EQ(main_graph(EQ_Graph).cursors.at(h.cursor).y, 0.0);
            // The annotation stays at the corner the curve had.
            EXPECT_EQ(main_graph(EQ_Graph).annotations.at(h.cursor).x, 640.0);
            for (double y : total_plot().y)
                EXPECT_EQ(y, 0.0);
            // The row keeps its last response for the next switch-on.
            EXPECT_NEAR(EQ_Graph_Block_Freq_Response_Y_Axis_Data[h.cursor == 1 ? 0 : 11][5][120], -3.0103, 1e-4);
        });
    }
}

TEST(CrossoverEditor, SliderAndNumericFollowEachOther)
{
    for (const Half &h : Halves) {
        SCOPED_TRACE(h.name);
        run_on_device(5, true, [&] {
            ACT(click(System_Main_Panel_Handle, h.button));
            sent_frames();

            ACT(drag_slider(System_Main_Panel_Handle, h.slider, {1}));
            EXPECT_EQ(ctl(h.numeric).number, 20.6);
            EXPECT_EQ(LC_HC_Filter_Parameter_Table[5].*h.freq, 20.6);
            // The frame carries whole hertz with the fraction cut off. Position 1 is 20 *
            // 2^(1/24), about 20.59, kept as 20.6 and sent as 20.
            EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, h.freq_id, 20}}));
            EXPECT_EQ(main_graph(EQ_Graph).cursors.at(h.cursor).x, 20.6);
            EXPECT_EQ(main_graph(EQ_Graph).annotations.at(h.cursor).x, 20.6);

            // Between two axis points: the typed value is kept, its whole hertz sent,
            // the slider put on the point below it (987.0 Hz is point 135).
            ACT(enter_number(System_Main_Panel_Handle, h.numeric, 1000.7));
            EXPECT_EQ(ctl(h.numeric).number, 1000.7);
            EXPECT_EQ(ctl(h.slider).index, 135);
            EXPECT_EQ(LC_HC_Filter_Parameter_Table[5].*h.index, 135u);
            // Rounding would give 1001, so this value also pins down the truncation.
            EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, h.freq_id, 1000}}));
            EXPECT_EQ(main_graph(EQ_Graph).cursors.at(h.cursor).x, 1000.7);

            // Both ends are accepted.
            ACT(enter_number(System_Main_Panel_Handle, h.numeric, 20000));
            ACT(enter_number(System_Main_Panel_Handle, h.numeric, 20));
            // Both entries are read in one go, which checks their order as well.
            EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, h.freq_id, 20000}, {5, h.freq_id, 20}}));
            EXPECT_EQ(ctl(h.slider).index, 0);

            // A drag sends every position it passes; the release on the last sends nothing more.
            ACT(drag_slider(System_Main_Panel_Handle, h.slider, {2, 3, 4}));
            // Positions 2 and 3 are about 21.2 and 21.8 Hz, and both go out as 21. The repeated
            // frame is expected: a new position counts as a change even when the sent number is
            // the same.
            EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, h.freq_id, 21}, {5, h.freq_id, 21},
                                                             {5, h.freq_id, 22}}));
        });
    }
}

TEST(CrossoverEditor, OutOfRangeAndUnchangedInputChangeNothing)
{
    for (const Half &h : Halves) {
        SCOPED_TRACE(h.name);
        run_on_device(5, true, [&] {
            ACT(switch_on_at_640(h));
            // Keeps the handle rather than the pointer, so it can still be compared after the
            // edits below.
            const int plot = block_plot(h)->handle;

            // Values just outside 20 to 20000, written through commit_value because the box itself
            // would not take them. The editor must put the stored 640 back.
            for (double typed : {19.9, 20000.5}) {
                commit_value(h.numeric, typed);
                EXPECT_EQ(ctl(h.numeric).number, 640.0) << typed;
            }
            // The last position is 240, so 241 is the first one past the end.
            commit_index(h.slider, 241);
            EXPECT_EQ(ctl(h.slider).index, 120);
            commit_index(h.ring, 9);
            EXPECT_EQ(ctl(h.ring).index, 0);

            ACT(choose(System_Main_Panel_Handle, h.ring, 0));   // the stored type
            ACT(drag_slider(System_Main_Panel_Handle, h.slider, {120}));
            ACT(enter_number(System_Main_Panel_Handle, h.numeric, 640.0));
            // Nothing has read the frames since the half was switched on, so this covers the
            // refused values and the unchanged ones together.
            EXPECT_TRUE(sent_frames().empty());
            EXPECT_EQ(block_plot(h)->handle, plot) << "nothing was redrawn";
            EXPECT_EQ(LC_HC_Filter_Parameter_Table[5].*h.freq, 640.0);
        });
    }
}

TEST(CrossoverEditor, TypeRingRedrawsWithTheChosenDesign)
{
    // The expected level at the corner tells the designs apart: Linkwitz-Riley halves the
    // amplitude, 20 * log10(0.5) = -6.0206 dB, Butterworth gives 20 * log10(1/sqrt(2)) = -3.0103
    // dB, and these Chebyshev designs sit at -1 dB.
    struct Choice { int type; double dB_at_fc; };
    const Choice choices[] = {
        {Linkwitz_Riley_48dB, -6.0206}, {ButterWorth_48dB, -3.0103}, {ChebyShev_24dB, -1.0000},
        {ChebyShev_48dB, -1.0000},
    };
    for (const Half &h : Halves) {
        SCOPED_TRACE(h.name);
        run_on_device(5, true, [&] {
            ACT(switch_on_at_640(h));
            // Five octaves from the 640 Hz corner, at the far end of the axis.
            const int far = h.cursor == 1 ? 0 : 240;
            // Each choice must differ from the one before it, and the first from the stored type
            // 0, because choosing the stored type again sends nothing.
            for (const Choice &c : choices) {
                SCOPED_TRACE(c.type);
                ACT(choose(System_Main_Panel_Handle, h.ring, c.type));
                EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, h.type_id, uint32_t(c.type)}}));
                EXPECT_EQ(LC_HC_Filter_Parameter_Table[5].*h.type_code, uint32_t(c.type));
                ASSERT_NE(block_plot(h), nullptr);
                EXPECT_NEAR(block_plot(h)->y.at(120), c.dB_at_fc, 1e-4);
                EXPECT_NEAR(total_plot().y.at(120), c.dB_at_fc, 1e-4);
                // Even the gentlest slope here, 24 dB per octave, gives about 120 dB over five
                // octaves, so -100 leaves some margin.
                EXPECT_LT(block_plot(h)->y.at(far), -100.0);
                EXPECT_LT(total_plot().y.at(far), -100.0);
            }
        });
    }
}

TEST(CrossoverEditor, NoDeviceOrAnOfflineOneStoresAndDrawsButSendsNothing)
{
    // Address 0 stands for no current device, and 6 is made current without being put online.
    for (uint32_t address : {0u, 6u}) {
        SCOPED_TRACE(address);
        run_on_device(address, false, [&] {
            // Device 6 belongs to this group, so the test also shows that an offline current
            // device passes nothing on to member 7.
            set_group({6, 7});
            ACT(click(System_Main_Panel_Handle, LC_Filter_State_Button));
            ACT(drag_slider(System_Main_Panel_Handle, LC_Filter_Freq_Slider, {1}));
            EXPECT_TRUE(sent_frames().empty());
            EXPECT_EQ(LC_HC_Filter_Parameter_Table[address].LC_Filter_Freq_Hz_Val, 20.6);
            EXPECT_NE(block_plot(Halves[0]), nullptr);
            // A stored state of 1 is off and 0 is on, so 1 means that member 7 was left alone.
            EXPECT_EQ(LC_HC_Filter_Parameter_Table[7].LC_Filter_State, 1u) << "no member touched";
            EXPECT_TRUE(vx46r::uitest::delays().empty());
        });
    }
}

TEST(CrossoverEditor, AGroupMemberSendsToItselfThenToEveryOtherMemberOneMillisecondApart)
{
    run_on_device(5, true, [] {
        set_group({3, 5, 7, 9});   // 3, 7 and 9 offline: sent all the same
        ACT(click(System_Main_Panel_Handle, HC_Filter_State_Button));
        ACT(drag_slider(System_Main_Panel_Handle, HC_Filter_Freq_Slider, {1}));
        // For each edit the current device comes first, then the other members in group order,
        // with 5 not repeated. Ids 7 and 9 are the high cut's state and frequency.
        const std::vector<Set_Frame> expected = {
            {5, 7, 0x0000FFFFu}, {3, 7, 0x0000FFFFu}, {7, 7, 0x0000FFFFu}, {9, 7, 0x0000FFFFu},
            {5, 9, 20}, {3, 9, 20}, {7, 9, 20}, {9, 9, 20}};
        EXPECT_EQ(sent_frames(), expected);
        // Two edits with three other members each make six pauses, given in seconds.
        EXPECT_EQ(vx46r::uitest::delays(), std::vector<double>(6, 0.001));
        // The edit is also stored in each member's own slot, both the value shown and the code
        // sent: 20.6 beside 20.
        for (uint32_t member : {3u, 7u, 9u}) {
            const LC_HC_Filter_Parameter &m = LC_HC_Filter_Parameter_Table[member];
            EXPECT_EQ(m.HC_Filter_State, 0u);
            EXPECT_EQ(m.HC_Filter_State_Code, 0x0000FFFFu);
            EXPECT_EQ(m.HC_Filter_Slider_Index, 1u);
            EXPECT_EQ(m.HC_Filter_Freq_Hz_Val, 20.6);
            EXPECT_EQ(m.HC_Filter_Freq_Code, 20u);
            EXPECT_EQ(m.HC_Filter_Type, 0u);
        }

        // Not a member: only the current device hears of it.
        set_group({3, 7});
        // The earlier frames were already read, so the one expected here comes from this drag
        // alone: position 2, about 21.2 Hz, sent as 21.
        ACT(drag_slider(System_Main_Panel_Handle, HC_Filter_Freq_Slider, {2}));
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, 9, 21}}));
    });
}

}  // namespace
