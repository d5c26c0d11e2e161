/*
 * Turns a change on a main-panel control into a stored, transmitted and redrawn parameter. Control
 * values travel as double whatever the control holds, and the Read kind decides how they are
 * fetched, compared and shown. An edit passes through read, compare, store and send in that order,
 * and the send takes its code from the store, not from the control. The steps share
 * Current_Device_Index as the slot they work on, so it must not change between them.
 */
#include "Parameter_Edit.h"

#include "Panel_Handles.h"
#include "RS485_Frame.h"
#include "userint.h"

namespace {

// Rings and sliders are both read by selected entry; they differ later, where a ring's entry is
// the value itself and a slider's is only a position.
bool is_index(uint32_t read) { return read == Read_Ring_Index || read == Read_Slider_Index; }

double read_control(int control, uint32_t read)
{
    if (is_index(read)) {
        // Stays -1 if the attribute is not delivered; for a slider that fails the range test and
        // leads to a set-back.
        int index = -1;
        GetCtrlAttribute(System_Main_Panel_Handle, control, ATTR_CTRL_INDEX, &index);
        return double(index);
    }
    // GetCtrlVal writes through the pointer, so the variable's type must match the control's: int
    // here, double below.
    if (read == Read_Integer_Value) {
        int value = 0;
        GetCtrlVal(System_Main_Panel_Handle, control, &value);
        return double(value);
    }
    double value = 0.0;
    GetCtrlVal(System_Main_Panel_Handle, control, &value);
    return value;
}

void show_on_control(int control, uint32_t read, double value)
{
    // The same kinds as in read_control, with the double cut back to int wherever the control
    // holds one.
    if (is_index(read))
        SetCtrlAttribute(System_Main_Panel_Handle, control, ATTR_CTRL_INDEX, int(value));
    else if (read == Read_Integer_Value)
        SetCtrlVal(System_Main_Panel_Handle, control, int(value));
    else
        SetCtrlVal(System_Main_Panel_Handle, control, value);
}

// What the control shows of the stored parameter: its position or its value.
double stored_in_slot(const Parameter_Row &row, uint32_t band, uint32_t slot, uint32_t read, int second)
{
    // A slider is compared and shown by position, so its stored position is returned; a ring falls
    // through to the value, which is its entry number.
    if (read == Read_Slider_Index)
        return double(uiParameter_Position_Read(row, band, slot));
    return dbParameter_Value_Read(row, band, slot, second);
}

double stored_for_control(const Parameter_Row &row, uint32_t band, uint32_t read, int second)
{
    return stored_in_slot(row, band, Current_Device_Index, read, second);
}

}  // namespace

void voidParameter_Control_Show_Process(const Parameter_Row &row, uint32_t band, uint32_t slot,
                                        const Parameter_Control &control)
{
    show_on_control(control.Control, control.Read,
                    stored_in_slot(row, band, slot, control.Read, control.Compare_Second_Value));
}

int iParameter_Control_Read_Process(const Parameter_Row &row, uint32_t band, const Parameter_Control &control,
                                    double *value)
{
    const double v = read_control(control.Control, control.Read);
    // Both limits are allowed. With Position_Max 380, positions 0 and 380 pass while -1 and 381
    // are refused. A NaN fails the comparisons too and is refused.
    const bool in_range = control.Read == Read_Slider_Index ? v >= 0.0 && v <= double(row.Position_Max)
                                                             : v >= row.Min_Val && v <= row.Max_Val;
    if (!in_range) {
        // Only the control is changed here; *value stays as the caller left it, so it may be used
        // only after a result of 1.
        show_on_control(control.Control, control.Read,
                        stored_for_control(row, band, control.Read, control.Compare_Second_Value));
        return 0;
    }
    *value = v;
    return 1;
}

int iParameter_Value_Unchanged(const Parameter_Row &row, uint32_t band, const Parameter_Control &control,
                               double value)
{
    // There is no tolerance: the smallest difference counts as an edit and is stored and sent.
    return value == stored_for_control(row, band, control.Read, control.Compare_Second_Value);
}

void voidParameter_Control_Value_Store(const Parameter_Row &row, uint32_t band, const Parameter_Control &control,
                                       double value)
{
    const uint32_t slot = Current_Device_Index;
    if (control.Read == Read_Slider_Index)
        voidParameter_Position_Store(row, band, slot, uint32_t(value));
    else
        voidParameter_Value_Store(row, band, slot, value);
    // The mirror is filled from the store, so this must follow the store above. Its last argument
    // is 0, so it shows the row's first value even when the edited control is compared against the
    // second.
    if (control.Mirror_Control != 0)
        show_on_control(control.Mirror_Control, control.Mirror_Read,
                        stored_for_control(row, band, control.Mirror_Read, 0));
}

void voidParameter_Send_Process(const Parameter_Row &row, uint32_t band)
{
    const uint32_t slot = Current_Device_Index;
    // The slot range is tested first because slot 0 would index the device table at -1.
    if (slot < 1 || slot > Max_Device_Address || Device_Info_Table[slot - 1].Device_Online != 1)
        return;
    // Id and code are taken once from the current slot and sent unchanged to the members as well,
    // so the whole group receives the same code.
    const uint32_t id = uiParameter_Absolute_Id(row, band);
    const uint32_t code = uiParameter_Code_Read(row, band, slot);
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(Device_Info_Table[slot - 1].Device_Address, id,
                                                                code);

    const struct Device_Group_Setting &group = Device_Group_Setting;
    if (group.Device_Group_Active != 1 || group.Device_Group_Member_Count == 0)
        return;
    // A count beyond the list would read past it.
    const uint32_t count = group.Device_Group_Member_Count < Max_Device_Address ? group.Device_Group_Member_Count
                                                                                 : Max_Device_Address;
    // Membership is settled before anything is copied: a current device outside the group must not
    // overwrite the members' settings.
    bool member = false;
    for (uint32_t k = 0; k < count; ++k)
        member = member || group.Device_Group_Members[k] == slot;
    if (!member)
        return;
    // With members 3, 5, 7 and slot 5 current, 3 and then 7 are copied to and sent; 5 has already
    // had its command above.
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t address = group.Device_Group_Members[k];
        // Slot 0 is no device: a spoiled entry must not write into it.
        if (address == slot || address < 1 || address > Max_Device_Address)
            continue;
        // The member's slot is brought in line before its command goes out, so selecting that
        // device later shows the value it was sent.
        voidParameter_Fields_Copy(row, band, slot, address);
        voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(address, id, code);
        Delay(0.001);
    }
}

int iParameter_Edit_Process(const Parameter_Row &row, uint32_t band, const Parameter_Control &control,
                            Parameter_Redraw_Process redraw)
{
    double value = 0.0;
    if (!iParameter_Control_Read_Process(row, band, control, &value))
        return 0;
    // Stops here without sending or redrawing, so committing the same value again causes no bus
    // traffic.
    if (iParameter_Value_Unchanged(row, band, control, value))
        return 0;
    // Must come before the send, which reads the code back from the slot.
    voidParameter_Control_Value_Store(row, band, control, value);
    voidParameter_Send_Process(row, band);
    if (redraw)
        redraw(band);
    return 1;
}
