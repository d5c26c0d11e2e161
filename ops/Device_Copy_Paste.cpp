/*
 * Copies one device's settings to another in the local store and sends each value to the target
 * over the RS485 link. A constant table fixes the order of the 665 frames and the pause after
 * each. Copying only notes the source's number; pasting walks the table with the current device as
 * target, and each step sends either a fixed silencing code or a freshly copied parameter. The
 * device name is not in the table, so the target keeps its own.
 */
#include "Device_Copy_Paste.h"

#include <array>

#include "Device_Store.h"
#include "Parameter_Table.h"
#include "RS485_Frame.h"
#include "RS485_Parameter_Id.h"
#include "VX46R_Main.h"
#include "Wire_Encoding.h"
#include "userint.h"

namespace {

// One frame of the paste: the parameter, what it carries, and the pause after it.
struct Paste_Step {
    uint16_t Parameter_Id;          // absolute id
    uint8_t Silencing;              // 1: sends Silencing_Code, the store untouched
    uint32_t Silencing_Code;
    uint16_t Pause_ms;
};

// 4 silencing frames, 8 before the bands, 640 for the bands (10 times 64) and 13 after them.
enum : uint32_t { Paste_Step_Count = 665 };

// The four frames that silence the target first and are restored last.
constexpr uint16_t Paste_Level_Ids[] = {Input_Mute_Id, Input_Volume_Id, Output_Mute_Id, Output_Volume_Id};
// Muted, and the lowest volume (-90 dB).
constexpr uint32_t Paste_Silencing_Codes[] = {Switch_Word_Set, 0, Switch_Word_Set, 0};

// Inside a band every type's values come before its kind, the filter type and
// the band's on/off state last, so the band never runs a half-set filter.
constexpr uint8_t Band_Paste_Order[Band_Parameter_Id_Count] = {
    All_Pass_Gain_Id, All_Pass_Freq_Id, All_Pass_Q_Id,
    Parametric_Gain_Id, Parametric_Freq_Id, Parametric_Q_Id, Parametric_Level_Id,
    Peaking_Gain_Id, Peaking_Freq_Id, Peaking_Q_Id, Peaking_Level_Id,
    Shelf_Gain_Id, Shelf_Freq_Id, Shelf_Slope_Id, Shelf_Level_Id, Shelf_Kind_Id,
    General_LP_HP_Freq_Id, General_LP_HP_Q_Id, General_LP_HP_Level_Id,
    General_BP_BS_Freq_Id, General_BP_BS_Q_Id, General_BP_BS_Level_Id, General_Filter_Kind_Id,
    ButterWorth_Freq_Id, ButterWorth_Level_Id, ButterWorth_Pass_Kind_Id,
    Bessel_Freq_Id, Bessel_Level_Id, Bessel_Pass_Kind_Id,
    ChebyShev_Freq_Id, ChebyShev_Ripple_Id, ChebyShev_Level_Id, ChebyShev_Pass_Kind_Id,
    Tone_Low_Freq_Id, Tone_Low_Gain_Id, Tone_High_Freq_Id, Tone_High_Gain_Id,
    IIR_B0_Id, IIR_B1_Id, IIR_B2_Id, IIR_A1_Id, IIR_A2_Id,
    Notch_Freq_Id, Notch_Q_Id, Notch_Level_Id,
    FIR_Option_Index_Id, General_FIR_LP_HP_Freq_Id, General_FIR_LP_HP_Level_Id,
    General_FIR_BP_BS_Freq_Id, General_FIR_BP_BS_Level_Id, General_FIR_BP_BS_Q_Id, FIR_Filter_Kind_Id,
    FIR_Table_Coef_1_Id, FIR_Table_Coef_2_Id, FIR_Table_Coef_3_Id, FIR_Table_Coef_4_Id,
    FIR_Table_Coef_5_Id, FIR_Table_Coef_6_Id, FIR_Table_Coef_7_Id, FIR_Table_Coef_8_Id,
    FIR_Table_Coef_9_Id, FIR_Table_Coef_10_Id,
    EQ_Band_Filter_Type_Id, EQ_Band_State_Id,
};

// Blocks copied outside the bands, each with its pause per frame.
struct Paste_Block {
    const uint16_t *Ids;
    // Must match the length of Ids, which the pointer does not carry: too many fails to compile,
    // too few leaves the last step empty and trips the assert on it.
    uint32_t Count;
    uint16_t Pause_ms;
};

constexpr uint16_t Paste_Delay_Ids[] = {Delay_Id};
constexpr uint16_t Paste_Polarity_Ids[] = {Output_Polarity_Id};
constexpr uint16_t Paste_Crossover_Ids[] = {LC_Filter_Freq_Id, LC_Filter_Type_Id, LC_Filter_State_Id,
                                            HC_Filter_Freq_Id, HC_Filter_Type_Id, HC_Filter_State_Id};
constexpr uint16_t Paste_Dynamics_Ids[] = {Level_Offset_Id, Noise_Gate_Threshold_Id, Noise_Gate_Ratio_Id,
                                           Compressor_Threshold_Id, Compressor_Ratio_Id, Knee_Id};
constexpr uint16_t Paste_Time_Ids[] = {Time_Value_1_Id, Time_Value_2_Id, Time_Value_3_Id};

constexpr Paste_Block Paste_Blocks_Before_Bands[] = {
    {Paste_Delay_Ids, 1, 3}, {Paste_Polarity_Ids, 1, 5}, {Paste_Crossover_Ids, 6, 5}};
// The output mute is restored before the output volume, so an unmuted output stays at -90 dB until
// the final frame.
constexpr Paste_Block Paste_Blocks_After_Bands[] = {
    {Paste_Dynamics_Ids, 6, 50}, {Paste_Time_Ids, 3, 3}, {Paste_Level_Ids, 4, 3}};

enum : uint16_t {
    Paste_Band_Pause_ms = 3,
    Paste_Silencing_Pause_ms = 3,
    Paste_Last_Band_Pause_ms = 50,     // after the very last band frame
};

using Paste_Order_Table = std::array<Paste_Step, Paste_Step_Count>;

constexpr Paste_Order_Table Paste_Order_Build(void)
{
    Paste_Order_Table order{};
    uint32_t n = 0;
    const auto add = [&](uint32_t id, uint16_t pause_ms) {
        order[n++] = Paste_Step{uint16_t(id), 0, 0, pause_ms};
    };
    for (uint32_t i = 0; i < 4; ++i)
        order[n++] = Paste_Step{Paste_Level_Ids[i], 1, Paste_Silencing_Codes[i], uint16_t(Paste_Silencing_Pause_ms)};
    for (const Paste_Block &block : Paste_Blocks_Before_Bands)
        for (uint32_t i = 0; i < block.Count; ++i)
            add(block.Ids[i], block.Pause_ms);
    for (uint32_t band = 1; band <= EQ_Band_Count; ++band)
        for (uint8_t k : Band_Paste_Order)
            add(Band_Parameter_Id_Base(band) + k, Paste_Band_Pause_ms);
    // Has to stand between the loops: here n - 1 is still the on/off state of the last band.
    order[n - 1].Pause_ms = Paste_Last_Band_Pause_ms;
    for (const Paste_Block &block : Paste_Blocks_After_Bands)
        for (uint32_t i = 0; i < block.Count; ++i)
            add(block.Ids[i], block.Pause_ms);
    return order;
}

constexpr Paste_Order_Table Paste_Order = Paste_Order_Build();

constexpr uint32_t uiPaste_Pause_Sum_ms(void)
{
    uint32_t sum = 0;
    for (const Paste_Step &step : Paste_Order)
        sum += step.Pause_ms;
    return sum;
}
static_assert(Paste_Order[Paste_Step_Count - 1].Parameter_Id == Output_Volume_Id, "every step is filled");
// 12 ms for silencing, 38 before the bands, 1967 for the bands (639 * 3 + 50) and 321 after them.
static_assert(uiPaste_Pause_Sum_ms() == 2338, "the processors are paced for 2.338 s of pauses");

}  // namespace

// Keeps only the device number. The settings are read from the store when the paste runs, so
// changes stored for the source in between are pasted too.
void voidMenu_Copy_Device_Setting_Process(void)
{
    // A later copy replaces the source; nothing on the screen changes.
    Copy_Source_Device = Current_Device_Index;
    Copy_Source_Armed = 1;
}

// Returns only after the last frame, so the caller is held for at least the summed pauses. The
// sender reports nothing back: after a frame it gave up, the loop goes on and the store keeps the
// copied value.
void System_Device_Setting_Copy_Paste_Process(void)
{
    const uint32_t target = Current_Device_Index;
    const uint32_t source = Copy_Source_Device;
    for (const Paste_Step &step : Paste_Order) {
        // Silencing leaves the store alone: if source and target are the same device, a stored
        // mute would be read back as the level to restore.
        uint32_t value = step.Silencing_Code;
        if (!step.Silencing) {
            uint32_t band = 0;
            if (const Parameter_Row *row = pParameter_Row_Find(step.Parameter_Id, &band)) {
                voidParameter_Fields_Copy(*row, band, source, target);
                // Read after the copy; before it, this would still be the target's old setting.
                value = uiParameter_Code_Read(*row, band, target);
            }
        }
        voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(target, step.Parameter_Id, value);
        // Delay takes seconds, so 3 ms becomes 0.003; an integer division would give 0.
        Delay(step.Pause_ms / 1000.0);
    }
}
