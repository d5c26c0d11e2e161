// Copy and paste: the source the copy records, and the 665 frames of the paste
// in their order with their values and pauses, as the target processor sees them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <vector>

#include "Parameter_Table.h"
#include "RS485_Parameter_Id.h"
#include "ops_fixture.h"
#include "paste_order_check.h"

namespace {

using namespace vx46r::testing;
namespace uitest = vx46r::uitest;

// A code the decoder accepts for `id`, different for neighbouring ids.
uint32_t distinct_code(const Parameter_Row &row, uint32_t id, uint32_t salt)
{
    // The result must lie inside the row's own limits, because iParameter_Code_Store is expected
    // to accept it and the comparisons look for exactly this code.
    const Wire_Encoding &e = row.Encoding;
    // A switch has two legal words, so the parity of id + salt picks one. Salts 1 and 2 therefore
    // give opposite words for the same id.
    if (e.Kind == Switch_Word)
        return (id + salt) % 2 ? Switch_Word_Set : Switch_Word_Clear;
    // The remainder plus Code_Min stays between Code_Min and Code_Max inclusive. With limits 0 and
    // 9 and salt 1, id 10 gives 71 % 10 = 1 and id 11 gives 78 % 10 = 8.
    return e.Code_Min + (id * 7 + salt) % (e.Code_Max - e.Code_Min + 1);
}

// Every value parameter of `slot` as a processor read out with its own settings
// would leave it; returns the codes by id.
std::map<uint32_t, uint32_t> fill_slot(uint32_t slot, uint32_t salt)
{
    std::map<uint32_t, uint32_t> codes;
    // Ids 2 to 662 are 661 parameters. With the four silencing frames that a paste sends first,
    // they make up the 665 frames expected below.
    for (uint32_t id = 2; id <= 662; ++id) {
        uint32_t band = 0;
        const Parameter_Row *row = pParameter_Row_Find(id, &band);
        if (!row) {
            // A missing row is recorded as a failure and the id stays out of the map, so the loop
            // still reports the remaining ids.
            ADD_FAILURE() << "no row for id " << id;
            continue;
        }
        const uint32_t code = distinct_code(*row, id, salt);
        EXPECT_EQ(iParameter_Code_Store(*row, band, slot, code), 1) << id;
        codes[id] = code;
    }
    return codes;
}

uint32_t stored_code(uint32_t slot, uint32_t id)
{
    // Band is an output of the lookup and must go to the read together with the row, since one row
    // can serve several bands.
    uint32_t band = 0;
    const Parameter_Row *row = pParameter_Row_Find(id, &band);
    // An unknown id reads as 0, which looks the same as a stored code of 0.
    return row ? uiParameter_Code_Read(*row, band, slot) : 0;
}

bool same_blocks(uint32_t a, uint32_t b)
{
    // The structs hold display values beside the codes, such as Delay_Val beside Delay_Code.
    // Comparing whole structs also catches a slot whose code was pasted without its value.
    bool same = std::memcmp(&Volume_Mute_Delay_Parameter_Table[a], &Volume_Mute_Delay_Parameter_Table[b],
                            sizeof(Volume_Mute_Delay_Parameter)) == 0 &&
                std::memcmp(&LC_HC_Filter_Parameter_Table[a], &LC_HC_Filter_Parameter_Table[b],
                            sizeof(LC_HC_Filter_Parameter)) == 0 &&
                std::memcmp(&Compressor_Noise_Parameter_Table[a], &Compressor_Noise_Parameter_Table[b],
                            sizeof(Compressor_Noise_Parameter)) == 0;
    for (EQ_Filter_Parameter *table : EQ_Band_Parameter_Table)
        same = same && std::memcmp(&table[a], &table[b], sizeof(EQ_Filter_Parameter)) == 0;
    return same;
}

std::vector<uint32_t> ids_of(const std::vector<Set_Frame> &frames)
{
    std::vector<uint32_t> ids;
    for (const Set_Frame &f : frames)
        ids.push_back(f.id);
    return ids;
}

void copy_from(uint32_t address)
{
    // The menu item copies from the current device, so the address must be made current first.
    // ASSERT_TRUE in a void helper ends the helper alone; the calling test goes on.
    make_current(address);
    ASSERT_TRUE(menu(Menu_Copy_Device_Setting)) << uitest::why();
}

void paste_into(uint32_t address)
{
    make_current(address);
    ASSERT_TRUE(menu(Menu_Paste_Device_Setting)) << uitest::why();
}

TEST(CopyPaste, CopyRecordsTheSourceSilentlyAndALaterCopyReplacesIt)
{
    run_with_port([] {
        put_online(3);
        put_online(4);
        copy_from(3);
        EXPECT_EQ(Copy_Source_Device, 3u);
        EXPECT_EQ(Copy_Source_Armed, 1u);
        copy_from(4);
        EXPECT_EQ(Copy_Source_Device, 4u);
        EXPECT_TRUE(uitest::messages().empty());
        // sent_frames() hands over the frames since its last call and empties the list, so a
        // caller that needs them twice must keep the result.
        EXPECT_TRUE(sent_frames().empty());
        EXPECT_TRUE(uitest::wait_cursor_calls().empty());
    });
}

TEST(CopyPaste, PasteSendsEveryParameterOfTheSourceInPasteOrder)
{
    run_with_port([] {
        put_online(3);
        put_online(5);
        put_online(7);
        // Salts 1 and 2 keep the two slots apart. With equal contents, a paste that left the
        // target's slot alone could still pass same_blocks.
        std::map<uint32_t, uint32_t> source = fill_slot(3, 1);
        fill_slot(5, 2);
        // Source band 1 switched on as a Notch, the target's off: the main panel must follow.
        ASSERT_EQ(iParameter_Code_Store(Band_Parameter_Rows[0], 1, 3, Switch_Word_Clear), 1);
        ASSERT_EQ(iParameter_Code_Store(Band_Parameter_Rows[1], 1, 3, 11), 1);
        ASSERT_EQ(iParameter_Code_Store(Band_Parameter_Rows[0], 1, 5, Switch_Word_Set), 1);
        // The two stores above bypass fill_slot, so the expected map has to be changed by hand for
        // ids 22 and 23, or the value check on the frames would fail there.
        source[22] = Switch_Word_Clear;
        source[23] = 11;
        // Device_Info_Table counts from 0, so index 4 is address 5, while the parameter tables are
        // indexed by the address itself.
        std::snprintf(Device_Info_Table[4].Device_Name, Device_Text_Length, "Fill");
        std::snprintf(Device_Info_Table[4].Device_Label, Device_Label_Length, "Fill :: 5#");
        // A group on the target: its other member gets nothing.
        Device_Group_Setting.Device_Group_Active = 1;
        Device_Group_Setting.Device_Group_Member_Count = 2;
        Device_Group_Setting.Device_Group_Members[0] = 5;
        Device_Group_Setting.Device_Group_Members[1] = 7;
        copy_from(3);
        make_current(5);
        // Band 1 must be seen off before the paste; otherwise finding it on afterwards would not
        // show that the panel was redrawn.
        ASSERT_FALSE(band1_shown_on());
        uitest::clear_records();

        ASSERT_TRUE(menu(Menu_Paste_Device_Setting)) << uitest::why();

        const std::vector<Set_Frame> frames = sent_frames();
        // This check is fatal because the fixed indexes below would read past the end of a shorter
        // list.
        ASSERT_EQ(frames.size(), 665u);
        for (const Set_Frame &f : frames)
            ASSERT_EQ(f.address, 5u) << f;

        // Silenced first whatever the source holds; restored last from the source.
        EXPECT_EQ(frames[0], (Set_Frame{5, 3, 0xFFFF0000u}));
        EXPECT_EQ(frames[1], (Set_Frame{5, 2, 0}));
        EXPECT_EQ(frames[2], (Set_Frame{5, 12, 0xFFFF0000u}));
        EXPECT_EQ(frames[3], (Set_Frame{5, 11, 0}));
        expect_paste_order(ids_of(frames));
        // The first four frames carry fixed silencing values, so the comparison with the source
        // starts at index 4. at() throws on an id that fill_slot did not store, for example 663.
        for (std::size_t i = 4; i < frames.size(); ++i)
            EXPECT_EQ(frames[i].value, source.at(frames[i].id)) << "frame " << i + 1 << " " << frames[i];

        const std::vector<double> &pauses = uitest::delays();
        ASSERT_EQ(pauses.size(), 665u);
        // The sum is 5 x 0.003 + 7 x 0.005 + 639 x 0.003 + 7 x 0.05 + 7 x 0.003 = 0.015 + 0.035 +
        // 1.917 + 0.35 + 0.021 = 2.338. The tolerance absorbs the rounding of 665 additions.
        EXPECT_NEAR(std::accumulate(pauses.begin(), pauses.end(), 0.0), 2.338, 1e-9);
        const std::vector<double> head(pauses.begin(), pauses.begin() + 12);
        EXPECT_EQ(head, (std::vector<double>{0.003, 0.003, 0.003, 0.003, 0.003, 0.005, 0.005, 0.005, 0.005,
                                             0.005, 0.005, 0.005}));
        EXPECT_EQ(pauses[650], 0.003);
        EXPECT_EQ(pauses[651], 0.05);   // after id 598, the last band frame
        for (std::size_t i = 652; i < 658; ++i)
            EXPECT_EQ(pauses[i], 0.05) << i;
        for (std::size_t i = 658; i < 665; ++i)
            EXPECT_EQ(pauses[i], 0.003) << i;

        EXPECT_TRUE(same_blocks(5, 3));
        EXPECT_STREQ(Device_Info_Table[4].Device_Name, "Fill");
        // A paste carries settings, not identity: name and identity text stay the target's, and
        // the label gains the "** " of a changed device.
        EXPECT_STREQ(Device_Info_Table[4].Device_Identity_Text, "Device 5#");
        EXPECT_STREQ(Device_Info_Table[4].Device_Label, "** Fill :: 5#");
        EXPECT_EQ(tree_label(5), "** Fill :: 5#");
        EXPECT_EQ(Device_Group_Setting.Device_Group_Member_Count, 2u);
        EXPECT_EQ(Copy_Source_Device, 3u);
        // The source stays armed after a paste, which is what allows the same copy to go into
        // several targets.
        EXPECT_EQ(Copy_Source_Armed, 1u);
        EXPECT_EQ(uitest::wait_cursor_calls(), (std::vector<int>{1, 0}));
        EXPECT_TRUE(uitest::messages().empty());
        EXPECT_TRUE(band1_shown_on());
        EXPECT_EQ(uitest::control(System_Main_Panel_Handle, Delay_Numeric).number,
                  Volume_Mute_Delay_Parameter_Table[3].Delay_Val);
        EXPECT_EQ(uitest::control(System_Main_Panel_Handle, Input_Volume_Numeric).number,
                  Volume_Mute_Delay_Parameter_Table[3].Input_Volume_dB_Val);
    });
}

TEST(CopyPaste, PastingACopyBackOntoItsSourceIsRefused)
{
    run_with_port([] {
        put_online(3);
        copy_from(3);
        uitest::clear_records();
        // menu() reports that the item could be chosen, not that the paste was done; the refusal
        // shows in the message box.
        ASSERT_TRUE(menu(Menu_Paste_Device_Setting)) << uitest::why();
        ASSERT_EQ(uitest::messages().size(), 1u);
        EXPECT_EQ(uitest::messages()[0].title, "Failed!");
        EXPECT_EQ(uitest::messages()[0].text, "The source device and the target device are the same device!");
        EXPECT_TRUE(sent_frames().empty());
        EXPECT_TRUE(uitest::wait_cursor_calls().empty());
    });
}

TEST(CopyPaste, OneSourceIntoSeveralTargetsEvenWhenItWentOffline)
{
    run_with_port([] {
        for (uint32_t a : {3u, 5u, 6u})
            put_online(a);
        const std::map<uint32_t, uint32_t> source = fill_slot(3, 5);
        copy_from(3);
        // Index 2 is device 3. The flag alone changes; its parameter slot keeps the codes that the
        // paste reads.
        Device_Info_Table[2].Device_Online = 0;   // a later search did not find it
        // Drops frames left from the preparation, so the first target's count is exactly one
        // paste.
        sent_frames();

        for (uint32_t target : {5u, 6u}) {
            SCOPED_TRACE(target);
            paste_into(target);
            const std::vector<Set_Frame> frames = sent_frames();
            ASSERT_EQ(frames.size(), 665u);
            EXPECT_EQ(frames[4], (Set_Frame{target, 10, source.at(10)}));
            EXPECT_EQ(frames[664], (Set_Frame{target, 11, source.at(11)}));
            EXPECT_TRUE(same_blocks(target, 3));
            EXPECT_EQ(stored_code(target, 598), source.at(598));
        }
        EXPECT_TRUE(uitest::messages().empty());
    });
}

TEST(CopyPaste, TheLaterCopyIsWhatIsPasted)
{
    run_with_port([] {
        for (uint32_t a : {3u, 4u, 5u})
            put_online(a);
        fill_slot(3, 1);
        const std::map<uint32_t, uint32_t> second = fill_slot(4, 2);
        copy_from(3);
        copy_from(4);
        paste_into(5);
        const std::vector<Set_Frame> frames = sent_frames();
        ASSERT_EQ(frames.size(), 665u);
        // Id 10 was filled from 10 * 7 + 1 = 71 in slot 3 and from 72 in slot 4 before the
        // remainder, so this one value tells which copy was used.
        EXPECT_EQ(frames[4].value, second.at(10));
        EXPECT_TRUE(same_blocks(5, 4));
    });
}

}  // namespace
