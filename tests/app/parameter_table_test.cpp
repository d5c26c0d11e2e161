// The one description of every value parameter: finding a row by the id on the
// wire, and what storing a received code, an edited value or a slider position,
// and copying one parameter between slots, leave in the store.
#include <gtest/gtest.h>

#include <cstring>

#include "Device_Store.h"
#include "Parameter_Reset.h"
#include "Parameter_Table.h"

namespace {

struct Find_Case {
    uint32_t id;
    bool found;
    uint32_t band;
    uint32_t row_id;
};

TEST(ParameterTable, AWireIdFindsItsRowAndBand)
{
    const Find_Case cases[] = {
        {0, false, 0, 0},    {1, false, 0, 0},    {2, true, 0, 2},     {21, true, 0, 21},
        {22, true, 1, 0},    {23, true, 1, 1},    {85, true, 1, 63},   {86, true, 2, 0},
        {602, true, 10, 4},  {661, true, 10, 63}, {662, true, 0, 662}, {663, false, 0, 0},
        {664, false, 0, 0},  {665, false, 0, 0},  {666, false, 0, 0},  {0xFFFF, false, 0, 0},
    };
    for (const Find_Case &c : cases) {
        uint32_t band = 99;
        const Parameter_Row *row = pParameter_Row_Find(c.id, &band);
        ASSERT_EQ(row != nullptr, c.found) << c.id;
        EXPECT_EQ(band, c.band) << c.id;
        if (row) {
            EXPECT_EQ(row->Id, c.row_id) << c.id;
            EXPECT_EQ(uiParameter_Absolute_Id(*row, band), c.id) << c.id;
        }
    }
}

class ParameterStore : public ::testing::Test {
protected:
    void SetUp() override { voidSystem_Control_Parameter_Reset(); }
    static const Parameter_Row &row(uint32_t id, uint32_t *band = nullptr)
    {
        return *pParameter_Row_Find(id, band);
    }
};

TEST_F(ParameterStore, AnAcceptedCodeIsKeptWithItsValueAndARejectedOneWritesNothing)
{
    // Band 10's All Pass Q (id 602): both Q fields take the value.
    ASSERT_EQ(iParameter_Code_Store(row(602), 10, 4, 250), 1);
    EXPECT_EQ(EQ10_Filter_Parameter_Table[4].All_Pass_Q_Code, 250u);
    EXPECT_EQ(EQ10_Filter_Parameter_Table[4].All_Pass_Q_Val, 2.5);
    EXPECT_EQ(EQ10_Filter_Parameter_Table[4].All_Pass_Q_Val_2, 2.5);

    const EQ_Filter_Parameter before = EQ10_Filter_Parameter_Table[4];
    EXPECT_EQ(iParameter_Code_Store(row(602), 10, 4, 1601), 0);
    EXPECT_EQ(std::memcmp(&before, &EQ10_Filter_Parameter_Table[4], sizeof before), 0);

    // A volume answer moves the slider position with it: code 0 is -90 dB, position 500.
    ASSERT_EQ(iParameter_Code_Store(row(11), 0, 3, 0), 1);
    EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[3].Output_Volume_dB_Val, -90.0);
    EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[3].Output_Volume_Slider_Index, 500u);
    // A flag keeps its switch word and its 0/1.
    ASSERT_EQ(iParameter_Code_Store(row(22), 1, 3, 0x0000FFFFu), 1);
    EXPECT_EQ(EQ1_Filter_Parameter_Table[3].EQ_Band_State, 0u);
    EXPECT_EQ(iParameter_Code_Store(row(22), 1, 3, 0x12345678u), 0);
    // No slot past the table, no band outside 1..10.
    EXPECT_EQ(iParameter_Code_Store(row(602), 10, Device_Slot_Count, 250), 0);
    EXPECT_EQ(iParameter_Code_Store(row(602), 11, 4, 250), 0);
}

TEST_F(ParameterStore, AnEditedValueOrPositionIsStoredWithItsCode)
{
    // Low-cut frequency typed between two axis points: the integer code, the slider
    // on the axis point below.
    voidParameter_Value_Store(row(6), 0, 2, 440.6);
    const LC_HC_Filter_Parameter &x = LC_HC_Filter_Parameter_Table[2];
    EXPECT_EQ(x.LC_Filter_Freq_Hz_Val, 440.6);
    EXPECT_EQ(x.LC_Filter_Freq_Code, 440u);
    EXPECT_EQ(x.LC_Filter_Slider_Index, 107u);   // axis point 107 is 439.7 Hz, 108 is 452.5 Hz

    // Volume slider at the top: +12 dB, code 1020.
    voidParameter_Position_Store(row(2), 0, 2, 0);
    EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[2].Input_Volume_Slider_Index, 0u);
    EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[2].Input_Volume_dB_Val, 12.0);
    EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[2].Input_Volume_Code, 1020u);

    // The filter type's code is the type, a flag's its switch word.
    voidParameter_Value_Store(row(23), 1, 2, 13.0);
    EXPECT_EQ(EQ1_Filter_Parameter_Table[2].EQ_Band_Filter_Type, 13u);
    EXPECT_EQ(EQ1_Filter_Parameter_Table[2].EQ_Band_Filter_Type_Code, 13u);
    voidParameter_Value_Store(row(662), 0, 2, 1.0);
    EXPECT_EQ(Volume_Mute_Delay_Parameter_Table[2].Output_Polarity_Code, 0xFFFF0000u);
}

TEST_F(ParameterStore, ACopyTakesOneParameterAndLeavesTheRestOfTheRecord)
{
    EQ_Filter_Parameter &from = EQ3_Filter_Parameter_Table[5];
    from.All_Pass_Q_Val = from.All_Pass_Q_Val_2 = 2.5;
    from.All_Pass_Q_Code = 250;
    from.All_Pass_Gain_dB_Val = 6.0;
    EQ_Filter_Parameter expected = EQ3_Filter_Parameter_Table[7];
    expected.All_Pass_Q_Val = expected.All_Pass_Q_Val_2 = 2.5;
    expected.All_Pass_Q_Code = 250;

    voidParameter_Fields_Copy(row(150 + 4), 3, 5, 7);
    EXPECT_EQ(std::memcmp(&expected, &EQ3_Filter_Parameter_Table[7], sizeof expected), 0);

    // The ratio's slider position goes with it.
    Compressor_Noise_Parameter_Table[5].Compressor_Ratio_Index = 180;
    Compressor_Noise_Parameter_Table[5].Compressor_Ratio_Val = 10.0;
    Compressor_Noise_Parameter_Table[5].Compressor_Ratio_Code = 1000;
    voidParameter_Fields_Copy(row(17), 0, 5, 7);
    EXPECT_EQ(Compressor_Noise_Parameter_Table[7].Compressor_Ratio_Index, 180u);
    EXPECT_EQ(Compressor_Noise_Parameter_Table[7].Compressor_Ratio_Val, 10.0);
    EXPECT_EQ(Compressor_Noise_Parameter_Table[7].Compressor_Ratio_Code, 1000u);
}

}  // namespace
