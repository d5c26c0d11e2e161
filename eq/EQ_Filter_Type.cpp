/*
 * Maps entries of the type ring to filter types and back, and looks up a type's icon, kind,
 * response generator and marker in one constant table indexed by type. Small adapters unpack a
 * parameter record into the arguments of each curve generator, which lets the table call them
 * through one signature. A response request checks the type, reads the kind field its row points
 * at, turns kind and test into variant 0 or 1 and calls that adapter with the caller's row to
 * fill. The lookups hold no state of their own and take the record as const.
 */
#include "EQ_Filter_Type.h"

namespace {

// These are short names for the member pointers in the table: &R::Shelf_Kind names a field of
// whichever record is passed in later, not an address inside one record.
typedef EQ_Filter_Parameter R;
typedef EQ_Band_Controls C;

// Each generator with its arguments taken from the record, in its own order.
void all_pass(const R &r, Freq_Response_Row row)
{
    voidAll_Pass_Filter_Freq_Response_Y_Axis_Data_Generate(r.All_Pass_Gain_dB_Val, r.All_Pass_Freq_Hz_Val,
                                                           r.All_Pass_Q_Val, row);
}
// Gain goes before frequency here, but after it in tone(). Both are double fields, so a swapped
// pair would still compile and only the curve would show it.
void parametric(const R &r, Freq_Response_Row row)
{
    voidParametric_Filter_Freq_Response_Y_Axis_Data_Generate(r.Parametric_Gain_dB_Val, r.Parametric_Freq_Hz_Val,
                                                             r.Parametric_Q_Val, r.Parametric_Level_dB_Val, row);
}
void peaking(const R &r, Freq_Response_Row row)
{
    voidPeaking_Filter_Freq_Response_Y_Axis_Data_Generate(r.Peaking_Gain_dB_Val, r.Peaking_Freq_Hz_Val,
                                                          r.Peaking_Q_Val, r.Peaking_Level_dB_Val, row);
}
// Both shelf adapters read the same fields, so a change of Shelf_Kind alone turns one curve into
// the other with gain, frequency, slope and level kept.
void low_shelf(const R &r, Freq_Response_Row row)
{
    voidLow_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate(r.Shelf_Gain_dB_Val, r.Shelf_Freq_Hz_Val,
                                                            r.Shelf_Slope_Val, r.Shelf_Level_dB_Val, row);
}
void high_shelf(const R &r, Freq_Response_Row row)
{
    voidHigh_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate(r.Shelf_Gain_dB_Val, r.Shelf_Freq_Hz_Val,
                                                             r.Shelf_Slope_Val, r.Shelf_Level_dB_Val, row);
}
void general_lp(const R &r, Freq_Response_Row row)
{
    voidGeneral_LP_Filter_Freq_Response_Y_Axis_Data_Generate(r.General_LP_HP_Freq_Hz_Val, r.General_LP_HP_Q_Val,
                                                             r.General_LP_HP_Level_dB_Val, row);
}
void general_hp(const R &r, Freq_Response_Row row)
{
    voidGeneral_HP_Filter_Freq_Response_Y_Axis_Data_Generate(r.General_LP_HP_Freq_Hz_Val, r.General_LP_HP_Q_Val,
                                                             r.General_LP_HP_Level_dB_Val, row);
}
// The band filters read their own frequency, Q and level. A band that moves from type 4 to type 5
// is therefore drawn with the values stored for type 5, not with those it had as type 4.
void general_bp(const R &r, Freq_Response_Row row)
{
    voidGeneral_BP_Filter_Freq_Response_Y_Axis_Data_Generate(r.General_BP_BS_Freq_Hz_Val, r.General_BP_BS_Q_Val,
                                                             r.General_BP_BS_Level_dB_Val, row);
}
void general_bs(const R &r, Freq_Response_Row row)
{
    voidGeneral_BS_Filter_Freq_Response_Y_Axis_Data_Generate(r.General_BP_BS_Freq_Hz_Val, r.General_BP_BS_Q_Val,
                                                             r.General_BP_BS_Level_dB_Val, row);
}
void butterworth_lp(const R &r, Freq_Response_Row row)
{
    voidButterWorth_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(r.ButterWorth_Freq_Hz_Val,
                                                                           r.ButterWorth_Level_dB_Val, row);
}
void butterworth_hp(const R &r, Freq_Response_Row row)
{
    voidButterWorth_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate(r.ButterWorth_Freq_Hz_Val,
                                                                           r.ButterWorth_Level_dB_Val, row);
}
void bessel_lp(const R &r, Freq_Response_Row row)
{
    voidBessel_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(r.Bessel_Freq_Hz_Val, r.Bessel_Level_dB_Val,
                                                                      row);
}
void bessel_hp(const R &r, Freq_Response_Row row)
{
    voidBessel_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate(r.Bessel_Freq_Hz_Val, r.Bessel_Level_dB_Val,
                                                                      row);
}
void chebyshev_lp(const R &r, Freq_Response_Row row)
{
    voidChebyShev_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(
        r.ChebyShev_Freq_Hz_Val, r.ChebyShev_Ripple_dB_Val, r.ChebyShev_Level_dB_Val, row);
}
void chebyshev_hp(const R &r, Freq_Response_Row row)
{
    voidChebyShev_2nd_Order_HP_Filter_Freq_Response_Y_Axis_Data_Generate(
        r.ChebyShev_Freq_Hz_Val, r.ChebyShev_Ripple_dB_Val, r.ChebyShev_Level_dB_Val, row);
}
// There are two pairs of frequency and gain here, the low one first. The marker fields in the
// table follow the low pair only.
void tone(const R &r, Freq_Response_Row row)
{
    voidTone_Control_Filter_Freq_Response_Y_Axis_Data_Generate(r.Tone_Low_Freq_Hz_Val, r.Tone_Low_Gain_dB_Val,
                                                               r.Tone_High_Freq_Hz_Val, r.Tone_High_Gain_dB_Val, row);
}
void iir(const R &r, Freq_Response_Row row)
{
    voidIIR_Coefficient_Filter_Freq_Response_Y_Axis_Data_Generate(r.IIR_B0_Val, r.IIR_B1_Val, r.IIR_B2_Val,
                                                                  r.IIR_A1_Val, r.IIR_A2_Val, row);
}
void notch(const R &r, Freq_Response_Row row)
{
    voidNotch_Filter_Freq_Response_Y_Axis_Data_Generate(r.Notch_Freq_Hz_Val, r.Notch_Q_Val, r.Notch_Level_dB_Val,
                                                        row);
}
void fir_lp(const R &r, Freq_Response_Row row)
{
    voidGeneral_FIR_LP_Filter_Freq_Response_Y_Axis_Data_Generate(r.General_FIR_LP_HP_Freq_Hz_Val,
                                                                 r.General_FIR_LP_HP_Level_dB_Val, row);
}
void fir_hp(const R &r, Freq_Response_Row row)
{
    voidGeneral_FIR_HP_Filter_Freq_Response_Y_Axis_Data_Generate(r.General_FIR_LP_HP_Freq_Hz_Val,
                                                                 r.General_FIR_LP_HP_Level_dB_Val, row);
}
void fir_bp(const R &r, Freq_Response_Row row)
{
    voidGeneral_FIR_BP_Filter_Freq_Response_Y_Axis_Data_Generate(
        r.General_FIR_BP_BS_Freq_Hz_Val, r.General_FIR_BP_BS_Q_Val, r.General_FIR_BP_BS_Level_dB_Val, row);
}
void fir_bs(const R &r, Freq_Response_Row row)
{
    voidGeneral_FIR_BS_Filter_Freq_Response_Y_Axis_Data_Generate(
        r.General_FIR_BP_BS_Freq_Hz_Val, r.General_FIR_BP_BS_Q_Val, r.General_FIR_BP_BS_Level_dB_Val, row);
}
// The ten coefficients go by position, so their order here decides which tap each one becomes.
void fir_table(const R &r, Freq_Response_Row row)
{
    voidFIR_Table_Filter_Freq_Response_Y_Axis_Data_Generate(
        r.FIR_Table_Coef_1_Val, r.FIR_Table_Coef_2_Val, r.FIR_Table_Coef_3_Val, r.FIR_Table_Coef_4_Val,
        r.FIR_Table_Coef_5_Val, r.FIR_Table_Coef_6_Val, r.FIR_Table_Coef_7_Val, r.FIR_Table_Coef_8_Val,
        r.FIR_Table_Coef_9_Val, r.FIR_Table_Coef_10_Val, row);
}

// Each of these macros fills two neighbouring members, Icon_File and Icon_File_Count, so a list
// and its count change together. The count must be at least 1: pcEQ_Filter_Type_Icon_File uses
// count - 1 as its last index, and an unsigned 0 would wrap.
#define ICONS_1(a) {a, nullptr, nullptr, nullptr}, 1
#define SHELF_ICONS {"ICO\\Low Shelf.ico", "ICO\\High Shelf.ico", nullptr, nullptr}, 2
#define PASS_ICONS {"ICO\\Low Pass.ico", "ICO\\High Pass.ico", nullptr, nullptr}, 2
// The order is that of the kind codes: 0 low-pass, 1 high-pass, 2 band-pass, 3 band-stop. Types 4
// and 5 share this list, as do 12 and 13, so the kind alone picks the picture.
#define GENERAL_ICONS {"ICO\\Low Pass.ico", "ICO\\High Pass.ico", "ICO\\Band Pass.ico", "ICO\\Band Stop.ico"}, 4

}  // namespace

// Rows must follow the enum's order, and two rows sharing a ring entry must be neighbours, or
// pEQ_Filter_Type_Ring_Entry_Pair would miss them. A type without a kind names its generator
// twice. In the band rows band-stop is variant 0: under Kind_Is_Two, kind 2 draws band-pass and
// every other kind, 3 included, band-stop. A row with a null x field can leave its y fields null
// too, because iEQ_Filter_Type_Marker returns before reading them.
const EQ_Filter_Type_Row EQ_Filter_Type_Table[EQ_Filter_Type_Count] = {
    {0, nullptr, nullptr, ICONS_1("ICO\\All Pass.ico"), {all_pass, all_pass}, Kind_Test_None,
     &R::All_Pass_Freq_Hz_Val, &R::All_Pass_Gain_dB_Val, nullptr},
    {1, nullptr, nullptr, ICONS_1("ICO\\Parametric.ico"), {parametric, parametric}, Kind_Test_None,
     &R::Parametric_Freq_Hz_Val, &R::Parametric_Gain_dB_Val, &R::Parametric_Level_dB_Val},
    {2, nullptr, nullptr, ICONS_1("ICO\\Peaking.ico"), {peaking, peaking}, Kind_Test_None,
     &R::Peaking_Freq_Hz_Val, &R::Peaking_Gain_dB_Val, &R::Peaking_Level_dB_Val},
    {3, &R::Shelf_Kind, &C::EQ_Shelf_Kind_Ring, SHELF_ICONS, {low_shelf, high_shelf}, Kind_Not_Zero,
     &R::Shelf_Freq_Hz_Val, &R::Shelf_Gain_dB_Val, &R::Shelf_Level_dB_Val},
    {4, &R::General_Filter_Kind, &C::EQ_General_Filter_Kind_Ring, GENERAL_ICONS, {general_lp, general_hp},
     Kind_Not_Zero, &R::General_LP_HP_Freq_Hz_Val, &R::General_LP_HP_Level_dB_Val, nullptr},
    {4, &R::General_Filter_Kind, &C::EQ_General_Filter_Kind_Ring, GENERAL_ICONS, {general_bs, general_bp},
     Kind_Is_Two, &R::General_BP_BS_Freq_Hz_Val, &R::General_BP_BS_Level_dB_Val, nullptr},
    {5, &R::ButterWorth_Pass_Kind, &C::EQ_ButterWorth_Pass_Kind_Ring, PASS_ICONS, {butterworth_lp, butterworth_hp},
     Kind_Is_One, &R::ButterWorth_Freq_Hz_Val, &R::ButterWorth_Level_dB_Val, nullptr},
    {6, &R::Bessel_Pass_Kind, &C::EQ_Bessel_Pass_Kind_Ring, PASS_ICONS, {bessel_lp, bessel_hp}, Kind_Is_One,
     &R::Bessel_Freq_Hz_Val, &R::Bessel_Level_dB_Val, nullptr},
    {7, &R::ChebyShev_Pass_Kind, &C::EQ_ChebyShev_Pass_Kind_Ring, PASS_ICONS, {chebyshev_lp, chebyshev_hp},
     Kind_Is_One, &R::ChebyShev_Freq_Hz_Val, &R::ChebyShev_Level_dB_Val, nullptr},
    {8, nullptr, nullptr, ICONS_1("ICO\\Tone Control.ico"), {tone, tone}, Kind_Test_None, &R::Tone_Low_Freq_Hz_Val,
     &R::Tone_Low_Gain_dB_Val, nullptr},
    {9, nullptr, nullptr, ICONS_1("ICO\\IIR Coefficient.ico"), {iir, iir}, Kind_Test_None, nullptr, nullptr,
     nullptr},
    {10, nullptr, nullptr, ICONS_1("ICO\\Notch.ico"), {notch, notch}, Kind_Test_None, &R::Notch_Freq_Hz_Val,
     &R::Notch_Level_dB_Val, nullptr},
    {11, &R::FIR_Filter_Kind, &C::EQ_FIR_Filter_Kind_Ring, GENERAL_ICONS, {fir_lp, fir_hp}, Kind_Is_One,
     &R::General_FIR_LP_HP_Freq_Hz_Val, &R::General_FIR_LP_HP_Level_dB_Val, nullptr},
    {11, &R::FIR_Filter_Kind, &C::EQ_FIR_Filter_Kind_Ring, GENERAL_ICONS, {fir_bs, fir_bp}, Kind_Is_Two,
     &R::General_FIR_BP_BS_Freq_Hz_Val, &R::General_FIR_BP_BS_Level_dB_Val, nullptr},
    {12, nullptr, nullptr, ICONS_1("ICO\\FIR Table.ico"), {fir_table, fir_table}, Kind_Test_None, nullptr, nullptr,
     nullptr},
};

namespace {

// Kind 0 fails every test, which is why it can also stand for a type without a kind. Kind 3 passes
// Kind_Not_Zero but fails Kind_Is_One and Kind_Is_Two. A test value outside the enum gives variant
// 0, as Kind_Test_None does.
bool kind_selects_variant_1(uint32_t kind_test, uint32_t kind)
{
    switch (kind_test) {
    case Kind_Not_Zero:
        return kind != 0;
    case Kind_Is_One:
        return kind == 1;
    case Kind_Is_Two:
        return kind == 2;
    default:
        return false;
    }
}

// A kind above 3 counts as a pass kind, like 0 and 1. move_band_type splits the kinds the same
// way; if the two differed, the type ring and the kind ring would put a band in different types.
bool is_band_kind(uint32_t kind) { return kind == 2 || kind == 3; }

}  // namespace

// The two kinds matter only for entries 4 and 11. A caller with a newly chosen kind has to store
// it in the record first, as iEQ_Band_Filter_Type_Process does, or the type follows the old kind.
uint32_t uiEQ_Filter_Type_Of_Ring_Entry(uint32_t entry, uint32_t general_kind, uint32_t fir_kind)
{
    // Entry 4 must be taken before the range tests: entry <= 10 would turn it into type 5 whatever
    // the kind.
    if (entry == 4)
        return is_band_kind(general_kind) ? General_BP_BS : General_LP_HP;
    if (entry == 11)
        return is_band_kind(fir_kind) ? General_FIR_BP_BS : General_FIR_LP_HP;
    if (entry <= 3)
        return entry;
    // Entries 5 to 10 come after one shared entry, so the type runs one ahead: entry 7 gives type
    // 8, Chebyshev.
    if (entry <= 10)
        return entry + 1;
    // Entry 12 comes after both shared entries, so the type is two ahead, 14.
    if (entry == 12)
        return FIR_Table;
    return EQ_Filter_Type_Count;
}

// The way back is not unique: types 4 and 5 both give entry 4, and only the kind tells them apart
// again. The value for a bad type, 15, lies past the ring's last entry, 12.
uint32_t uiEQ_Filter_Type_Ring_Entry(uint32_t type)
{
    return type < EQ_Filter_Type_Count ? EQ_Filter_Type_Table[type].Ring_Entry : EQ_Filter_Type_Count;
}

const EQ_Filter_Type_Row *pEQ_Filter_Type_Ring_Entry_Pair(uint32_t entry)
{
    // Neighbouring rows are compared, and the loop stops one row early so that type + 1 stays
    // inside the table. Entry 4 matches at rows 4 and 5 and returns row 4; entry 11 matches at
    // rows 12 and 13 and returns row 12.
    for (uint32_t type = 0; type + 1 < EQ_Filter_Type_Count; ++type)
        if (EQ_Filter_Type_Table[type].Ring_Entry == entry && EQ_Filter_Type_Table[type + 1].Ring_Entry == entry)
            return &EQ_Filter_Type_Table[type];
    return nullptr;
}

const char *pcEQ_Filter_Type_Icon_File(uint32_t type, uint32_t kind)
{
    if (type >= EQ_Filter_Type_Count)
        return nullptr;
    const EQ_Filter_Type_Row &t = EQ_Filter_Type_Table[type];
    // Kind 5 of Shelf, which has two files, takes index 1, the high shelf icon. For a type with
    // one file every kind ends at index 0.
    return t.Icon_File[kind < t.Icon_File_Count ? kind : t.Icon_File_Count - 1];
}

uint32_t uiEQ_Filter_Type_Kind(uint32_t type, const EQ_Filter_Parameter &record)
{
    // The range test has to come first, because the second test already indexes the table. A
    // result of 0 can also be a real kind, so it does not tell whether the type has one.
    if (type >= EQ_Filter_Type_Count || !EQ_Filter_Type_Table[type].Kind_Field)
        return 0;
    return record.*EQ_Filter_Type_Table[type].Kind_Field;
}

// The test comes from the caller, not from the row's Curve_Kind_Test, so one record can draw two
// ways: type 4 with kind 3 gives high-pass under Kind_Not_Zero and low-pass under Kind_Is_One.
void voidEQ_Filter_Type_Response_Generate(uint32_t type, uint32_t kind_test, const EQ_Filter_Parameter &record,
                                          Freq_Response_Row row)
{
    if (type >= EQ_Filter_Type_Count)
        return;
    const bool variant_1 = kind_selects_variant_1(kind_test, uiEQ_Filter_Type_Kind(type, record));
    EQ_Filter_Type_Table[type].Generate[variant_1 ? 1 : 0](record, row);
}

// A NaN fails both comparisons and is returned as it came.
double dbEQ_Band_Marker_Level_Limit(double level_dB)
{
    if (level_dB < -12.0)
        return -12.0;
    if (level_dB > 12.0)
        return 12.0;
    return level_dB;
}

// The outputs are written only when 1 is returned; on 0 they keep what the caller had in them.
int iEQ_Filter_Type_Marker(uint32_t type, const EQ_Filter_Parameter &record, double *x, double *y)
{
    if (type >= EQ_Filter_Type_Count || !EQ_Filter_Type_Table[type].Marker_X_Field)
        return 0;
    const EQ_Filter_Type_Row &t = EQ_Filter_Type_Table[type];
    // The limit applies to the sum, not to each field: a Parametric gain of 10 and level of 5 make
    // 15, held to 12, while 15 and -5 make 10 and pass. The y field is read without a null test,
    // so a row with an x field must have a y field as well.
    double level = record.*t.Marker_Y_Field;
    if (t.Marker_Y2_Field)
        level += record.*t.Marker_Y2_Field;
    *x = record.*t.Marker_X_Field;
    *y = dbEQ_Band_Marker_Level_Limit(level);
    return 1;
}
