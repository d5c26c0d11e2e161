// The fifteen filter-type control groups of one EQ band, as roles of the band
// strip of the panel resource (band n's control ids come from row n - 1 of
// EQ_Band_Control_Table, so one table serves all ten bands), and the routines
// that show, hide, dim and undim them.
#pragma once

#include <cstdint>

#include "EQ_Filter_Type.h"
#include "VX46R_uir.h"

// One group: its parameter controls first, then its decorations.
struct EQ_Type_Control_Group {
    const int EQ_Band_Controls::*const *roles;
    uint32_t count;
};

// Entry t: the group of EQ_Filter_Type t. The General kind ring sits in groups 4
// and 5, the FIR kind and option rings in groups 12 and 13.
extern const EQ_Type_Control_Group EQ_Type_Control_Group_Table[EQ_Filter_Type_Count];

// Makes every parameter control of band `band`'s (1..10) fifteen filter-type
// groups invisible; the on/off button, the type ring and the icon stay.
void voidEQ_Band_Filter_Type_Parameters_Hide_Process(uint32_t band);
// Makes the controls of type `type`'s group visible; a type above 14 does nothing.
void voidEQ_Band_Filter_Type_Parameter_Display_Process(uint32_t band, uint32_t type);
// Undims (Active) or dims (Dimmed) the band's icon, its type ring and the group
// of `type`, in that order; a type above 14 does nothing at all.
void voidEQ_Band_Filter_Type_Parameters_Active_Process(uint32_t band, uint32_t type);
void voidEQ_Band_Filter_Type_Parameters_Dimmed_Process(uint32_t band, uint32_t type);
// Active or Dimmed by the band's stored on/off state in the current slot.
void voidEQ_Band_Filter_Type_Parameters_State_Process(uint32_t band, uint32_t type);
