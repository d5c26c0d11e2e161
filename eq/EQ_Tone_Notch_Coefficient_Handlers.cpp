// Handlers of ring entries 8 to 10 and 12: Tone control, IIR coefficients and
// Notch are their controls' rows over the common course; the FIR coefficient
// table is one control whose ten cells are found from the event, not the control.
#include "EQ_Parameter_Handler.h"

#include <iterator>

#include "Panel_Handles.h"
#include "userint.h"

namespace {

typedef EQ_Band_Controls C;

constexpr auto numeric = EQ_Numeric_Handler_Row;

const EQ_Parameter_Handler_Row Tone_Rows[] = {
    numeric(&C::EQ_Tone_Low_Freq_Control, Tone_Low_Freq_Id),
    numeric(&C::EQ_Tone_Low_Gain_Control, Tone_Low_Gain_Id),
    numeric(&C::EQ_Tone_High_Freq_Control, Tone_High_Freq_Id),
    numeric(&C::EQ_Tone_High_Gain_Control, Tone_High_Gain_Id),
};

const EQ_Parameter_Handler_Row IIR_Rows[] = {
    numeric(&C::EQ_IIR_B0_Control, IIR_B0_Id),
    numeric(&C::EQ_IIR_B1_Control, IIR_B1_Id),
    numeric(&C::EQ_IIR_B2_Control, IIR_B2_Id),
    numeric(&C::EQ_IIR_A1_Control, IIR_A1_Id),
    numeric(&C::EQ_IIR_A2_Control, IIR_A2_Id),
};

const EQ_Parameter_Handler_Row Notch_Rows[] = {
    numeric(&C::EQ_Notch_Freq_Control, Notch_Freq_Id),
    numeric(&C::EQ_Notch_Q_Control, Notch_Q_Id),
    numeric(&C::EQ_Notch_Level_Control, Notch_Level_Id),
};

// The marker of the tone control is its low shelf (the type table's marker fields).
void tone_redraw(uint32_t band) { voidEQ_Band_Type_Redraw_Process(band, Tone_Control, Kind_Test_None); }
void iir_redraw(uint32_t band) { voidEQ_Band_Type_Redraw_Process(band, IIR_Coefficient, Kind_Test_None); }
void notch_redraw(uint32_t band) { voidEQ_Band_Type_Redraw_Process(band, Notch, Kind_Test_None); }
void fir_table_redraw(uint32_t band) { voidEQ_Band_Type_Redraw_Process(band, FIR_Table, Kind_Test_None); }

// The edit course of a cell: the cell is read, and a refused value is put back,
// in the cell the event names.
int fir_table_event(uint32_t band, int, int event, int row, int column)
{
    if (event != EVENT_COMMIT && event != EVENT_VAL_CHANGED)
        return 0;
    if (column != 1 || row < 1 || row > EQ_FIR_Table_Row_Count)
        return 0;
    const Parameter_Row &parameter = rEQ_FIR_Table_Cell_Row(row);
    const int table = EQ_Band_Control_Table[band - 1].FIR_Coefficient_Table;
    const uint32_t slot = Current_Device_Index;
    const Point cell = MakePoint(1, row);
    double value = 0.0;
    GetTableCellVal(System_Main_Panel_Handle, table, cell, &value);
    const double stored = dbParameter_Value_Read(parameter, band, slot, 0);
    if (!(value >= parameter.Min_Val && value <= parameter.Max_Val)) {
        SetTableCellVal(System_Main_Panel_Handle, table, cell, stored);
        return 0;
    }
    if (value == stored)
        return 0;
    voidParameter_Value_Store(parameter, band, slot, value);
    voidParameter_Send_Process(parameter, band);
    fir_table_redraw(band);
    return 0;
}

}  // namespace

const Parameter_Row &rEQ_FIR_Table_Cell_Row(int r)
{
    return Band_Parameter_Rows[FIR_Table_Coef_1_Id + uint32_t(r - 1)];
}

const EQ_Parameter_Handler_Table EQ_Tone_Handler_Table = {Tone_Rows, uint32_t(std::size(Tone_Rows)), tone_redraw, nullptr};
const EQ_Parameter_Handler_Table EQ_IIR_Handler_Table = {IIR_Rows, uint32_t(std::size(IIR_Rows)), iir_redraw, nullptr};
const EQ_Parameter_Handler_Table EQ_Notch_Handler_Table = {Notch_Rows, uint32_t(std::size(Notch_Rows)), notch_redraw, nullptr};
const EQ_Parameter_Handler_Table EQ_FIR_Table_Handler_Table = {nullptr, 0, fir_table_redraw, fir_table_event};
