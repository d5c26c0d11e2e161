#include "Device_Reset.h"

#include "Device_Group.h"
#include "Device_Store.h"
#include "Menu_Bar.h"
#include "RS485_Frame.h"
#include "RS485_Parameter_Id.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "userint.h"

namespace {

// The command and the store's defaults; nothing comes back from the processor.
void voidDevice_Reset_Send_Process(uint32_t address)
{
    voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(
        Device_Info_Table[address - 1].Device_Address, Device_Reset_CMD_Id, 0);
    voidDevice_Control_Parameter_Reset(address);
}

// The popup's row shows the label after the frame, so a fresh "** " is seen.
void voidDevice_Reset_Label_Show_Process(uint32_t address)
{
    SetCtrlVal(Device_Group_Reset_Panel_Handle,
               Device_Group_Row_Control_Table[address - 1].Group_Device_Label_Text,
               Device_Info_Table[address - 1].Device_Label);
}

void voidDevice_Reset_One_Process(uint32_t address)
{
    SetWaitCursor(1);
    voidDevice_Reset_Send_Process(address);
    Delay(2.0);
    voidDevice_Reset_Label_Show_Process(address);
    if (address == Current_Device_Index)
        voidDevice_List_Refresh_Process();
    SetWaitCursor(0);
}

void voidDevice_Reset_All_Process(void)
{
    SetWaitCursor(1);
    for (uint32_t k = 1; k <= Max_Device_Address; ++k) {
        voidDevice_Reset_Send_Process(k);
        voidDevice_Reset_Label_Show_Process(k);
        Delay(0.01);
    }
    Delay(2.0);
    voidDevice_List_Refresh_Process();
    SetWaitCursor(0);
}

// The address whose reset button this is; 0 for any other control.
uint32_t uiDevice_Reset_Button_Address(int control)
{
    for (uint32_t k = 1; k <= Max_Device_Address; ++k)
        if (Device_Group_Row_Control_Table[k - 1].Device_Reset_Button == control)
            return k;
    return 0;
}

}  // namespace

void voidDevice_Reset_Current_Process(void)
{
    SetWaitCursor(1);
    voidDevice_Reset_Send_Process(Current_Device_Index);
    Delay(2.0);
    voidDevice_List_Refresh_Process();
    SetWaitCursor(0);
}

int Device_Reset_CallBack(int panel, int control, int event, void *callbackData, int eventData1,
                          int eventData2)
{
    (void)panel;
    (void)callbackData;
    (void)eventData1;
    (void)eventData2;
    if (event != EVENT_COMMIT && event != EVENT_VAL_CHANGED)
        return 0;
    if (control == Group_OK_Button) {
        voidDevice_Group_Setting_Update_Process();
        RemovePopup(0);
    } else if (control == Reset_All_Button) {
        voidDevice_Reset_All_Process();
    } else if (const uint32_t address = uiDevice_Reset_Button_Address(control)) {
        voidDevice_Reset_One_Process(address);
    }
    return 0;
}
