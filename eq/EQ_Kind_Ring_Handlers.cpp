// Handlers of the ring entries whose type has a kind ring: Shelf (entry 3), General
// (4: types 4 and 5), Butterworth, Bessel and Chebyshev (5 to 7) and General FIR
// (11: types 12 and 13). Their numeric controls and the FIR option ring are rows
// over the common course; every kind ring takes the one course below, which loads
// the kind's icon before anything is sent and, for the General and General FIR
// rings, moves the band between the ring's two types first.
#include "EQ_Parameter_Handler.h"

#include <iterator>

#include "EQ_Band_Editor.h"
#include "Panel_Handles.h"
#include "userint.h"

namespace {

typedef EQ_Band_Controls C;

constexpr auto numeric = EQ_Numeric_Handler_Row;
constexpr auto ring = EQ_Ring_Handler_Row;

// What a kind ring does beyond storing and sending its kind. Row 0 of the table is
// the kind ring.
struct Kind_Ring_Rule {
    const EQ_Parameter_Handler_Table *Table;
    uint32_t Icon_Type;                 // the type whose icon files the kind picks
    uint32_t Pass_Type, Band_Type;      // kinds 0, 1 and kinds 2, 3; EQ_Filter_Type_Count: no move
};

// Moves the band to the type of the chosen kind, where the ring serves two types:
// the controls switch and the new type is stored and sent, with its group copy.
void move_band_type(const Kind_Ring_Rule &rule, uint32_t band, uint32_t kind)
{
    if (rule.Band_Type == EQ_Filter_Type_Count)
        return;
    const uint32_t slot = Current_Device_Index;
    const uint32_t type = EQ_Band_Parameter_Table[band - 1][slot].EQ_Band_Filter_Type;
    const bool band_kind = kind == 2 || kind == 3;
    const uint32_t from = band_kind ? rule.Pass_Type : rule.Band_Type;
    const uint32_t to = band_kind ? rule.Band_Type : rule.Pass_Type;
    // Only the kind decides: a pair a processor reported out of agreement (type 4
    // with kind 3) stays put when the new kind fits its type.
    if (type != from)
        return;
    const Parameter_Row &type_row = Band_Parameter_Rows[EQ_Band_Filter_Type_Id];
    voidEQ_Band_Filter_Type_Parameters_Hide_Process(band);
    voidParameter_Value_Store(type_row, band, slot, double(to));
    voidEQ_Band_Filter_Type_Parameter_Display_Process(band, to);
    // The new group may still be dimmed from a device shown earlier with the band
    // off; it takes the band's on/off state, as the filter-type ring does.
    voidEQ_Band_Filter_Type_Parameters_State_Process(band, to);
    voidParameter_Send_Process(type_row, band);
}

int iKind_Ring_Process(const Kind_Ring_Rule &rule, uint32_t band, int control, int event)
{
    const EQ_Parameter_Handler_Table &table = *rule.Table;
    const EQ_Band_Controls &controls = EQ_Band_Control_Table[band - 1];
    const EQ_Parameter_Handler_Row &kind_row = table.Rows[0];
    if (control != controls.*kind_row.Control)
        return iEQ_Parameter_Rows_Process(table, band, control, event);
    if (event != EVENT_COMMIT && event != EVENT_VAL_CHANGED)
        return 0;

    const Parameter_Row &row = Band_Parameter_Rows[kind_row.Parameter_Id];
    const Parameter_Control ring_control = {control, Read_Ring_Index, 0, 0, Read_Ring_Index};
    double kind = 0.0;
    if (!iParameter_Control_Read_Process(row, band, ring_control, &kind) ||
        iParameter_Value_Unchanged(row, band, ring_control, kind))
        return 0;
    voidParameter_Control_Value_Store(row, band, ring_control, kind);
    // The picture follows the choice at once, whatever device is shown.
    DisplayImageFile(System_Main_Panel_Handle, controls.EQ_Filter_Type_Icon,
                     pcEQ_Filter_Type_Icon_File(rule.Icon_Type, uint32_t(kind)));
    // The processor must know the new type before it is given a kind of that type.
    move_band_type(rule, band, uint32_t(kind));
    voidParameter_Send_Process(row, band);
    table.Redraw(band);
    return 0;
}

// ---- rows: the kind ring first ----------------------------------------------

const EQ_Parameter_Handler_Row Shelf_Rows[] = {
    ring(&C::EQ_Shelf_Kind_Ring, Shelf_Kind_Id),
    numeric(&C::EQ_Shelf_Gain_Control, Shelf_Gain_Id),
    numeric(&C::EQ_Shelf_Freq_Control, Shelf_Freq_Id),
    numeric(&C::EQ_Shelf_Slope_Control, Shelf_Slope_Id),
    numeric(&C::EQ_Shelf_Level_Control, Shelf_Level_Id),
};

const EQ_Parameter_Handler_Row General_Rows[] = {
    ring(&C::EQ_General_Filter_Kind_Ring, General_Filter_Kind_Id),
    numeric(&C::EQ_General_LP_HP_Freq_Control, General_LP_HP_Freq_Id),
    numeric(&C::EQ_General_LP_HP_Q_Control, General_LP_HP_Q_Id),
    numeric(&C::EQ_General_LP_HP_Level_Control, General_LP_HP_Level_Id),
    numeric(&C::EQ_General_BP_BS_Freq_Control, General_BP_BS_Freq_Id),
    numeric(&C::EQ_General_BP_BS_Q_Control, General_BP_BS_Q_Id),
    numeric(&C::EQ_General_BP_BS_Level_Control, General_BP_BS_Level_Id),
};

const EQ_Parameter_Handler_Row ButterWorth_Rows[] = {
    ring(&C::EQ_ButterWorth_Pass_Kind_Ring, ButterWorth_Pass_Kind_Id),
    numeric(&C::EQ_ButterWorth_Freq_Control, ButterWorth_Freq_Id),
    numeric(&C::EQ_ButterWorth_Level_Control, ButterWorth_Level_Id),
};

const EQ_Parameter_Handler_Row Bessel_Rows[] = {
    ring(&C::EQ_Bessel_Pass_Kind_Ring, Bessel_Pass_Kind_Id),
    numeric(&C::EQ_Bessel_Freq_Control, Bessel_Freq_Id),
    numeric(&C::EQ_Bessel_Level_Control, Bessel_Level_Id),
};

const EQ_Parameter_Handler_Row ChebyShev_Rows[] = {
    ring(&C::EQ_ChebyShev_Pass_Kind_Ring, ChebyShev_Pass_Kind_Id),
    numeric(&C::EQ_ChebyShev_Freq_Control, ChebyShev_Freq_Id),
    numeric(&C::EQ_ChebyShev_Ripple_Control, ChebyShev_Ripple_Id),
    numeric(&C::EQ_ChebyShev_Level_Control, ChebyShev_Level_Id),
};

const EQ_Parameter_Handler_Row General_FIR_Rows[] = {
    ring(&C::EQ_FIR_Filter_Kind_Ring, FIR_Filter_Kind_Id),
    // The option is the processor's; it is stored, sent and copied, and drawn by nothing.
    ring(&C::EQ_FIR_Option_Ring, FIR_Option_Index_Id),
    numeric(&C::EQ_General_FIR_LP_HP_Freq_Control, General_FIR_LP_HP_Freq_Id),
    numeric(&C::EQ_General_FIR_LP_HP_Level_Control, General_FIR_LP_HP_Level_Id),
    numeric(&C::EQ_General_FIR_BP_BS_Freq_Control, General_FIR_BP_BS_Freq_Id),
    numeric(&C::EQ_General_FIR_BP_BS_Level_Control, General_FIR_BP_BS_Level_Id),
    numeric(&C::EQ_General_FIR_BP_BS_Q_Control, General_FIR_BP_BS_Q_Id),
};

// ---- redraws ------------------------------------------------------------------

void shelf_redraw(uint32_t band) { voidEQ_Band_Type_Redraw_Process(band, Shelf, Kind_Not_Zero); }
void butterworth_redraw(uint32_t band) { voidEQ_Band_Type_Redraw_Process(band, ButterWorth_2nd_Order, Kind_Is_One); }
void bessel_redraw(uint32_t band) { voidEQ_Band_Type_Redraw_Process(band, Bessel_2nd_Order, Kind_Is_One); }
void chebyshev_redraw(uint32_t band) { voidEQ_Band_Type_Redraw_Process(band, ChebyShev_2nd_Order, Kind_Is_One); }

// The pair's curve and marker follow the stored type, whichever control changed;
// high-pass only for kind 1 and band-pass only for kind 2, whatever a processor
// reported.
void pair_redraw(uint32_t band, uint32_t pass_type, uint32_t band_type)
{
    const uint32_t type = EQ_Band_Parameter_Table[band - 1][Current_Device_Index].EQ_Band_Filter_Type;
    if (type == pass_type)
        voidEQ_Band_Type_Redraw_Process(band, pass_type, Kind_Is_One);
    else
        voidEQ_Band_Type_Redraw_Process(band, band_type, Kind_Is_Two);
}
void general_redraw(uint32_t band) { pair_redraw(band, General_LP_HP, General_BP_BS); }
void general_fir_redraw(uint32_t band) { pair_redraw(band, General_FIR_LP_HP, General_FIR_BP_BS); }

// ---- the entries' event processes ------------------------------------------------

constexpr uint32_t No_Move = EQ_Filter_Type_Count;
const Kind_Ring_Rule Shelf_Rule = {&EQ_Shelf_Handler_Table, Shelf, No_Move, No_Move};
const Kind_Ring_Rule General_Rule = {&EQ_General_Handler_Table, General_LP_HP, General_LP_HP, General_BP_BS};
const Kind_Ring_Rule ButterWorth_Rule = {&EQ_ButterWorth_Handler_Table, ButterWorth_2nd_Order, No_Move, No_Move};
const Kind_Ring_Rule Bessel_Rule = {&EQ_Bessel_Handler_Table, Bessel_2nd_Order, No_Move, No_Move};
const Kind_Ring_Rule ChebyShev_Rule = {&EQ_ChebyShev_Handler_Table, ChebyShev_2nd_Order, No_Move, No_Move};
const Kind_Ring_Rule General_FIR_Rule = {&EQ_General_FIR_Handler_Table, General_FIR_LP_HP, General_FIR_LP_HP,
                                         General_FIR_BP_BS};

int shelf_event(uint32_t band, int control, int event, int, int) { return iKind_Ring_Process(Shelf_Rule, band, control, event); }
int general_event(uint32_t band, int control, int event, int, int) { return iKind_Ring_Process(General_Rule, band, control, event); }
int butterworth_event(uint32_t band, int control, int event, int, int) { return iKind_Ring_Process(ButterWorth_Rule, band, control, event); }
int bessel_event(uint32_t band, int control, int event, int, int) { return iKind_Ring_Process(Bessel_Rule, band, control, event); }
int chebyshev_event(uint32_t band, int control, int event, int, int) { return iKind_Ring_Process(ChebyShev_Rule, band, control, event); }
int general_fir_event(uint32_t band, int control, int event, int, int) { return iKind_Ring_Process(General_FIR_Rule, band, control, event); }

}  // namespace

#define EQ_KIND_TABLE(rows, redraw, event) {rows, uint32_t(std::size(rows)), redraw, event}
const EQ_Parameter_Handler_Table EQ_Shelf_Handler_Table = EQ_KIND_TABLE(Shelf_Rows, shelf_redraw, shelf_event);
const EQ_Parameter_Handler_Table EQ_General_Handler_Table = EQ_KIND_TABLE(General_Rows, general_redraw, general_event);
const EQ_Parameter_Handler_Table EQ_ButterWorth_Handler_Table = EQ_KIND_TABLE(ButterWorth_Rows, butterworth_redraw, butterworth_event);
const EQ_Parameter_Handler_Table EQ_Bessel_Handler_Table = EQ_KIND_TABLE(Bessel_Rows, bessel_redraw, bessel_event);
const EQ_Parameter_Handler_Table EQ_ChebyShev_Handler_Table = EQ_KIND_TABLE(ChebyShev_Rows, chebyshev_redraw, chebyshev_event);
const EQ_Parameter_Handler_Table EQ_General_FIR_Handler_Table = EQ_KIND_TABLE(General_FIR_Rows, general_fir_redraw, general_fir_event);
#undef EQ_KIND_TABLE
