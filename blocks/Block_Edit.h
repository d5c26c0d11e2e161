// What the three block editors share on top of the one edit course: a table row
// per editing control (the parameter it edits and how the control holds it), and
// the events an editor acts on.
#pragma once

#include <cstdint>

#include "Parameter_Edit.h"

struct Block_Edit_Control {
    uint32_t Id;                    // parameter id, 2..21 or 662
    Parameter_Control Control;
};

// How the blocks' controls hold their values: a toggle or button, a ring, a
// slider whose numeric mirrors its value, a numeric (whose slider, if it has one,
// mirrors its position).
constexpr Parameter_Control Block_Flag_Control(int control)
{
    return {control, Read_Integer_Value, 0, 0, Read_Integer_Value};
}
constexpr Parameter_Control Block_Ring_Control(int control)
{
    return {control, Read_Ring_Index, 0, 0, Read_Ring_Index};
}
constexpr Parameter_Control Block_Slider_Control(int slider, int numeric)
{
    return {slider, Read_Slider_Index, 0, numeric, Read_Double_Value};
}
constexpr Parameter_Control Block_Numeric_Control(int numeric, int slider = 0)
{
    return {numeric, Read_Double_Value, 0, slider, slider != 0 ? Read_Slider_Index : Read_Double_Value};
}

// The row of `table` for `control`, null when the control is not in it.
const Block_Edit_Control *pBlock_Edit_Control_Find(const Block_Edit_Control *table, uint32_t count, int control);

// The parameter row of the entry's id (never null for ids 2..21 and 662).
const Parameter_Row &rBlock_Edit_Row(const Block_Edit_Control &entry);

// Commit and value-changed: a dragged slider edits at every position.
int iBlock_Edit_Event(int event);

// The whole edit course for the entry: range, unchanged, store, send, redraw.
int iBlock_Edit_Process(const Block_Edit_Control &entry, Parameter_Redraw_Process redraw);

// Writes the stored value of the entry's parameter (a slider: its position) from
// the current slot into the entry's control, as the block refreshes do.
void voidBlock_Edit_Control_Show(const Block_Edit_Control &entry);
