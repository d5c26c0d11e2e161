/*
 * Takes a control number to its table entry and the entry to its parameter row, then hands both to
 * the shared edit and show processes. Entries hold no values, only an id and how the control is
 * read.
 */
#include "Block_Edit.h"

#include "userint.h"

const Block_Edit_Control *pBlock_Edit_Control_Find(const Block_Edit_Control *table, uint32_t count, int control)
{
    for (uint32_t k = 0; k < count; ++k)
        if (table[k].Control.Control == control)
            return &table[k];
    return nullptr;
}

const Parameter_Row &rBlock_Edit_Row(const Block_Edit_Control &entry)
{
    return *pParameter_Row_Find(entry.Id, nullptr);
}

int iBlock_Edit_Event(int event)
{
    return event == EVENT_COMMIT || event == EVENT_VAL_CHANGED;
}

int iBlock_Edit_Process(const Block_Edit_Control &entry, Parameter_Redraw_Process redraw)
{
    return iParameter_Edit_Process(rBlock_Edit_Row(entry), 0, entry.Control, redraw);
}

void voidBlock_Edit_Control_Show(const Block_Edit_Control &entry)
{
    // With no valid device current, the controls show slot 0 rather than reading past the store.
    const uint32_t slot = Current_Device_Index < Device_Slot_Count ? Current_Device_Index : 0;
    voidParameter_Control_Show_Process(rBlock_Edit_Row(entry), 0, slot, entry.Control);
}
