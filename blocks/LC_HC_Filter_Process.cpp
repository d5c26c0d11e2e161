#include "LC_HC_Filter_Process.h"

#include "Crossover_Response.h"
#include "Device_Store.h"
#include "Freq_Response.h"
#include "Response_Curves.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "userint.h"

// The axis points are rounded to 0.1 Hz, so a log formula counts some of them one
// position short; searching the axis itself gives every point its own position.
static uint32_t uiCrossover_Freq_Hz_Val_Map_to_Slider_Index(double freq_Hz)
{
    const uint32_t last = Freq_Response_Point_Count - 1;
    if (!(freq_Hz >= Freq_Response_X_Axis_Data[0])) {
        return 0;
    }
    if (freq_Hz >= Freq_Response_X_Axis_Data[last]) {
        return last;
    }
    // Invariant: axis[low] <= f < axis[high].
    uint32_t low = 0;
    uint32_t high = last;
    while (high - low > 1) {
        uint32_t middle = (low + high) / 2;
        if (Freq_Response_X_Axis_Data[middle] <= freq_Hz) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return low;
}

uint32_t uiLC_Filter_Freq_Hz_Val_Map_to_Slider_Index(double freq_Hz)
{
    return uiCrossover_Freq_Hz_Val_Map_to_Slider_Index(freq_Hz);
}

uint32_t uiHC_Filter_Freq_Hz_Val_Map_to_Slider_Index(double freq_Hz)
{
    return uiCrossover_Freq_Hz_Val_Map_to_Slider_Index(freq_Hz);
}

// ---- the two halves, written once ---------------------------------------------

namespace {

using Crossover_Flag = uint32_t LC_HC_Filter_Parameter::*;
using Crossover_Freq = double LC_HC_Filter_Parameter::*;

// What differs between the low cut and the high cut.
struct Crossover_Block {
    int Graph_Block;                            // curve row, plot handles, cursor, colour
    Crossover_Flag State, Type, Slider_Index;
    Crossover_Freq Freq_Hz_Val;
    const Crossover_Response_Generator *Generators;
    int State_Button, Type_Ring, Freq_Slider, Freq_Numeric, Decoration;
};

const Crossover_Block LC_Block = {
    EQ_Graph_LC_Block,
    &LC_HC_Filter_Parameter::LC_Filter_State, &LC_HC_Filter_Parameter::LC_Filter_Type,
    &LC_HC_Filter_Parameter::LC_Filter_Slider_Index, &LC_HC_Filter_Parameter::LC_Filter_Freq_Hz_Val,
    LC_Filter_Response_Generator_Table,
    LC_Filter_State_Button, LC_Filter_Type_Ring, LC_Filter_Freq_Slider, LC_Filter_Freq_Numeric,
    LC_Filter_Decoration,
};

const Crossover_Block HC_Block = {
    EQ_Graph_HC_Block,
    &LC_HC_Filter_Parameter::HC_Filter_State, &LC_HC_Filter_Parameter::HC_Filter_Type,
    &LC_HC_Filter_Parameter::HC_Filter_Slider_Index, &LC_HC_Filter_Parameter::HC_Filter_Freq_Hz_Val,
    HC_Filter_Response_Generator_Table,
    HC_Filter_State_Button, HC_Filter_Type_Ring, HC_Filter_Freq_Slider, HC_Filter_Freq_Numeric,
    HC_Filter_Decoration,
};

uint32_t current_slot() { return Current_Device_Index < Device_Slot_Count ? Current_Device_Index : 0; }

void set_block_dimmed(const Crossover_Block &b, int dimmed)
{
    const int panel = System_Main_Panel_Handle;
    const int controls[] = {b.Type_Ring, b.Freq_Slider, b.Freq_Numeric, b.Decoration};
    for (int control : controls)
        SetCtrlAttribute(panel, control, ATTR_DIMMED, dimmed);
}

void state_and_curve_update(const Crossover_Block &b)
{
    const uint32_t slot = Current_Device_Index;
    if (slot >= Device_Slot_Count)
        return;
    const LC_HC_Filter_Parameter &r = LC_HC_Filter_Parameter_Table[slot];
    if (r.*b.State == 1) {
        set_block_dimmed(b, 1);
        voidEQ_Graph_Block_Curve_Remove_Process(b.Graph_Block);
        return;
    }
    set_block_dimmed(b, 0);
    // A type beyond the nine (never from an editor or the decoder) draws flat.
    const uint32_t type = r.*b.Type <= Linkwitz_Riley_48dB ? r.*b.Type : uint32_t(ButterWorth_48dB);
    b.Generators[type](r.*b.Freq_Hz_Val, EQ_Graph_Block_Freq_Response_Y_Axis_Data[b.Graph_Block][slot]);
    voidEQ_Graph_Block_Curve_Replot_Process(b.Graph_Block, r.*b.Freq_Hz_Val, 0.0);
}

void control_update(const Crossover_Block &b)
{
    const LC_HC_Filter_Parameter &r = LC_HC_Filter_Parameter_Table[current_slot()];
    const int panel = System_Main_Panel_Handle;
    SetCtrlVal(panel, b.State_Button, r.*b.State);
    SetCtrlAttribute(panel, b.Type_Ring, ATTR_CTRL_INDEX, int(r.*b.Type));
    SetCtrlAttribute(panel, b.Freq_Slider, ATTR_CTRL_INDEX, int(r.*b.Slider_Index));
    SetCtrlVal(panel, b.Freq_Numeric, r.*b.Freq_Hz_Val);
}

}  // namespace

void voidLC_Filter_State_and_Curve_Update_Process(void) { state_and_curve_update(LC_Block); }
void voidHC_Filter_State_and_Curve_Update_Process(void) { state_and_curve_update(HC_Block); }
void voidLC_Filter_Parameter_Control_Update_Process(void) { control_update(LC_Block); }
void voidHC_Filter_Parameter_Control_Update_Process(void) { control_update(HC_Block); }
