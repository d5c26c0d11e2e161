/*
 * Computes the level transfer curve of one device slot, draws it with its four marks, and handles
 * edits of the dynamics controls. An edit runs from the control through a table lookup, a range
 * read and a rule tying it to its partner setting, then is stored, sent and drawn. The curve is
 * rebuilt from the stored parameters at each redraw, so a new value has to be in the store before
 * the graph is updated.
 */
#include "Compressor_Noise_Process.h"

#include "Block_Edit.h"
#include "Device_Store.h"
#include "Panel_Handles.h"
#include "Response_Curves.h"
#include "VX46R_uir.h"
#include "Wire_Encoding.h"
#include "userint.h"

// ---- transfer curve ----------------------------------------------------------

enum : int {
    // Points lie 1 dB apart, so index and input level convert by this constant: point 35 is -100
    // dB.
    Transfer_Floor_dB = -135,           // input and output of point 0
    Transfer_Last_Point = Compressor_Noise_Curve_Point_Count - 1,
};

// Pulls the points strictly between lo and hi toward the chord from lo to hi, the
// more the nearer to lo: the knee rounds the corner instead of cutting it.
static void voidTransfer_Curve_Knee_Blend(double *y, int lo, int hi)
{
    if (lo < 0)
        lo = 0;
    if (hi > Transfer_Last_Point)
        hi = Transfer_Last_Point;
    // The clamped ends shorten the span instead of dropping the blend. Below two steps there is no
    // point between the ends to move.
    const int n = hi - lo;
    if (n < 2)
        return;
    const double y_lo = y[lo], y_hi = y[hi];
    for (int k = lo + 1; k < hi; ++k) {
        const double line = y_lo + double(k - lo) * (y_hi - y_lo) / double(n);
        // For lo 0 and hi 4 the weights at points 1, 2 and 3 are 4/5, 3/5 and 2/5. Each step reads
        // just its own y and the saved ends, so blending in place is sound.
        y[k] = y[k] - (y[k] - line) * double(hi - k + 1) / double(n + 1);
    }
}

// Fills the slot's x and y arrays and returns the index of the first point whose output reaches
// the floor, which the caller uses for its entry mark.
uint32_t uiSignal_Compressor_Noise_Curve_Data_Generate(uint32_t slot)
{
    if (slot >= Device_Slot_Count)
        return 0;
    const Compressor_Noise_Parameter &r = Compressor_Noise_Parameter_Table[slot];
    const double offset = r.Level_Offset_dB_Val;
    const double gate = r.Noise_Gate_Threshold_dB_Val, gate_ratio = r.Noise_Gate_Ratio_Val;
    const double comp = r.Compressor_Threshold_dB_Val, comp_ratio = r.Compressor_Ratio_Val;
    const double knee = r.Knee_Val;
    double *x = Compressor_Noise_Curve_X_Axis_Data[slot];
    double *y = Compressor_Noise_Curve_Y_Axis_Data[slot];

    for (int i = 0; i <= Transfer_Last_Point; ++i) {
        const double in = double(i + Transfer_Floor_dB);
        x[i] = in;
        // With gate_ratio 5 the slope is (5 - 1) * 0.25 + 1 = 2, so an input 10 dB below the gate
        // comes out 20 dB below it. With comp_ratio 4, 8 dB above the compressor threshold becomes
        // 2 dB above.
        if (in < gate)
            y[i] = ((gate_ratio - 1.0) * 0.25 + 1.0) * (in - gate) + gate;   // expander
        else if (in <= comp)
            y[i] = in;
        else
            y[i] = (in - comp) / comp_ratio + comp;
    }

    int first = 0;
    // The negated test also steps over a NaN output. Gate -100 with gate_ratio 5 gives -136 at
    // input -118 and -134 at -117, so first is 18. If no point reaches the floor, 0 is used.
    while (first <= Transfer_Last_Point && !(y[first] >= double(Transfer_Floor_dB)))
        ++first;
    if (first > Transfer_Last_Point)
        first = 0;

    // Knee values come from a processor too: keep the half-width within the curve.
    const double whole_knee = knee >= 0.0 && knee < 1000.0 ? double(int(knee)) : 0.0;
    // Integer division: knee 12 gives a half-width of 2 points, and a knee below 5 gives 0, which
    // leaves the corner sharp.
    const int half = int(whole_knee) / 5;
    // At gate_ratio 1 the expander has slope 1 and there is no corner to round. The left end is
    // held at first, so outputs below the floor do not pull on the chord.
    if (knee > 1.0 && gate > double(Transfer_Floor_dB) && gate_ratio > 1.0) {
        const int g = int(gate - double(Transfer_Floor_dB));
        if (g > first)
            voidTransfer_Curve_Knee_Blend(y, g - half > first ? g - half : first, g + half);
    }
    // This runs on the y values the gate blend has already changed, so the order matters where two
    // wide knees overlap.
    if (knee > 1.0 && comp < 21.0 && comp_ratio > 0.0) {
        const double point = comp - double(Transfer_Floor_dB);
        const int p = point > 0.0 ? int(point) : 0;
        if (p <= Transfer_Last_Point - 1)
            voidTransfer_Curve_Knee_Blend(y, p - half, p + half);
    }

    // The offset is added last because the threshold indexes above rely on unshifted inputs. It
    // moves the curve sideways only, and x is rewritten on each call, so offsets do not add up.
    for (int i = 0; i <= Transfer_Last_Point; ++i)
        x[i] += offset;
    return uint32_t(first);
}

void voidSignal_Compressor_Noise_Curve_Update_Process(void)
{
    const uint32_t slot = Current_Device_Index;
    if (slot >= Device_Slot_Count)
        return;
    const uint32_t first = uiSignal_Compressor_Noise_Curve_Data_Generate(slot);
    const Compressor_Noise_Parameter &r = Compressor_Noise_Parameter_Table[slot];
    const double offset = r.Level_Offset_dB_Val;
    const double *x = Compressor_Noise_Curve_X_Axis_Data[slot];
    const double *y = Compressor_Noise_Curve_Y_Axis_Data[slot];
    const int panel = System_Main_Panel_Handle;

    // The input axis moves with the offset and keeps its 156 dB span, from -135 to 21 before the
    // shift.
    SetAxisRange(panel, Compressor_Noise_Graph, VAL_MANUAL, offset + double(Transfer_Floor_dB),
                 offset + 21.0, VAL_NO_CHANGE, 0.0, 0.0);
    // A reference into the table, so the handle from PlotXY is kept for the next redraw, which
    // deletes that plot before drawing another. Zero and negative values are not plots.
    int &handle = Compressor_Noise_Curve_Plot_Handle[slot];
    if (handle > 0)
        DeleteGraphPlot(panel, Compressor_Noise_Graph, handle, VAL_IMMEDIATE_DRAW);
    handle = PlotXY(panel, Compressor_Noise_Graph, x, y, Compressor_Noise_Curve_Point_Count, VAL_DOUBLE,
                    VAL_DOUBLE, VAL_VERTICAL_BAR, VAL_SMALL_SOLID_SQUARE, VAL_SOLID, 1, VAL_CYAN);

    // Entry at the floor, gate threshold, compressor threshold, last point.
    const double marks[4][2] = {
        {x[first], double(Transfer_Floor_dB)},
        {r.Noise_Gate_Threshold_dB_Val + offset, r.Noise_Gate_Threshold_dB_Val},
        {r.Compressor_Threshold_dB_Val + offset, r.Compressor_Threshold_dB_Val},
        {x[Transfer_Last_Point], y[Transfer_Last_Point]},
    };
    // Cursors and annotations count from 1. The two threshold marks stay on the unrounded corners,
    // even where the knee has moved the curve away from them.
    for (int k = 0; k < 4; ++k) {
        SetGraphCursor(panel, Compressor_Noise_Graph, k + 1, marks[k][0], marks[k][1]);
        SetAnnotationAttribute(panel, Compressor_Noise_Graph, k + 1, ATTR_ANNOTATION_XVALUE, marks[k][0]);
        SetAnnotationAttribute(panel, Compressor_Noise_Graph, k + 1, ATTR_ANNOTATION_YVALUE, marks[k][1]);
    }
}

// ---- editor ------------------------------------------------------------------

namespace {

// The rules that tie one control to another.
enum Dynamics_Rule : uint32_t {
    No_Rule,
    Gate_Below_Compressor,          // at least 21 dB below the compressor threshold
    Compressor_Above_Gate,          // at least 21 dB above the gate threshold
    Time_1_Raises_Time_2,
    Time_2_Not_Below_Time_1,
};

// One control's entry. A ratio has two, slider and numeric, with the same id but each read in its
// own way.
struct Dynamics_Edit {
    Block_Edit_Control Edit;
    uint32_t Rule;                  // Dynamics_Rule
};

// Applied from both sides: the threshold being edited gives way to the stored other one, which is
// not moved.
const double Threshold_Gap_dB = 21.0;
const double Gate_Lowest_dB = -135.0;

// In the order the refresh writes them.
const Dynamics_Edit Dynamics_Edits[] = {
    {{Level_Offset_Id, Block_Numeric_Control(Level_Offset_Numeric)}, No_Rule},
    {{Noise_Gate_Threshold_Id, Block_Numeric_Control(Noise_Gate_Threshold_Numeric)}, Gate_Below_Compressor},
    {{Noise_Gate_Ratio_Id, Block_Slider_Control(Noise_Gate_Ratio_Slider, Noise_Gate_Ratio_Numeric)}, No_Rule},
    {{Noise_Gate_Ratio_Id, Block_Numeric_Control(Noise_Gate_Ratio_Numeric, Noise_Gate_Ratio_Slider)}, No_Rule},
    {{Compressor_Threshold_Id, Block_Numeric_Control(Compressor_Threshold_Numeric)}, Compressor_Above_Gate},
    {{Time_Value_1_Id, Block_Numeric_Control(Time_Value_1_Numeric)}, Time_1_Raises_Time_2},
    {{Time_Value_2_Id, Block_Numeric_Control(Time_Value_2_Numeric)}, Time_2_Not_Below_Time_1},
    {{Time_Value_3_Id, Block_Numeric_Control(Time_Value_3_Numeric)}, No_Rule},
    {{Compressor_Ratio_Id, Block_Slider_Control(Compressor_Ratio_Slider, Compressor_Ratio_Numeric)}, No_Rule},
    {{Compressor_Ratio_Id, Block_Numeric_Control(Compressor_Ratio_Numeric, Compressor_Ratio_Slider)}, No_Rule},
    {{Knee_Id, Block_Numeric_Control(Knee_Numeric)}, No_Rule},
};

const Dynamics_Edit *find_edit(int control)
{
    for (const Dynamics_Edit &e : Dynamics_Edits)
        if (e.Edit.Control.Control == control)
            return &e;
    return nullptr;
}

// Applies the control's rule to an in-range value. Returns 0 when the rule
// refuses the value (the control then shows the stored one again).
int apply_rule(const Dynamics_Edit &e, const Compressor_Noise_Parameter &r, double *value)
{
    const int panel = System_Main_Panel_Handle, control = e.Edit.Control.Control;
    switch (e.Rule) {
    case Gate_Below_Compressor:
        // With the compressor at -20 the gate may go up to -41, so an entry of -30 becomes -41 in
        // the control as well.
        if (*value > r.Compressor_Threshold_dB_Val - Threshold_Gap_dB) {
            *value = r.Compressor_Threshold_dB_Val - Threshold_Gap_dB;
            // A compressor threshold read from a processor can lie below -114 dB; the
            // gate cannot follow it below its own floor.
            if (*value < Gate_Lowest_dB)
                *value = Gate_Lowest_dB;
            SetCtrlVal(panel, control, *value);
        }
        return 1;
    case Compressor_Above_Gate:
        if (*value < r.Noise_Gate_Threshold_dB_Val + Threshold_Gap_dB) {
            *value = r.Noise_Gate_Threshold_dB_Val + Threshold_Gap_dB;
            SetCtrlVal(panel, control, *value);
        }
        return 1;
    case Time_2_Not_Below_Time_1:
        if (*value < r.Time_Value_1_Val) {
            // Refused rather than clamped: the control goes back to the stored time and the caller
            // stops before storing or sending.
            SetCtrlVal(panel, control, r.Time_Value_2_Val);
            return 0;
        }
        return 1;
    // Time_1_Raises_Time_2 also ends here, since its effect has to wait until time value 1 is
    // stored and sent.
    default:
        return 1;
    }
}

// Time value 2 never stays below time value 1: it follows, and goes out as its
// own parameter after time value 1 (with its own group copy).
void raise_time_2(const Compressor_Noise_Parameter &r)
{
    if (!(r.Time_Value_1_Val > r.Time_Value_2_Val))
        return;
    const Parameter_Row &row = *pParameter_Row_Find(Time_Value_2_Id, nullptr);
    voidParameter_Value_Store(row, 0, Current_Device_Index, r.Time_Value_1_Val);
    // r refers to the table row just written, so the control shows the value as stored.
    SetCtrlVal(System_Main_Panel_Handle, Time_Value_2_Numeric, r.Time_Value_2_Val);
    voidParameter_Send_Process(row, 0);
}

}  // namespace

void voidSignal_Compressor_Noise_Parameter_Control_Update_Process(void)
{
    for (const Dynamics_Edit &e : Dynamics_Edits)
        voidBlock_Edit_Control_Show(e.Edit);
}

int Compressor_Noise_Parameter_CallBack(int, int control, int event, void *, int, int)
{
    // The index check must come before the table is indexed below.
    if (!iBlock_Edit_Event(event) || Current_Device_Index >= Device_Slot_Count)
        return 0;
    const Dynamics_Edit *e = find_edit(control);
    if (!e)
        return 0;
    const Parameter_Row &row = rBlock_Edit_Row(e->Edit);
    // A reference, not a copy: raise_time_2 needs to see the time value 1 stored further down.
    const Compressor_Noise_Parameter &r = Compressor_Noise_Parameter_Table[Current_Device_Index];
    double value = 0.0;
    // The unchanged test follows the rule because a clamp can lead back to the stored value: with
    // the gate already at its limit of -41, an entry of -30 becomes -41 and nothing is sent.
    if (!iParameter_Control_Read_Process(row, 0, e->Edit.Control, &value) || !apply_rule(*e, r, &value) ||
        iParameter_Value_Unchanged(row, 0, e->Edit.Control, value))
        return 0;
    voidParameter_Control_Value_Store(row, 0, e->Edit.Control, value);
    // The send is passed no value, so the store has to come first.
    voidParameter_Send_Process(row, 0);
    if (e->Rule == Time_1_Raises_Time_2)
        raise_time_2(r);
    voidSignal_Compressor_Noise_Curve_Update_Process();
    return 0;
}

// Nothing the user does on the graph changes a setting.
int Compressor_Noise_Graph_CallBack(int, int, int, void *, int, int)
{
    return 0;
}
