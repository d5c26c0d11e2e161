/*
 * Routes a control event of one band to the parameter it edits. The ring entry picks a handler
 * table, which either takes the whole event itself or leaves it to the common course: match the
 * control to a row, then run that row's edit. Rows name controls by member pointer, so one table
 * serves every band.
 */
#include "EQ_Parameter_Handler.h"

#include "EQ_Band_Editor.h"
#include "Response_Curves.h"
#include "userint.h"

namespace {

const EQ_Band_Controls *band_controls(uint32_t band)
{
    // Bands count from 1: band 1 is element 0, and band 0 is refused before the subtraction could
    // wrap.
    return band >= 1 && band <= EQ_Band_Count ? &EQ_Band_Control_Table[band - 1] : nullptr;
}

}  // namespace

const EQ_Parameter_Handler_Row *pEQ_Parameter_Handler_Row_Find(const EQ_Parameter_Handler_Table &table,
                                                               uint32_t band, int control)
{
    const EQ_Band_Controls *controls = band_controls(band);
    if (!controls)
        return nullptr;
    for (uint32_t k = 0; k < table.Row_Count; ++k)
        if (controls->*table.Rows[k].Control == control)
            return &table.Rows[k];
    return nullptr;
}

int iEQ_Parameter_Handler_Row_Edit_Process(const EQ_Parameter_Handler_Row &row, uint32_t band,
                                           Parameter_Redraw_Process redraw)
{
    const EQ_Band_Controls *controls = band_controls(band);
    if (!controls || row.Parameter_Id >= Band_Parameter_Id_Count)
        return 0;
    // A null Mirror_Control must not be dereferenced; no mirror is passed on as control 0.
    const Parameter_Control control = {controls->*row.Control, row.Read, row.Compare_Second_Value,
                                       row.Mirror_Control ? controls->*row.Mirror_Control : 0, row.Mirror_Read};
    return iParameter_Edit_Process(Band_Parameter_Rows[row.Parameter_Id], band, control, redraw);
}

int iEQ_Parameter_Rows_Process(const EQ_Parameter_Handler_Table &table, uint32_t band, int control, int event)
{
    if (event != EVENT_COMMIT && event != EVENT_VAL_CHANGED)
        return 0;
    if (const EQ_Parameter_Handler_Row *row = pEQ_Parameter_Handler_Row_Find(table, band, control))
        iEQ_Parameter_Handler_Row_Edit_Process(*row, band, table.Redraw);
    return 0;
}

int iEQ_Band_Parameter_CallBack_Process(uint32_t band, uint32_t entry, int control, int event, int eventData1,
                                        int eventData2)
{
    // Event processes may index by band - 1 untested, as the FIR table's does, so the range is
    // settled here.
    if (band < 1 || band > EQ_Band_Count || entry >= EQ_Filter_Type_Ring_Entry_Count)
        return 0;
    const EQ_Parameter_Handler_Table &table = *EQ_Parameter_Handler_Index[entry];
    // Receives events of every kind; the commit and value-changed filter sits in the common course
    // only.
    if (table.Event_Process)
        return table.Event_Process(band, control, event, eventData1, eventData2);
    return iEQ_Parameter_Rows_Process(table, band, control, event);
}

void voidEQ_Band_Type_Redraw_Process(uint32_t band, uint32_t type, uint32_t kind_test)
{
    voidEQ_Band_Type_Curve_Draw_Process(band, type, kind_test);
    voidTotal_EQ_Filter_Freq_Response_Curve_Display();
}
