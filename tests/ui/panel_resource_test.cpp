// The panel resource against what the program expects of it: every named control
// with its kind and callback, the ten band strips, the slider scales the editors
// index by, the graph cursors, and a layout that fits the smallest screen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Compressor_Noise_Process.h"
#include "EQ_Filter_Type_Parameters.h"
#include "Freq_Response.h"
#include "Volume_Delay_Process.h"
#include "VX46R_uir.h"
#include "temp_files.h"
#include "ui_test.h"
#include "uir_parse.h"

namespace {

namespace uir = vx46r::uir;

// Checks VX46R.uir in two ways: the parsed document is read directly for names, kinds, callbacks,
// ids, scales and geometry, and LoadPanel is run on the file or on edited copies to see what it
// accepts and refuses. The document is parsed once, on the first call, and the lookup helpers hand
// out references and pointers into that static object. Names that repeat across the ten bands or
// the 32 reset rows are told apart by a zero-based instance index. The expected values are mostly
// written out in the tests, so a change to the resource usually has to be made here too.
const uir::document &resource()
{
    // The link /proc/self/exe leads to the running binary, so the file beside it is found whatever
    // the working directory is.
    static const uir::document doc = uir::parse_file(
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "VX46R.uir").string());
    return doc;
}

// Throws instead of returning null, so callers can use the reference at once. GoogleTest reports
// the exception as a failure of the test that asked.
const uir::panel &panel(int resource_number)
{
    const uir::panel *p = resource().find_panel(resource_number);
    if (!p)
        throw std::runtime_error("no panel " + std::to_string(resource_number));
    return *p;
}

// Name and instance index must both match. The default of -1 finds controls outside the repeated
// strips, so a band control asked for without its row gives null, and so does an unknown name.
const uir::control *find(const uir::panel &p, const std::string &name, int instance = -1)
{
    for (const uir::control &c : p.controls)
        if (c.name == name && c.instance_index == instance)
            return &c;
    return nullptr;
}

// One row of an expected list. The pointers refer to string literals, so rows can be copied into a
// vector without any ownership.
struct Named {
    const char *name;
    const char *kind;
    const char *callback;   // "" for none
};

// Checks the listed controls and nothing else: a control the list does not name goes unreported.
// The callback is compared even when it is expected to be empty, so a display that gains a
// callback fails too.
void expect_controls(int resource_number, const std::vector<Named> &controls)
{
    const uir::panel &p = panel(resource_number);
    for (const Named &n : controls) {
        const uir::control *c = find(p, n.name);
        // A fatal assertion returns from this helper, not from the test that called it. The rest
        // of the list is skipped, and the null pointer is never dereferenced.
        ASSERT_TRUE(c) << p.name << " lacks " << n.name;
        EXPECT_EQ(c->kind, n.kind) << n.name;
        EXPECT_EQ(c->attrs.text("callback"), n.callback) << n.name;
    }
}

TEST(PanelResource, EveryPanelLoadsWithEveryCallbackBound)
{
    vx46r::uitest::session session;
    // The three panels are loaded one after another in the same session, and a failure does not
    // stop the loop, so one run reports every panel that is refused.
    for (int resource_number : {System_Main_Panel, Device_Connect_Panel, Device_Group_Reset_Panel})
        EXPECT_GT(LoadPanel(0, "VX46R.uir", resource_number), 0)
            << resource_number << ": " << vx46r::uitest::last_load_error();
}

// A file edited after the build (uirgen not run again) must not load as if it still
// matched the constants: a panel that lacks a control the program acts on would
// otherwise come up and leave, say, a search that never ends.
TEST(PanelResource, AFileThatDriftedFromTheBuildIsRefusedNamingWhatDiffers)
{
    std::ifstream in(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "VX46R.uir", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration. The text stays unchanged, and each case edits its own copy.
    const std::string real((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each case makes one edit to the real file and expects the load to be refused with a message
    // that says what differs. Deleting the -45.0 dB entry, for instance, moves -45.2 dB into
    // position 395, so the message must give the count, 500 against 501, as well as the wrong
    // value at that position.
    const struct {
        const char *what;
        // The first occurrence in the file is the one edited. Only the matched text is replaced,
        // so whatever follows it on the line stays.
        const char *line_with;     // the one line edited
        const char *replaced_by;   // nullptr: the line deleted
        // The panel to load, by the number the program was built with. In the case that moves the
        // group-reset panel to resource 4, the load still asks for 2, and the message has to give
        // both numbers.
        int resource;
        // Fragments that must all occur in the error text, in any order. Wording between them is
        // free to change.
        std::vector<std::string> message_names;
    } cases[] = {
        {"missing control", "timer Device_Serach_Connect_Timer id=16", nullptr, Device_Connect_Panel,
         {"Device_Connect_Panel", "lacks control Device_Serach_Connect_Timer"}},
        {"other kind", "led Device_Sync_LED_1 id=50", "decoration Device_Sync_LED_1 id=50", Device_Connect_Panel,
         {"control Device_Sync_LED_1 is a decoration", "led id 50"}},
        {"other id", "timer Device_Serach_Connect_Timer id=16", "timer Device_Serach_Connect_Timer id=62",
         Device_Connect_Panel, {"control Device_Serach_Connect_Timer has id 62", "timer id 16"}},
        {"missing menu item", "item Menu_Exit id=6", nullptr, System_Main_Panel,
         {"System_Main_Panel", "lacks menu item Menu_Exit", "menu item id 6"}},
        {"a band strip moved to other ids", "instance EQ_Band id_base=9000", "instance EQ_Band id_base=9500",
         System_Main_Panel, {"control EQ_Band_Frame of EQ_Band 10 has id 10496", "decoration id 9996"}},
        {"panel under another resource", "panel Device_Group_Reset_Panel resource=2",
         "panel Device_Group_Reset_Panel resource=4", Device_Group_Reset_Panel,
         {"panel Device_Group_Reset_Panel has resource 4", "built with 2"}},
        // What a control holds: every later entry of a shorter ring or slider would
        // store the code of the one next to it.
        {"a filter-type entry gone", "        item \"Peaking\"", nullptr, System_Main_Panel,
         {"System_Main_Panel", "control EQ_Filter_Type_Ring of EQ_Band 1 has 12 items", "built with 13 items"}},
        {"a volume position gone", "item \"-45.0 dB\" value=-45.0", nullptr, System_Main_Panel,
         {"control Input_Volume_Slider has 500 items", "built with 501 items",
          "item 395 \"-45.2 dB\" has value -45.2 (the program was built with -45)"}},
        {"a ring entry's value changed", "item \"Linkwitz-Riley 24 dB/oct\"",
         "item \"Linkwitz-Riley 24 dB/oct\" value=9", System_Main_Panel,
         {"control LC_Filter_Type_Ring, item 7 \"Linkwitz-Riley 24 dB/oct\" has value 9",
          "the program was built with 7"}},
        // A value that differs in its last digits is shown with them.
        {"a volume position a hair off", "item \"+11.9 dB\" value=11.9", "item \"+11.9 dB\" value=11.90000000000001",
         System_Main_Panel,
         {"control Input_Volume_Slider, item 1 \"+11.9 dB\" has value 11.90000000000001 (the program was built with 11.9)"}},
        {"a graph cursor gone", "cursor 1 color=0xE6194B", nullptr, System_Main_Panel,
         {"control EQ_Graph lacks cursor 1", "built with 12 cursors"}},
        // 1e1 is cursor 10 again, not cursor 1.
        {"a graph cursor written as another's number", "cursor 1 color=0xE6194B", "cursor 1e1 color=0xE6194B",
         System_Main_Panel, {"control EQ_Graph lacks cursor 1", "built with 12 cursors"}},
        {"a graph annotation gone", "annotation 3 text=\"Comp\"", nullptr, System_Main_Panel,
         {"control Compressor_Noise_Graph lacks annotation 3", "built with 4 annotations"}},
        {"a device-list entry gone", "item \"Device 32#\"", nullptr, System_Main_Panel,
         {"control Device_List has 32 items", "built with 33 items"}},
        {"a FIR table row short", "rows=10 columns=1", "rows=9 columns=1", System_Main_Panel,
         {"control FIR_Coefficient_Table of EQ_Band 1 has 9 rows", "built with 10 rows"}},
    };
    for (const auto &c : cases) {
        const std::size_t at = real.find(c.line_with);
        // Without a match the case would load an unedited file and prove nothing. The fatal
        // assertion ends the whole test, so the cases after it do not run.
        ASSERT_NE(at, std::string::npos) << c.what;
        std::string edited = real;
        // A null replacement deletes the whole line with its line end. With newlines at offsets
        // 100 and 140 around the match, 40 characters go from 101 on, the last being the newline
        // at 140. On the first line of the file rfind gives npos, and the unsigned arithmetic
        // wraps to start 0 and a length that still takes in the newline.
        if (c.replaced_by)
            edited.replace(at, std::string(c.line_with).size(), c.replaced_by);
        else
            edited.erase(edited.rfind('\n', at) + 1, edited.find('\n', at) - edited.rfind('\n', at));
        // The directory and the session are made anew for each case, so the panel count checked at
        // the end of the loop speaks of this load alone.
        vx46r::testing::temp_dir dir;
        const std::string file = dir.write("VX46R.uir", edited);
        vx46r::uitest::session session;
        // A refusal is a negative result, so a return of 0 would fail here as well.
        EXPECT_LT(LoadPanel(0, file.c_str(), c.resource), 0) << c.what;
        for (const std::string &name : c.message_names)
            EXPECT_NE(vx46r::uitest::last_load_error().find(name), std::string::npos)
                << c.what << ": '" << vx46r::uitest::last_load_error() << "' lacks " << name;
        EXPECT_TRUE(vx46r::uitest::panels().empty()) << c.what << ": a refused file left a panel";
    }
}

// Labels, texts and tips are the layout's, so a translated file still loads and shows
// its own words.
TEST(PanelResource, AFileWithOtherLabelsLoads)
{
    std::ifstream in(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "VX46R.uir", std::ios::binary);
    std::string edited((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Unlike the drift cases, these edits are gathered in one text and loaded together. They
    // change quoted words only: the volume entry gets a decimal comma in its label but keeps
    // value=-45.0.
    const struct {
        const char *text;
        const char *replaced_by;
    } edits[] = {
        {"item \"Peaking\"", "item \"Glocke\""},
        {"item \"-45.0 dB\" value=-45.0", "item \"-45,0 dB\" value=-45.0"},
        {"annotation 3 text=\"Comp\"", "annotation 3 text=\"Kompr.\""},
        {"item \"Device 32#\"", "item \"Gerät 32#\""},
        {"column \"Coef\"", "column \"Koeff.\""},
        {"tip=\"Filter type of EQ band {n}\"", "tip=\"Filtertyp von EQ-Band {n}\""},
    };
    for (const auto &e : edits) {
        const std::size_t at = edited.find(e.text);
        // An edit that finds nothing would let the test pass without trying that kind of text, so
        // it stops here.
        ASSERT_NE(at, std::string::npos) << e.text;
        // The length is counted in bytes, as are the offsets from find, so a replacement with a
        // non-ASCII letter does not disturb the edits after it.
        edited.replace(at, std::string(e.text).size(), e.replaced_by);
    }
    vx46r::testing::temp_dir dir;
    const std::string file = dir.write("VX46R.uir", edited);
    vx46r::uitest::session session;
    const int main = LoadPanel(0, file.c_str(), System_Main_Panel);
    ASSERT_GT(main, 0) << vx46r::uitest::last_load_error();
    const int ring = EQ_Band_Control_Table[0].EQ_Filter_Type_Ring;
    // Counting from 0, item 2 of the type ring is the peaking entry and item 395 of the volume
    // slider is -45.0 dB. The at() calls throw on a short list, which fails the test instead of
    // reading past the end.
    EXPECT_EQ(vx46r::uitest::control(main, ring).items.at(2).label, "Glocke");
    EXPECT_EQ(vx46r::uitest::control(main, Input_Volume_Slider).items.at(395).label, "-45,0 dB");
    EXPECT_EQ(vx46r::uitest::graph(main, Compressor_Noise_Graph).annotations.at(3).text, "Kompr.");
}

TEST(PanelResource, MainPanelHasEveryNamedControl)
{
    EXPECT_EQ(panel(System_Main_Panel).attrs.text("callback"), "System_Main_Panel_Callback_Function");
    // Controls that set the same parameter share a callback, as the input volume's slider, numeric
    // and mute button do. An empty callback marks a control that reports nothing, such as the
    // online LED.
    expect_controls(System_Main_Panel, {
        {"Device_List", "tree", "Device_List_CallBack"},
        {"Device_Online_LED", "led", ""},
        {"Device_Name_Display", "textbox", ""},
        {"Input_Volume_Slider", "slider", "Input_Volume_CallBack"},
        {"Input_Volume_Numeric", "numeric", "Input_Volume_CallBack"},
        {"Input_Mute_Button", "toggle", "Input_Volume_CallBack"},
        {"Output_Volume_Slider", "slider", "Output_Volume_CallBack"},
        {"Output_Volume_Numeric", "numeric", "Output_Volume_CallBack"},
        {"Output_Mute_Button", "toggle", "Output_Volume_CallBack"},
        {"Delay_Numeric", "numeric", "Delay_Parameter_CallBack"},
        {"Output_Polarity_Toggle", "toggle", "Delay_Parameter_CallBack"},
        {"Output_Polarity_Picture_Button", "picturebutton", "Delay_Parameter_CallBack"},
        {"LC_Filter_State_Button", "toggle", "LC_Filter_Parameter_CallBack"},
        {"LC_Filter_Type_Ring", "ring", "LC_Filter_Parameter_CallBack"},
        {"LC_Filter_Freq_Slider", "slider", "LC_Filter_Parameter_CallBack"},
        {"LC_Filter_Freq_Numeric", "numeric", "LC_Filter_Parameter_CallBack"},
        {"LC_Filter_Decoration", "decoration", ""},
        {"HC_Filter_State_Button", "toggle", "HC_Filter_Parameter_CallBack"},
        {"HC_Filter_Type_Ring", "ring", "HC_Filter_Parameter_CallBack"},
        {"HC_Filter_Freq_Slider", "slider", "HC_Filter_Parameter_CallBack"},
        {"HC_Filter_Freq_Numeric", "numeric", "HC_Filter_Parameter_CallBack"},
        {"HC_Filter_Decoration", "decoration", ""},
        {"Level_Offset_Numeric", "numeric", "Compressor_Noise_Parameter_CallBack"},
        {"Noise_Gate_Threshold_Numeric", "numeric", "Compressor_Noise_Parameter_CallBack"},
        {"Noise_Gate_Ratio_Slider", "slider", "Compressor_Noise_Parameter_CallBack"},
        {"Noise_Gate_Ratio_Numeric", "numeric", "Compressor_Noise_Parameter_CallBack"},
        {"Compressor_Threshold_Numeric", "numeric", "Compressor_Noise_Parameter_CallBack"},
        {"Compressor_Ratio_Slider", "slider", "Compressor_Noise_Parameter_CallBack"},
        {"Compressor_Ratio_Numeric", "numeric", "Compressor_Noise_Parameter_CallBack"},
        {"Knee_Numeric", "numeric", "Compressor_Noise_Parameter_CallBack"},
        {"Time_Value_1_Numeric", "numeric", "Compressor_Noise_Parameter_CallBack"},
        {"Time_Value_2_Numeric", "numeric", "Compressor_Noise_Parameter_CallBack"},
        {"Time_Value_3_Numeric", "numeric", "Compressor_Noise_Parameter_CallBack"},
        {"Compressor_Noise_Graph", "graph", "Compressor_Noise_Graph_CallBack"},
        {"EQ_Graph", "graph", "EQ_Graph_CallBack"},
    });
}

TEST(PanelResource, MenuBarHasEveryItemOfTheDispatch)
{
    const uir::panel &p = panel(System_Main_Panel);
    // Must be fatal, because the lines below dereference the menu bar.
    ASSERT_TRUE(p.menubar);
    EXPECT_EQ(p.menubar->name, "Main_Menu_Bar");
    std::map<int, std::string> items;
    std::set<int> separators;
    // Items are gathered by id across the menus, so moving an item to another menu under the same
    // id and name does not fail this test.
    for (const uir::menu &m : p.menubar->menus)
        for (const uir::menu_item &i : m.items) {
            if (i.separator)
                separators.insert(i.id);
            else
                items[i.id] = i.name;
            if (!i.separator) {
                EXPECT_EQ(i.callback, "Menu_Bar_CallBack") << i.name;
            }
        }
    const std::map<int, std::string> expected = {
        {3, "Menu_Save_All_Devices"},      {4, "Menu_Save_Device"},           {6, "Menu_Exit"},
        {8, "Menu_Search_Connect_1"},      {10, "Menu_Search_Connect_2"},     {12, "Menu_Copy_Device_Setting"},
        {13, "Menu_Paste_Device_Setting"}, {15, "Menu_Reset_All_Devices"},    {16, "Menu_Reset_Device"},
        {18, "Menu_Device_Group_Reset"},
    };
    // Comparing whole maps fails on a missing, an extra, a renamed and a renumbered item alike.
    // Ids between the expected ones, such as 5 or 7, must not belong to a named item.
    EXPECT_EQ(items, expected);
}

TEST(PanelResource, DeviceListHoldsNoDeviceAndThirtyTwoAddresses)
{
    const uir::control *tree = find(panel(System_Main_Panel), "Device_List");
    ASSERT_TRUE(tree);
    // Entry 0 is the one for no device, which makes the entry index equal to the address: entry 32
    // is "Device 32#". The size is a fatal check because the loop indexes up to 32.
    ASSERT_EQ(tree->entries.size(), 33u);
    for (int k = 1; k <= 32; ++k)
        EXPECT_EQ(tree->entries[k].argument, "Device " + std::to_string(k) + "#");
}

// ---- the ten band strips ------------------------------------------------------

// Band-strip roles with their kinds, and the ring entry whose handler they call
// (-1: a decoration, which calls nothing).
struct Role {
    const char *name;
    // Empty for a decoration, where the test accepts two kinds instead of one.
    const char *kind;
    int handler;
};

// The handler number is the position in the filter-type ring, not the group's index. One ring
// entry can cover two groups: the LP/HP and BP/BS controls of the General type both call handler
// 4, and both halves of the General FIR type call 11. Shared rings are listed once.
const std::vector<Role> &band_roles()
{
    static const std::vector<Role> roles = {
        {"EQ_All_Pass_Gain_Control", "numeric", 0}, {"EQ_All_Pass_Freq_Control", "numeric", 0},
        {"EQ_All_Pass_Q_Control", "numeric", 0}, {"EQ_All_Pass_Q_Mirror_Control", "numeric", 0},
        {"EQ_All_Pass_Decoration_1", "", -1}, {"EQ_All_Pass_Decoration_2", "", -1},
        {"EQ_Parametric_Gain_Control", "numeric", 1}, {"EQ_Parametric_Freq_Control", "numeric", 1},
        {"EQ_Parametric_Q_Control", "numeric", 1}, {"EQ_Parametric_Level_Control", "numeric", 1},
        {"EQ_Parametric_Decoration_1", "", -1}, {"EQ_Parametric_Decoration_2", "", -1},
        {"EQ_Parametric_Decoration_3", "", -1},
        {"EQ_Peaking_Gain_Control", "numeric", 2}, {"EQ_Peaking_Freq_Control", "numeric", 2},
        {"EQ_Peaking_Q_Control", "numeric", 2}, {"EQ_Peaking_Level_Control", "numeric", 2},
        {"EQ_Peaking_Decoration_1", "", -1}, {"EQ_Peaking_Decoration_2", "", -1},
        {"EQ_Peaking_Decoration_3", "", -1},
        {"EQ_Shelf_Kind_Ring", "ring", 3}, {"EQ_Shelf_Gain_Control", "numeric", 3},
        {"EQ_Shelf_Freq_Control", "numeric", 3}, {"EQ_Shelf_Slope_Control", "numeric", 3},
        {"EQ_Shelf_Level_Control", "numeric", 3}, {"EQ_Shelf_Decoration_1", "", -1},
        {"EQ_Shelf_Decoration_2", "", -1}, {"EQ_Shelf_Decoration_3", "", -1},
        {"EQ_General_Filter_Kind_Ring", "ring", 4}, {"EQ_General_LP_HP_Freq_Control", "numeric", 4},
        {"EQ_General_LP_HP_Q_Control", "numeric", 4}, {"EQ_General_LP_HP_Level_Control", "numeric", 4},
        {"EQ_General_LP_HP_Decoration_1", "", -1}, {"EQ_General_LP_HP_Decoration_2", "", -1},
        {"EQ_General_BP_BS_Freq_Control", "numeric", 4}, {"EQ_General_BP_BS_Q_Control", "numeric", 4},
        {"EQ_General_BP_BS_Level_Control", "numeric", 4}, {"EQ_General_BP_BS_Decoration_1", "", -1},
        {"EQ_General_BP_BS_Decoration_2", "", -1}, {"EQ_General_BP_BS_Decoration_3", "", -1},
        {"EQ_ButterWorth_Pass_Kind_Ring", "ring", 5}, {"EQ_ButterWorth_Freq_Control", "numeric", 5},
        {"EQ_ButterWorth_Level_Control", "numeric", 5}, {"EQ_ButterWorth_Decoration_1", "", -1},
        {"EQ_ButterWorth_Decoration_2", "", -1},
        {"EQ_Bessel_Pass_Kind_Ring", "ring", 6}, {"EQ_Bessel_Freq_Control", "numeric", 6},
        {"EQ_Bessel_Level_Control", "numeric", 6}, {"EQ_Bessel_Decoration_1", "", -1},
        {"EQ_Bessel_Decoration_2", "", -1},
        {"EQ_ChebyShev_Pass_Kind_Ring", "ring", 7}, {"EQ_ChebyShev_Freq_Control", "numeric", 7},
        {"EQ_ChebyShev_Ripple_Control", "numeric", 7}, {"EQ_ChebyShev_Level_Control", "numeric", 7},
        {"EQ_ChebyShev_Decoration_1", "", -1}, {"EQ_ChebyShev_Decoration_2", "", -1},
        {"EQ_Tone_Low_Gain_Control", "numeric", 8}, {"EQ_Tone_Low_Freq_Control", "numeric", 8},
        {"EQ_Tone_High_Gain_Control", "numeric", 8}, {"EQ_Tone_High_Freq_Control", "numeric", 8},
        {"EQ_Tone_Decoration_1", "", -1}, {"EQ_Tone_Decoration_2", "", -1},
        {"EQ_IIR_B0_Control", "numeric", 9}, {"EQ_IIR_B1_Control", "numeric", 9},
        {"EQ_IIR_B2_Control", "numeric", 9}, {"EQ_IIR_A1_Control", "numeric", 9},
        {"EQ_IIR_A2_Control", "numeric", 9},
        {"EQ_Notch_Freq_Control", "numeric", 10}, {"EQ_Notch_Q_Control", "numeric", 10},
        {"EQ_Notch_Level_Control", "numeric", 10}, {"EQ_Notch_Decoration_1", "", -1},
        {"EQ_Notch_Decoration_2", "", -1},
        {"EQ_FIR_Filter_Kind_Ring", "ring", 11}, {"EQ_FIR_Option_Ring", "ring", 11},
        {"EQ_General_FIR_LP_HP_Freq_Control", "numeric", 11}, {"EQ_General_FIR_LP_HP_Level_Control", "numeric", 11},
        {"EQ_General_FIR_LP_HP_Decoration_1", "", -1}, {"EQ_General_FIR_LP_HP_Decoration_2", "", -1},
        {"EQ_General_FIR_LP_HP_Decoration_3", "", -1},
        {"EQ_General_FIR_BP_BS_Freq_Control", "numeric", 11}, {"EQ_General_FIR_BP_BS_Level_Control", "numeric", 11},
        {"EQ_General_FIR_BP_BS_Q_Control", "numeric", 11}, {"EQ_General_FIR_BP_BS_Decoration_1", "", -1},
        {"EQ_General_FIR_BP_BS_Decoration_2", "", -1}, {"EQ_General_FIR_BP_BS_Decoration_3", "", -1},
        {"EQ_General_FIR_BP_BS_Decoration_4", "", -1},
        {"FIR_Coefficient_Table", "table", 12},
    };
    return roles;
}

TEST(BandStrips, EachOfTenBandsHasAllNinetyControlsBoundToItsOwnHandlers)
{
    // These 87 roles and the three fixed controls below make the ninety of the test's name. The
    // count guards the list itself: a role dropped from it would otherwise just go unchecked.
    ASSERT_EQ(band_roles().size(), 87u);
    const uir::panel &p = panel(System_Main_Panel);
    for (int band = 1; band <= 10; ++band) {
        const int row = band - 1;
        const std::string n = std::to_string(band);
        // Here the callback is only the part after the band's prefix, since the prefix changes
        // with the band.
        struct Fixed { const char *name, *kind, *callback; };
        for (Fixed f : {Fixed{"EQ_Active_Button", "toggle", "_Active_Button_CallBack"},
                        Fixed{"EQ_Filter_Type_Ring", "ring", "_Filter_Type_CallBack"},
                        Fixed{"EQ_Filter_Type_Icon", "picture", ""}}) {
            const uir::control *c = find(p, f.name, row);
            // Fatal, so the first missing control ends the test for the remaining bands too.
            ASSERT_TRUE(c) << "band " << band << " lacks " << f.name;
            EXPECT_EQ(c->kind, f.kind);
            // A non-empty suffix gets the band's prefix: for band 7 the button must call
            // EQ7_Active_Button_CallBack. The picture has an empty suffix and must have no
            // callback at all, not a bare "EQ7".
            EXPECT_EQ(c->attrs.text("callback"), *f.callback ? "EQ" + n + f.callback : "") << f.name;
        }
        // The visibility check at the end of this loop reads a missing attribute as visible, so
        // each control has to be marked hidden in the resource explicitly.
        for (const Role &r : band_roles()) {
            const uir::control *c = find(p, r.name, row);
            ASSERT_TRUE(c) << "band " << band << " lacks " << r.name;
            // A decoration may be a drawn shape or a text, so the kind left empty in the role list
            // is not compared.
            if (r.handler < 0) {
                EXPECT_TRUE(c->kind == "decoration" || c->kind == "textmsg") << r.name << ": " << c->kind;
                EXPECT_EQ(c->attrs.text("callback"), "") << r.name;
            } else {
                EXPECT_EQ(c->kind, r.kind) << r.name;
                // Band number and handler number both go into the name: EQ_Notch_Q_Control of band
                // 7, with handler 10, must call EQ7_FT10_Parameter_CallBack. A strip wired to its
                // neighbour's handlers fails here.
                EXPECT_EQ(c->attrs.text("callback"), "EQ" + n + "_FT" + std::to_string(r.handler) + "_Parameter_CallBack")
                    << "band " << band << " " << r.name;
            }
            // The editors show one group at a time, so nothing starts visible.
            EXPECT_FALSE(c->attrs.flag("visible", true)) << "band " << band << " " << r.name;
        }
    }
}

TEST(BandStrips, RingsListTheirEntriesInTheOrderTheEditorsMapThem)
{
    // The position of an entry carries its meaning, so the order matters as much as the words.
    // Shelf, for example, stands at 3 and General FIR at 11, the same numbers the parameter
    // handlers are named by.
    struct Ring { const char *name; std::vector<std::string> entries; };
    const Ring rings[] = {
        {"EQ_Filter_Type_Ring", {"All Pass", "Parametric", "Peaking", "Shelf", "General", "Butterworth", "Bessel",
                                 "Chebyshev", "Tone Control", "IIR Biquad", "Notch", "General FIR", "FIR Table"}},
        {"EQ_Shelf_Kind_Ring", {"Low", "High"}},
        {"EQ_General_Filter_Kind_Ring", {"LP", "HP", "BP", "BS"}},
        {"EQ_ButterWorth_Pass_Kind_Ring", {"LP", "HP"}},
        {"EQ_Bessel_Pass_Kind_Ring", {"LP", "HP"}},
        {"EQ_ChebyShev_Pass_Kind_Ring", {"LP", "HP"}},
        {"EQ_FIR_Filter_Kind_Ring", {"LP", "HP", "BP", "BS"}},
    };
    for (const Ring &r : rings) {
        // Instance 9 is band 10. The entries are compared on this one strip, while the option ring
        // and the coefficient table below are looked at on band 1.
        const uir::control *c = find(panel(System_Main_Panel), r.name, 9);
        ASSERT_TRUE(c) << r.name;
        std::vector<std::string> entries;
        for (const uir::entry &e : c->entries)
            entries.push_back(e.argument);
        EXPECT_EQ(entries, r.entries) << r.name;
    }
    // For this ring and the two crossover-type rings below only the number of entries is checked,
    // not their words.
    EXPECT_EQ(find(panel(System_Main_Panel), "EQ_FIR_Option_Ring", 0)->entries.size(), 4u);
    for (const char *name : {"LC_Filter_Type_Ring", "HC_Filter_Type_Ring"})
        EXPECT_EQ(find(panel(System_Main_Panel), name)->entries.size(), 9u) << name;
    const uir::control *table = find(panel(System_Main_Panel), "FIR_Coefficient_Table", 0);
    EXPECT_EQ(table->attrs.integer("rows"), 10);
    EXPECT_EQ(table->attrs.integer("columns"), 1);
}

// ---- sliders: position i is what the editors' maps say ------------------------

std::vector<double> positions(const char *slider)
{
    // The vector index is the slider position, because entries are taken in file order and none is
    // skipped. The name must be that of a main-panel control outside the band strips, since the
    // result of find is used directly.
    std::vector<double> values;
    for (const uir::entry &e : find(panel(System_Main_Panel), slider)->entries)
        values.push_back(e.attrs.number("value"));
    return values;
}

TEST(Sliders, FrequencySlidersStandOnTheResponseAxis)
{
    for (const char *name : {"LC_Filter_Freq_Slider", "HC_Filter_Freq_Slider"}) {
        const std::vector<double> values = positions(name);
        // The size must match before the loop indexes both sequences. The cast makes both sides
        // unsigned for the comparison.
        ASSERT_EQ(values.size(), size_t(Freq_Response_Point_Count)) << name;
        // EXPECT_DOUBLE_EQ allows a difference of four units in the last place, so the resource
        // has to hold the frequencies with nearly full double precision. Values rounded to a few
        // digits would fail.
        for (int i = 0; i < Freq_Response_Point_Count; ++i)
            EXPECT_DOUBLE_EQ(values[i], Freq_Response_X_Axis_Data[i]) << name << " position " << i;
    }
    // The start is given as a position on the axis, not as a frequency.
    EXPECT_EQ(find(panel(System_Main_Panel), "HC_Filter_Freq_Slider")->attrs.integer("index"), 240);
}

TEST(Sliders, VolumeAndRatioSlidersFollowTheirMaps)
{
    // Pairs a slider with the function that turns its position into a value. Start is the position
    // the slider has when the panel is loaded.
    struct Scale { const char *name; size_t count; double (*map)(uint32_t); int start; };
    const Scale scales[] = {
        {"Input_Volume_Slider", 501, dbVolume_Slider_Index_Map_to_dB_Val, 120},
        {"Output_Volume_Slider", 501, dbVolume_Slider_Index_Map_to_dB_Val, 120},
        {"Noise_Gate_Ratio_Slider", 381, dbSignal_Noise_Gate_Ratio_Index_Map_to_Ratio_Val, 0},
        {"Compressor_Ratio_Slider", 381, dbSignal_Compressor_Ratio_Index_Map_to_Ratio_Val, 0},
    };
    for (const Scale &s : scales) {
        const std::vector<double> values = positions(s.name);
        ASSERT_EQ(values.size(), s.count) << s.name;
        // The tolerance takes up rounding between a decimal written in the resource and a value
        // the map calculates. It is wider than what LoadPanel accepts: 11.90000000000001 in place
        // of 11.9 is off by about 1e-14 and would pass here, but the drift test above expects the
        // loader to refuse it.
        for (uint32_t i = 0; i < s.count; ++i)
            EXPECT_NEAR(values[i], s.map(i), 1e-9) << s.name << " position " << i;
        EXPECT_EQ(find(panel(System_Main_Panel), s.name)->attrs.integer("index"), s.start) << s.name;
    }
}

// ---- graphs ---------------------------------------------------------------------

TEST(Graphs, TwelveDistinctCursorsOnALogAxisFrom20HzTo20kHz)
{
    const uir::control *g = find(panel(System_Main_Panel), "EQ_Graph");
    // A logarithmic axis needs a lower limit above zero, and 20 to 20000 spans three decades.
    EXPECT_TRUE(g->attrs.flag("xlog"));
    EXPECT_EQ(g->attrs.number("xmin"), 20.0);
    EXPECT_EQ(g->attrs.number("xmax"), 20000.0);
    std::set<int> cursors, annotations;
    std::set<std::string> colours;
    for (const uir::entry &e : g->entries) {
        // Other kinds of entry in the graph are passed over, so adding one does not disturb the
        // counts.
        if (e.keyword == "cursor") {
            cursors.insert(std::stoi(e.argument));
            // Colours are compared as written, so two spellings of one colour would count as two.
            colours.insert(e.attrs.text("color"));
        } else if (e.keyword == "annotation") {
            annotations.insert(std::stoi(e.argument));
        }
    }
    const std::set<int> twelve = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // A set drops duplicates, so equality with 1 to 12 means that no number is missing and none
    // lies outside the range.
    EXPECT_EQ(cursors, twelve);
    EXPECT_EQ(annotations, twelve);
    // Two cursors with the same colour would collapse into one element and leave 11.
    EXPECT_EQ(colours.size(), 12u);
    EXPECT_EQ(colours.count("0x00FFFF"), 0u) << "cyan is the total curve's";

    const uir::control *d = find(panel(System_Main_Panel), "Compressor_Noise_Graph");
    std::set<int> dynamics_cursors, dynamics_annotations;
    // Whatever is not a cursor is taken for an annotation here, so an entry of a third kind would
    // land in the annotation set. The conditional picks the set itself, not a copy, and the insert
    // goes into it.
    for (const uir::entry &e : d->entries)
        (e.keyword == "cursor" ? dynamics_cursors : dynamics_annotations).insert(std::stoi(e.argument));
    EXPECT_EQ(dynamics_cursors, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(dynamics_annotations, (std::set<int>{1, 2, 3, 4}));
}

// ---- the popups -----------------------------------------------------------------

TEST(ConnectPanel, HasTheSearchControlsUnderTheirIds)
{
    const uir::panel &p = panel(Device_Connect_Panel);
    EXPECT_EQ(p.attrs.text("callback"), "Device_Connect_Panel_CallBack");
    // Unlike the main panel's list, this one fixes the numeric ids as well.
    struct Fixed { const char *name; int id; const char *kind; const char *callback; };
    const Fixed fixed[] = {
        {"Device_Serach_Connect_Button", 2, "command", "Device_Serach_Connect_CallBack"},
        {"Device_Connect_Close_Button", 3, "command", "Device_Serach_Connect_CallBack"},
        {"RS485_Interface_Option", 6, "toggle", "Device_Serach_Connect_CallBack"},
        {"Other_Interface_Option", 7, "toggle", "Device_Serach_Connect_CallBack"},
        {"RS485_Com_Port_Control", 10, "ring", ""},
        {"Search_Status_Line_1", 11, "textmsg", ""},
        {"Search_Status_Line_2", 12, "textmsg", ""},
        {"Search_Status_Line_3", 15, "textmsg", ""},
        {"Search_Status_Line_4", 14, "textmsg", ""},
        {"Search_Progress_Control", 13, "numeric", ""},
        {"Device_Serach_Connect_Timer", 16, "timer", "Device_Serach_Connect_Timer_CallBack"},
    };
    for (const Fixed &f : fixed) {
        const uir::control *c = find(p, f.name);
        ASSERT_TRUE(c) << f.name;
        EXPECT_EQ(c->id, f.id) << f.name;
        EXPECT_EQ(c->kind, f.kind) << f.name;
        EXPECT_EQ(c->attrs.text("callback"), f.callback) << f.name;
    }
    for (int k = 1; k <= 34; ++k) {
        const uir::control *led = find(p, "Device_Sync_LED_" + std::to_string(k));
        ASSERT_TRUE(led) << k;
        // The LED ids run downwards: LED 1 has 50 and LED 34 has 17, just above the timer's 16.
        // Code that goes from an LED number to its id has to subtract.
        EXPECT_EQ(led->id, 51 - k);
        EXPECT_EQ(led->kind, "led");
    }
    // The reply time-out: off until a query is sent, short enough that a search of
    // 32 silent addresses does not drag.
    const uir::control *timer = find(p, "Device_Serach_Connect_Timer");
    // A missing attribute reads as enabled, so the resource has to switch the timer off
    // explicitly.
    EXPECT_FALSE(timer->attrs.flag("enabled", true));
    EXPECT_GT(timer->attrs.number("interval"), 0.0);
    // At this limit 32 silent addresses, each waited for once, add up to 32 x 0.2 = 6.4 in the
    // interval's unit.
    EXPECT_LE(timer->attrs.number("interval"), 0.2);
}

TEST(GroupResetPanel, HasARowPerAddressAndItsTwoButtons)
{
    const uir::panel &p = panel(Device_Group_Reset_Panel);
    EXPECT_EQ(p.attrs.text("callback"), "Device_Group_Reset_Panel_CallBack");
    for (const char *name : {"Group_OK_Button", "Reset_All_Button"}) {
        // These two buttons stand outside the rows, so they are found under the default instance.
        // They share their callback with the reset button in each row.
        const uir::control *c = find(p, name);
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(c->kind, "command");
        EXPECT_EQ(c->attrs.text("callback"), "Device_Reset_CallBack");
    }
    // Rows count from 0 and addresses from 1, so row 31 must carry the label "DEVICE 32#". With
    // four controls to a row, 128 are looked up in all.
    for (int row = 0; row < 32; ++row) {
        const std::string k = std::to_string(row + 1);
        // This local type hides the Role used for the band strips, and has a callback name where
        // that one has a handler number.
        struct Role { const char *name, *kind, *callback; };
        for (Role r : {Role{"Group_Online_LED", "led", ""}, Role{"Group_Member_Checkbox", "toggle", ""},
                       Role{"Group_Device_Label_Text", "textmsg", ""},
                       Role{"Device_Reset_Button", "command", "Device_Reset_CallBack"}}) {
            const uir::control *c = find(p, r.name, row);
            ASSERT_TRUE(c) << "address " << k << " lacks " << r.name;
            EXPECT_EQ(c->kind, r.kind);
            EXPECT_EQ(c->attrs.text("callback"), r.callback);
        }
        EXPECT_EQ(find(p, "Group_Device_Label_Text", row)->attrs.text("value"), "DEVICE " + k + "#");
    }
}

// ---- layout: what a user can reach -----------------------------------------------

struct Box {
    // Right and bottom are the first coordinates past the control, that is left + width and top +
    // height.
    int left, top, right, bottom;
};

TEST(Layout, EveryControlLiesInsideItsPanelAndTheMainWindowFitsTheSmallestScreen)
{
    const uir::panel &main = panel(System_Main_Panel);
    // Room for a title bar and the menu bar on a 1440 x 840 screen.
    EXPECT_LE(main.attrs.integer("width"), 1440);
    // The 30 and 24 are taken off the screen height, which leaves at most 840 - 54 = 786 for the
    // panel itself.
    EXPECT_LE(main.attrs.integer("height") + 30 + 24, 840);
    for (int resource_number : {System_Main_Panel, Device_Connect_Panel, Device_Group_Reset_Panel}) {
        const uir::panel &p = panel(resource_number);
        for (const uir::control &c : p.controls) {
            // A timer is not drawn, so it has no place to check.
            if (c.kind == "timer")
                continue;
            const int left = c.attrs.integer("left"), top = c.attrs.integer("top");
            EXPECT_GE(left, 0) << p.name << " " << c.name;
            // A label is drawn in the 17 pixels above its control. A labelled control at top 10
            // would have its label cut off by the panel's edge, though the control itself fits.
            EXPECT_GE(top, c.attrs.text("label").empty() ? 0 : 17) << p.name << " " << c.name;
            // A control that gives no width or height counts as 0 here, so for it just the corner
            // is held inside the panel. Touching the right or bottom edge is allowed.
            EXPECT_LE(left + c.attrs.integer("width", 0), p.attrs.integer("width")) << p.name << " " << c.name;
            EXPECT_LE(top + c.attrs.integer("height", 0), p.attrs.integer("height")) << p.name << " " << c.name;
        }
    }
}

// A band shows its on/off button, ring, picture and title with one type's group:
// none of them may cover another, labels above the numerics included.
TEST(Layout, NoTwoControlsShownTogetherInABandOverlap)
{
    const uir::panel &p = panel(System_Main_Panel);
    // Gives the area a control takes up, with stand-by sizes where the resource states none: 80
    // wide, and 18 high for a text or 22 for anything else.
    auto box = [](const uir::control &c) {
        const int left = c.attrs.integer("left"), top = c.attrs.integer("top");
        const int height = c.attrs.integer("height", c.kind == "textmsg" ? 18 : 22);
        // The label strip widens the box upwards for numerics only. A labelled numeric at top 100
        // with no height given covers 83 to 122.
        const int label = c.kind == "numeric" && !c.attrs.text("label").empty() ? 17 : 0;
        return Box{left, top - label, left + c.attrs.integer("width", 80), top + height};
    };
    auto overlap = [](Box a, Box b) {
        // Both axes must cross for an overlap. The comparisons are strict, so a control ending at
        // 100 and its neighbour starting at 100 touch without overlapping.
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    // Row 0 is band 1, the one strip measured here. The row holds control ids, so the lookups
    // below go by id and not by name.
    const EQ_Band_Controls &band = EQ_Band_Control_Table[0];
    // Types are measured one at a time: two groups may use the same place in the strip, as they
    // are not shown together.
    for (uint32_t type = 0; type < EQ_Filter_Type_Count; ++type) {
        const EQ_Type_Control_Group &group = EQ_Type_Control_Group_Table[type];
        // These four stay on show whichever type is chosen, so they are tested against each group
        // in turn.
        std::vector<const uir::control *> shown = {p.find(band.EQ_Active_Button), p.find(band.EQ_Filter_Type_Ring),
                                                   p.find(band.EQ_Filter_Type_Icon), p.find(band.EQ_Band_Title)};
        // Decorations are left out of the comparison, while texts stay in and must not be covered.
        for (uint32_t k = 0; k < group.count; ++k)
            if (const uir::control *c = p.find(band.*(group.roles[k])); c->kind != "decoration")
                shown.push_back(c);
        // Starting j after i tests each pair once and never a control against itself; ten shown
        // controls give 45 pairs.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(overlap(box(*shown[i]), box(*shown[j])))
                    << "type " << type << ": " << shown[i]->name << " and " << shown[j]->name;
    }
}

}  // namespace
