// The processors' factory values are the application's own defaults: one slot of
// the store is reset, its codes read out by parameter id, and the slot put back.
#include "sim_bus.h"

#include <mutex>

#include "Device_Store.h"
#include "Parameter_Table.h"

namespace vx46r::sim {
namespace {

void read_codes(uint32_t slot, std::array<uint32_t, parameter_id_count> &codes)
{
    for (const Parameter_Row &row : Block_Parameter_Rows)
        codes[row.Id] = uiParameter_Code_Read(row, 0, slot);
    for (uint32_t band = 1; band <= EQ_Band_Count; ++band)
        for (const Parameter_Row &row : Band_Parameter_Rows)
            codes[uiParameter_Absolute_Id(row, band)] = uiParameter_Code_Read(row, band, slot);
}

// Everything the store's defaults write, so the slot can be put back as it was.
struct Slot_Copy {
    Volume_Mute_Delay_Parameter v;
    Compressor_Noise_Parameter c;
    LC_HC_Filter_Parameter x;
    EQ_Filter_Parameter eq[EQ_Band_Count];

    void take(uint32_t s)
    {
        v = Volume_Mute_Delay_Parameter_Table[s];
        c = Compressor_Noise_Parameter_Table[s];
        x = LC_HC_Filter_Parameter_Table[s];
        for (uint32_t b = 0; b < EQ_Band_Count; ++b)
            eq[b] = EQ_Band_Parameter_Table[b][s];
    }
    void give(uint32_t s) const
    {
        Volume_Mute_Delay_Parameter_Table[s] = v;
        Compressor_Noise_Parameter_Table[s] = c;
        LC_HC_Filter_Parameter_Table[s] = x;
        for (uint32_t b = 0; b < EQ_Band_Count; ++b)
            EQ_Band_Parameter_Table[b][s] = eq[b];
    }
};

}  // namespace

const std::array<uint32_t, parameter_id_count> &factory_codes()
{
    static std::array<uint32_t, parameter_id_count> codes{};
    static std::once_flag once;
    // Runs once, on the thread that first builds a processor (before any bus thread
    // could read the table), and leaves the store as it found it.
    std::call_once(once, [] {
        const uint32_t slot = Max_Device_Address;
        static Slot_Copy saved;
        saved.take(slot);
        voidDevice_Parameter_Default_Fill(slot);
        read_codes(slot, codes);
        saved.give(slot);
    });
    return codes;
}

}  // namespace vx46r::sim
