/*
 * Shows, hides, dims and undims the controls that belong to a band's filter type. Each group is a
 * list of member pointers into EQ_Band_Controls, which become control ids once applied to a band's
 * row. The public routines check band and type, then hand one attribute and value to a shared loop
 * over the group. Visibility and dimming are independent, so showing a group does not undim it. A
 * change of type therefore hides the groups, shows the new one and sets its dimmed state, in that
 * order.
 */
#include "EQ_Filter_Type_Parameters.h"

#include <cstddef>

#include "Device_Store.h"
#include "Panel_Handles.h"
#include "userint.h"

namespace {

using Role = const int EQ_Band_Controls::*;
using C = EQ_Band_Controls;

// A control left out of its type's list would be neither shown, hidden nor dimmed with the rest.
// Order within a list has no effect on the routines here, since each entry gets the same value.
const Role All_Pass_Group[] = {
    &C::EQ_All_Pass_Gain_Control, &C::EQ_All_Pass_Freq_Control, &C::EQ_All_Pass_Q_Control,
    &C::EQ_All_Pass_Q_Mirror_Control, &C::EQ_All_Pass_Decoration_1, &C::EQ_All_Pass_Decoration_2};
const Role Parametric_Group[] = {
    &C::EQ_Parametric_Gain_Control, &C::EQ_Parametric_Freq_Control, &C::EQ_Parametric_Q_Control,
    &C::EQ_Parametric_Level_Control, &C::EQ_Parametric_Decoration_1, &C::EQ_Parametric_Decoration_2,
    &C::EQ_Parametric_Decoration_3};
const Role Peaking_Group[] = {
    &C::EQ_Peaking_Gain_Control, &C::EQ_Peaking_Freq_Control, &C::EQ_Peaking_Q_Control,
    &C::EQ_Peaking_Level_Control, &C::EQ_Peaking_Decoration_1, &C::EQ_Peaking_Decoration_2,
    &C::EQ_Peaking_Decoration_3};
const Role Shelf_Group[] = {
    &C::EQ_Shelf_Kind_Ring, &C::EQ_Shelf_Gain_Control, &C::EQ_Shelf_Freq_Control,
    &C::EQ_Shelf_Slope_Control, &C::EQ_Shelf_Level_Control, &C::EQ_Shelf_Decoration_1,
    &C::EQ_Shelf_Decoration_2, &C::EQ_Shelf_Decoration_3};
// The kind ring is in this group and the next because it must be visible for both types. Old
// groups have to be hidden before the new one is shown: hiding type 4 after showing type 5 would
// take the ring away from type 5.
const Role General_LP_HP_Group[] = {
    &C::EQ_General_Filter_Kind_Ring, &C::EQ_General_LP_HP_Freq_Control, &C::EQ_General_LP_HP_Q_Control,
    &C::EQ_General_LP_HP_Level_Control, &C::EQ_General_LP_HP_Decoration_1, &C::EQ_General_LP_HP_Decoration_2};
const Role General_BP_BS_Group[] = {
    &C::EQ_General_Filter_Kind_Ring, &C::EQ_General_BP_BS_Freq_Control, &C::EQ_General_BP_BS_Q_Control,
    &C::EQ_General_BP_BS_Level_Control, &C::EQ_General_BP_BS_Decoration_1, &C::EQ_General_BP_BS_Decoration_2,
    &C::EQ_General_BP_BS_Decoration_3};
const Role ButterWorth_Group[] = {
    &C::EQ_ButterWorth_Pass_Kind_Ring, &C::EQ_ButterWorth_Freq_Control, &C::EQ_ButterWorth_Level_Control,
    &C::EQ_ButterWorth_Decoration_1, &C::EQ_ButterWorth_Decoration_2};
const Role Bessel_Group[] = {
    &C::EQ_Bessel_Pass_Kind_Ring, &C::EQ_Bessel_Freq_Control, &C::EQ_Bessel_Level_Control,
    &C::EQ_Bessel_Decoration_1, &C::EQ_Bessel_Decoration_2};
const Role ChebyShev_Group[] = {
    &C::EQ_ChebyShev_Pass_Kind_Ring, &C::EQ_ChebyShev_Freq_Control, &C::EQ_ChebyShev_Ripple_Control,
    &C::EQ_ChebyShev_Level_Control, &C::EQ_ChebyShev_Decoration_1, &C::EQ_ChebyShev_Decoration_2};
const Role Tone_Group[] = {
    &C::EQ_Tone_Low_Gain_Control, &C::EQ_Tone_Low_Freq_Control, &C::EQ_Tone_High_Gain_Control,
    &C::EQ_Tone_High_Freq_Control, &C::EQ_Tone_Decoration_1, &C::EQ_Tone_Decoration_2};
const Role IIR_Group[] = {
    &C::EQ_IIR_B0_Control, &C::EQ_IIR_B1_Control, &C::EQ_IIR_B2_Control, &C::EQ_IIR_A1_Control,
    &C::EQ_IIR_A2_Control};
const Role Notch_Group[] = {
    &C::EQ_Notch_Freq_Control, &C::EQ_Notch_Q_Control, &C::EQ_Notch_Level_Control,
    &C::EQ_Notch_Decoration_1, &C::EQ_Notch_Decoration_2};
const Role General_FIR_LP_HP_Group[] = {
    &C::EQ_FIR_Filter_Kind_Ring, &C::EQ_FIR_Option_Ring, &C::EQ_General_FIR_LP_HP_Freq_Control,
    &C::EQ_General_FIR_LP_HP_Level_Control, &C::EQ_General_FIR_LP_HP_Decoration_1,
    &C::EQ_General_FIR_LP_HP_Decoration_2, &C::EQ_General_FIR_LP_HP_Decoration_3};
const Role General_FIR_BP_BS_Group[] = {
    &C::EQ_FIR_Filter_Kind_Ring, &C::EQ_FIR_Option_Ring, &C::EQ_General_FIR_BP_BS_Freq_Control,
    &C::EQ_General_FIR_BP_BS_Level_Control, &C::EQ_General_FIR_BP_BS_Q_Control,
    &C::EQ_General_FIR_BP_BS_Decoration_1, &C::EQ_General_FIR_BP_BS_Decoration_2,
    &C::EQ_General_FIR_BP_BS_Decoration_3, &C::EQ_General_FIR_BP_BS_Decoration_4};
const Role FIR_Table_Group[] = {&C::FIR_Coefficient_Table};

// N is deduced from the array, so the count follows when a control is added. Only the array's
// address is kept, so the array must live as long as the table, as the namespace-scope lists above
// do.
template <std::size_t N>
constexpr EQ_Type_Control_Group group(const Role (&roles)[N])
{
    return {roles, static_cast<uint32_t>(N)};
}

}  // namespace

// The position is the type. Two swapped entries would still compile, and one type would then show
// the other's controls.
const EQ_Type_Control_Group EQ_Type_Control_Group_Table[EQ_Filter_Type_Count] = {
    group(All_Pass_Group),      group(Parametric_Group),        group(Peaking_Group),
    group(Shelf_Group),         group(General_LP_HP_Group),     group(General_BP_BS_Group),
    group(ButterWorth_Group),   group(Bessel_Group),            group(ChebyShev_Group),
    group(Tone_Group),          group(IIR_Group),               group(Notch_Group),
    group(General_FIR_LP_HP_Group), group(General_FIR_BP_BS_Group), group(FIR_Table_Group),
};

namespace {

const EQ_Band_Controls *band_controls(uint32_t band)
{
    // Bands count from 1 and are unsigned, so 0 must be refused before band - 1 wraps to a huge
    // index.
    if (band < 1 || band > EQ_Band_Instance_Count)
        return nullptr;
    return &EQ_Band_Control_Table[band - 1];
}

// The type is not checked here; callers must keep it below EQ_Filter_Type_Count. Results of
// SetCtrlAttribute are ignored, so one control that fails does not keep the rest from being set.
void set_group_attribute(const EQ_Band_Controls &controls, uint32_t type, int attribute, int value)
{
    const EQ_Type_Control_Group &g = EQ_Type_Control_Group_Table[type];
    for (uint32_t k = 0; k < g.count; ++k)
        SetCtrlAttribute(System_Main_Panel_Handle, controls.*(g.roles[k]), attribute, value);
}

// The on/off button is not among the controls set here, so a dimmed band can still be switched on
// again. Only the group of the given type changes; the others keep their dimmed state until they
// are named in a later call.
void set_band_dimmed(uint32_t band, uint32_t type, int dimmed)
{
    const EQ_Band_Controls *controls = band_controls(band);
    // Both checks come before the first call, so a bad type does not leave the icon and ring
    // changed without their group.
    if (!controls || type >= EQ_Filter_Type_Count)
        return;
    SetCtrlAttribute(System_Main_Panel_Handle, controls->EQ_Filter_Type_Icon, ATTR_DIMMED, dimmed);
    SetCtrlAttribute(System_Main_Panel_Handle, controls->EQ_Filter_Type_Ring, ATTR_DIMMED, dimmed);
    set_group_attribute(*controls, type, ATTR_DIMMED, dimmed);
}

}  // namespace

void voidEQ_Band_Filter_Type_Parameters_Hide_Process(uint32_t band)
{
    const EQ_Band_Controls *controls = band_controls(band);
    if (!controls)
        return;
    // Group by group, whatever was shown: a shared ring is set once per group holding it.
    for (uint32_t type = 0; type < EQ_Filter_Type_Count; ++type)
        set_group_attribute(*controls, type, ATTR_VISIBLE, 0);
}

// This only adds to what is visible: a group shown earlier stays on the panel unless the caller
// hides it first.
void voidEQ_Band_Filter_Type_Parameter_Display_Process(uint32_t band, uint32_t type)
{
    const EQ_Band_Controls *controls = band_controls(band);
    if (!controls || type >= EQ_Filter_Type_Count)
        return;
    set_group_attribute(*controls, type, ATTR_VISIBLE, 1);
}

void voidEQ_Band_Filter_Type_Parameters_Active_Process(uint32_t band, uint32_t type)
{
    set_band_dimmed(band, type, 0);
}

void voidEQ_Band_Filter_Type_Parameters_Dimmed_Process(uint32_t band, uint32_t type)
{
    set_band_dimmed(band, type, 1);
}

void voidEQ_Band_Filter_Type_Parameters_State_Process(uint32_t band, uint32_t type)
{
    // The index is copied once, so the value checked below is the one used to read the table.
    const uint32_t slot = Current_Device_Index;
    if (band < 1 || band > EQ_Band_Count || slot >= Device_Slot_Count)
        return;
    // A stored state other than 0 dims and 0 undims, the same reading as in
    // iEQ_Band_Active_Button_Process; the two have to agree. The type is left to set_band_dimmed
    // to check.
    set_band_dimmed(band, type, EQ_Band_Parameter_Table[band - 1][slot].EQ_Band_State != 0 ? 1 : 0);
}
