// Serial ports and device table: the port listing behind the search/connect
// popup, and the starting values of the 32 device records, the device list and
// the group link.
#pragma once

#include <cstdint>

enum {
    RS485_Com_Port_Max = 20,           // COM1 to COM20 can be listed
    RS485_Com_Port_Label_Length = 260,
};

// 1 = the RS485 interface option is chosen, 0 = the other option.
extern int32_t RS485_Interface_Selected;
// Entry k-1 holds k when COM port k was found by the last listing, else 0.
extern uint32_t RS485_Com_Port_List[RS485_Com_Port_Max];
// Entry k-1: the list label of COM port k (five characters from "COM" on).
extern char RS485_Com_Port_List_Label[RS485_Com_Port_Max][RS485_Com_Port_Label_Length];

// Lists the ports into the connect panel and chooses the port in use; the port
// stays closed afterwards. Called by the menu before the popup is shown.
void voidRS485_Com_Port_List_Initialize_Process(void);
// Address 1..32 offline with its default texts ("Device n#", also its list label),
// unmarked, its Device_List item dimmed; its block slots are not touched.
void voidDevice_Info_Offline_Process(uint32_t address);
// The list label of address 1..32 from its name: "name :: n#", after "** " while
// the device is marked changed; its Device_List item shows it.
void voidDevice_Label_Update_Process(uint32_t address);
// No current device: item 0 of the device list active and selected, the online LED
// dark, "No Active Device".
void voidDevice_List_No_Device_Process(void);
// Every device offline with its default texts, item 0 of the device list
// active, the group link off. Called at start-up and when the port in use vanished.
void voidSystem_Device_List_Initialize_Process(void);
