/*
 * Defines the in-memory settings of all devices and fills a slot with factory values. Defaults are
 * listed as pairs of parameter id and user value, and each goes through its parameter row, so
 * value and wire code are written together. Block parameters are found by absolute id, band
 * parameters by band-relative id, repeated for the ten bands. Start-up fills every slot this way,
 * and a device reset fills one.
 */
#include "Device_Store.h"

#include "Parameter_Table.h"

// Indexed by address - 1, unlike the tables below, which are indexed by the address itself: device
// 5 has its record at entry 4 and its settings at slot 5. Static storage starts at zero, so no
// device counts as online at first.
Device_Info Device_Info_Table[Max_Device_Address];
struct Device_Group_Setting Device_Group_Setting;

Volume_Mute_Delay_Parameter Volume_Mute_Delay_Parameter_Table[Device_Slot_Count];
Compressor_Noise_Parameter Compressor_Noise_Parameter_Table[Device_Slot_Count];
LC_HC_Filter_Parameter LC_HC_Filter_Parameter_Table[Device_Slot_Count];
// One table per band: n = 3 defines EQ3_Filter_Parameter_Table with 33 records. The pointer table
// below is built from the same list, which keeps entry n - 1 on band n.
#define EQ_DEFINE_BAND_TABLE(n) EQ_Filter_Parameter EQ##n##_Filter_Parameter_Table[Device_Slot_Count];
EQ_BAND_LIST(EQ_DEFINE_BAND_TABLE)
#undef EQ_DEFINE_BAND_TABLE

#define EQ_BAND_TABLE_ENTRY(n) EQ##n##_Filter_Parameter_Table,
EQ_Filter_Parameter *const EQ_Band_Parameter_Table[EQ_Band_Count] = {EQ_BAND_LIST(EQ_BAND_TABLE_ENTRY)};
#undef EQ_BAND_TABLE_ENTRY

// Starts at 0, no device: edits are then stored in slot 0 and sent nowhere.
uint32_t Current_Device_Index = 0;

const double Default_Band_Frequency[EQ_Band_Count] = {60.0,   170.0,  370.0,   600.0,   1000.0,
                                                      3000.0, 6000.0, 12000.0, 14000.0, 15000.0};

namespace {

// A factory value in user units (a flag, entry or type as its number), stored
// through its parameter row with the code the row's encoding gives it.
struct Default_Value {
    uint32_t Id;            // absolute for the blocks, band-relative for a band
    double Value;
};

// Stands for the band's own Default_Band_Frequency.
constexpr double F = -1.0;

// Together these leave the signal unchanged: volumes at 0 dB, nothing muted, and state 1, which
// switches both cut filters off. Gate and compressor have ratio 1 with thresholds at -135 and 21
// dB, the ends of the straight transfer curve that the slot reset draws.
const Default_Value Block_Default_Values[] = {
    {Input_Volume_Id, 0.0},         {Input_Mute_Id, 0},             {LC_Filter_State_Id, 1},
    {LC_Filter_Type_Id, 0},         {LC_Filter_Freq_Id, 20.0},      {HC_Filter_State_Id, 1},
    {HC_Filter_Type_Id, 0},         {HC_Filter_Freq_Id, 20000.0},   {Delay_Id, 0.0},
    {Output_Volume_Id, 0.0},        {Output_Mute_Id, 0},            {Noise_Gate_Threshold_Id, -135.0},
    {Noise_Gate_Ratio_Id, 1.0},     {Level_Offset_Id, 0.0},         {Compressor_Threshold_Id, 21.0},
    {Compressor_Ratio_Id, 1.0},     {Knee_Id, 1.0},                 {Time_Value_1_Id, 100.0},
    {Time_Value_2_Id, 100.0},       {Time_Value_3_Id, 100.0},       {Output_Polarity_Id, 0},
};

// Every band off, All Pass, its frequencies at F but the tone control's; the FIR
// table a pass-through, 1 then nine zeros.
const Default_Value Band_Default_Values[] = {
    {EQ_Band_State_Id, 1},              {EQ_Band_Filter_Type_Id, 0},
    {All_Pass_Gain_Id, 0.0},            {All_Pass_Freq_Id, F},              {All_Pass_Q_Id, 1.41},
    {Parametric_Gain_Id, 0.0},          {Parametric_Freq_Id, F},            {Parametric_Q_Id, 1.41},
    {Parametric_Level_Id, 0.0},         {Peaking_Gain_Id, 0.0},             {Peaking_Freq_Id, F},
    {Peaking_Q_Id, 1.41},               {Peaking_Level_Id, 0.0},            {Shelf_Kind_Id, 0},
    {Shelf_Gain_Id, 0.0},               {Shelf_Freq_Id, F},                 {Shelf_Slope_Id, 1.0},
    {Shelf_Level_Id, 0.0},              {General_Filter_Kind_Id, 0},        {General_LP_HP_Freq_Id, F},
    {General_LP_HP_Q_Id, 1.41},         {General_LP_HP_Level_Id, 0.0},      {General_BP_BS_Freq_Id, F},
    {General_BP_BS_Q_Id, 1.41},         {General_BP_BS_Level_Id, 0.0},      {ButterWorth_Pass_Kind_Id, 0},
    {ButterWorth_Freq_Id, F},           {ButterWorth_Level_Id, 0.0},        {Bessel_Pass_Kind_Id, 0},
    {Bessel_Freq_Id, F},                {Bessel_Level_Id, 0.0},             {ChebyShev_Pass_Kind_Id, 0},
    {ChebyShev_Freq_Id, F},             {ChebyShev_Ripple_Id, 1.0},         {ChebyShev_Level_Id, 0.0},
    {Tone_Low_Gain_Id, 0.0},            {Tone_Low_Freq_Id, 500.0},          {Tone_High_Gain_Id, 0.0},
    {Tone_High_Freq_Id, 5000.0},        {IIR_B0_Id, 1.0},                   {IIR_B1_Id, 0.0},
    {IIR_B2_Id, 0.0},                   {IIR_A1_Id, 0.0},                   {IIR_A2_Id, 0.0},
    {Notch_Freq_Id, F},                 {Notch_Q_Id, 1.41},                 {Notch_Level_Id, 0.0},
    {FIR_Filter_Kind_Id, 0},            {FIR_Option_Index_Id, 0},           {General_FIR_LP_HP_Freq_Id, F},
    {General_FIR_LP_HP_Level_Id, 0.0},  {General_FIR_BP_BS_Freq_Id, F},     {General_FIR_BP_BS_Level_Id, 0.0},
    {General_FIR_BP_BS_Q_Id, 1.41},     {FIR_Table_Coef_1_Id, 1.0},         {FIR_Table_Coef_2_Id, 0.0},
    {FIR_Table_Coef_3_Id, 0.0},         {FIR_Table_Coef_4_Id, 0.0},         {FIR_Table_Coef_5_Id, 0.0},
    {FIR_Table_Coef_6_Id, 0.0},         {FIR_Table_Coef_7_Id, 0.0},         {FIR_Table_Coef_8_Id, 0.0},
    {FIR_Table_Coef_9_Id, 0.0},         {FIR_Table_Coef_10_Id, 0.0},
};

// Compares the counts, so a block parameter added without a default stops the build.
static_assert(sizeof Block_Default_Values / sizeof Block_Default_Values[0] == Block_Parameter_Row_Count,
              "every block parameter has its factory value");
// The band list is held to the number of band-relative ids in the same way.
static_assert(sizeof Band_Default_Values / sizeof Band_Default_Values[0] == Band_Parameter_Id_Count,
              "every band parameter has its factory value");

}  // namespace

void voidDevice_Parameter_Default_Fill(uint32_t slot)
{
    if (slot >= Device_Slot_Count)
        return;
    // The row found is dereferenced at once, so an id listed in the table must have a row. Block
    // rows belong to no band and are stored with band 0.
    for (const Default_Value &d : Block_Default_Values)
        voidParameter_Value_Store(*pParameter_Row_Find(d.Id, nullptr), 0, slot, d.Value);
    // Here the id is itself the index into Band_Parameter_Rows. A value equal to F is replaced by
    // the band's own frequency: All_Pass_Freq_Id gets 370.0 in band 3 and 15000.0 in band 10,
    // while Tone_Low_Freq_Id gets 500.0 in each band. F is -1.0, so no band parameter can have a
    // true default of -1.0.
    for (uint32_t band = 1; band <= EQ_Band_Count; band++)
        for (const Default_Value &d : Band_Default_Values)
            voidParameter_Value_Store(Band_Parameter_Rows[d.Id], band, slot,
                                      d.Value == F ? Default_Band_Frequency[band - 1] : d.Value);
}
