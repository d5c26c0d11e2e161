/*
 * Holds the storage behind the response graphs, one curve row and one plot handle per device slot,
 * and adds the block rows into a total. The rows are separate named arrays, and constant pointer
 * tables over them let code pick a row by band or block number. The total is only as fresh as
 * those rows, so a block's row has to be written before the sum runs. Summing touches no plot
 * handle.
 */
#include "Response_Curves.h"

#include "Device_Store.h"
#include "Panel_Handles.h"

// The sum below uses one slot number for both the curve rows and the device parameter tables, so
// its single range check relies on these counts being equal.
static_assert(Response_Curve_Slot_Count == Device_Slot_Count, "one curve row per device slot");
static_assert(int(EQ_Graph_Block_Count) == int(EQ_Graph_Cursor_Count), "one graph cursor per block");

// Curve rows start at 0 dB; the defaults and the generators rewrite them.
double LC_Filter_Freq_Response_Y_Axis_Data[Response_Curve_Slot_Count][Freq_Response_Point_Count];
#define EQ_DEFINE_BAND_ROWS(n) \
    double EQ##n##_Filter_Freq_Response_Y_Axis_Data[Response_Curve_Slot_Count][Freq_Response_Point_Count];
EQ_BAND_LIST(EQ_DEFINE_BAND_ROWS)
#undef EQ_DEFINE_BAND_ROWS
double HC_Filter_Freq_Response_Y_Axis_Data[Response_Curve_Slot_Count][Freq_Response_Point_Count];
double Total_EQ_Filter_Freq_Response_Y_Axis_Data[Response_Curve_Slot_Count][Freq_Response_Point_Count];

// Every handle starts as no plot.
#define NO_PLOT_ROW                                                                             \
    {                                                                                           \
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, \
            -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1                                          \
    }
int LC_Filter_Curve_Plot_Handle[Response_Curve_Slot_Count] = NO_PLOT_ROW;
#define EQ_DEFINE_BAND_HANDLES(n) int EQ##n##_Filter_Curve_Plot_Handle[Response_Curve_Slot_Count] = NO_PLOT_ROW;
EQ_BAND_LIST(EQ_DEFINE_BAND_HANDLES)
#undef EQ_DEFINE_BAND_HANDLES
int HC_Filter_Curve_Plot_Handle[Response_Curve_Slot_Count] = NO_PLOT_ROW;
int Total_EQ_Filter_Curve_Plot_Handle[Response_Curve_Slot_Count] = NO_PLOT_ROW;

double Compressor_Noise_Curve_X_Axis_Data[Response_Curve_Slot_Count][Compressor_Noise_Curve_Point_Count];
double Compressor_Noise_Curve_Y_Axis_Data[Response_Curve_Slot_Count][Compressor_Noise_Curve_Point_Count];
int Compressor_Noise_Curve_Plot_Handle[Response_Curve_Slot_Count] = NO_PLOT_ROW;
#undef NO_PLOT_ROW

// Each entry brings its own trailing comma, which is why no comma stands between the band list and
// the high cut in the block tables below.
#define EQ_BAND_ROWS_ENTRY(n) EQ##n##_Filter_Freq_Response_Y_Axis_Data,
#define EQ_BAND_HANDLES_ENTRY(n) EQ##n##_Filter_Curve_Plot_Handle,
double (*const EQ_Band_Freq_Response_Y_Axis_Data[10])[Freq_Response_Point_Count] = {
    EQ_BAND_LIST(EQ_BAND_ROWS_ENTRY)};
int *const EQ_Band_Curve_Plot_Handle[10] = {EQ_BAND_LIST(EQ_BAND_HANDLES_ENTRY)};

// The order here is the block numbering: index 0 is the low cut, 1 to 10 the bands, 11 the high
// cut. Block 3 is thus the same row as index 2 of the band table.
double (*const EQ_Graph_Block_Freq_Response_Y_Axis_Data[EQ_Graph_Block_Count])[Freq_Response_Point_Count] = {
    LC_Filter_Freq_Response_Y_Axis_Data, EQ_BAND_LIST(EQ_BAND_ROWS_ENTRY) HC_Filter_Freq_Response_Y_Axis_Data};
int *const EQ_Graph_Block_Curve_Plot_Handle[EQ_Graph_Block_Count] = {
    LC_Filter_Curve_Plot_Handle, EQ_BAND_LIST(EQ_BAND_HANDLES_ENTRY) HC_Filter_Curve_Plot_Handle};
#undef EQ_BAND_ROWS_ENTRY
#undef EQ_BAND_HANDLES_ENTRY

namespace {

// 0 is on; every other value, 1 included, leaves the block out of the total.
bool block_is_on(int block, uint32_t slot)
{
    const LC_HC_Filter_Parameter &crossover = LC_HC_Filter_Parameter_Table[slot];
    if (block == EQ_Graph_LC_Block)
        return crossover.LC_Filter_State == 0;
    if (block == EQ_Graph_HC_Block)
        return crossover.HC_Filter_State == 0;
    // Only blocks 1 to 10 get here, giving band indices 0 to 9; without the two returns above,
    // block 0 would index -1.
    return EQ_Band_Parameter_Table[block - 1][slot].EQ_Band_State == 0;
}

}  // namespace

void voidTotal_EQ_Filter_Freq_Response_Y_Axis_Data_Sum(uint32_t slot)
{
    // The slot is unsigned, so a negative number converted to it becomes huge and is turned away
    // here too.
    if (slot >= uint32_t(Response_Curve_Slot_Count))
        return;
    double *total = Total_EQ_Filter_Freq_Response_Y_Axis_Data[slot];
    // Clearing first keeps repeated calls from piling up, and leaves a flat 0 dB row when every
    // block is off.
    for (int i = 0; i < Freq_Response_Point_Count; ++i)
        total[i] = 0.0;
    // Low cut, bands 1 to 10, high cut: the block numbers run in that order.
    for (int block = 0; block < EQ_Graph_Block_Count; ++block) {
        if (!block_is_on(block, slot))
            continue;
        const double *row = EQ_Graph_Block_Freq_Response_Y_Axis_Data[block][slot];
        // Adding dB multiplies the magnitudes of filters in series: +6 dB and -2 dB at one point
        // give +4 dB.
        for (int i = 0; i < Freq_Response_Point_Count; ++i)
            total[i] += row[i];
    }
}

// Nothing the user does on the graph changes a setting.
int EQ_Graph_CallBack(int, int, int, void *, int, int)
{
    return 0;
}
