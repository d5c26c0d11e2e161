// Copy and paste of every block setting of one processor into another: the copy
// records the source, the paste copies its slots into the current device's one
// parameter at a time and sends each at once, in Paste_Order.
#pragma once

#include <cstdint>

// The menu's copy, after its online test: the current device becomes the source.
void voidMenu_Copy_Device_Setting_Process(void);

// Slot Copy_Source_Device into slot Current_Device_Index, 665 frames to the
// current device. The caller has tested the current device online, a source
// armed and the two apart; nothing is tested here.
void System_Device_Setting_Copy_Paste_Process(void);
