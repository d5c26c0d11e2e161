// The device list of the main panel and the selection of the current device
// (Current_Device_Index itself lives with the device store).
#pragma once

#include "Device_Store.h"
#include "Main_Panel_Refresh.h"

// Device_List's callback: a committed choice of address 1..32 makes it current
// and redraws the main panel from its slots; item 0 changes nothing.
int Device_List_CallBack(int panel, int control, int event, void *callbackData, int eventData1,
                         int eventData2);

// Device_Group_Name for the current device (1..32): it first, the other members
// after it in list order, "name::address#" joined by " / ", never longer than
// the name's buffer.
void voidDevice_Group_Name_Update_Process(void);
