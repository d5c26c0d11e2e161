// The EQ band editor: one implementation over per-band tables (the band number
// 1..10 indexes EQ_Band_Control_Table, EQ_Band_Parameter_Table, the curve rows
// and plot handles, and names graph block and cursor band + 1), with thin
// per-band entry points (EQ1_... to EQ10_...) generated from EQ_BAND_LIST so the
// panel resource and the other editors can call each band by its name.
#pragma once

#include <cstdint>

#include "Device_Store.h"   // EQ_BAND_LIST
#include "EQ_Filter_Type_Parameters.h"

// The thirteen entries of a band's filter-type ring; entry m's parameter controls
// call EQn_FTm_Parameter_CallBack.
#define EQ_FILTER_TYPE_ENTRY_LIST(X, n) \
    X(n, 0) X(n, 1) X(n, 2) X(n, 3) X(n, 4) X(n, 5) X(n, 6) X(n, 7) X(n, 8) X(n, 9) X(n, 10) X(n, 11) X(n, 12)

// ---- band state, curve and refresh (slot Current_Device_Index) --------------
// The on/off button and the filter-type ring: commit only; return 0.
int iEQ_Band_Active_Button_Process(uint32_t band, int event);
int iEQ_Band_Filter_Type_Process(uint32_t band, int event);
// Band on: the stored type's curve, plot and marker; off: plot removed, marker to 0 dB.
void voidEQ_Band_Filter_Curve_Update_Process(uint32_t band);
// The band's curve row of the current slot from `type` (its variant by
// `kind_test`, EQ_Filter_Kind_Test), its plot replaced, cursor and annotation on
// the type's marker; the band's state is not read and the total is not redrawn.
void voidEQ_Band_Type_Curve_Draw_Process(uint32_t band, uint32_t type, uint32_t kind_test);
// Every control of the band from the store; sends nothing, draws nothing.
void voidEQ_Band_Filter_Parameter_Control_Update_Process(uint32_t band);
// The icon of `type` (its kind read from the kind ring into the store) in the
// band's picture; a type above 14 does nothing.
void voidEQ_Band_Filter_Type_ICO_Update_Process(uint32_t band, uint32_t type);
// One band's part of the main-panel refresh: controls, dimmed or active by the
// stored state, the icon when with_icon, the stored type's group, the curve.
void voidEQ_Band_Refresh_Process(uint32_t band, int with_icon);
// EQn_FTm_Parameter_CallBack of band `band`, ring entry `entry`.
int iEQ_Band_Parameter_CallBack_Process(uint32_t band, uint32_t entry, int control, int event, int eventData1,
                                        int eventData2);

// ---- the per-band names ----------------------------------------------------
#define EQ_DECLARE_PARAMETER_CALLBACK(n, m) \
    int EQ##n##_FT##m##_Parameter_CallBack(int panel, int control, int event, void *callbackData, int eventData1, \
                                           int eventData2);
#define EQ_DECLARE_BAND_PROCESSES(n) \
    void voidEQ##n##_Filter_Type_Parameters_Hide_Process(void); \
    void voidEQ##n##_Filter_Type_Parameter_Display_Process(uint32_t type); \
    void voidEQ##n##_Filter_Type_Parameters_Active_Process(uint32_t type); \
    void voidEQ##n##_Filter_Type_Parameters_Dimmed_Process(uint32_t type); \
    void voidEQ##n##_Filter_Curve_Update_Process(void); \
    void voidEQ##n##_Filter_Parameter_Control_Update_Process(void); \
    void voidEQ##n##_Filter_Type_ICO_Update_Process(uint32_t type); \
    int EQ##n##_Active_Button_CallBack(int panel, int control, int event, void *callbackData, int eventData1, \
                                       int eventData2); \
    int EQ##n##_Filter_Type_CallBack(int panel, int control, int event, void *callbackData, int eventData1, \
                                     int eventData2); \
    EQ_FILTER_TYPE_ENTRY_LIST(EQ_DECLARE_PARAMETER_CALLBACK, n)
EQ_BAND_LIST(EQ_DECLARE_BAND_PROCESSES)
#undef EQ_DECLARE_BAND_PROCESSES
#undef EQ_DECLARE_PARAMETER_CALLBACK
