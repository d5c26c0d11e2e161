// Factory reset of one address, of all 32, and of the current device: the reset
// command, the application's own defaults into the address's slots, a 2 s pause
// for the processors, then the main panel redrawn where it shows a reset slot.
#pragma once

#include <cstdint>

// The popup's reset buttons, Reset_All_Button and Group_OK_Button (the group is
// built and the popup closed). Acts on commit and value-changed only; returns 0.
int Device_Reset_CallBack(int panel, int control, int event, void *callbackData, int eventData1,
                          int eventData2);

// The menu's reset of the current device (1..32), online or not.
void voidDevice_Reset_Current_Process(void);
