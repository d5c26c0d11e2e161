#include "Device_Group.h"

#include <cstdio>

#include "Device_List.h"
#include "Device_Store.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "userint.h"

int Device_Group_Reset_Panel_CallBack(int panel, int event, void *callbackData, int eventData1,
                                      int eventData2)
{
    (void)panel;
    (void)event;
    (void)callbackData;
    (void)eventData1;
    (void)eventData2;
    return 0;
}

void voidDevice_Group_Reset_Panel_Control_Reset(void)
{
    const int popup = Device_Group_Reset_Panel_Handle;
    // An active group reopens with the ticks it was built from.
    if (Device_Group_Setting.Device_Group_Active != 1)
        for (const Device_Group_Row_Controls &row : Device_Group_Row_Control_Table)
            SetCtrlVal(popup, row.Group_Member_Checkbox, 0);

    for (uint32_t k = 1; k <= Max_Device_Address; ++k) {
        const Device_Group_Row_Controls &row = Device_Group_Row_Control_Table[k - 1];
        const Device_Info &info = Device_Info_Table[k - 1];
        if (info.Device_Online == 1) {
            SetCtrlVal(popup, row.Group_Online_LED, 1);
            if (k == Current_Device_Index) {
                SetCtrlVal(popup, row.Group_Member_Checkbox, 1);
                SetCtrlAttribute(popup, row.Group_Member_Checkbox, ATTR_DIMMED, 1);
            } else {
                SetCtrlAttribute(popup, row.Group_Member_Checkbox, ATTR_DIMMED, 0);
            }
            SetCtrlVal(popup, row.Group_Device_Label_Text, info.Device_Label);
            SetCtrlAttribute(popup, row.Group_Device_Label_Text, ATTR_DIMMED, 0);
        } else {
            char fixed_text[16];
            std::snprintf(fixed_text, sizeof fixed_text, "DEVICE %u#", k);
            SetCtrlVal(popup, row.Group_Online_LED, 0);
            SetCtrlVal(popup, row.Group_Member_Checkbox, 0);
            SetCtrlAttribute(popup, row.Group_Member_Checkbox, ATTR_DIMMED, 1);
            SetCtrlVal(popup, row.Group_Device_Label_Text, fixed_text);
            SetCtrlAttribute(popup, row.Group_Device_Label_Text, ATTR_DIMMED, 1);
        }
    }
}

void voidDevice_Group_Setting_Update_Process(void)
{
    struct Device_Group_Setting &group = Device_Group_Setting;
    group.Device_Group_Active = 0;
    group.Device_Group_Member_Count = 1;
    group.Device_Group_Name[0] = '\0';

    // Without a current device there is no first member to build on.
    const uint32_t current = Current_Device_Index;
    if (current >= 1 && current <= Max_Device_Address) {
        group.Device_Group_Members[0] = Device_Info_Table[current - 1].Device_Address;
        for (uint32_t k = 1; k <= Max_Device_Address; ++k) {
            int ticked = 0;
            GetCtrlVal(Device_Group_Reset_Panel_Handle,
                       Device_Group_Row_Control_Table[k - 1].Group_Member_Checkbox, &ticked);
            if (Device_Info_Table[k - 1].Device_Online == 1 && k != current && ticked == 1 &&
                group.Device_Group_Member_Count < Max_Device_Address)
                group.Device_Group_Members[group.Device_Group_Member_Count++] = uint8_t(k);
        }
        if (group.Device_Group_Member_Count >= 2)
            group.Device_Group_Active = 1;
        // The members stand current first, the rest ascending: the name the device
        // list gives the current member is exactly the group's name.
        voidDevice_Group_Name_Update_Process();
    }
    SetCtrlVal(System_Main_Panel_Handle, Device_Name_Display, group.Device_Group_Name);
}
