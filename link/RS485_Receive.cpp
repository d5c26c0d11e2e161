/*
 * Turns each reply frame from the serial port into stored parameter values and drives the
 * processor search forward. The port callback reads a frame into RS485_RX_Frame, the frame test
 * checks that it answers the outstanding query, and its parameter id then picks a row of constexpr
 * tables that says how to check, decode and store the code. The outcome goes into the shared flag,
 * retry count and pending word, which must be set before the search's flow step runs. Answers are
 * also stored outside a search, but then no step follows.
 */
#include "RS485_Receive.h"

#include <cstdio>
#include <cstring>

#include "Compressor_Noise_Process.h"
#include "Device_Serach_Connect.h"
#include "LC_HC_Filter_Process.h"
#include "RS485_Parameter_Id.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "Volume_Delay_Process.h"
#include "Wire_Encoding.h"
#include "rs232.h"
#include "userint.h"

// The one receive buffer, overwritten by the next read. The text answers are copied straight from
// it, so a frame has to be decoded completely before the port is read again.
RS485_Frame RS485_RX_Frame;

// ---- the parameter-id table ----------------------------------------------
// One row per value parameter: its encoding (accepted codes and decoding) and
// the fields of its record that an accepted answer writes.
typedef uint32_t (*Answer_Position_Map)(double value);

// The fields are member pointers, so one store routine serves every record type: a row names a
// field, and the record is supplied when the answer arrives. The null pointers decide which of the
// optional writes happen.
template <class Record>
struct Answer_Row {
    uint32_t Id;                            // absolute id, or band-relative for band rows
    Wire_Encoding Encoding;
    // The raw code as received. It is written for each accepted answer without a null test, so
    // every row must name it.
    uint32_t Record::*Code_Field;
    double Record::*Value_Field;            // a value in user units, or null
    double Record::*Value_Field_2;          // its twin (All Pass Q), or null
    uint32_t Record::*Number_Field;         // a flag or index, or null
    uint32_t Record::*Position_Field;       // a slider position, or null
    // Called without a test of its own whenever Position_Field is set, so the two must be given
    // together.
    Answer_Position_Map Position_Map;
};

// Row for a quantity that has only a decoded value and its code. The two member pointers differ in
// type, so swapping them does not compile.
template <class Record>
static constexpr Answer_Row<Record> Value_Row(uint32_t id, Wire_Encoding encoding,
                                              double Record::*value, uint32_t Record::*code)
{
    return {id, encoding, code, value, nullptr, nullptr, nullptr, nullptr};
}

// Row for a flag or index. Here number and code are both uint32_t members, so swapped arguments
// would compile and store the raw code in the number field and the number in the code field.
template <class Record>
static constexpr Answer_Row<Record> Number_Row(uint32_t id, Wire_Encoding encoding,
                                               uint32_t Record::*number, uint32_t Record::*code)
{
    return {id, encoding, code, nullptr, nullptr, number, nullptr, nullptr};
}

// Row for a value that also moves a control. The position is worked out from the decoded value,
// not from the code. Code and position are both uint32_t members, so their order in the call is
// not checked by the compiler.
template <class Record>
static constexpr Answer_Row<Record> Positioned_Row(uint32_t id, Wire_Encoding encoding,
                                                   double Record::*value, uint32_t Record::*code,
                                                   uint32_t Record::*position, Answer_Position_Map map)
{
    return {id, encoding, code, value, nullptr, nullptr, position, map};
}

typedef Volume_Mute_Delay_Parameter VMD;
typedef LC_HC_Filter_Parameter LCHC;
typedef Compressor_Noise_Parameter CN;
typedef EQ_Filter_Parameter EQ;

// The three block tables hold absolute ids and are searched by comparing Id, so their rows may
// stand in any order. An id must occur in only one of them, because the search ends at the first
// match.
static constexpr Answer_Row<VMD> Volume_Answer_Rows[] = {
    Positioned_Row(Input_Volume_Id, Volume_dB_Code_Encoding(), &VMD::Input_Volume_dB_Val,
                   &VMD::Input_Volume_Code, &VMD::Input_Volume_Slider_Index,
                   uiVolume_dB_Val_Map_to_Slider_Index),
    Number_Row(Input_Mute_Id, Switch_Word_Encoding(), &VMD::Input_Mute, &VMD::Input_Mute_Code),
    Value_Row(Delay_Id, Plain_Code_Encoding(0, 100), &VMD::Delay_Val, &VMD::Delay_Code),
    Positioned_Row(Output_Volume_Id, Volume_dB_Code_Encoding(), &VMD::Output_Volume_dB_Val,
                   &VMD::Output_Volume_Code, &VMD::Output_Volume_Slider_Index,
                   uiVolume_dB_Val_Map_to_Slider_Index),
    Number_Row(Output_Mute_Id, Switch_Word_Encoding(), &VMD::Output_Mute, &VMD::Output_Mute_Code),
    Number_Row(Output_Polarity_Id, Switch_Word_Encoding(), &VMD::Output_Polarity,
               &VMD::Output_Polarity_Code),
};

// The two filters have separate frequency-to-slider maps, so a row copied from one filter to the
// other needs its map changed together with its fields.
static constexpr Answer_Row<LCHC> Crossover_Answer_Rows[] = {
    Number_Row(LC_Filter_State_Id, Switch_Word_Encoding(), &LCHC::LC_Filter_State,
               &LCHC::LC_Filter_State_Code),
    Number_Row(LC_Filter_Type_Id, Index_Code_Encoding(LC_HC_Filter_Type_Code_Max), &LCHC::LC_Filter_Type,
               &LCHC::LC_Filter_Type_Code),
    Positioned_Row(LC_Filter_Freq_Id, Freq_Hz_Code_Encoding(), &LCHC::LC_Filter_Freq_Hz_Val,
                   &LCHC::LC_Filter_Freq_Code, &LCHC::LC_Filter_Slider_Index,
                   uiLC_Filter_Freq_Hz_Val_Map_to_Slider_Index),
    Number_Row(HC_Filter_State_Id, Switch_Word_Encoding(), &LCHC::HC_Filter_State,
               &LCHC::HC_Filter_State_Code),
    Number_Row(HC_Filter_Type_Id, Index_Code_Encoding(LC_HC_Filter_Type_Code_Max), &LCHC::HC_Filter_Type,
               &LCHC::HC_Filter_Type_Code),
    Positioned_Row(HC_Filter_Freq_Id, Freq_Hz_Code_Encoding(), &LCHC::HC_Filter_Freq_Hz_Val,
                   &LCHC::HC_Filter_Freq_Code, &LCHC::HC_Filter_Slider_Index,
                   uiHC_Filter_Freq_Hz_Val_Map_to_Slider_Index),
};

// The two ratio rows use the position column for a ratio index: their maps turn the decoded ratio
// into that index. The remaining rows store only value and code.
static constexpr Answer_Row<CN> Dynamics_Answer_Rows[] = {
    Value_Row(Noise_Gate_Threshold_Id, Shifted_dB_Code_Encoding(135, 115), &CN::Noise_Gate_Threshold_dB_Val,
              &CN::Noise_Gate_Threshold_Code),
    Positioned_Row(Noise_Gate_Ratio_Id, Ratio_Code_Encoding(), &CN::Noise_Gate_Ratio_Val,
                   &CN::Noise_Gate_Ratio_Code, &CN::Noise_Gate_Ratio_Index,
                   uiSignal_Noise_Gate_Ratio_Val_Map_to_Ratio_Index),
    Value_Row(Level_Offset_Id, Shifted_dB_Code_Encoding(36, 42), &CN::Level_Offset_dB_Val, &CN::Level_Offset_Code),
    Value_Row(Compressor_Threshold_Id, Shifted_dB_Code_Encoding(129, 150), &CN::Compressor_Threshold_dB_Val,
              &CN::Compressor_Threshold_Code),
    Positioned_Row(Compressor_Ratio_Id, Ratio_Code_Encoding(), &CN::Compressor_Ratio_Val,
                   &CN::Compressor_Ratio_Code, &CN::Compressor_Ratio_Index,
                   uiSignal_Compressor_Ratio_Val_Map_to_Ratio_Index),
    Value_Row(Knee_Id, Plain_Code_Encoding(1, 100), &CN::Knee_Val, &CN::Knee_Code),
    Value_Row(Time_Value_1_Id, Plain_Code_Encoding(1, 500), &CN::Time_Value_1_Val, &CN::Time_Value_1_Code),
    Value_Row(Time_Value_2_Id, Plain_Code_Encoding(1, 500), &CN::Time_Value_2_Val, &CN::Time_Value_2_Code),
    Value_Row(Time_Value_3_Id, Plain_Code_Encoding(1, 2000), &CN::Time_Value_3_Val, &CN::Time_Value_3_Code),
};

// The 64 band-relative ids, in id order (row k is id k); the ten bands share them.
static constexpr Answer_Row<EQ> Band_Answer_Rows[Band_Parameter_Id_Count] = {
    Number_Row(EQ_Band_State_Id, Switch_Word_Encoding(), &EQ::EQ_Band_State, &EQ::EQ_Band_State_Code),
    Number_Row(EQ_Band_Filter_Type_Id, Index_Code_Encoding(EQ_Filter_Type_Code_Max), &EQ::EQ_Band_Filter_Type,
               &EQ::EQ_Band_Filter_Type_Code),
    Value_Row(All_Pass_Gain_Id, Level_15dB_Code_Encoding(), &EQ::All_Pass_Gain_dB_Val, &EQ::All_Pass_Gain_Code),
    Value_Row(All_Pass_Freq_Id, Freq_Hz_Code_Encoding(), &EQ::All_Pass_Freq_Hz_Val, &EQ::All_Pass_Freq_Code),
    {All_Pass_Q_Id, Q_Code_Encoding(Q_Code_Max), &EQ::All_Pass_Q_Code, &EQ::All_Pass_Q_Val, &EQ::All_Pass_Q_Val_2,
     nullptr, nullptr, nullptr},
    Value_Row(Parametric_Gain_Id, Gain_12dB_Code_Encoding(), &EQ::Parametric_Gain_dB_Val, &EQ::Parametric_Gain_Code),
    Value_Row(Parametric_Freq_Id, Freq_Hz_Code_Encoding(), &EQ::Parametric_Freq_Hz_Val, &EQ::Parametric_Freq_Code),
    Value_Row(Parametric_Q_Id, Q_Code_Encoding(Q_Code_Max), &EQ::Parametric_Q_Val, &EQ::Parametric_Q_Code),
    Value_Row(Parametric_Level_Id, Level_15dB_Code_Encoding(), &EQ::Parametric_Level_dB_Val,
              &EQ::Parametric_Level_Code),
    Value_Row(Peaking_Gain_Id, Gain_12dB_Code_Encoding(), &EQ::Peaking_Gain_dB_Val, &EQ::Peaking_Gain_Code),
    Value_Row(Peaking_Freq_Id, Freq_Hz_Code_Encoding(), &EQ::Peaking_Freq_Hz_Val, &EQ::Peaking_Freq_Code),
    Value_Row(Peaking_Q_Id, Q_Code_Encoding(Q_Code_Max), &EQ::Peaking_Q_Val, &EQ::Peaking_Q_Code),
    Value_Row(Peaking_Level_Id, Level_15dB_Code_Encoding(), &EQ::Peaking_Level_dB_Val, &EQ::Peaking_Level_Code),
    Number_Row(Shelf_Kind_Id, Switch_Word_Encoding(), &EQ::Shelf_Kind, &EQ::Shelf_Kind_Code),
    Value_Row(Shelf_Gain_Id, Gain_12dB_Code_Encoding(), &EQ::Shelf_Gain_dB_Val, &EQ::Shelf_Gain_Code),
    Value_Row(Shelf_Freq_Id, Freq_Hz_Code_Encoding(), &EQ::Shelf_Freq_Hz_Val, &EQ::Shelf_Freq_Code),
    Value_Row(Shelf_Slope_Id, Q_Code_Encoding(Shelf_Slope_Code_Max), &EQ::Shelf_Slope_Val, &EQ::Shelf_Slope_Code),
    Value_Row(Shelf_Level_Id, Level_15dB_Code_Encoding(), &EQ::Shelf_Level_dB_Val, &EQ::Shelf_Level_Code),
    Number_Row(General_Filter_Kind_Id, Index_Code_Encoding(Filter_Kind_Code_Max), &EQ::General_Filter_Kind,
               &EQ::General_Filter_Kind_Code),
    Value_Row(General_LP_HP_Freq_Id, Freq_Hz_Code_Encoding(), &EQ::General_LP_HP_Freq_Hz_Val,
              &EQ::General_LP_HP_Freq_Code),
    Value_Row(General_LP_HP_Q_Id, Q_Code_Encoding(Q_Code_Max), &EQ::General_LP_HP_Q_Val, &EQ::General_LP_HP_Q_Code),
    Value_Row(General_LP_HP_Level_Id, Level_15dB_Code_Encoding(), &EQ::General_LP_HP_Level_dB_Val,
              &EQ::General_LP_HP_Level_Code),
    Value_Row(General_BP_BS_Freq_Id, Freq_Hz_Code_Encoding(), &EQ::General_BP_BS_Freq_Hz_Val,
              &EQ::General_BP_BS_Freq_Code),
    Value_Row(General_BP_BS_Q_Id, Q_Code_Encoding(BP_BS_Q_Code_Max), &EQ::General_BP_BS_Q_Val,
              &EQ::General_BP_BS_Q_Code),
    Value_Row(General_BP_BS_Level_Id, Level_15dB_Code_Encoding(), &EQ::General_BP_BS_Level_dB_Val,
              &EQ::General_BP_BS_Level_Code),
    Number_Row(ButterWorth_Pass_Kind_Id, Switch_Word_Encoding(), &EQ::ButterWorth_Pass_Kind,
               &EQ::ButterWorth_Pass_Kind_Code),
    Value_Row(ButterWorth_Freq_Id, Freq_Hz_Code_Encoding(), &EQ::ButterWorth_Freq_Hz_Val, &EQ::ButterWorth_Freq_Code),
    Value_Row(ButterWorth_Level_Id, Level_15dB_Code_Encoding(), &EQ::ButterWorth_Level_dB_Val,
              &EQ::ButterWorth_Level_Code),
    Number_Row(Bessel_Pass_Kind_Id, Switch_Word_Encoding(), &EQ::Bessel_Pass_Kind, &EQ::Bessel_Pass_Kind_Code),
    Value_Row(Bessel_Freq_Id, Freq_Hz_Code_Encoding(), &EQ::Bessel_Freq_Hz_Val, &EQ::Bessel_Freq_Code),
    Value_Row(Bessel_Level_Id, Level_15dB_Code_Encoding(), &EQ::Bessel_Level_dB_Val, &EQ::Bessel_Level_Code),
    Number_Row(ChebyShev_Pass_Kind_Id, Switch_Word_Encoding(), &EQ::ChebyShev_Pass_Kind,
               &EQ::ChebyShev_Pass_Kind_Code),
    Value_Row(ChebyShev_Freq_Id, Freq_Hz_Code_Encoding(), &EQ::ChebyShev_Freq_Hz_Val, &EQ::ChebyShev_Freq_Code),
    Value_Row(ChebyShev_Ripple_Id, Ripple_Code_Encoding(), &EQ::ChebyShev_Ripple_dB_Val, &EQ::ChebyShev_Ripple_Code),
    Value_Row(ChebyShev_Level_Id, Level_15dB_Code_Encoding(), &EQ::ChebyShev_Level_dB_Val,
              &EQ::ChebyShev_Level_Code),
    Value_Row(Tone_Low_Gain_Id, Gain_12dB_Code_Encoding(), &EQ::Tone_Low_Gain_dB_Val, &EQ::Tone_Low_Gain_Code),
    Value_Row(Tone_Low_Freq_Id, Freq_Hz_Code_Encoding(), &EQ::Tone_Low_Freq_Hz_Val, &EQ::Tone_Low_Freq_Code),
    Value_Row(Tone_High_Gain_Id, Gain_12dB_Code_Encoding(), &EQ::Tone_High_Gain_dB_Val, &EQ::Tone_High_Gain_Code),
    Value_Row(Tone_High_Freq_Id, Freq_Hz_Code_Encoding(), &EQ::Tone_High_Freq_Hz_Val, &EQ::Tone_High_Freq_Code),
    Value_Row(IIR_B0_Id, Coefficient_Code_Encoding(), &EQ::IIR_B0_Val, &EQ::IIR_B0_Code),
    Value_Row(IIR_B1_Id, Coefficient_Code_Encoding(), &EQ::IIR_B1_Val, &EQ::IIR_B1_Code),
    Value_Row(IIR_B2_Id, Coefficient_Code_Encoding(), &EQ::IIR_B2_Val, &EQ::IIR_B2_Code),
    Value_Row(IIR_A1_Id, Coefficient_Code_Encoding(), &EQ::IIR_A1_Val, &EQ::IIR_A1_Code),
    Value_Row(IIR_A2_Id, Coefficient_Code_Encoding(), &EQ::IIR_A2_Val, &EQ::IIR_A2_Code),
    Value_Row(Notch_Freq_Id, Freq_Hz_Code_Encoding(), &EQ::Notch_Freq_Hz_Val, &EQ::Notch_Freq_Code),
    Value_Row(Notch_Q_Id, Q_Code_Encoding(Q_Code_Max), &EQ::Notch_Q_Val, &EQ::Notch_Q_Code),
    Value_Row(Notch_Level_Id, Level_15dB_Code_Encoding(), &EQ::Notch_Level_dB_Val, &EQ::Notch_Level_Code),
    Number_Row(FIR_Filter_Kind_Id, Index_Code_Encoding(Filter_Kind_Code_Max), &EQ::FIR_Filter_Kind,
               &EQ::FIR_Filter_Kind_Code),
    Number_Row(FIR_Option_Index_Id, Index_Code_Encoding(Filter_Kind_Code_Max), &EQ::FIR_Option_Index,
               &EQ::FIR_Option_Index_Code),
    Value_Row(General_FIR_LP_HP_Freq_Id, Freq_Hz_Code_Encoding(), &EQ::General_FIR_LP_HP_Freq_Hz_Val,
              &EQ::General_FIR_LP_HP_Freq_Code),
    Value_Row(General_FIR_LP_HP_Level_Id, Level_15dB_Code_Encoding(), &EQ::General_FIR_LP_HP_Level_dB_Val,
              &EQ::General_FIR_LP_HP_Level_Code),
    Value_Row(General_FIR_BP_BS_Freq_Id, Freq_Hz_Code_Encoding(), &EQ::General_FIR_BP_BS_Freq_Hz_Val,
              &EQ::General_FIR_BP_BS_Freq_Code),
    Value_Row(General_FIR_BP_BS_Level_Id, Level_15dB_Code_Encoding(), &EQ::General_FIR_BP_BS_Level_dB_Val,
              &EQ::General_FIR_BP_BS_Level_Code),
    Value_Row(General_FIR_BP_BS_Q_Id, Q_Code_Encoding(BP_BS_Q_Code_Max), &EQ::General_FIR_BP_BS_Q_Val,
              &EQ::General_FIR_BP_BS_Q_Code),
    Value_Row(FIR_Table_Coef_1_Id, Coefficient_Code_Encoding(), &EQ::FIR_Table_Coef_1_Val, &EQ::FIR_Table_Coef_1_Code),
    Value_Row(FIR_Table_Coef_2_Id, Coefficient_Code_Encoding(), &EQ::FIR_Table_Coef_2_Val, &EQ::FIR_Table_Coef_2_Code),
    Value_Row(FIR_Table_Coef_3_Id, Coefficient_Code_Encoding(), &EQ::FIR_Table_Coef_3_Val, &EQ::FIR_Table_Coef_3_Code),
    Value_Row(FIR_Table_Coef_4_Id, Coefficient_Code_Encoding(), &EQ::FIR_Table_Coef_4_Val, &EQ::FIR_Table_Coef_4_Code),
    Value_Row(FIR_Table_Coef_5_Id, Coefficient_Code_Encoding(), &EQ::FIR_Table_Coef_5_Val, &EQ::FIR_Table_Coef_5_Code),
    Value_Row(FIR_Table_Coef_6_Id, Coefficient_Code_Encoding(), &EQ::FIR_Table_Coef_6_Val, &EQ::FIR_Table_Coef_6_Code),
    Value_Row(FIR_Table_Coef_7_Id, Coefficient_Code_Encoding(), &EQ::FIR_Table_Coef_7_Val, &EQ::FIR_Table_Coef_7_Code),
    Value_Row(FIR_Table_Coef_8_Id, Coefficient_Code_Encoding(), &EQ::FIR_Table_Coef_8_Val, &EQ::FIR_Table_Coef_8_Code),
    Value_Row(FIR_Table_Coef_9_Id, Coefficient_Code_Encoding(), &EQ::FIR_Table_Coef_9_Val, &EQ::FIR_Table_Coef_9_Code),
    Value_Row(FIR_Table_Coef_10_Id, Coefficient_Code_Encoding(), &EQ::FIR_Table_Coef_10_Val,
              &EQ::FIR_Table_Coef_10_Code),
};

// The array comes by reference, so its length is deduced and the check covers every row. Being
// constexpr, it runs during compilation and costs nothing at run time.
template <class Record, size_t Count>
static constexpr bool bAnswer_Rows_In_Id_Order(const Answer_Row<Record> (&rows)[Count])
{
    for (size_t k = 0; k < Count; k++) {
        // With the ids 0, 1, 3 the loop stops at k = 2, since 3 is not 2, and the result is false.
        if (rows[k].Id != k) {
            return false;
        }
    }
    return true;
}
// Band rows are picked by index without comparing their Id, so a row out of place would store an
// answer in another parameter's fields. The check also catches a row left out at the end: the
// array length is fixed, so the last element would be zeroed and its Id 0 would not match its
// index.
static_assert(bAnswer_Rows_In_Id_Order(Band_Answer_Rows), "band row k must be band-relative id k");

// ---- storing one answer ----------------------------------------------------

// 1 when the row accepts the code and its fields now hold it; 0 otherwise.
template <class Record>
static int iAnswer_Row_Store_Process(const Answer_Row<Record> &row, Record &record, uint32_t code)
{
    // The test comes before any write, so a rejected code leaves the whole record as it was and
    // the last good value stays.
    if (!iWire_Code_Accepted(row.Encoding, code)) {
        return 0;
    }
    // Decoded once to a double for every kind of row; the value, number and position below all
    // derive from this one result and so agree with each other.
    double value = dbWire_Code_Decode(row.Encoding, code);
    record.*row.Code_Field = code;
    if (row.Value_Field) {
        record.*row.Value_Field = value;
    }
    // Only the All Pass Q row sets this; both fields receive the same value, so they cannot differ
    // after an answer.
    if (row.Value_Field_2) {
        record.*row.Value_Field_2 = value;
    }
    // The cast drops any fraction and is defined only for values that fit a uint32_t, so a number
    // row needs an encoding that decodes to non-negative values.
    if (row.Number_Field) {
        record.*row.Number_Field = uint32_t(value);
    }
    if (row.Position_Field) {
        record.*row.Position_Field = row.Position_Map(value);
    }
    return 1;
}

// Finds the row of `id` in a block's rows; -1 when the block has none (0 = not stored).
template <class Record, size_t Count>
static int iBlock_Answer_Store_Process(const Answer_Row<Record> (&rows)[Count], Record &record, uint32_t id,
                                       uint32_t code)
{
    // A matching row ends the search even when it rejects the code. The caller therefore gets 0
    // for a rejected code and -1 for an unknown id, and goes on to the next block only for -1.
    for (const Answer_Row<Record> &row : rows) {
        if (row.Id == id) {
            return iAnswer_Row_Store_Process(row, record, code);
        }
    }
    return -1;
}

// The ten bytes of a text answer, always terminated after them.
static void voidAnswer_Text_Store_Process(char text[Device_Text_Length])
{
    // The frame data has no terminator of its own, so all its bytes are copied and a zero is put
    // behind them. The array parameter is really a pointer, so the compiler does not check that
    // the target has room for the data plus that zero.
    std::memcpy(text, RS485_RX_Frame.Frame_Data, sizeof RS485_RX_Frame.Frame_Data);
    text[sizeof RS485_RX_Frame.Frame_Data] = '\0';
}

// Stores the name, then rebuilds the label from it, so the order matters. Name "Stage" at address
// 3 gives "Stage :: 3#", or "** Stage :: 3#" while the device carries the changed mark. A label
// too long for its field is cut by snprintf. The address must be at least 1, as it is used less
// one as an index.
static void voidAnswer_Device_Name_Store_Process(uint32_t address)
{
    Device_Info &device = Device_Info_Table[address - 1];
    voidAnswer_Text_Store_Process(device.Device_Name);
    std::snprintf(device.Device_Label, sizeof device.Device_Label,
                  device.Device_Changed_Mark == Changed_Mark_Value ? "** %s :: %d#" : "%s :: %d#",
                  device.Device_Name, int(address));
    // The tree item index is the address itself, while the device table is indexed from 0 by
    // address - 1.
    SetTreeItemAttribute(System_Main_Panel_Handle, Device_List, int(address), ATTR_LABEL_TEXT,
                         device.Device_Label);
}

// 1 = accepted and stored, 0 = its code rejected. `id` is 0 to 662.
static int iRS485_Answer_Store_Process(uint32_t address, uint32_t id, uint32_t code)
{
    // The parameter tables are indexed by the address unshifted, unlike Device_Info_Table, which
    // takes address - 1. Mixing the two would store an answer with the neighbouring processor.
    const uint32_t slot = address;
    // The two text answers have no table row and are handled first. Their bytes are not a number,
    // so the code is ignored and they are never rejected.
    if (id == Device_Identity_Text_Id) {
        voidAnswer_Text_Store_Process(Device_Info_Table[address - 1].Device_Identity_Text);
        return 1;
    }
    if (id == Device_Name_Id) {
        voidAnswer_Device_Name_Store_Process(address);
        return 1;
    }
    // The bands follow one another in equal runs of 64 ids, so division gives the band and the
    // remainder gives the row. An id 130 above the first band id gives band index 2 and row 2, the
    // All Pass gain, because 130 = 2 * 64 + 2.
    if (id >= First_Band_Parameter_Id && id <= Last_Band_Parameter_Id) {
        const uint32_t band_index = (id - First_Band_Parameter_Id) / Band_Parameter_Id_Count;
        const uint32_t k = (id - First_Band_Parameter_Id) % Band_Parameter_Id_Count;
        return iAnswer_Row_Store_Process(Band_Answer_Rows[k], EQ_Band_Parameter_Table[band_index][slot], code);
    }
    // The blocks are tried in turn until one knows the id. A 0 from a block is final, because its
    // row was found and refused the code.
    int stored = iBlock_Answer_Store_Process(Volume_Answer_Rows, Volume_Mute_Delay_Parameter_Table[slot], id, code);
    if (stored < 0) {
        stored = iBlock_Answer_Store_Process(Crossover_Answer_Rows, LC_HC_Filter_Parameter_Table[slot], id, code);
    }
    if (stored < 0) {
        stored = iBlock_Answer_Store_Process(Dynamics_Answer_Rows, Compressor_Noise_Parameter_Table[slot], id, code);
    }
    // An id that no block knows leaves -1 here, which becomes 0, so the caller treats it like a
    // rejected code.
    return stored > 0;
}

// ---- the frame tests and the two routines ----------------------------------

static int iRS485_RX_Frame_Is_Outstanding_Answer(void)
{
    const RS485_Frame &frame = RS485_RX_Frame;
    // The id travels high byte first: the bytes 1 and 4 give 1 * 256 + 4 = 260.
    const uint32_t id = uint32_t(frame.Frame_Parameter_Id[0]) * 256u + frame.Frame_Parameter_Id[1];
    // Each condition must hold. The range test on Current_Device_Index protects the table accesses
    // later, since index 0 would become address - 1 below zero. Comparing address and id with the
    // outstanding query keeps a late answer to an earlier query, or one from another processor,
    // from being stored in the wrong place.
    return std::memcmp(frame.Frame_Header, RS485_Frame_Header, sizeof RS485_Frame_Header) == 0 &&
           frame.Frame_Tail == Frame_Tail_Byte && Current_Device_Index >= 1 &&
           Current_Device_Index <= Max_Device_Address && frame.Frame_Address == Current_Device_Index &&
           frame.Frame_CMD_Kind == Pass_CMD && id == Queried_Parameter_Id &&
           // The commands and the acknowledgement are never queried.
           id <= Last_Queried_Parameter_Id;
}

// Judges the frame in RS485_RX_Frame and records the result for the search. A frame that fails the
// tests leaves the pending word alone and runs no step. A proper answer with a rejected code
// counts as a failed try too, but it ends the wait and lets the flow step react at once.
void voidRS485_Ctrl_Parameter_Receive_CMD_Process(void)
{
    if (!iRS485_RX_Frame_Is_Outstanding_Answer()) {
        // Left to the reply timer, which counts the missing answer once more.
        Reply_Accepted_Flag = 0;
        Query_Retry_Count++;
        return;
    }

    const uint8_t *data = RS485_RX_Frame.Frame_Data;
    // The first four data bytes form the code, high byte first: 0, 0, 1, 244 give 256 + 244 = 500.
    // The casts come before the shifts so that a high first byte is not shifted into the sign bit
    // of an int.
    const uint32_t code = uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3];
    // The flag is -1 for accepted and 0 for refused. Success also clears the retry count, so
    // failures are counted per run of misses and not over the whole search.
    if (iRS485_Answer_Store_Process(Current_Device_Index, Queried_Parameter_Id, code)) {
        Reply_Accepted_Flag = -1;
        Query_Retry_Count = 0;
    } else {
        Reply_Accepted_Flag = 0;
        Query_Retry_Count++;
    }
    // Cleared before the flow step, because that step may send the next query and mark it as
    // pending; clearing afterwards would wipe out that new mark.
    Reply_Pending_Word = Reply_Not_Pending;
    // Outside a search nothing was asked: a frame a processor sends unasked while
    // the user edits it must not start a search behind the closed popup.
    if (Search_Flow_State != 0) {
        voidDevice_Serach_Connect_Flow_Process();
    }
}

// Entry point for port events: reads one frame, empties the input queue and hands over to the
// decoder. Events other than a plain receive are ignored.
void voidRS485_Com_Port_CallBack_Process(int portNumber, int eventMask, void *callbackData)
{
    (void)callbackData;
    if (eventMask != LWRS_RECEIVE) {
        return;
    }
    // The bytes land directly in the struct, so its layout must match the wire byte for byte,
    // without padding. A short read or an error ends here: the buffer may then hold a mix of old
    // and new bytes and is not decoded.
    if (ComRd(portNumber, reinterpret_cast<char *>(&RS485_RX_Frame), int(RS485_Frame_Length)) !=
        int(RS485_Frame_Length)) {
        return;
    }
    // Leftover bytes would shift the start of the next frame. They are dropped before decoding,
    // because decoding may send the next query, and a flush after that could throw away its
    // answer.
    FlushInQ(RS485_Com_Port_Number);
    voidRS485_Ctrl_Parameter_Receive_CMD_Process();
}
