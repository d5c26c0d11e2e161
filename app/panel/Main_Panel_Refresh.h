// The main panel drawn afresh from the store: the one refresh order that start-up,
// device selection, the start of a search and the resets share, and the removal of
// every plot before a different slot is drawn.
#pragma once

#include <cstdint>

// Redraws every editor and curve of the main panel from the slot Current_Device_Index,
// in the one order start-up, device selection and the start of a search share.
// with_band_icons: device selection also shows each band's filter-type icon.
void voidMain_Panel_Refresh_Process(int with_band_icons);

// Removes every plot of both graphs and forgets the plot handles of `slot`'s
// curves, so the next refresh draws them afresh.
void voidMain_Panel_Plots_Remove_Process(uint32_t slot);
