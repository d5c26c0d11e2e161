// Factory defaults of the device store: every field of every record with the value
// and code a processor holds after a reset, and the reset of one slot.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "Device_Store.h"
#include "Parameter_Reset.h"
#include "RS485_Com_Port.h"
#include "RS485_Frame.h"
#include "Response_Curves.h"
#include "Wire_Encoding.h"

namespace {

// A band's default frequency F stands in these tables as this marker.
const double F = -1.0;
// Neither marker occurs as a genuine default in the tables, so comparing against it is
// unambiguous. Both are replaced by the band's own frequency when a record is checked.
const uint32_t F_Code = 0xFFFFFFFFu;

// One parameter of a record: its value (a double, or a flag or index held as a
// number), its code field, the encoding that links them, and both defaults.
template <class R>
struct Param {
    // Exactly one of `value` and `number` is set and the other is null; the checks pick the field
    // by that. Defaults are held as double for both kinds, which represents every 32-bit number
    // exactly.
    const char *name;
    double R::*value;
    uint32_t R::*number;
    uint32_t R::*code;
    Wire_Encoding encoding;
    double default_value;
    uint32_t default_code;
};

// Fields held beside a parameter without a code of their own (slider positions,
// the All Pass Q twin).
template <class R>
struct Extra {
    // The same either-or of `value` and `number` as in Param. With no code field, such an entry
    // can be checked only for its value.
    const char *name;
    double R::*value;
    uint32_t R::*number;
    double default_value;
};

// The stem is pasted with the unit for the value field and with _Code for the code field:
// Input_Volume with _dB_Val names Input_Volume_dB_Val and Input_Volume_Code. A wrong stem or unit
// therefore fails to compile. Commas within an encoding's own parentheses do not split the macro
// arguments.
#define VAL(R, stem, unit, enc, v, c) {#stem, &R::stem##unit, nullptr, &R::stem##_Code, enc, v, c}
// For flags and indices the field carries the bare stem: LC_Filter_State pairs with
// LC_Filter_State_Code.
#define NUM(R, stem, enc, v, c) {#stem, nullptr, &R::stem, &R::stem##_Code, enc, double(v), c}

using VMD = Volume_Mute_Delay_Parameter;
using CN = Compressor_Noise_Parameter;
using LCHC = LC_HC_Filter_Parameter;
using EQ = EQ_Filter_Parameter;

// A switch is not sent as 0 or 1: 0 has the code 0x0000FFFF and 1 has 0xFFFF0000. Volume codes
// count tenths of a dB from -90, so 0 dB is (0 + 90) * 10 = 900.
const Param<VMD> volume_params[] = {
    NUM(VMD, Input_Mute, Switch_Word_Encoding(), 0, 0x0000FFFFu),
    VAL(VMD, Input_Volume, _dB_Val, Volume_dB_Code_Encoding(), 0.0, 900),
    NUM(VMD, Output_Mute, Switch_Word_Encoding(), 0, 0x0000FFFFu),
    VAL(VMD, Output_Volume, _dB_Val, Volume_dB_Code_Encoding(), 0.0, 900),
    VAL(VMD, Delay, _Val, Plain_Code_Encoding(0, 100), 0.0, 0),
    NUM(VMD, Output_Polarity, Switch_Word_Encoding(), 0, 0x0000FFFFu),
};
// Volume sliders count from the top: position 0 is +12 dB, and 120 is the place of 0 dB.
const Extra<VMD> volume_extras[] = {
    {"Input_Volume_Slider_Index", nullptr, &VMD::Input_Volume_Slider_Index, 120},
    {"Output_Volume_Slider_Index", nullptr, &VMD::Output_Volume_Slider_Index, 120},
};

// The first argument of a shifted encoding is added to the value: 0 + 36 = 36, -135 + 135 = 0 and
// 21 + 129 = 150. Ratios are sent in hundredths, so 1.0 becomes 100.
const Param<CN> dynamics_params[] = {
    VAL(CN, Level_Offset, _dB_Val, Shifted_dB_Code_Encoding(36, 42), 0.0, 36),
    VAL(CN, Noise_Gate_Threshold, _dB_Val, Shifted_dB_Code_Encoding(135, 115), -135.0, 0),
    VAL(CN, Noise_Gate_Ratio, _Val, Ratio_Code_Encoding(), 1.0, 100),
    VAL(CN, Compressor_Threshold, _dB_Val, Shifted_dB_Code_Encoding(129, 150), 21.0, 150),
    VAL(CN, Time_Value_1, _Val, Plain_Code_Encoding(1, 500), 100.0, 100),
    VAL(CN, Time_Value_2, _Val, Plain_Code_Encoding(1, 500), 100.0, 100),
    VAL(CN, Time_Value_3, _Val, Plain_Code_Encoding(1, 2000), 100.0, 100),
    VAL(CN, Compressor_Ratio, _Val, Ratio_Code_Encoding(), 1.0, 100),
    VAL(CN, Knee, _Val, Plain_Code_Encoding(1, 100), 1.0, 1),
};
const Extra<CN> dynamics_extras[] = {
    {"Noise_Gate_Ratio_Index", nullptr, &CN::Noise_Gate_Ratio_Index, 0},
    {"Compressor_Ratio_Index", nullptr, &CN::Compressor_Ratio_Index, 0},
};

const Param<LCHC> crossover_params[] = {
    NUM(LCHC, LC_Filter_State, Switch_Word_Encoding(), 1, 0xFFFF0000u),
    NUM(LCHC, LC_Filter_Type, Index_Code_Encoding(8), 0, 0),
    VAL(LCHC, LC_Filter_Freq, _Hz_Val, Freq_Hz_Code_Encoding(), 20.0, 20),
    NUM(LCHC, HC_Filter_State, Switch_Word_Encoding(), 1, 0xFFFF0000u),
    NUM(LCHC, HC_Filter_Type, Index_Code_Encoding(8), 0, 0),
    VAL(LCHC, HC_Filter_Freq, _Hz_Val, Freq_Hz_Code_Encoding(), 20000.0, 20000),
};
// The two sliders rest at opposite ends of the frequency axis, 0 for 20 Hz and 240 for 20000 Hz.
const Extra<LCHC> crossover_extras[] = {
    {"LC_Filter_Slider_Index", nullptr, &LCHC::LC_Filter_Slider_Index, 0},
    {"HC_Filter_Slider_Index", nullptr, &LCHC::HC_Filter_Slider_Index, 240},
};

// These have to stand above band_params: its rows copy them, and objects of one source file that
// need run-time initialisation get it in the order they are written.
const Wire_Encoding level = Level_15dB_Code_Encoding();
const Wire_Encoding gain = Gain_12dB_Code_Encoding();
const Wire_Encoding freq = Freq_Hz_Code_Encoding();
// The argument is the highest code accepted. Q travels in hundredths, so 1.41 is 141 and the limit
// of 1600 is a Q of 16; the band-pass and band-stop rows use the lower limit below.
const Wire_Encoding q = Q_Code_Encoding(1600);
const Wire_Encoding q_bp = Q_Code_Encoding(1000);
const Wire_Encoding coef = Coefficient_Code_Encoding();

// Rows must keep the order of the record's fields, since the layout test compares each row with
// the one before it. The tone controls have fixed frequencies of 500 and 5000 Hz, while the rows
// marked F follow the band. The leading coefficient of the IIR and FIR sets is 1 and the others
// are 0, which passes a signal unchanged. A coefficient of 0.0 has a nonzero code, so a record
// filled with zero bytes is not a default record.
const Param<EQ> band_params[] = {
    NUM(EQ, EQ_Band_State, Switch_Word_Encoding(), 1, 0xFFFF0000u),
    NUM(EQ, EQ_Band_Filter_Type, Index_Code_Encoding(14), 0, 0),
    VAL(EQ, All_Pass_Gain, _dB_Val, level, 0.0, 150),
    VAL(EQ, All_Pass_Freq, _Hz_Val, freq, F, F_Code),
    VAL(EQ, All_Pass_Q, _Val, q, 1.41, 141),
    VAL(EQ, Parametric_Gain, _dB_Val, gain, 0.0, 120),
    VAL(EQ, Parametric_Freq, _Hz_Val, freq, F, F_Code),
    VAL(EQ, Parametric_Q, _Val, q, 1.41, 141),
    VAL(EQ, Parametric_Level, _dB_Val, level, 0.0, 150),
    VAL(EQ, Peaking_Gain, _dB_Val, gain, 0.0, 120),
    VAL(EQ, Peaking_Freq, _Hz_Val, freq, F, F_Code),
    VAL(EQ, Peaking_Q, _Val, q, 1.41, 141),
    VAL(EQ, Peaking_Level, _dB_Val, level, 0.0, 150),
    NUM(EQ, Shelf_Kind, Switch_Word_Encoding(), 0, 0x0000FFFFu),
    VAL(EQ, Shelf_Gain, _dB_Val, gain, 0.0, 120),
    VAL(EQ, Shelf_Freq, _Hz_Val, freq, F, F_Code),
    VAL(EQ, Shelf_Slope, _Val, Q_Code_Encoding(1736), 1.0, 100),
    VAL(EQ, Shelf_Level, _dB_Val, level, 0.0, 150),
    NUM(EQ, General_Filter_Kind, Index_Code_Encoding(3), 0, 0),
    VAL(EQ, General_LP_HP_Freq, _Hz_Val, freq, F, F_Code),
    VAL(EQ, General_LP_HP_Q, _Val, q, 1.41, 141),
    VAL(EQ, General_LP_HP_Level, _dB_Val, level, 0.0, 150),
    VAL(EQ, General_BP_BS_Freq, _Hz_Val, freq, F, F_Code),
    VAL(EQ, General_BP_BS_Q, _Val, q_bp, 1.41, 141),
    VAL(EQ, General_BP_BS_Level, _dB_Val, level, 0.0, 150),
    NUM(EQ, ButterWorth_Pass_Kind, Switch_Word_Encoding(), 0, 0x0000FFFFu),
    VAL(EQ, ButterWorth_Freq, _Hz_Val, freq, F, F_Code),
    VAL(EQ, ButterWorth_Level, _dB_Val, level, 0.0, 150),
    NUM(EQ, Bessel_Pass_Kind, Switch_Word_Encoding(), 0, 0x0000FFFFu),
    VAL(EQ, Bessel_Freq, _Hz_Val, freq, F, F_Code),
    VAL(EQ, Bessel_Level, _dB_Val, level, 0.0, 150),
    NUM(EQ, ChebyShev_Pass_Kind, Switch_Word_Encoding(), 0, 0x0000FFFFu),
    VAL(EQ, ChebyShev_Freq, _Hz_Val, freq, F, F_Code),
    VAL(EQ, ChebyShev_Ripple, _dB_Val, Ripple_Code_Encoding(), 1.0, 10),
    VAL(EQ, ChebyShev_Level, _dB_Val, level, 0.0, 150),
    VAL(EQ, Tone_Low_Freq, _Hz_Val, freq, 500.0, 500),
    VAL(EQ, Tone_Low_Gain, _dB_Val, gain, 0.0, 120),
    VAL(EQ, Tone_High_Freq, _Hz_Val, freq, 5000.0, 5000),
    VAL(EQ, Tone_High_Gain, _dB_Val, gain, 0.0, 120),
    VAL(EQ, IIR_B0, _Val, coef, 1.0, 0x64FFD88Du),
    VAL(EQ, IIR_B1, _Val, coef, 0.0, 0x63FFD8F1u),
    VAL(EQ, IIR_B2, _Val, coef, 0.0, 0x63FFD8F1u),
    VAL(EQ, IIR_A1, _Val, coef, 0.0, 0x63FFD8F1u),
    VAL(EQ, IIR_A2, _Val, coef, 0.0, 0x63FFD8F1u),
    VAL(EQ, Notch_Freq, _Hz_Val, freq, F, F_Code),
    VAL(EQ, Notch_Q, _Val, q, 1.41, 141),
    VAL(EQ, Notch_Level, _dB_Val, level, 0.0, 150),
    NUM(EQ, FIR_Filter_Kind, Index_Code_Encoding(3), 0, 0),
    NUM(EQ, FIR_Option_Index, Index_Code_Encoding(3), 0, 0),
    VAL(EQ, General_FIR_LP_HP_Freq, _Hz_Val, freq, F, F_Code),
    VAL(EQ, General_FIR_LP_HP_Level, _dB_Val, level, 0.0, 150),
    VAL(EQ, General_FIR_BP_BS_Freq, _Hz_Val, freq, F, F_Code),
    VAL(EQ, General_FIR_BP_BS_Level, _dB_Val, level, 0.0, 150),
    VAL(EQ, General_FIR_BP_BS_Q, _Val, q_bp, 1.41, 141),
    VAL(EQ, FIR_Table_Coef_1, _Val, coef, 1.0, 0x64FFD88Du),
    VAL(EQ, FIR_Table_Coef_2, _Val, coef, 0.0, 0x63FFD8F1u),
    VAL(EQ, FIR_Table_Coef_3, _Val, coef, 0.0, 0x63FFD8F1u),
    VAL(EQ, FIR_Table_Coef_4, _Val, coef, 0.0, 0x63FFD8F1u),
    VAL(EQ, FIR_Table_Coef_5, _Val, coef, 0.0, 0x63FFD8F1u),
    VAL(EQ, FIR_Table_Coef_6, _Val, coef, 0.0, 0x63FFD8F1u),
    VAL(EQ, FIR_Table_Coef_7, _Val, coef, 0.0, 0x63FFD8F1u),
    VAL(EQ, FIR_Table_Coef_8, _Val, coef, 0.0, 0x63FFD8F1u),
    VAL(EQ, FIR_Table_Coef_9, _Val, coef, 0.0, 0x63FFD8F1u),
    VAL(EQ, FIR_Table_Coef_10, _Val, coef, 0.0, 0x63FFD8F1u),
};
// The twin shares the code of All_Pass_Q_Val, so it has no row of its own above and would go
// unchecked without this entry.
const Extra<EQ> band_extras[] = {
    {"All_Pass_Q_Val_2", &EQ::All_Pass_Q_Val_2, nullptr, 1.41},
};

// Checks one record against its tables; `band_Hz` replaces the F marker.
template <class R, size_t NP, size_t NE>
void expect_defaults(const R &record, const Param<R> (&params)[NP], const Extra<R> (&extras)[NE],
                     double band_Hz, const std::string &where)
{
    // The tables arrive as references to arrays, so their lengths are deduced and a row added to a
    // table is checked without a count to maintain.
    for (const Param<R> &p : params) {
        // Exact comparison of doubles is sound here because the marker is only copied, never
        // calculated.
        const double want_value = p.default_value == F ? band_Hz : p.default_value;
        // The default band frequencies are whole numbers of Hz, so the conversion loses nothing:
        // band 3 expects the value 370.0 and the code 370.
        const uint32_t want_code = p.default_code == F_Code ? uint32_t(band_Hz) : p.default_code;
        const double held = p.value ? record.*p.value : double(record.*p.number);
        // Held values must match to the last bit, so a default has to be stored as the same
        // number, not as one that is merely close.
        EXPECT_EQ(held, want_value) << where << " " << p.name;
        EXPECT_EQ(record.*p.code, want_code) << where << " " << p.name << "_Code";
        // The code is what the encode side makes of the value: one home for both.
        EXPECT_EQ(uiWire_Code_Encode(p.encoding, held), record.*p.code) << where << " " << p.name;
    }
    for (const Extra<R> &e : extras) {
        const double held = e.value ? record.*e.value : double(record.*e.number);
        EXPECT_EQ(held, e.default_value) << where << " " << e.name;
    }
}

void expect_slot_defaults(uint32_t slot)
{
    const std::string where = "slot " + std::to_string(slot);
    // The 0 for the band frequency is never used, as the volume, dynamics and crossover tables
    // contain no F marker.
    expect_defaults(Volume_Mute_Delay_Parameter_Table[slot], volume_params, volume_extras, 0, where);
    expect_defaults(Compressor_Noise_Parameter_Table[slot], dynamics_params, dynamics_extras, 0, where);
    expect_defaults(LC_HC_Filter_Parameter_Table[slot], crossover_params, crossover_extras, 0, where);
    for (uint32_t b = 0; b < EQ_Band_Count; b++) {
        // The band tables are indexed from 0 and the message counts bands from 1, as the parameter
        // names do.
        expect_defaults(EQ_Band_Parameter_Table[b][slot], band_params, band_extras, Default_Band_Frequency[b],
                        where + " band " + std::to_string(b + 1));
    }
    for (int i = 0; i < Freq_Response_Point_Count; i++) {
        // A fatal assertion here ends the check of this slot at the first wrong point, instead of
        // reporting every point of a bad curve. The calling test continues with its next
        // statement.
        ASSERT_EQ(LC_Filter_Freq_Response_Y_Axis_Data[slot][i], 0.0) << where;
        ASSERT_EQ(HC_Filter_Freq_Response_Y_Axis_Data[slot][i], 0.0) << where;
        for (uint32_t b = 0; b < EQ_Band_Count; b++) {
            ASSERT_EQ(EQ_Band_Freq_Response_Y_Axis_Data[b][slot][i], 0.0) << where << " band " << b + 1;
        }
    }
    for (int i = 0; i < Compressor_Noise_Curve_Point_Count; i++) {
        // Point i stands for i - 135 dB on both axes, so index 0 is -135 and index 135 is 0. Equal
        // axes give the straight line of dynamics that change nothing, in keeping with ratios of
        // 1.0.
        ASSERT_EQ(Compressor_Noise_Curve_X_Axis_Data[slot][i], double(i - 135)) << where;
        ASSERT_EQ(Compressor_Noise_Curve_Y_Axis_Data[slot][i], double(i - 135)) << where;
    }
}

// The standard offsetof wants a member's name, but the tables hold pointers to members. The offset
// is therefore measured as the distance in bytes from the start of an object to the member inside
// it.
template <class R, class M>
size_t offset_of(M R::*member)
{
    // Only addresses within this object are used, so its contents do not matter.
    static R probe;
    return size_t(reinterpret_cast<const char *>(&(probe.*member)) - reinterpret_cast<const char *>(&probe));
}

// Each parameter's value field comes before its code, and the parameters follow
// one another in the order of the tables above, which is id order except for the
// tone controls (frequency before gain in the record, gain first in the ids).
template <class R, size_t N>
void expect_in_record_order(const Param<R> (&params)[N], const char *record)
{
    size_t last = 0;
    for (size_t k = 0; k < N; k++) {
        const size_t value = params[k].value ? offset_of(params[k].value) : offset_of(params[k].number);
        const size_t code = offset_of(params[k].code);
        // The first row has no predecessor. Its value may lie at offset 0, which would not be
        // greater than the initial `last`.
        if (k > 0) {
            EXPECT_GT(value, last) << record << " " << params[k].name;
        }
        EXPECT_GT(code, value) << record << " " << params[k].name;
        // The next value is measured against this code, not against this value, so two parameters
        // cannot interleave. Only order is required, which leaves room between rows for the fields
        // listed as extras.
        last = code;
    }
}

TEST(DeviceStoreLayout, RecordsHoldTheirFieldsInOrder)
{
    expect_in_record_order(volume_params, "Volume_Mute_Delay_Parameter");
    expect_in_record_order(dynamics_params, "Compressor_Noise_Parameter");
    expect_in_record_order(crossover_params, "LC_HC_Filter_Parameter");
    expect_in_record_order(band_params, "EQ_Filter_Parameter");
    // The extras are absent from the row order above, so their places are pinned here: the Q twin
    // lies between the value and its code, and slider positions come before the value they belong
    // to.
    EXPECT_LT(offset_of(&EQ::All_Pass_Q_Val), offset_of(&EQ::All_Pass_Q_Val_2));
    EXPECT_LT(offset_of(&EQ::All_Pass_Q_Val_2), offset_of(&EQ::All_Pass_Q_Code));
    EXPECT_LT(offset_of(&VMD::Input_Volume_Slider_Index), offset_of(&VMD::Input_Volume_dB_Val));
    EXPECT_LT(offset_of(&CN::Noise_Gate_Ratio_Index), offset_of(&CN::Noise_Gate_Ratio_Val));
    EXPECT_LT(offset_of(&LCHC::HC_Filter_Slider_Index), offset_of(&LCHC::HC_Filter_Freq_Hz_Val));
    // Device records exist only for real addresses and are indexed by address - 1. Parameter
    // tables are indexed by the address itself and also have a slot 0.
    EXPECT_EQ(sizeof Device_Info_Table / sizeof Device_Info_Table[0], size_t(Max_Device_Address));
    EXPECT_EQ(sizeof EQ7_Filter_Parameter_Table / sizeof EQ7_Filter_Parameter_Table[0], size_t(Device_Slot_Count));
    // The longest possible group name has 852 characters; the last byte is for its terminator.
    EXPECT_EQ(sizeof Device_Group_Setting.Device_Group_Name, size_t(853));
}

TEST(DeviceStoreDefaults, BandFrequenciesPerBand)
{
    const double expected[EQ_Band_Count] = {60, 170, 370, 600, 1000, 3000, 6000, 12000, 14000, 15000};
    for (uint32_t b = 0; b < EQ_Band_Count; b++) {
        EXPECT_EQ(Default_Band_Frequency[b], expected[b]) << "band " << b + 1;
    }
    // Each band takes 64 ids, beginning at 22 for band 1, so band 10 begins at 22 + 9 * 64 = 598.
    EXPECT_EQ(Band_Parameter_Id_Base(1), 22u);
    EXPECT_EQ(Band_Parameter_Id_Base(10), 598u);
}

TEST(DeviceStoreDefaults, StartUpGivesEverySlotItsFactoryValues)
{
    // Values other than the defaults are set first, so the checks after the reset show that it
    // wrote them and did not just find them so.
    RS485_Com_Port_Number = 7;
    RS485_Interface_Selected = 0;
    RS485_Com_Port_List[3] = 4;
    voidSystem_Control_Parameter_Reset();
    for (uint32_t slot = 0; slot < Device_Slot_Count; slot++) {
        expect_slot_defaults(slot);
        // -1 means that no plot is on the graph for this slot.
        EXPECT_EQ(LC_Filter_Curve_Plot_Handle[slot], -1);
        EXPECT_EQ(HC_Filter_Curve_Plot_Handle[slot], -1);
        EXPECT_EQ(Compressor_Noise_Curve_Plot_Handle[slot], -1);
        for (uint32_t b = 0; b < EQ_Band_Count; b++) {
            EXPECT_EQ(EQ_Band_Curve_Plot_Handle[b][slot], -1);
        }
    }
    EXPECT_EQ(RS485_Com_Port_Number, 0);
    EXPECT_EQ(RS485_Interface_Selected, 1);
    for (int k = 0; k < RS485_Com_Port_Max; k++) {
        EXPECT_EQ(RS485_Com_Port_List[k], 0u);
    }
}

TEST(DeviceStoreDefaults, StartUpLeavesDevicesGroupAndSelectionAlone)
{
    Device_Info_Table[3].Device_Online = 1;
    std::strcpy(Device_Info_Table[3].Device_Name, "Stage L");
    Device_Group_Setting.Device_Group_Active = 1;
    Current_Device_Index = 4;
    voidSystem_Control_Parameter_Reset();
    EXPECT_EQ(Device_Info_Table[3].Device_Online, 1);
    EXPECT_STREQ(Device_Info_Table[3].Device_Name, "Stage L");
    EXPECT_EQ(Device_Group_Setting.Device_Group_Active, 1);
    EXPECT_EQ(Current_Device_Index, 4u);
    // The reset leaves these globals alone, so the test has to put them back itself or later tests
    // would start with a device online and selected.
    Device_Info_Table[3] = Device_Info{};
    Device_Group_Setting.Device_Group_Active = 0;
    Current_Device_Index = 0;
}

// Everything a user could have changed in one slot.
void scramble_slot(uint32_t slot)
{
    // Filling whole records changes every field at once, including any added later. This works
    // only while the records remain plain data, without members that manage memory.
    std::memset(&Volume_Mute_Delay_Parameter_Table[slot], 0x5A, sizeof(Volume_Mute_Delay_Parameter));
    std::memset(&Compressor_Noise_Parameter_Table[slot], 0x5A, sizeof(Compressor_Noise_Parameter));
    std::memset(&LC_HC_Filter_Parameter_Table[slot], 0x5A, sizeof(LC_HC_Filter_Parameter));
    for (uint32_t b = 0; b < EQ_Band_Count; b++) {
        // Band tables are indexed by band first and slot second, so one slot's settings are spread
        // over ten separate arrays.
        std::memset(&EQ_Band_Parameter_Table[b][slot], 0x5A, sizeof(EQ_Filter_Parameter));
        for (int i = 0; i < Freq_Response_Point_Count; i++) {
            EQ_Band_Freq_Response_Y_Axis_Data[b][slot][i] = -3.0;
        }
    }
    for (int i = 0; i < Freq_Response_Point_Count; i++) {
        LC_Filter_Freq_Response_Y_Axis_Data[slot][i] = -6.0;
        HC_Filter_Freq_Response_Y_Axis_Data[slot][i] = -6.0;
    }
    for (int i = 0; i < Compressor_Noise_Curve_Point_Count; i++) {
        Compressor_Noise_Curve_X_Axis_Data[slot][i] = 1.0;
        Compressor_Noise_Curve_Y_Axis_Data[slot][i] = 2.0;
    }
}

TEST(DeviceStoreReset, OneSlotReturnsToStartUpValuesAndKeepsItsDeviceRecord)
{
    voidSystem_Control_Parameter_Reset();
    const uint32_t d = 9;
    scramble_slot(d);
    // The next slot is spoiled as well, so a reset that ran past slot 9 would show as a changed
    // value there.
    scramble_slot(d + 1);
    // A reference, so the assignments below and the final clearing act on the table entry itself.
    Device_Info &info = Device_Info_Table[d - 1];
    info.Device_Address = uint8_t(d);
    info.Device_Online = 1;
    info.Device_Changed_Mark = Changed_Mark_Value;
    std::strcpy(info.Device_Name, "FOH");
    std::strcpy(info.Device_Label, "** FOH :: 9#");
    // Made-up handles, all different from -1: a reset of one slot has to keep them, whereas the
    // start-up reset sets every handle to -1.
    LC_Filter_Curve_Plot_Handle[d] = 17;
    EQ_Band_Curve_Plot_Handle[4][d] = 23;
    Compressor_Noise_Curve_Plot_Handle[d] = 31;
    RS485_Com_Port_Number = 3;
    Device_Group_Setting.Device_Group_Member_Count = 2;

    voidDevice_Control_Parameter_Reset(d);

    expect_slot_defaults(d);
    EXPECT_EQ(info.Device_Online, 1);
    EXPECT_EQ(info.Device_Changed_Mark, Changed_Mark_Value);
    EXPECT_STREQ(info.Device_Name, "FOH");
    EXPECT_STREQ(info.Device_Label, "** FOH :: 9#");
    EXPECT_EQ(LC_Filter_Curve_Plot_Handle[d], 17);
    EXPECT_EQ(EQ_Band_Curve_Plot_Handle[4][d], 23);
    EXPECT_EQ(Compressor_Noise_Curve_Plot_Handle[d], 31);
    EXPECT_EQ(RS485_Com_Port_Number, 3);
    EXPECT_EQ(Device_Group_Setting.Device_Group_Member_Count, 2u);
    // The neighbour slot is not touched.
    EXPECT_EQ(LC_Filter_Freq_Response_Y_Axis_Data[d + 1][0], -6.0);

    // The neighbour is still spoiled at this point, and the tables are shared by all tests of the
    // program.
    voidDevice_Control_Parameter_Reset(d + 1);
    info = Device_Info{};
    RS485_Com_Port_Number = 0;
    Device_Group_Setting.Device_Group_Member_Count = 0;
}

TEST(DeviceStoreReset, SlotAboveThirtyTwoWritesNothing)
{
    voidSystem_Control_Parameter_Reset();
    scramble_slot(32);
    // 33 is the first number past the table. The largest one is -1 when read as signed, and would
    // slip past an upper limit tested with signed numbers.
    for (uint32_t slot : {33u, 34u, 1000u, 0xFFFFFFFFu}) {
        voidDevice_Control_Parameter_Reset(slot);
    }
    // Slot 32 is the last one; a wrap-around would have reset it.
    EXPECT_EQ(LC_Filter_Freq_Response_Y_Axis_Data[32][0], -6.0);
    EXPECT_EQ(Compressor_Noise_Curve_Y_Axis_Data[32][0], 2.0);
    // The lower slots were at their defaults already, so this loop shows that none of the rejected
    // numbers ended up writing something else into them.
    for (uint32_t slot = 0; slot < 32; slot++) {
        expect_slot_defaults(slot);
    }
    // The limit is tested from its other side too: 32 itself is accepted, and the same call clears
    // the spoiled slot.
    voidDevice_Control_Parameter_Reset(32);
    expect_slot_defaults(32);
}

}  // namespace
