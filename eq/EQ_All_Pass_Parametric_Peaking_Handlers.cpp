// Handlers of ring entries 0 to 2: All Pass, Parametric and Peaking. Each is its
// controls' rows over the common course; the All Pass Q is shown twice, each
// control tested against its own copy and mirroring the other.
#include "EQ_Parameter_Handler.h"

#include <iterator>

namespace {

typedef EQ_Band_Controls C;

constexpr auto numeric = EQ_Numeric_Handler_Row;

const EQ_Parameter_Handler_Row All_Pass_Rows[] = {
    numeric(&C::EQ_All_Pass_Gain_Control, All_Pass_Gain_Id),
    numeric(&C::EQ_All_Pass_Freq_Control, All_Pass_Freq_Id),
    {&C::EQ_All_Pass_Q_Mirror_Control, All_Pass_Q_Id, Read_Double_Value, 0, &C::EQ_All_Pass_Q_Control,
     Read_Double_Value},
    {&C::EQ_All_Pass_Q_Control, All_Pass_Q_Id, Read_Double_Value, 1, &C::EQ_All_Pass_Q_Mirror_Control,
     Read_Double_Value},
};

const EQ_Parameter_Handler_Row Parametric_Rows[] = {
    numeric(&C::EQ_Parametric_Gain_Control, Parametric_Gain_Id),
    numeric(&C::EQ_Parametric_Freq_Control, Parametric_Freq_Id),
    numeric(&C::EQ_Parametric_Q_Control, Parametric_Q_Id),
    numeric(&C::EQ_Parametric_Level_Control, Parametric_Level_Id),
};

const EQ_Parameter_Handler_Row Peaking_Rows[] = {
    numeric(&C::EQ_Peaking_Gain_Control, Peaking_Gain_Id),
    numeric(&C::EQ_Peaking_Freq_Control, Peaking_Freq_Id),
    numeric(&C::EQ_Peaking_Q_Control, Peaking_Q_Id),
    numeric(&C::EQ_Peaking_Level_Control, Peaking_Level_Id),
};

void all_pass_redraw(uint32_t band) { voidEQ_Band_Type_Redraw_Process(band, All_Pass, Kind_Test_None); }
void parametric_redraw(uint32_t band) { voidEQ_Band_Type_Redraw_Process(band, Parametric, Kind_Test_None); }
void peaking_redraw(uint32_t band) { voidEQ_Band_Type_Redraw_Process(band, Peaking, Kind_Test_None); }

}  // namespace

const EQ_Parameter_Handler_Table EQ_All_Pass_Handler_Table = {All_Pass_Rows, uint32_t(std::size(All_Pass_Rows)), all_pass_redraw, nullptr};
const EQ_Parameter_Handler_Table EQ_Parametric_Handler_Table = {Parametric_Rows, uint32_t(std::size(Parametric_Rows)), parametric_redraw, nullptr};
const EQ_Parameter_Handler_Table EQ_Peaking_Handler_Table = {Peaking_Rows, uint32_t(std::size(Peaking_Rows)), peaking_redraw, nullptr};
