// The parameter handlers of a band's thirteen ring entries as tables: per entry,
// a row per control (which parameter it edits, how it is read, which control
// mirrors it) and the redraw after an accepted edit. Entry m of
// EQ_Parameter_Handler_Index serves EQn_FTm_Parameter_CallBack of every band n.
//
// Adding a type: define its EQ_..._Handler_Table (declared below) in a file of its
// own and point its entry of EQ_Parameter_Handler_Index (EQ_Parameter_Handler_Index.cpp)
// at it; nothing else changes. The band's refresh shows every row's control from
// the field that row stores, in the order of the rows.
#pragma once

#include <cstdint>

#include "EQ_Filter_Type.h"
#include "Parameter_Edit.h"
#include "VX46R_uir.h"

struct EQ_Parameter_Handler_Row {
    const int EQ_Band_Controls::*Control;           // the control's role in the band
    uint32_t Parameter_Id;                          // band-relative id: row of Band_Parameter_Rows
    uint32_t Read;                                  // Parameter_Control_Read
    int Compare_Second_Value;                       // tested against the row's second value field
    const int EQ_Band_Controls::*Mirror_Control;    // null: none
    uint32_t Mirror_Read;                           // Parameter_Control_Read of the mirror
};

// The rows most controls are: a numeric read by value, or a ring by its entry,
// with no mirror.
constexpr EQ_Parameter_Handler_Row EQ_Numeric_Handler_Row(const int EQ_Band_Controls::*control, uint32_t id)
{
    return {control, id, Read_Double_Value, 0, nullptr, Read_Double_Value};
}
constexpr EQ_Parameter_Handler_Row EQ_Ring_Handler_Row(const int EQ_Band_Controls::*control, uint32_t id)
{
    return {control, id, Read_Ring_Index, 0, nullptr, Read_Ring_Index};
}

// A whole event of an entry with rules of its own (kind rings that switch the
// type, the coefficient table's cells). Returns what the callback returns (0).
typedef int (*EQ_Parameter_Event_Process)(uint32_t band, int control, int event, int eventData1,
                                          int eventData2);

struct EQ_Parameter_Handler_Table {
    const EQ_Parameter_Handler_Row *Rows;
    uint32_t Row_Count;
    Parameter_Redraw_Process Redraw;                // after every accepted edit of a row
    EQ_Parameter_Event_Process Event_Process;       // null: the rows' common course
};

extern const EQ_Parameter_Handler_Table *const EQ_Parameter_Handler_Index[EQ_Filter_Type_Ring_Entry_Count];

extern const EQ_Parameter_Handler_Table EQ_All_Pass_Handler_Table;          // entry 0
extern const EQ_Parameter_Handler_Table EQ_Parametric_Handler_Table;        // entry 1
extern const EQ_Parameter_Handler_Table EQ_Peaking_Handler_Table;           // entry 2
extern const EQ_Parameter_Handler_Table EQ_Shelf_Handler_Table;             // entry 3
extern const EQ_Parameter_Handler_Table EQ_General_Handler_Table;           // entry 4 (types 4 and 5)
extern const EQ_Parameter_Handler_Table EQ_ButterWorth_Handler_Table;       // entry 5
extern const EQ_Parameter_Handler_Table EQ_Bessel_Handler_Table;            // entry 6
extern const EQ_Parameter_Handler_Table EQ_ChebyShev_Handler_Table;         // entry 7
extern const EQ_Parameter_Handler_Table EQ_Tone_Handler_Table;              // entry 8
extern const EQ_Parameter_Handler_Table EQ_IIR_Handler_Table;               // entry 9
extern const EQ_Parameter_Handler_Table EQ_Notch_Handler_Table;             // entry 10
extern const EQ_Parameter_Handler_Table EQ_General_FIR_Handler_Table;       // entry 11 (types 12 and 13)
extern const EQ_Parameter_Handler_Table EQ_FIR_Table_Handler_Table;         // entry 12

// The FIR coefficient table: cell (1, r), r = 1..10, holds coefficient r, the
// parameter row returned for r (band-relative id 53 + r).
enum : int { EQ_FIR_Table_Row_Count = 10 };
const Parameter_Row &rEQ_FIR_Table_Cell_Row(int r);

// The row of `table` whose control in band `band` is `control`; null when none.
const EQ_Parameter_Handler_Row *pEQ_Parameter_Handler_Row_Find(const EQ_Parameter_Handler_Table &table,
                                                               uint32_t band, int control);

// One accepted-or-refused edit of one row in band `band`: the edit routine with the
// row's parameter, control and mirror. Returns 1 when stored.
int iEQ_Parameter_Handler_Row_Edit_Process(const EQ_Parameter_Handler_Row &row, uint32_t band,
                                           Parameter_Redraw_Process redraw);

// The common course: commit and value-changed only; a control no row knows does
// nothing; else the row's edit with the table's redraw. Event processes of their
// own may hand the rows' controls on to it.
int iEQ_Parameter_Rows_Process(const EQ_Parameter_Handler_Table &table, uint32_t band, int control, int event);

// A handler's redraw: the band's curve row of the current slot from `type` (its
// variant by `kind_test`), the band's plot, cursor and annotation, then the total
// curve. The band's on/off state is not read.
void voidEQ_Band_Type_Redraw_Process(uint32_t band, uint32_t type, uint32_t kind_test);
