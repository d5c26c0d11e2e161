// The order in which a band's refresh writes its controls: the button, the type
// ring, then each type's controls as listed below, the FIR table's rows last. The
// test binary sees the program's control writes through linker wraps (see
// tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <vector>

#include "EQ_Band_Editor.h"
#include "editor_fixture.h"

namespace {

// The program's writes while `watching` is set; a write the platform makes of its
// own inside one of these (SetCtrlAttribute's value through SetCtrlVal) is not another.
std::vector<int> written;
bool watching = false;
int depth = 0;

struct watch {
    explicit watch(int control)
    {
        if (watching && depth == 0)
            written.push_back(control);
        ++depth;
    }
    ~watch() { --depth; }
};

}  // namespace

extern "C" {
int __real__Z10SetCtrlValiid(int, int, double);
int __real__Z10SetCtrlValiii(int, int, int);
int __real__Z16SetCtrlAttributeiiii(int, int, int, int);
int __real__Z15SetTableCellValii5Pointd(int, int, Point, double);

int __wrap__Z10SetCtrlValiid(int panel, int control, double value)
{
    watch w(control);
    return __real__Z10SetCtrlValiid(panel, control, value);
}
int __wrap__Z10SetCtrlValiii(int panel, int control, int value)
{
    watch w(control);
    return __real__Z10SetCtrlValiii(panel, control, value);
}
int __wrap__Z16SetCtrlAttributeiiii(int panel, int control, int attribute, int value)
{
    watch w(control);
    return __real__Z16SetCtrlAttributeiiii(panel, control, attribute, value);
}
int __wrap__Z15SetTableCellValii5Pointd(int panel, int control, Point cell, double value)
{
    watch w(control);
    return __real__Z15SetTableCellValii5Pointd(panel, control, cell, value);
}
}

namespace {

typedef EQ_Band_Controls C;

// Each type's controls in the order a processor's settings are shown: the All Pass
// Q's mirror before the Q itself, the tone control's frequency before its gain.
const int C::*const Refresh_Order[] = {
    &C::EQ_Active_Button, &C::EQ_Filter_Type_Ring,
    &C::EQ_All_Pass_Gain_Control, &C::EQ_All_Pass_Freq_Control, &C::EQ_All_Pass_Q_Mirror_Control,
    &C::EQ_All_Pass_Q_Control,
    &C::EQ_Parametric_Gain_Control, &C::EQ_Parametric_Freq_Control, &C::EQ_Parametric_Q_Control,
    &C::EQ_Parametric_Level_Control,
    &C::EQ_Peaking_Gain_Control, &C::EQ_Peaking_Freq_Control, &C::EQ_Peaking_Q_Control,
    &C::EQ_Peaking_Level_Control,
    &C::EQ_Shelf_Kind_Ring, &C::EQ_Shelf_Gain_Control, &C::EQ_Shelf_Freq_Control, &C::EQ_Shelf_Slope_Control,
    &C::EQ_Shelf_Level_Control,
    &C::EQ_General_Filter_Kind_Ring, &C::EQ_General_LP_HP_Freq_Control, &C::EQ_General_LP_HP_Q_Control,
    &C::EQ_General_LP_HP_Level_Control, &C::EQ_General_BP_BS_Freq_Control, &C::EQ_General_BP_BS_Q_Control,
    &C::EQ_General_BP_BS_Level_Control,
    &C::EQ_ButterWorth_Pass_Kind_Ring, &C::EQ_ButterWorth_Freq_Control, &C::EQ_ButterWorth_Level_Control,
    &C::EQ_Bessel_Pass_Kind_Ring, &C::EQ_Bessel_Freq_Control, &C::EQ_Bessel_Level_Control,
    &C::EQ_ChebyShev_Pass_Kind_Ring, &C::EQ_ChebyShev_Freq_Control, &C::EQ_ChebyShev_Ripple_Control,
    &C::EQ_ChebyShev_Level_Control,
    &C::EQ_Tone_Low_Freq_Control, &C::EQ_Tone_Low_Gain_Control, &C::EQ_Tone_High_Freq_Control,
    &C::EQ_Tone_High_Gain_Control,
    &C::EQ_IIR_B0_Control, &C::EQ_IIR_B1_Control, &C::EQ_IIR_B2_Control, &C::EQ_IIR_A1_Control,
    &C::EQ_IIR_A2_Control,
    &C::EQ_Notch_Freq_Control, &C::EQ_Notch_Q_Control, &C::EQ_Notch_Level_Control,
    &C::EQ_FIR_Filter_Kind_Ring, &C::EQ_FIR_Option_Ring, &C::EQ_General_FIR_LP_HP_Freq_Control,
    &C::EQ_General_FIR_LP_HP_Level_Control, &C::EQ_General_FIR_BP_BS_Freq_Control,
    &C::EQ_General_FIR_BP_BS_Level_Control, &C::EQ_General_FIR_BP_BS_Q_Control,
};

class BandRefreshOrder : public vx46r::testing::editor_fixture {};

TEST_F(BandRefreshOrder, EveryBandWritesItsControlsInTheOrderOfTheTypes)
{
    for (uint32_t band : {1u, 7u, 10u}) {
        const EQ_Band_Controls &b = band_controls(band);
        std::vector<int> expected;
        for (const int C::*role : Refresh_Order)
            expected.push_back(b.*role);
        expected.insert(expected.end(), 10, b.FIR_Coefficient_Table);   // rows 1 to 10

        written.clear();
        watching = true;
        voidEQ_Band_Filter_Parameter_Control_Update_Process(band);
        watching = false;
        EXPECT_EQ(written, expected) << "band " << band;
    }
}

}  // namespace
