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
