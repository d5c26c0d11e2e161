// The fifteen filter types of an EQ band: which entry of the filter-type ring
// stands for each, which kind field and kind ring pick its variant, its icon
// files, its response generator and where it puts the band's marker. The band
// curve and every parameter handler's redraw draw through this one table.
#pragma once

#include <cstdint>

#include "Device_Store.h"
#include "EQ_Band_Response.h"
#include "VX46R_uir.h"

enum EQ_Filter_Type : uint32_t {
    All_Pass = 0,
    Parametric = 1,
    Peaking = 2,
    Shelf = 3,
    General_LP_HP = 4,
    General_BP_BS = 5,
    ButterWorth_2nd_Order = 6,
    Bessel_2nd_Order = 7,
    ChebyShev_2nd_Order = 8,
    Tone_Control = 9,
    IIR_Coefficient = 10,
    Notch = 11,
    General_FIR_LP_HP = 12,
    General_FIR_BP_BS = 13,
    FIR_Table = 14,
};

enum : uint32_t {
    EQ_Filter_Type_Count = 15,
    EQ_Filter_Type_Ring_Entry_Count = 13,
};

// Which of a type's two generators a kind selects: variant 1 when the test
// passes, variant 0 otherwise.
enum EQ_Filter_Kind_Test : uint32_t {
    Kind_Test_None,         // always variant 0
    Kind_Not_Zero,          // kind != 0
    Kind_Is_One,            // kind == 1
    Kind_Is_Two,            // kind == 2
};

typedef void (*EQ_Filter_Type_Generate_Process)(const EQ_Filter_Parameter &record, Freq_Response_Row row);

struct EQ_Filter_Type_Row {
    uint32_t Ring_Entry;                                // entry of EQ_Filter_Type_Ring
    uint32_t EQ_Filter_Parameter::*Kind_Field;          // null: the type has no kind
    const int EQ_Band_Controls::*Kind_Ring;             // the ring the kind is read from, or null
    const char *Icon_File[4];                           // by kind; a kind past the last file takes the last
    uint32_t Icon_File_Count;
    EQ_Filter_Type_Generate_Process Generate[2];        // variant 0, variant 1
    uint32_t Curve_Kind_Test;                           // the band curve's test (EQ_Filter_Kind_Test)
    // Marker: x the frequency field, y the level field (plus a second one), held
    // to -12..+12 dB. A null x keeps the cursor's x and puts y at 0 dB.
    double EQ_Filter_Parameter::*Marker_X_Field;
    double EQ_Filter_Parameter::*Marker_Y_Field;
    double EQ_Filter_Parameter::*Marker_Y2_Field;
};

// Entry t: EQ_Filter_Type t.
extern const EQ_Filter_Type_Row EQ_Filter_Type_Table[EQ_Filter_Type_Count];

// The ring map both ways. Entry 4 gives type 5 for general kinds 2 and 3, else 4;
// entry 11 type 13 for FIR kinds 2 and 3, else 12. An entry above 12 or a type
// above 14 gives EQ_Filter_Type_Count.
uint32_t uiEQ_Filter_Type_Of_Ring_Entry(uint32_t entry, uint32_t general_kind, uint32_t fir_kind);
uint32_t uiEQ_Filter_Type_Ring_Entry(uint32_t type);

// For an entry that serves two types (General, General FIR), the first type's row,
// whose kind ring and kind field decide between them; null for any other entry.
const EQ_Filter_Type_Row *pEQ_Filter_Type_Ring_Entry_Pair(uint32_t entry);

// The icon of `type` with `kind` ("ICO\Band Pass.ico"); null for a type above 14.
const char *pcEQ_Filter_Type_Icon_File(uint32_t type, uint32_t kind);

// The record's kind field for `type` (0 for a type without one).
uint32_t uiEQ_Filter_Type_Kind(uint32_t type, const EQ_Filter_Parameter &record);

// Fills `row` with the response of `type` drawn from the record, the variant
// chosen by `kind_test` on the type's kind. A type above 14 writes nothing.
void voidEQ_Filter_Type_Response_Generate(uint32_t type, uint32_t kind_test, const EQ_Filter_Parameter &record,
                                          Freq_Response_Row row);

// The marker of `type`: 1 with *x and *y set (y held to -12..+12 dB); 0 when the
// type keeps the cursor's present x and puts y at 0 dB, or for a type above 14.
int iEQ_Filter_Type_Marker(uint32_t type, const EQ_Filter_Parameter &record, double *x, double *y);

// y held to the marker's -12..+12 dB; any value within, ±12 included, passes.
double dbEQ_Band_Marker_Level_Limit(double level_dB);
