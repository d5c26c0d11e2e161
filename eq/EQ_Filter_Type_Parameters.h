// The fifteen filter-type control groups of one EQ band, as roles of the band
// strip of the panel resource: band n's control ids come from row n - 1 of
// EQ_Band_Control_Table, so one table serves all ten bands.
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
