// The EQ band editor: one implementation over a per-band table, with thin
// per-band entry points (EQ1_... to EQ10_...) generated from one band list so
// the panel resource and the other editors can call each band by its name.
#pragma once

#include <cstdint>

#include "Device_Store.h"   // EQ_BAND_LIST

// The thirteen entries of a band's filter-type ring; entry m's parameter controls
// call EQn_FTm_Parameter_CallBack.
#define EQ_FILTER_TYPE_ENTRY_LIST(X, n) \
    X(n, 0) X(n, 1) X(n, 2) X(n, 3) X(n, 4) X(n, 5) X(n, 6) X(n, 7) X(n, 8) X(n, 9) X(n, 10) X(n, 11) X(n, 12)

// Makes every parameter control of band `band`'s (1..10) fifteen filter-type
// groups invisible; the on/off button, the type ring and the icon stay.
void voidEQ_Band_Filter_Type_Parameters_Hide_Process(uint32_t band);
// Makes the controls of type `type`'s group visible; a type above 14 does nothing.
void voidEQ_Band_Filter_Type_Parameter_Display_Process(uint32_t band, uint32_t type);
// Undims (Active) or dims (Dimmed) the band's icon, its type ring and the group
// of `type`, in that order; a type above 14 does nothing at all.
void voidEQ_Band_Filter_Type_Parameters_Active_Process(uint32_t band, uint32_t type);
void voidEQ_Band_Filter_Type_Parameters_Dimmed_Process(uint32_t band, uint32_t type);

#define EQ_DECLARE_GROUP_PROCESSES(n) \
    void voidEQ##n##_Filter_Type_Parameters_Hide_Process(void); \
    void voidEQ##n##_Filter_Type_Parameter_Display_Process(uint32_t type); \
    void voidEQ##n##_Filter_Type_Parameters_Active_Process(uint32_t type); \
    void voidEQ##n##_Filter_Type_Parameters_Dimmed_Process(uint32_t type);
EQ_BAND_LIST(EQ_DECLARE_GROUP_PROCESSES)
#undef EQ_DECLARE_GROUP_PROCESSES
