// The device list of the main panel and the selection of the current device
// (Current_Device_Index itself lives with the device store).
#pragma once

#include "Device_Store.h"

// Device_List's callback: a committed choice of address 1..32 makes it current
// and redraws the main panel from its slots; item 0 changes nothing.
int Device_List_CallBack(int panel, int control, int event, void *callbackData, int eventData1,
                         int eventData2);

// Removes every plot of both graphs and forgets the plot handles of `slot`'s
// curves, so the next refresh draws them afresh.
void voidMain_Panel_Plots_Remove_Process(uint32_t slot);

// Device_Group_Name for the current device (1..32): it first, the other members
// after it in list order, "name::address#" joined by " / ", never longer than
// the name's buffer.
void voidDevice_Group_Name_Update_Process(void);
