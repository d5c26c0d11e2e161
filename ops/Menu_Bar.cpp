#include "Menu_Bar.h"

#include <cstdio>
#include <cstring>

#include "Device_Copy_Paste.h"
#include "Device_Group.h"
#include "Device_List.h"
#include "Device_Reset.h"
#include "Device_Serach_Connect.h"
#include "Device_Store.h"
#include "RS485_Com_Port.h"
#include "RS485_Frame.h"
#include "RS485_Parameter_Id.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "userint.h"

namespace {

// What an item needs before it may act.
enum Menu_Test {
    Current_Online,             // a current device, online
    Current_Online_Changed,     // ... and marked changed
    Copy_Source_Recorded,       // a copy was made
    Copy_Source_Not_Current,    // the source is not the current device
    Com_Port_Chosen,
    Current_Chosen,             // any current device, online or not
};

struct Menu_Test_Row {
    Menu_Test test;
    const char *title;          // nullptr: refused without a message
    const char *text;
};

enum { Menu_Test_Limit = 3 };

struct Menu_Item_Row {
    int item;
    int test_count;
    Menu_Test_Row tests[Menu_Test_Limit];   // made in this order; the first failure ends the item
    void (*action)(void);
};

const char Online_Device_Text[] = "Please select an online device first!";
const char Com_Port_Text[] = "Please select the communication port first!";

bool bCurrent_Device_Online(void)
{
    return Current_Device_Index >= 1 && Current_Device_Index <= Max_Device_Address &&
           Device_Info_Table[Current_Device_Index - 1].Device_Online == 1;
}

bool bMenu_Test_Passed(Menu_Test test)
{
    switch (test) {
    case Current_Online:
        return bCurrent_Device_Online();
    case Current_Online_Changed:
        return bCurrent_Device_Online() &&
               Device_Info_Table[Current_Device_Index - 1].Device_Changed_Mark == Changed_Mark_Value;
    case Copy_Source_Recorded:
        return Copy_Source_Device != 0 && Copy_Source_Armed != 0;
    case Copy_Source_Not_Current:
        return Copy_Source_Device != Current_Device_Index;
    case Com_Port_Chosen:
        return RS485_Com_Port_Number != 0;
    case Current_Chosen:
        return Current_Device_Index != 0;
    }
    return false;
}

// The label a device shows once its settings are stored inside it: no "** ".
void voidDevice_Saved_Label_Update_Process(uint32_t address)
{
    Device_Info_Table[address - 1].Device_Changed_Mark = 0;
    voidDevice_Label_Update_Process(address);
}

void voidDevice_Save_Send_Process(uint32_t address)
{
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(
        Device_Info_Table[address - 1].Device_Address, Device_Save_CMD_Id, Device_Save_Confirm_Code);
}

void voidDevice_Save_Current_Process(void)
{
    voidDevice_Save_Send_Process(Current_Device_Index);
    SetWaitCursor(1);
    Delay(2.0);
    voidDevice_Saved_Label_Update_Process(Current_Device_Index);
    SetWaitCursor(0);
}

void voidMenu_Exit_Process(void)
{
    System_Main_Panel_Callback_Function(System_Main_Panel_Handle, EVENT_CLOSE, nullptr, 0, 0);
}

void voidMenu_Search_Connect_Process(void)
{
    int visible = 0;
    GetPanelAttribute(Device_Connect_Panel_Handle, ATTR_VISIBLE, &visible);
    if (visible) {
        SetPanelPos(Device_Connect_Panel_Handle, VAL_AUTO_CENTER, VAL_AUTO_CENTER);
        return;
    }
    voidRS485_Com_Port_List_Initialize_Process();
    InstallPopup(Device_Connect_Panel_Handle);
    Search_Flow_State = 0;
}

void voidMenu_Paste_Device_Setting_Process(void)
{
    SetWaitCursor(1);
    System_Device_Setting_Copy_Paste_Process();
    voidDevice_List_Refresh_Process();
    SetWaitCursor(0);
}

void voidMenu_Reset_All_Devices_Process(void)
{
    // Exactly what pressing the popup's button does.
    Device_Reset_CallBack(Device_Group_Reset_Panel_Handle, Reset_All_Button, EVENT_COMMIT, nullptr, 0, 0);
}

void voidMenu_Device_Group_Reset_Process(void)
{
    voidDevice_Group_Reset_Panel_Control_Reset();
    SetPanelPos(Device_Group_Reset_Panel_Handle, VAL_AUTO_CENTER, VAL_AUTO_CENTER);
    InstallPopup(Device_Group_Reset_Panel_Handle);
}

const Menu_Item_Row Menu_Item_Table[] = {
    {Menu_Save_All_Devices, 0, {}, voidDevice_Save_All_Process},
    {Menu_Save_Device, 1,
     {{Current_Online_Changed, "Error:", "Please select an online and changed device first!"}},
     voidDevice_Save_Current_Process},
    {Menu_Exit, 0, {}, voidMenu_Exit_Process},
    {Menu_Search_Connect_1, 0, {}, voidMenu_Search_Connect_Process},
    {Menu_Search_Connect_2, 0, {}, voidMenu_Search_Connect_Process},
    {Menu_Copy_Device_Setting, 1, {{Current_Online, "Error:", Online_Device_Text}},
     voidMenu_Copy_Device_Setting_Process},
    {Menu_Paste_Device_Setting, 3,
     {{Current_Online, "Error:", Online_Device_Text},
      {Copy_Source_Recorded, "Error:", "Please select an source device first!"},
      {Copy_Source_Not_Current, "Failed!", "The source device and the target device are the same device!"}},
     voidMenu_Paste_Device_Setting_Process},
    {Menu_Reset_All_Devices, 1, {{Com_Port_Chosen, "Error:", Com_Port_Text}},
     voidMenu_Reset_All_Devices_Process},
    {Menu_Reset_Device, 2, {{Com_Port_Chosen, "Error:", Com_Port_Text}, {Current_Chosen, nullptr, nullptr}},
     voidDevice_Reset_Current_Process},
    {Menu_Device_Group_Reset, 1, {{Current_Online, "Error:", Online_Device_Text}},
     voidMenu_Device_Group_Reset_Process},
};

}  // namespace

void voidDevice_List_Refresh_Process(void)
{
    Device_List_CallBack(System_Main_Panel_Handle, Device_List, EVENT_COMMIT, nullptr, 0, 0);
}

void voidDevice_Save_All_Process(void)
{
    SetWaitCursor(1);
    for (uint32_t k = 1; k <= Max_Device_Address; ++k) {
        const Device_Info &info = Device_Info_Table[k - 1];
        if (info.Device_Online != 1 || info.Device_Changed_Mark != Changed_Mark_Value)
            continue;
        voidDevice_Save_Send_Process(k);
        voidDevice_Saved_Label_Update_Process(k);
        Delay(0.02);
    }
    Delay(2.0);
    SetWaitCursor(0);
}

void Menu_Bar_CallBack(int menuBar, int menuItem, void *callbackData, int panel)
{
    (void)menuBar;
    (void)callbackData;
    (void)panel;
    for (const Menu_Item_Row &row : Menu_Item_Table) {
        if (row.item != menuItem)
            continue;
        for (int t = 0; t < row.test_count; ++t) {
            const Menu_Test_Row &test = row.tests[t];
            if (!bMenu_Test_Passed(test.test)) {
                if (test.title != nullptr)
                    MessagePopup(test.title, test.text);
                return;
            }
        }
        row.action();
        return;
    }
}
