// One row per value parameter of the protocol (ids 2 to 21, 662, and the 64
// band-relative ids of every EQ band): where its fields sit in the store, how
// its wire code is formed and read, and the range an editor accepts. The
// decoder, the editors, the group copy, the paste, the factory values and the
// simulator all read and write the store through these rows, so a parameter is
// described once.
//
// Fields are byte offsets into the parameter's block record, No_Field where the
// parameter has none; the record itself comes from pvParameter_Record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Device_Store.h"
#include "RS485_Parameter_Id.h"
#include "Wire_Encoding.h"

// The block record a parameter lives in.
enum Parameter_Block : uint32_t {
    Volume_Mute_Delay_Block,        // Volume_Mute_Delay_Parameter_Table
    LC_HC_Filter_Block,             // LC_HC_Filter_Parameter_Table
    Compressor_Noise_Block,         // Compressor_Noise_Parameter_Table
    EQ_Band_Block,                  // EQn_Filter_Parameter_Table of the row's band
};

enum : uint16_t { No_Field = 0xFFFFu };

// A slider's two maps: position to value, value to position.
typedef double (*Parameter_Position_Value_Map)(uint32_t position);
typedef uint32_t (*Parameter_Value_Position_Map)(double value);

struct Parameter_Row {
    uint32_t Id;                    // absolute; band-relative (0..63) for EQ_Band_Block rows
    Parameter_Block Block;
    Wire_Encoding Encoding;
    double Min_Val, Max_Val;        // what an editor accepts, both ends included
    uint16_t Value_Field;           // double in user units, or No_Field
    uint16_t Value_Field_2;         // its twin that always holds the same value (All Pass Q)
    uint16_t Number_Field;          // uint32_t flag, ring entry or type, or No_Field
    uint16_t Code_Field;            // uint32_t wire code; every row has one
    uint16_t Position_Field;        // uint32_t slider position, or No_Field
    uint32_t Position_Max;          // the slider's last position (first is 0)
    Parameter_Position_Value_Map Position_To_Value;
    Parameter_Value_Position_Map Value_To_Position;
};

// Rows of ids 2 to 21 and 662, in id order.
enum : uint32_t { Block_Parameter_Row_Count = 21 };
extern const Parameter_Row Block_Parameter_Rows[Block_Parameter_Row_Count];
// Row k is band-relative id k (Band_Parameter_Id_Count rows).
extern const Parameter_Row Band_Parameter_Rows[Band_Parameter_Id_Count];

// The row of absolute id `id` and, for a band parameter, its band 1..10 in
// *band (0 otherwise; band may be null). Null for the texts (0, 1), the
// commands (663 to 665) and ids above.
const Parameter_Row *pParameter_Row_Find(uint32_t id, uint32_t *band);

// The id that goes on the wire for the row (band ignored for block rows).
uint32_t uiParameter_Absolute_Id(const Parameter_Row &row, uint32_t band);

// The record of the row's block in `slot`: band 1..10 picks the EQ table. Null
// for a slot above 32 or an EQ row with a band outside 1..10.
void *pvParameter_Record(const Parameter_Row &row, uint32_t band, uint32_t slot);

// ---- reading and writing one parameter of one slot -------------------------
// All of them do nothing (read 0) where pvParameter_Record gives null.

uint32_t uiParameter_Code_Read(const Parameter_Row &row, uint32_t band, uint32_t slot);
// The stored value in user units: the value field (second = 1: its twin), else
// the number field, else the code.
double dbParameter_Value_Read(const Parameter_Row &row, uint32_t band, uint32_t slot, int second);
// The stored slider position (0 for a row without one).
uint32_t uiParameter_Position_Read(const Parameter_Row &row, uint32_t band, uint32_t slot);

// The decoder's store: 1 when the encoding accepts `code`, which is then kept
// as it came with the value decoded from it (both value fields, the number,
// the slider position by the row's map); 0 and nothing written otherwise.
int iParameter_Code_Store(const Parameter_Row &row, uint32_t band, uint32_t slot, uint32_t code);

// An editor's store of an accepted value: the value (both fields), the number,
// the slider position by the row's map, and the code encoded from the value.
void voidParameter_Value_Store(const Parameter_Row &row, uint32_t band, uint32_t slot, double value);
// An editor's store of a slider position: the position, the value it stands
// for, and that value's code.
void voidParameter_Position_Store(const Parameter_Row &row, uint32_t band, uint32_t slot, uint32_t position);

// Copies every field of the one parameter (values, number, position, code) from
// one slot to another of the same block (and band); the record's other fields
// stay. The group copy and the paste use it.
void voidParameter_Fields_Copy(const Parameter_Row &row, uint32_t band, uint32_t from_slot, uint32_t to_slot);
