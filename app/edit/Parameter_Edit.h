// The one course of an edit that every editor shares: read the control, refuse
// a value outside the parameter's range by setting the control back, ignore an
// unchanged value, store value and code in slot Current_Device_Index, send to an
// online current device and copy to its group, redraw. Each step is also callable
// on its own for editors with a rule of their own between two steps (the dynamics
// clamps, the kind rings that send the type first, polarity without tests).
//
// Every control is on System_Main_Panel.
#pragma once

#include <cstdint>

#include "Parameter_Table.h"

// How a control holds its value.
enum Parameter_Control_Read : uint32_t {
    Read_Double_Value,      // numeric: GetCtrlVal / SetCtrlVal with a double
    Read_Integer_Value,     // toggle or button: GetCtrlVal / SetCtrlVal with an int
    Read_Ring_Index,        // ring: its selected entry (ATTR_CTRL_INDEX) is the value
    Read_Slider_Index,      // slider: its selected entry is the row's position, the
                            // value is the row's Position_To_Value of it
};

struct Parameter_Control {
    int Control;
    uint32_t Read;                  // Parameter_Control_Read
    int Compare_Second_Value;       // 1: tested against and set back from the row's Value_Field_2
    int Mirror_Control;             // 0 = none; shows the accepted value (or position) after the store
    uint32_t Mirror_Read;           // how the mirror shows it: by value, or by index (the position)
};

// What the caller redraws after an accepted edit; `band` as given to the edit.
typedef void (*Parameter_Redraw_Process)(uint32_t band);

// The whole course for one event of `control` (the caller has tested the event).
// band: 1..10 for a band row, 0 for a block row. redraw may be null. Returns 1
// when the value was accepted and stored, 0 when refused or unchanged.
int iParameter_Edit_Process(const Parameter_Row &row, uint32_t band, const Parameter_Control &control,
                            Parameter_Redraw_Process redraw);

// Writes the stored value of `slot` into the control as the control holds it (a
// slider: its position; compared against the twin: the twin), as the refreshes
// do; stores, sends and draws nothing.
void voidParameter_Control_Show_Process(const Parameter_Row &row, uint32_t band, uint32_t slot,
                                        const Parameter_Control &control);

// ---- the steps ---------------------------------------------------------------

// Reads the control into *value (a slider: its position). Outside the row's range
// (a slider: above Position_Max or negative) the control is set back to the stored
// value of slot Current_Device_Index and 0 is returned; 1 when in range.
int iParameter_Control_Read_Process(const Parameter_Row &row, uint32_t band, const Parameter_Control &control,
                                    double *value);

// 1 when `value` (a slider: a position) equals the stored one exactly.
int iParameter_Value_Unchanged(const Parameter_Row &row, uint32_t band, const Parameter_Control &control,
                               double value);

// Stores `value` (a slider: the position) with its code in slot Current_Device_Index
// and shows it in the mirror control.
void voidParameter_Control_Value_Store(const Parameter_Row &row, uint32_t band, const Parameter_Control &control,
                                       double value);

// Sends the stored code of slot Current_Device_Index when that slot is 1..32 and
// the device is online; then, when the group link is on and the device is one of
// its members, copies the parameter's fields into every other member's slot in
// list order and sends them there, Delay(0.001) after each. Members' online flags
// are not tested; slot 0 and an offline device send and copy nothing.
void voidParameter_Send_Process(const Parameter_Row &row, uint32_t band);
