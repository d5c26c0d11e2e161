#include "LC_HC_Filter_Process.h"

#include "Block_Edit.h"
#include "Crossover_Response.h"
#include "Device_Store.h"
#include "Freq_Response.h"
#include "Response_Curves.h"
#include "Panel_Handles.h"
#include "VX46R_uir.h"
#include "userint.h"

// ---- the two halves, written once ---------------------------------------------

namespace {

using Crossover_Flag = uint32_t LC_HC_Filter_Parameter::*;
using Crossover_Freq = double LC_HC_Filter_Parameter::*;

// What differs between the low cut and the high cut.
struct Crossover_Block {
    int Graph_Block;                            // curve row, plot handles, cursor, colour
    Crossover_Flag State, Type;
    Crossover_Freq Freq_Hz_Val;
    const Crossover_Response_Generator *Generators;
    int State_Button, Type_Ring, Freq_Slider, Freq_Numeric, Decoration;
    Block_Edit_Control Edits[4];               // on/off first
};

const Crossover_Block LC_Block = {
    EQ_Graph_LC_Block,
    &LC_HC_Filter_Parameter::LC_Filter_State, &LC_HC_Filter_Parameter::LC_Filter_Type,
    &LC_HC_Filter_Parameter::LC_Filter_Freq_Hz_Val,
    LC_Filter_Response_Generator_Table,
    LC_Filter_State_Button, LC_Filter_Type_Ring, LC_Filter_Freq_Slider, LC_Filter_Freq_Numeric,
    LC_Filter_Decoration,
    {{LC_Filter_State_Id, Block_Flag_Control(LC_Filter_State_Button)},
     {LC_Filter_Type_Id, Block_Ring_Control(LC_Filter_Type_Ring)},
     {LC_Filter_Freq_Id, Block_Slider_Control(LC_Filter_Freq_Slider, LC_Filter_Freq_Numeric)},
     {LC_Filter_Freq_Id, Block_Numeric_Control(LC_Filter_Freq_Numeric, LC_Filter_Freq_Slider)}},
};

const Crossover_Block HC_Block = {
    EQ_Graph_HC_Block,
    &LC_HC_Filter_Parameter::HC_Filter_State, &LC_HC_Filter_Parameter::HC_Filter_Type,
    &LC_HC_Filter_Parameter::HC_Filter_Freq_Hz_Val,
    HC_Filter_Response_Generator_Table,
    HC_Filter_State_Button, HC_Filter_Type_Ring, HC_Filter_Freq_Slider, HC_Filter_Freq_Numeric,
    HC_Filter_Decoration,
    {{HC_Filter_State_Id, Block_Flag_Control(HC_Filter_State_Button)},
     {HC_Filter_Type_Id, Block_Ring_Control(HC_Filter_Type_Ring)},
     {HC_Filter_Freq_Id, Block_Slider_Control(HC_Filter_Freq_Slider, HC_Filter_Freq_Numeric)},
     {HC_Filter_Freq_Id, Block_Numeric_Control(HC_Filter_Freq_Numeric, HC_Filter_Freq_Slider)}},
};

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
    // A type beyond the nine (never from an editor or the decoder) must not index past
    // the generators: it is drawn as Butterworth 48 dB/oct.
    const uint32_t type = r.*b.Type <= Linkwitz_Riley_48dB ? r.*b.Type : uint32_t(ButterWorth_48dB);
    b.Generators[type](r.*b.Freq_Hz_Val, EQ_Graph_Block_Freq_Response_Y_Axis_Data[b.Graph_Block][slot]);
    voidEQ_Graph_Block_Curve_Replot_Process(b.Graph_Block, r.*b.Freq_Hz_Val, 0.0);
}

void control_update(const Crossover_Block &b)
{
    for (const Block_Edit_Control &entry : b.Edits)
        voidBlock_Edit_Control_Show(entry);
}

// The block's curve first, the total on top of it.
void redraw_LC(uint32_t) { voidLC_Filter_State_and_Curve_Update_Process(); voidTotal_EQ_Filter_Freq_Response_Curve_Display(); }
void redraw_HC(uint32_t) { voidHC_Filter_State_and_Curve_Update_Process(); voidTotal_EQ_Filter_Freq_Response_Curve_Display(); }

int crossover_edit(const Crossover_Block &b, Parameter_Redraw_Process redraw, int control, int event)
{
    if (!iBlock_Edit_Event(event))
        return 0;
    const Block_Edit_Control *entry = pBlock_Edit_Control_Find(b.Edits, 4, control);
    if (!entry)
        return 0;
    if (control != b.State_Button) {
        iBlock_Edit_Process(*entry, redraw);
        return 0;
    }
    // The on/off switch dims the block's controls as it is accepted, before the send.
    const Parameter_Row &row = rBlock_Edit_Row(*entry);
    double flag = 0.0;
    if (!iParameter_Control_Read_Process(row, 0, entry->Control, &flag) ||
        iParameter_Value_Unchanged(row, 0, entry->Control, flag))
        return 0;
    set_block_dimmed(b, flag != 0.0 ? 1 : 0);
    voidParameter_Control_Value_Store(row, 0, entry->Control, flag);
    voidParameter_Send_Process(row, 0);
    redraw(0);
    return 0;
}

}  // namespace

int LC_Filter_Parameter_CallBack(int, int control, int event, void *, int, int)
{
    return crossover_edit(LC_Block, redraw_LC, control, event);
}

int HC_Filter_Parameter_CallBack(int, int control, int event, void *, int, int)
{
    return crossover_edit(HC_Block, redraw_HC, control, event);
}

void voidLC_Filter_State_and_Curve_Update_Process(void) { state_and_curve_update(LC_Block); }
void voidHC_Filter_State_and_Curve_Update_Process(void) { state_and_curve_update(HC_Block); }
void voidLC_Filter_Parameter_Control_Update_Process(void) { control_update(LC_Block); }
void voidHC_Filter_Parameter_Control_Update_Process(void) { control_update(HC_Block); }
