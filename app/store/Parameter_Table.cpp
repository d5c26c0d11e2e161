#include "Parameter_Table.h"

#include <cstring>
#include <initializer_list>

#include "Slider_Maps.h"

namespace {

typedef Volume_Mute_Delay_Parameter VMD;
typedef LC_HC_Filter_Parameter LCHC;
typedef Compressor_Noise_Parameter CN;
typedef EQ_Filter_Parameter EQ;

#define FIELD(Record, field) uint16_t(offsetof(Record, field))

constexpr Parameter_Row Value_Row(uint32_t id, Parameter_Block block, Wire_Encoding encoding, double min,
                                  double max, uint16_t value, uint16_t code)
{
    return {id, block, encoding, min, max, value, No_Field, No_Field, code, No_Field, 0, nullptr, nullptr};
}

constexpr Parameter_Row Number_Row(uint32_t id, Parameter_Block block, Wire_Encoding encoding, double min,
                                   double max, uint16_t number, uint16_t code)
{
    return {id, block, encoding, min, max, No_Field, No_Field, number, code, No_Field, 0, nullptr, nullptr};
}

constexpr Parameter_Row Positioned_Row(uint32_t id, Parameter_Block block, Wire_Encoding encoding, double min,
                                       double max, uint16_t value, uint16_t code, uint16_t position,
                                       uint32_t position_max, Parameter_Position_Value_Map to_value,
                                       Parameter_Value_Position_Map to_position)
{
    return {id, block, encoding, min, max, value, No_Field, No_Field, code, position, position_max, to_value,
            to_position};
}

constexpr Parameter_Block V = Volume_Mute_Delay_Block;
constexpr Parameter_Block X = LC_HC_Filter_Block;
constexpr Parameter_Block C = Compressor_Noise_Block;
constexpr Parameter_Block B = EQ_Band_Block;

// EQ band rows: value in user units, or a flag / entry in a number field.
#define BAND_VALUE(id, encoding, min, max, name, unit) \
    Value_Row(id, B, encoding, min, max, FIELD(EQ, name##unit), FIELD(EQ, name##_Code))
#define BAND_NUMBER(id, encoding, max, field) \
    Number_Row(id, B, encoding, 0, max, FIELD(EQ, field), FIELD(EQ, field##_Code))

constexpr Wire_Encoding Gain = Gain_12dB_Code_Encoding();
constexpr Wire_Encoding Level = Level_15dB_Code_Encoding();
constexpr Wire_Encoding Freq = Freq_Hz_Code_Encoding();
constexpr Wire_Encoding Q = Q_Code_Encoding(Q_Code_Max);
constexpr Wire_Encoding BP_Q = Q_Code_Encoding(BP_BS_Q_Code_Max);
constexpr Wire_Encoding Coef = Coefficient_Code_Encoding();
constexpr Wire_Encoding Flag = Switch_Word_Encoding();
constexpr Wire_Encoding Kind4 = Index_Code_Encoding(Filter_Kind_Code_Max);

#define BAND_GAIN(id, stem) BAND_VALUE(id, Gain, -12.0, 12.0, stem##_Gain, _dB_Val)
#define BAND_LEVEL(id, stem) BAND_VALUE(id, Level, -15.0, 15.0, stem##_Level, _dB_Val)
#define BAND_FREQ(id, stem) BAND_VALUE(id, Freq, 20.0, 20000.0, stem##_Freq, _Hz_Val)
#define BAND_Q(id, stem) BAND_VALUE(id, Q, 0.01, 16.0, stem##_Q, _Val)
#define BAND_BP_Q(id, stem) BAND_VALUE(id, BP_Q, 0.01, 10.0, stem##_Q, _Val)
#define BAND_COEF(id, stem) BAND_VALUE(id, Coef, -100.0, 100.0, stem, _Val)

}  // namespace

constexpr Parameter_Row Block_Parameter_Rows[Block_Parameter_Row_Count] = {
    Positioned_Row(Input_Volume_Id, V, Volume_dB_Code_Encoding(), -90.0, 12.0, FIELD(VMD, Input_Volume_dB_Val),
                   FIELD(VMD, Input_Volume_Code), FIELD(VMD, Input_Volume_Slider_Index), 500,
                   dbVolume_Slider_Index_Map_to_dB_Val, uiVolume_dB_Val_Map_to_Slider_Index),
    Number_Row(Input_Mute_Id, V, Flag, 0, 1, FIELD(VMD, Input_Mute), FIELD(VMD, Input_Mute_Code)),
    Number_Row(LC_Filter_State_Id, X, Flag, 0, 1, FIELD(LCHC, LC_Filter_State), FIELD(LCHC, LC_Filter_State_Code)),
    Number_Row(LC_Filter_Type_Id, X, Index_Code_Encoding(LC_HC_Filter_Type_Code_Max), 0, LC_HC_Filter_Type_Code_Max,
               FIELD(LCHC, LC_Filter_Type), FIELD(LCHC, LC_Filter_Type_Code)),
    Positioned_Row(LC_Filter_Freq_Id, X, Freq, 20.0, 20000.0, FIELD(LCHC, LC_Filter_Freq_Hz_Val),
                   FIELD(LCHC, LC_Filter_Freq_Code), FIELD(LCHC, LC_Filter_Slider_Index), 240,
                   dbFreq_Axis_Position_Map_to_Hz_Val, uiLC_Filter_Freq_Hz_Val_Map_to_Slider_Index),
    Number_Row(HC_Filter_State_Id, X, Flag, 0, 1, FIELD(LCHC, HC_Filter_State), FIELD(LCHC, HC_Filter_State_Code)),
    Number_Row(HC_Filter_Type_Id, X, Index_Code_Encoding(LC_HC_Filter_Type_Code_Max), 0, LC_HC_Filter_Type_Code_Max,
               FIELD(LCHC, HC_Filter_Type), FIELD(LCHC, HC_Filter_Type_Code)),
    Positioned_Row(HC_Filter_Freq_Id, X, Freq, 20.0, 20000.0, FIELD(LCHC, HC_Filter_Freq_Hz_Val),
                   FIELD(LCHC, HC_Filter_Freq_Code), FIELD(LCHC, HC_Filter_Slider_Index), 240,
                   dbFreq_Axis_Position_Map_to_Hz_Val, uiHC_Filter_Freq_Hz_Val_Map_to_Slider_Index),
    Value_Row(Delay_Id, V, Plain_Code_Encoding(0, 100), 0.0, 100.0, FIELD(VMD, Delay_Val), FIELD(VMD, Delay_Code)),
    Positioned_Row(Output_Volume_Id, V, Volume_dB_Code_Encoding(), -90.0, 12.0, FIELD(VMD, Output_Volume_dB_Val),
                   FIELD(VMD, Output_Volume_Code), FIELD(VMD, Output_Volume_Slider_Index), 500,
                   dbVolume_Slider_Index_Map_to_dB_Val, uiVolume_dB_Val_Map_to_Slider_Index),
    Number_Row(Output_Mute_Id, V, Flag, 0, 1, FIELD(VMD, Output_Mute), FIELD(VMD, Output_Mute_Code)),
    Value_Row(Noise_Gate_Threshold_Id, C, Shifted_dB_Code_Encoding(135, 115), -135.0, -20.0,
              FIELD(CN, Noise_Gate_Threshold_dB_Val), FIELD(CN, Noise_Gate_Threshold_Code)),
    Positioned_Row(Noise_Gate_Ratio_Id, C, Ratio_Code_Encoding(), 1.0, 100.0, FIELD(CN, Noise_Gate_Ratio_Val),
                   FIELD(CN, Noise_Gate_Ratio_Code), FIELD(CN, Noise_Gate_Ratio_Index), 380,
                   dbSignal_Noise_Gate_Ratio_Index_Map_to_Ratio_Val, uiSignal_Noise_Gate_Ratio_Val_Map_to_Ratio_Index),
    Value_Row(Level_Offset_Id, C, Shifted_dB_Code_Encoding(36, 42), -36.0, 6.0, FIELD(CN, Level_Offset_dB_Val),
              FIELD(CN, Level_Offset_Code)),
    Value_Row(Compressor_Threshold_Id, C, Shifted_dB_Code_Encoding(129, 150), -129.0, 21.0,
              FIELD(CN, Compressor_Threshold_dB_Val), FIELD(CN, Compressor_Threshold_Code)),
    Positioned_Row(Compressor_Ratio_Id, C, Ratio_Code_Encoding(), 1.0, 100.0, FIELD(CN, Compressor_Ratio_Val),
                   FIELD(CN, Compressor_Ratio_Code), FIELD(CN, Compressor_Ratio_Index), 380,
                   dbSignal_Compressor_Ratio_Index_Map_to_Ratio_Val, uiSignal_Compressor_Ratio_Val_Map_to_Ratio_Index),
    Value_Row(Knee_Id, C, Plain_Code_Encoding(1, 100), 1.0, 100.0, FIELD(CN, Knee_Val), FIELD(CN, Knee_Code)),
    Value_Row(Time_Value_1_Id, C, Plain_Code_Encoding(1, 500), 1.0, 500.0, FIELD(CN, Time_Value_1_Val),
              FIELD(CN, Time_Value_1_Code)),
    Value_Row(Time_Value_2_Id, C, Plain_Code_Encoding(1, 500), 1.0, 500.0, FIELD(CN, Time_Value_2_Val),
              FIELD(CN, Time_Value_2_Code)),
    Value_Row(Time_Value_3_Id, C, Plain_Code_Encoding(1, 2000), 1.0, 2000.0, FIELD(CN, Time_Value_3_Val),
              FIELD(CN, Time_Value_3_Code)),
    Number_Row(Output_Polarity_Id, V, Flag, 0, 1, FIELD(VMD, Output_Polarity), FIELD(VMD, Output_Polarity_Code)),
};

constexpr Parameter_Row Band_Parameter_Rows[Band_Parameter_Id_Count] = {
    BAND_NUMBER(EQ_Band_State_Id, Flag, 1, EQ_Band_State),
    BAND_NUMBER(EQ_Band_Filter_Type_Id, Index_Code_Encoding(EQ_Filter_Type_Code_Max), EQ_Filter_Type_Code_Max,
                EQ_Band_Filter_Type),
    Value_Row(All_Pass_Gain_Id, B, Level, -15.0, 15.0, FIELD(EQ, All_Pass_Gain_dB_Val), FIELD(EQ, All_Pass_Gain_Code)),
    BAND_FREQ(All_Pass_Freq_Id, All_Pass),
    {All_Pass_Q_Id, B, Q, 0.01, 16.0, FIELD(EQ, All_Pass_Q_Val), FIELD(EQ, All_Pass_Q_Val_2), No_Field,
     FIELD(EQ, All_Pass_Q_Code), No_Field, 0, nullptr, nullptr},
    BAND_GAIN(Parametric_Gain_Id, Parametric),
    BAND_FREQ(Parametric_Freq_Id, Parametric),
    BAND_Q(Parametric_Q_Id, Parametric),
    BAND_LEVEL(Parametric_Level_Id, Parametric),
    BAND_GAIN(Peaking_Gain_Id, Peaking),
    BAND_FREQ(Peaking_Freq_Id, Peaking),
    BAND_Q(Peaking_Q_Id, Peaking),
    BAND_LEVEL(Peaking_Level_Id, Peaking),
    BAND_NUMBER(Shelf_Kind_Id, Flag, 1, Shelf_Kind),
    BAND_GAIN(Shelf_Gain_Id, Shelf),
    BAND_FREQ(Shelf_Freq_Id, Shelf),
    Value_Row(Shelf_Slope_Id, B, Q_Code_Encoding(Shelf_Slope_Code_Max), 0.01, 2.0, FIELD(EQ, Shelf_Slope_Val),
              FIELD(EQ, Shelf_Slope_Code)),
    BAND_LEVEL(Shelf_Level_Id, Shelf),
    BAND_NUMBER(General_Filter_Kind_Id, Kind4, Filter_Kind_Code_Max, General_Filter_Kind),
    BAND_FREQ(General_LP_HP_Freq_Id, General_LP_HP),
    BAND_Q(General_LP_HP_Q_Id, General_LP_HP),
    BAND_LEVEL(General_LP_HP_Level_Id, General_LP_HP),
    BAND_FREQ(General_BP_BS_Freq_Id, General_BP_BS),
    BAND_BP_Q(General_BP_BS_Q_Id, General_BP_BS),
    BAND_LEVEL(General_BP_BS_Level_Id, General_BP_BS),
    BAND_NUMBER(ButterWorth_Pass_Kind_Id, Flag, 1, ButterWorth_Pass_Kind),
    BAND_FREQ(ButterWorth_Freq_Id, ButterWorth),
    BAND_LEVEL(ButterWorth_Level_Id, ButterWorth),
    BAND_NUMBER(Bessel_Pass_Kind_Id, Flag, 1, Bessel_Pass_Kind),
    BAND_FREQ(Bessel_Freq_Id, Bessel),
    BAND_LEVEL(Bessel_Level_Id, Bessel),
    BAND_NUMBER(ChebyShev_Pass_Kind_Id, Flag, 1, ChebyShev_Pass_Kind),
    BAND_FREQ(ChebyShev_Freq_Id, ChebyShev),
    Value_Row(ChebyShev_Ripple_Id, B, Ripple_Code_Encoding(), 0.1, 10.0, FIELD(EQ, ChebyShev_Ripple_dB_Val),
              FIELD(EQ, ChebyShev_Ripple_Code)),
    BAND_LEVEL(ChebyShev_Level_Id, ChebyShev),
    BAND_GAIN(Tone_Low_Gain_Id, Tone_Low),
    BAND_FREQ(Tone_Low_Freq_Id, Tone_Low),
    BAND_GAIN(Tone_High_Gain_Id, Tone_High),
    BAND_FREQ(Tone_High_Freq_Id, Tone_High),
    BAND_COEF(IIR_B0_Id, IIR_B0),
    BAND_COEF(IIR_B1_Id, IIR_B1),
    BAND_COEF(IIR_B2_Id, IIR_B2),
    BAND_COEF(IIR_A1_Id, IIR_A1),
    BAND_COEF(IIR_A2_Id, IIR_A2),
    BAND_FREQ(Notch_Freq_Id, Notch),
    BAND_Q(Notch_Q_Id, Notch),
    BAND_LEVEL(Notch_Level_Id, Notch),
    BAND_NUMBER(FIR_Filter_Kind_Id, Kind4, Filter_Kind_Code_Max, FIR_Filter_Kind),
    BAND_NUMBER(FIR_Option_Index_Id, Kind4, Filter_Kind_Code_Max, FIR_Option_Index),
    BAND_FREQ(General_FIR_LP_HP_Freq_Id, General_FIR_LP_HP),
    BAND_LEVEL(General_FIR_LP_HP_Level_Id, General_FIR_LP_HP),
    BAND_FREQ(General_FIR_BP_BS_Freq_Id, General_FIR_BP_BS),
    BAND_LEVEL(General_FIR_BP_BS_Level_Id, General_FIR_BP_BS),
    BAND_BP_Q(General_FIR_BP_BS_Q_Id, General_FIR_BP_BS),
    BAND_COEF(FIR_Table_Coef_1_Id, FIR_Table_Coef_1),
    BAND_COEF(FIR_Table_Coef_2_Id, FIR_Table_Coef_2),
    BAND_COEF(FIR_Table_Coef_3_Id, FIR_Table_Coef_3),
    BAND_COEF(FIR_Table_Coef_4_Id, FIR_Table_Coef_4),
    BAND_COEF(FIR_Table_Coef_5_Id, FIR_Table_Coef_5),
    BAND_COEF(FIR_Table_Coef_6_Id, FIR_Table_Coef_6),
    BAND_COEF(FIR_Table_Coef_7_Id, FIR_Table_Coef_7),
    BAND_COEF(FIR_Table_Coef_8_Id, FIR_Table_Coef_8),
    BAND_COEF(FIR_Table_Coef_9_Id, FIR_Table_Coef_9),
    BAND_COEF(FIR_Table_Coef_10_Id, FIR_Table_Coef_10),
};

namespace {

template <size_t Count>
constexpr bool rows_in_order(const Parameter_Row (&rows)[Count], uint32_t first_id)
{
    for (size_t k = 0; k < Count; k++)
        if (rows[k].Id != (k + 1 < Count ? first_id + k : rows[k].Id))
            return false;
    return true;
}
static_assert(rows_in_order(Block_Parameter_Rows, Input_Volume_Id) &&
                  Block_Parameter_Rows[Block_Parameter_Row_Count - 1].Id == Output_Polarity_Id,
              "block row k is id k + 2, the last one id 662");
static_assert(rows_in_order(Band_Parameter_Rows, 0) && Band_Parameter_Rows[63].Id == 63,
              "band row k must be band-relative id k");

unsigned char *record_bytes(const Parameter_Row &row, uint32_t band, uint32_t slot)
{
    return static_cast<unsigned char *>(pvParameter_Record(row, band, slot));
}

template <class T>
T *field(unsigned char *record, uint16_t offset)
{
    return offset == No_Field ? nullptr : reinterpret_cast<T *>(record + offset);
}

}  // namespace

const Parameter_Row *pParameter_Row_Find(uint32_t id, uint32_t *band)
{
    if (band)
        *band = 0;
    if (id >= First_Band_Parameter_Id && id <= Last_Band_Parameter_Id) {
        if (band)
            *band = (id - First_Band_Parameter_Id) / Band_Parameter_Id_Count + 1;
        return &Band_Parameter_Rows[(id - First_Band_Parameter_Id) % Band_Parameter_Id_Count];
    }
    if (id >= Input_Volume_Id && id <= Time_Value_3_Id)
        return &Block_Parameter_Rows[id - Input_Volume_Id];
    if (id == Output_Polarity_Id)
        return &Block_Parameter_Rows[Block_Parameter_Row_Count - 1];
    return nullptr;
}

uint32_t uiParameter_Absolute_Id(const Parameter_Row &row, uint32_t band)
{
    return row.Block == EQ_Band_Block ? Band_Parameter_Id_Base(band) + row.Id : row.Id;
}

void *pvParameter_Record(const Parameter_Row &row, uint32_t band, uint32_t slot)
{
    if (slot >= Device_Slot_Count)
        return nullptr;
    switch (row.Block) {
    case Volume_Mute_Delay_Block:
        return &Volume_Mute_Delay_Parameter_Table[slot];
    case LC_HC_Filter_Block:
        return &LC_HC_Filter_Parameter_Table[slot];
    case Compressor_Noise_Block:
        return &Compressor_Noise_Parameter_Table[slot];
    case EQ_Band_Block:
        if (band < 1 || band > EQ_Band_Count)
            return nullptr;
        return &EQ_Band_Parameter_Table[band - 1][slot];
    }
    return nullptr;
}

uint32_t uiParameter_Code_Read(const Parameter_Row &row, uint32_t band, uint32_t slot)
{
    unsigned char *record = record_bytes(row, band, slot);
    return record ? *field<uint32_t>(record, row.Code_Field) : 0;
}

double dbParameter_Value_Read(const Parameter_Row &row, uint32_t band, uint32_t slot, int second)
{
    unsigned char *record = record_bytes(row, band, slot);
    if (!record)
        return 0.0;
    const uint16_t value = second && row.Value_Field_2 != No_Field ? row.Value_Field_2 : row.Value_Field;
    if (value != No_Field)
        return *field<double>(record, value);
    if (row.Number_Field != No_Field)
        return double(*field<uint32_t>(record, row.Number_Field));
    return double(*field<uint32_t>(record, row.Code_Field));
}

uint32_t uiParameter_Position_Read(const Parameter_Row &row, uint32_t band, uint32_t slot)
{
    unsigned char *record = record_bytes(row, band, slot);
    return record && row.Position_Field != No_Field ? *field<uint32_t>(record, row.Position_Field) : 0;
}

namespace {

// Value fields, number and position of one value; the code is the caller's.
void store_value_fields(const Parameter_Row &row, unsigned char *record, double value, uint32_t position)
{
    if (double *v = field<double>(record, row.Value_Field))
        *v = value;
    if (double *v = field<double>(record, row.Value_Field_2))
        *v = value;
    if (uint32_t *n = field<uint32_t>(record, row.Number_Field))
        *n = uint32_t(value);
    if (uint32_t *p = field<uint32_t>(record, row.Position_Field))
        *p = position;
}

uint32_t position_of(const Parameter_Row &row, double value)
{
    return row.Value_To_Position ? row.Value_To_Position(value) : 0;
}

}  // namespace

int iParameter_Code_Store(const Parameter_Row &row, uint32_t band, uint32_t slot, uint32_t code)
{
    unsigned char *record = record_bytes(row, band, slot);
    if (!record || !iWire_Code_Accepted(row.Encoding, code))
        return 0;
    const double value = dbWire_Code_Decode(row.Encoding, code);
    *field<uint32_t>(record, row.Code_Field) = code;
    store_value_fields(row, record, value, position_of(row, value));
    return 1;
}

void voidParameter_Value_Store(const Parameter_Row &row, uint32_t band, uint32_t slot, double value)
{
    unsigned char *record = record_bytes(row, band, slot);
    if (!record)
        return;
    store_value_fields(row, record, value, position_of(row, value));
    *field<uint32_t>(record, row.Code_Field) = uiWire_Code_Encode(row.Encoding, value);
}

void voidParameter_Position_Store(const Parameter_Row &row, uint32_t band, uint32_t slot, uint32_t position)
{
    unsigned char *record = record_bytes(row, band, slot);
    if (!record)
        return;
    const double value = row.Position_To_Value ? row.Position_To_Value(position) : double(position);
    store_value_fields(row, record, value, position);
    *field<uint32_t>(record, row.Code_Field) = uiWire_Code_Encode(row.Encoding, value);
}

void voidParameter_Fields_Copy(const Parameter_Row &row, uint32_t band, uint32_t from_slot, uint32_t to_slot)
{
    unsigned char *from = record_bytes(row, band, from_slot);
    unsigned char *to = record_bytes(row, band, to_slot);
    if (!from || !to || from == to)
        return;
    for (uint16_t offset : {row.Value_Field, row.Value_Field_2})
        if (offset != No_Field)
            std::memcpy(to + offset, from + offset, sizeof(double));
    for (uint16_t offset : {row.Number_Field, row.Code_Field, row.Position_Field})
        if (offset != No_Field)
            std::memcpy(to + offset, from + offset, sizeof(uint32_t));
}
