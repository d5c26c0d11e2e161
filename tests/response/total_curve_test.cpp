// The total curve sums exactly the switched-on blocks of one slot.
#include "Crossover_Response.h"
#include "Device_Store.h"
#include "EQ_Band_Response.h"
#include "Response_Curves.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr uint32_t Slot = 7;

// Every block of the slot off, every row filled with a value of its own, so a
// block summed by mistake shows in the total.
class TotalCurve : public ::testing::Test {
protected:
    void SetUp() override
    {
        LC_HC_Filter_Parameter_Table[Slot].LC_Filter_State = 1;
        LC_HC_Filter_Parameter_Table[Slot].HC_Filter_State = 1;
        for (int b = 0; b < int(EQ_Band_Count); ++b)
            EQ_Band_Parameter_Table[b][Slot].EQ_Band_State = 1;
        for (int block = 0; block < EQ_Graph_Block_Count; ++block) {
            for (double &v : EQ_Graph_Block_Freq_Response_Y_Axis_Data[block][Slot])
                v = 1000.0 * (block + 1);
        }
        for (double &v : Total_EQ_Filter_Freq_Response_Y_Axis_Data[Slot])
            v = -77.0;
    }

    static double *row(int block) { return EQ_Graph_Block_Freq_Response_Y_Axis_Data[block][Slot]; }
    static const double *total() { return Total_EQ_Filter_Freq_Response_Y_Axis_Data[Slot]; }
};

TEST_F(TotalCurve, AllBlocksOffGiveAFlatZeroRow)
{
    voidTotal_EQ_Filter_Freq_Response_Y_Axis_Data_Sum(Slot);
    for (int i = 0; i < Freq_Response_Point_Count; ++i)
        ASSERT_EQ(total()[i], 0.0) << "point " << i;
}

TEST_F(TotalCurve, OneBandOnGivesExactlyItsRow)
{
    EQ3_Filter_Parameter_Table[Slot].EQ_Band_State = 0;
    voidPeaking_Filter_Freq_Response_Y_Axis_Data_Generate(6.0, 640.0, 1.41, -3.0,
                                                          EQ3_Filter_Freq_Response_Y_Axis_Data[Slot]);
    voidTotal_EQ_Filter_Freq_Response_Y_Axis_Data_Sum(Slot);
    EXPECT_EQ(0, std::memcmp(total(), EQ3_Filter_Freq_Response_Y_Axis_Data[Slot],
                             sizeof(double) * Freq_Response_Point_Count));
}

// Only the value 0 counts as on.
TEST_F(TotalCurve, SumsTheBlocksWhoseFlagIsZeroAndNoOther)
{
    LC_HC_Filter_Parameter_Table[Slot].LC_Filter_State = 0;
    LC_HC_Filter_Parameter_Table[Slot].HC_Filter_State = 0;
    EQ1_Filter_Parameter_Table[Slot].EQ_Band_State = 0;
    EQ10_Filter_Parameter_Table[Slot].EQ_Band_State = 0;
    EQ5_Filter_Parameter_Table[Slot].EQ_Band_State = 2;
    EQ6_Filter_Parameter_Table[Slot].EQ_Band_State = 0xFFFF0000u;
    voidButterWorth_12dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(640.0, row(EQ_Graph_LC_Block));
    voidButterWorth_12dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(640.0, row(EQ_Graph_HC_Block));
    voidTotal_EQ_Filter_Freq_Response_Y_Axis_Data_Sum(Slot);
    for (int i = 0; i < Freq_Response_Point_Count; ++i) {
        const double expected = row(EQ_Graph_LC_Block)[i] + 2000.0 + 11000.0 + row(EQ_Graph_HC_Block)[i];
        ASSERT_NEAR(total()[i], expected, 1e-9) << "point " << i;
    }
    EXPECT_NEAR(total()[120], -3.0103 - 3.0103 + 13000.0, 1e-4);
}

// Low cut, bands 1 to 10, high cut: with rows that cancel in double arithmetic
// only in that order, any other order leaves a remainder.
TEST_F(TotalCurve, SumsInTheOrderLowCutBandsHighCut)
{
    LC_HC_Filter_Parameter_Table[Slot].LC_Filter_State = 0;
    LC_HC_Filter_Parameter_Table[Slot].HC_Filter_State = 0;
    for (int b = 0; b < int(EQ_Band_Count); ++b)
        EQ_Band_Parameter_Table[b][Slot].EQ_Band_State = 0;
    for (int i = 0; i < Freq_Response_Point_Count; ++i) {
        row(EQ_Graph_LC_Block)[i] = 1e16;     // 1e16 + 1 rounds back to 1e16
        for (int band = 1; band <= 10; ++band)
            row(EQ_Graph_Band_Block(band))[i] = 1.0;
        row(EQ_Graph_Band_Block(1))[i] = -1e16;
        row(EQ_Graph_HC_Block)[i] = 0.5;
    }
    voidTotal_EQ_Filter_Freq_Response_Y_Axis_Data_Sum(Slot);
    // 1e16 - 1e16 = 0, then nine bands of 1, then the high cut.
    for (int i = 0; i < Freq_Response_Point_Count; ++i)
        ASSERT_EQ(total()[i], 9.5) << "point " << i;
}

TEST_F(TotalCurve, ABandSwitchedOffKeepsItsStaleRowOutOfTheTotal)
{
    EQ4_Filter_Parameter_Table[Slot].EQ_Band_State = 0;
    voidTotal_EQ_Filter_Freq_Response_Y_Axis_Data_Sum(Slot);
    ASSERT_EQ(total()[0], 5000.0);
    EQ4_Filter_Parameter_Table[Slot].EQ_Band_State = 1;
    voidTotal_EQ_Filter_Freq_Response_Y_Axis_Data_Sum(Slot);
    EXPECT_EQ(row(EQ_Graph_Band_Block(4))[0], 5000.0);   // the row keeps its last response
    for (int i = 0; i < Freq_Response_Point_Count; ++i)
        ASSERT_EQ(total()[i], 0.0) << "point " << i;
}

// Rows of other slots are their own and neither read nor written.
TEST_F(TotalCurve, TouchesOnlyItsOwnSlot)
{
    for (double &v : Total_EQ_Filter_Freq_Response_Y_Axis_Data[Slot + 1])
        v = 42.0;
    LC_HC_Filter_Parameter_Table[Slot + 1].LC_Filter_State = 0;
    voidTotal_EQ_Filter_Freq_Response_Y_Axis_Data_Sum(Slot);
    EXPECT_EQ(total()[0], 0.0);
    EXPECT_EQ(Total_EQ_Filter_Freq_Response_Y_Axis_Data[Slot + 1][0], 42.0);
    LC_HC_Filter_Parameter_Table[Slot + 1].LC_Filter_State = 1;
}

}  // namespace
