// The factory defaults as start-up and the device-level reset apply them: the
// store's values with the curves and plot handles that go with them.
#pragma once

#include <cstdint>

// Start-up: the defaults into every slot, every plot handle to "no plot", every
// band's parameter controls hidden, no serial port chosen, and the decoder's next
// step the search's. Leaves the device table, the group link and
// Current_Device_Index alone.
void voidSystem_Control_Parameter_Reset(void);

// The defaults of one slot (records and curve rows) after its processor was told
// to reset; plot handles, device record, group and port state stay. A slot above
// 32 writes nothing.
void voidDevice_Control_Parameter_Reset(uint32_t slot);
