// The search and read-out of the processors on the bus: its flow step, which
// the answer decoder (through its hook) and the reply timer both run, and the
// callbacks of the connect popup.
#pragma once

#include <cstdint>

#include "RS485_Search_State.h"

// Lit LEDs of the read-out bar, 0 to 34.
extern uint32_t Sync_LED_Count;

enum {
    Search_Flow_State_Count = 65,     // idle, then probing and reading out each address
    Sync_LED_Max = 34,
};
// Modes of voidRS485_Device_Sync_LED_Hide_Display_Process.
enum : uint32_t {
    Sync_LED_Bar_Show = 0xAAAAAAAAu,
    Sync_LED_Bar_Hide = 0,
};

// One step of the search: sends the next query, re-sends, or gives a device up.
void voidDevice_Serach_Connect_Flow_Process(void);

// Lights LEDs 1 to min(count, 34) of the read-out bar and darkens the others.
void voidRS485_Device_Sync_LED_State_Update_Process(uint32_t count);
// Shows (0xAAAAAAAA) or hides (0) all 34 LEDs; any other mode does nothing.
void voidRS485_Device_Sync_LED_Hide_Display_Process(uint32_t mode);

// The connect popup: its own callback does nothing, so only Close removes it.
int Device_Connect_Panel_CallBack(int panel, int event, void *callbackData, int eventData1,
                                  int eventData2);
// Search/Connect, Close and the two interface options.
int Device_Serach_Connect_CallBack(int panel, int control, int event, void *callbackData,
                                   int eventData1, int eventData2);
// The reply time-out: a tick stands for a missing answer (or starts an armed search).
int Device_Serach_Connect_Timer_CallBack(int panel, int control, int event, void *callbackData,
                                         int eventData1, int eventData2);
