// Curve rows and plot handles of the frequency-response graph and of the
// dynamics transfer graph, one row and one handle per device slot, and the
// routines that draw a block's curve and the total curve on EQ_Graph.
//
// A plot handle > 0 names a live plot; -1 (and 0) mean none. Only the slot of
// Current_Device_Index is ever drawn.
#pragma once

#include "Device_Store.h"   // EQ_BAND_LIST
#include "Freq_Response.h"

#include <cstdint>

// Rows per curve table: one per device slot (slot 0 = no device, 1..32 = bus addresses).
constexpr int Response_Curve_Slot_Count = 33;
// Points of the noise gate / compressor transfer curve, -135 dB to +21 dB.
constexpr int Compressor_Noise_Curve_Point_Count = 157;

// ---- frequency-response curves (dB on Freq_Response_X_Axis_Data) -----------
extern double LC_Filter_Freq_Response_Y_Axis_Data[Response_Curve_Slot_Count][Freq_Response_Point_Count];
#define EQ_DECLARE_BAND_ROWS(n) \
    extern double EQ##n##_Filter_Freq_Response_Y_Axis_Data[Response_Curve_Slot_Count][Freq_Response_Point_Count];
EQ_BAND_LIST(EQ_DECLARE_BAND_ROWS)
#undef EQ_DECLARE_BAND_ROWS
extern double HC_Filter_Freq_Response_Y_Axis_Data[Response_Curve_Slot_Count][Freq_Response_Point_Count];
extern double Total_EQ_Filter_Freq_Response_Y_Axis_Data[Response_Curve_Slot_Count][Freq_Response_Point_Count];

extern int LC_Filter_Curve_Plot_Handle[Response_Curve_Slot_Count];
#define EQ_DECLARE_BAND_HANDLES(n) extern int EQ##n##_Filter_Curve_Plot_Handle[Response_Curve_Slot_Count];
EQ_BAND_LIST(EQ_DECLARE_BAND_HANDLES)
#undef EQ_DECLARE_BAND_HANDLES
extern int HC_Filter_Curve_Plot_Handle[Response_Curve_Slot_Count];
extern int Total_EQ_Filter_Curve_Plot_Handle[Response_Curve_Slot_Count];

// ---- the twelve blocks of EQ_Graph, by block number ------------------------
// Block k draws in EQ_Graph_Cursor_Color[k] and owns cursor and annotation k + 1:
// 0 is the low cut, 1..10 are EQ bands 1..10, 11 is the high cut.
enum {
    EQ_Graph_LC_Block = 0,
    EQ_Graph_HC_Block = 11,
    EQ_Graph_Block_Count = 12,
};
constexpr int EQ_Graph_Band_Block(int band) { return band; }   // band 1..10

extern double (*const EQ_Graph_Block_Freq_Response_Y_Axis_Data[EQ_Graph_Block_Count])[Freq_Response_Point_Count];
extern int *const EQ_Graph_Block_Curve_Plot_Handle[EQ_Graph_Block_Count];

// Band n (1..10) at index n - 1: the band code indexes these, never EQn_ names.
extern double (*const EQ_Band_Freq_Response_Y_Axis_Data[10])[Freq_Response_Point_Count];
extern int *const EQ_Band_Curve_Plot_Handle[10];

// ---- dynamics transfer curve (Compressor_Noise_Graph) ----------------------
extern double Compressor_Noise_Curve_X_Axis_Data[Response_Curve_Slot_Count][Compressor_Noise_Curve_Point_Count];
extern double Compressor_Noise_Curve_Y_Axis_Data[Response_Curve_Slot_Count][Compressor_Noise_Curve_Point_Count];
extern int Compressor_Noise_Curve_Plot_Handle[Response_Curve_Slot_Count];

// ---- drawing on EQ_Graph ----------------------------------------------------
// Replaces the plot of block `block` for the current slot with its row (which the
// caller has just written with the block's generator), stores the new handle, and
// moves the block's cursor and annotation to (x, y): a crossover's frequency and
// 0 dB, a band's marker as the band code places it.
void voidEQ_Graph_Block_Curve_Replot_Process(int block, double x, double y);

// Removes the plot of block `block` for the current slot (handle := -1) and leaves
// its row as it is. A band's cursor keeps its x and drops to 0 dB, its annotation
// following; the low cut's cursor goes to (20 Hz, 0 dB), the high cut's to
// (20000 Hz, 0 dB), their annotations stay.
void voidEQ_Graph_Block_Curve_Remove_Process(int block);

// Total row of `slot` := the sum of the rows of its switched-on blocks (flag 0):
// low cut, bands 1 to 10, high cut. Draws nothing.
void voidTotal_EQ_Filter_Freq_Response_Y_Axis_Data_Sum(uint32_t slot);

// Sums the total row of the current slot and replaces the total's plot (a cyan
// fat line), also when every block is off. Callers replot or remove the block
// they changed first, so a switched-off block's stale row is never summed.
void voidTotal_EQ_Filter_Freq_Response_Curve_Display(void);

int EQ_Graph_CallBack(int panel, int control, int event, void *callbackData, int eventData1,
                      int eventData2);
