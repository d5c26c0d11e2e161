// Volume, mute, delay and polarity as a user sets them on the loaded panel, with
// the frames the processor receives.
#include <gtest/gtest.h>

#include "blocks_fixture.h"

namespace {

using namespace vx46r::testing;
using vx46r::uitest::click;
using vx46r::uitest::drag_slider;
using vx46r::uitest::enter_number;

// One row per volume control, so the same test body runs for input and output. The last three
// fields are pointers to members: slot5().*h.index reads whichever field of the slot the row
// names.
struct Level_Half {
    const char *name;
    int slider, numeric, mute;
    uint32_t volume_id, mute_id;
    uint32_t Volume_Mute_Delay_Parameter::*index;
    double Volume_Mute_Delay_Parameter::*level;
    uint32_t Volume_Mute_Delay_Parameter::*code;
};

const Level_Half Halves[] = {
    {"input", Input_Volume_Slider, Input_Volume_Numeric, Input_Mute_Button, 2, 3,
     &Volume_Mute_Delay_Parameter::Input_Volume_Slider_Index, &Volume_Mute_Delay_Parameter::Input_Volume_dB_Val,
     &Volume_Mute_Delay_Parameter::Input_Volume_Code},
    {"output", Output_Volume_Slider, Output_Volume_Numeric, Output_Mute_Button, 11, 12,
     &Volume_Mute_Delay_Parameter::Output_Volume_Slider_Index, &Volume_Mute_Delay_Parameter::Output_Volume_dB_Val,
     &Volume_Mute_Delay_Parameter::Output_Volume_Code},
};

const Volume_Mute_Delay_Parameter &slot5() { return Volume_Mute_Delay_Parameter_Table[5]; }

TEST(LevelEditor, TypedLevelsMoveTheFaderAndSendTheirCodes)
{
    struct Case { double typed; int position; uint32_t code; };
    // Codes are tenths of a dB above -90: -10 gives 80 x 10 = 800. The 0 dB case comes last
    // because the panel starts at 0 dB, where typing 0 first would change nothing and send no
    // frame.
    const Case cases[] = {{12, 0, 1020}, {-90, 500, 0}, {-10, 220, 800}, {-50, 420, 400}, {0, 120, 900}};
    for (const Level_Half &h : Halves) {
        SCOPED_TRACE(h.name);
        run_on_device(5, true, [&] {
            for (const Case &c : cases) {
                ACT(enter_number(System_Main_Panel_Handle, h.numeric, c.typed));
                EXPECT_EQ(ctl(h.slider).index, c.position) << c.typed;
                EXPECT_EQ(ctl(h.numeric).number, c.typed);
                EXPECT_EQ(slot5().*h.index, uint32_t(c.position));
                EXPECT_EQ(slot5().*h.code, c.code);
                EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, h.volume_id, c.code}})) << c.typed;
            }
        });
    }
}

TEST(LevelEditor, FaderPositionsShowTheirLevels)
{
    struct Case { int position; double level; uint32_t code; };
    // The fader has three step sizes: 0.1 dB down to position 220 (-10 dB), 0.2 dB down to 420
    // (-50 dB), then 0.5 dB down to 500 (-90 dB). Positions 221 and 421 are the first after each
    // change, giving -10.2 and -50.5. Position 120, where the fader starts, again comes last.
    const Case cases[] = {{0, 12.0, 1020}, {221, -10.2, 798}, {421, -50.5, 395}, {500, -90.0, 0}, {120, 0.0, 900}};
    for (const Level_Half &h : Halves) {
        SCOPED_TRACE(h.name);
        run_on_device(5, true, [&] {
            for (const Case &c : cases) {
                ACT(drag_slider(System_Main_Panel_Handle, h.slider, {c.position}));
                // The level is worked out from the position in floating point, so it is compared
                // with a tolerance; the code is a whole number and must match exactly.
                EXPECT_NEAR(ctl(h.numeric).number, c.level, 1e-12) << c.position;
                EXPECT_EQ(slot5().*h.code, c.code) << c.position;
                EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, h.volume_id, c.code}})) << c.position;
            }
        });
    }
}

TEST(LevelEditor, OutOfRangeOrUnchangedSendsNothing)
{
    run_on_device(5, true, [] {
        // Stored values away from the factory's 0 make a refused entry visible: the box must
        // return to -3 or 40, not to 0 or to a limit.
        ACT(enter_number(System_Main_Panel_Handle, Input_Volume_Numeric, -3));
        ACT(enter_number(System_Main_Panel_Handle, Delay_Numeric, 40));
        // Discards the frames of the two edits above, so that the check at the end covers every
        // refused or repeated entry in between.
        sent_frames();
        // Each value is half a dB outside -90 to 12. Four times as much, -362 and 50, is then
        // entered through the box itself.
        for (double typed : {-90.5, 12.5}) {
            commit_value(Input_Volume_Numeric, typed);
            EXPECT_EQ(ctl(Input_Volume_Numeric).number, -3.0) << typed;
            // Typed by the user into the box itself: the same, the box never holds its limit.
            ACT(enter_number(System_Main_Panel_Handle, Input_Volume_Numeric, typed * 4));
            EXPECT_EQ(ctl(Input_Volume_Numeric).number, -3.0) << typed * 4;
        }
        // 500 is the last position; one beyond it puts the fader back to 120.
        commit_index(Output_Volume_Slider, 501);
        EXPECT_EQ(ctl(Output_Volume_Slider).index, 120);
        for (double typed : {-1.0, 101.0}) {
            commit_value(Delay_Numeric, typed);
            EXPECT_EQ(ctl(Delay_Numeric).number, 40.0) << typed;
        }
        // From here on the entries repeat what is already stored, which counts as no change and
        // sends nothing.
        ACT(enter_number(System_Main_Panel_Handle, Input_Volume_Numeric, -3));
        ACT(drag_slider(System_Main_Panel_Handle, Output_Volume_Slider, {120}));
        ACT(enter_number(System_Main_Panel_Handle, Delay_Numeric, 40));
        // A mute that is already off is treated like an unchanged number. The polarity toggle
        // differs: it sends even when its state stays the same.
        commit_value(Input_Mute_Button, 0);
        EXPECT_TRUE(sent_frames().empty());
        EXPECT_EQ(slot5().Input_Volume_dB_Val, -3.0);
        EXPECT_EQ(slot5().Delay_Val, 40.0);
    });
}

TEST(LevelEditor, DelayAndMutesSendTheirCodes)
{
    run_on_device(5, true, [] {
        // A fraction reaches the editor only from the program (the box takes whole
        // numbers as typed); its code drops it.
        commit_value(Delay_Numeric, 12.7);
        // The stored delay keeps the fraction although the code sent below is 12.
        EXPECT_EQ(slot5().Delay_Val, 12.7);
        ACT(click(System_Main_Panel_Handle, Input_Mute_Button));
        ACT(click(System_Main_Panel_Handle, Output_Mute_Button));
        ACT(click(System_Main_Panel_Handle, Output_Mute_Button));
        // On is sent as 0xFFFF0000 and off as 0x0000FFFF. The output mute is clicked twice, so it
        // appears with both codes and ends at 0.
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{
                                     {5, 10, 12}, {5, 3, 0xFFFF0000u}, {5, 12, 0xFFFF0000u}, {5, 12, 0x0000FFFFu}}));
        EXPECT_EQ(slot5().Input_Mute, 1u);
        EXPECT_EQ(slot5().Input_Mute_Code, 0xFFFF0000u);
        EXPECT_EQ(slot5().Output_Mute, 0u);
    });
}

TEST(LevelEditor, PolarityFlipsFromEitherControlAndSendsOnEveryEvent)
{
    run_on_device(5, true, [] {
        const int picture = Output_Polarity_Picture_Button;
        ACT(click(System_Main_Panel_Handle, picture));
        EXPECT_EQ(slot5().Output_Polarity, 1u);
        // Picture and toggle show one stored state, so an edit through either must update the
        // other.
        EXPECT_EQ(ctl(Output_Polarity_Toggle).on, 1);
        EXPECT_EQ(ctl(picture).image, "ICO\\Output Negative.ico");
        ACT(click(System_Main_Panel_Handle, picture));
        EXPECT_EQ(slot5().Output_Polarity, 0u);
        EXPECT_EQ(ctl(Output_Polarity_Toggle).on, 0);
        EXPECT_EQ(ctl(picture).image, "ICO\\Output Positive.ico");
        // Polarity uses the same pair of codes as the mutes: 0xFFFF0000 for negative, 0x0000FFFF
        // for positive.
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, 662, 0xFFFF0000u}, {5, 662, 0x0000FFFFu}}));

        ACT(click(System_Main_Panel_Handle, Output_Polarity_Toggle));
        EXPECT_EQ(ctl(picture).image, "ICO\\Output Negative.ico");
        EXPECT_EQ(slot5().Output_Polarity_Code, 0xFFFF0000u);
        commit_value(Output_Polarity_Toggle, 1);   // the same state again: sent again
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, 662, 0xFFFF0000u}, {5, 662, 0xFFFF0000u}}));
    });
}

TEST(LevelEditor, GroupCopyAndOfflineDevices)
{
    run_on_device(5, true, [] {
        // The edited device stands in the middle of the group on purpose of the order check: its
        // own frame still goes out first, and the others follow in group order, 9 then 2.
        set_group({9, 5, 2});
        ACT(drag_slider(System_Main_Panel_Handle, Output_Volume_Slider, {221}));
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, 11, 798}, {9, 11, 798}, {2, 11, 798}}));
        // Three frames, two waits: one for each member besides the edited device.
        EXPECT_EQ(vx46r::uitest::delays(), std::vector<double>(2, 0.001));
        // Members receive position, level and code together, so that selecting one of them later
        // shows a fader and a number that agree.
        for (uint32_t member : {9u, 2u}) {
            EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[member].Output_Volume_Slider_Index, 221u);
            EXPECT_NEAR(Volume_Mute_Delay_Parameter_Table[member].Output_Volume_dB_Val, -10.2, 1e-12);
            EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[member].Output_Volume_Code, 798u);
        }
        ACT(click(System_Main_Panel_Handle, Output_Polarity_Picture_Button));
        EXPECT_EQ(sent_frames(), (std::vector<Set_Frame>{{5, 662, 0xFFFF0000u}, {9, 662, 0xFFFF0000u},
                                                         {2, 662, 0xFFFF0000u}}));
        EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[2].Output_Polarity, 1u);
    });
    run_on_device(4, false, [] {
        // Device 9 is in the group here too, but with the edited device offline the change stays
        // in slot 4 and is not copied.
        set_group({4, 9});
        ACT(enter_number(System_Main_Panel_Handle, Input_Volume_Numeric, -50));
        ACT(click(System_Main_Panel_Handle, Output_Polarity_Picture_Button));
        EXPECT_TRUE(sent_frames().empty());
        // (-50 + 90) x 10 = 400: the code is kept up to date even though no frame carries it.
        EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[4].Input_Volume_Code, 400u);
        EXPECT_EQ(ctl(Input_Volume_Slider).index, 420);
        EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[9].Input_Volume_Code, 900u) << "no member touched";
        // Device 9 was sent a polarity change in the run above, so this 0 also depends on the
        // second run starting from factory values.
        EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[9].Output_Polarity, 0u);
    });
}

}  // namespace
