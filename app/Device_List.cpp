#include "Device_List.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "EQ_Band_Editor.h"
#include "Response_Curves.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "userint.h"

namespace {

// Appends to a terminated text without ever writing past `capacity`; a text that
// does not fit is cut, never spilled.
void append_text(char *text, std::size_t capacity, std::size_t &used, const char *format, ...)
{
    if (used + 1 >= capacity)
        return;
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(text + used, capacity - used, format, args);
    va_end(args);
    if (written > 0)
        used = used + std::size_t(written) < capacity ? used + std::size_t(written) : capacity - 1;
}

// A device name as stored, read no further than its field even if unterminated.
int name_length(const Device_Info &info)
{
    return int(strnlen(info.Device_Name, sizeof info.Device_Name));
}

uint32_t group_member_count()
{
    const uint32_t count = Device_Group_Setting.Device_Group_Member_Count;
    return count < Max_Device_Address ? count : Max_Device_Address;
}

bool is_group_member(uint32_t address)
{
    for (uint32_t i = 0; i < group_member_count(); ++i)
        if (Device_Group_Setting.Device_Group_Members[i] == address)
            return true;
    return false;
}

}  // namespace

void voidDevice_Group_Name_Update_Process(void)
{
    char *name = Device_Group_Setting.Device_Group_Name;
    const std::size_t capacity = sizeof Device_Group_Setting.Device_Group_Name;
    std::size_t used = 0;
    name[0] = '\0';

    const uint32_t k = Current_Device_Index;
    if (k < 1 || k > Max_Device_Address)
        return;
    const Device_Info &current = Device_Info_Table[k - 1];
    append_text(name, capacity, used, "%.*s::%d#", name_length(current), current.Device_Name,
                int(current.Device_Address));

    for (uint32_t i = 0; i < group_member_count(); ++i) {
        const uint8_t m = Device_Group_Setting.Device_Group_Members[i];
        // An entry outside 1..32 has no device record to name.
        if (m == uint8_t(k) || m < 1 || m > Max_Device_Address)
            continue;
        const Device_Info &member = Device_Info_Table[m - 1];
        append_text(name, capacity, used, " / %.*s::%d#", name_length(member), member.Device_Name,
                    int(m));
    }
}

int Device_List_CallBack(int panel, int control, int event, void *callbackData, int eventData1,
                         int eventData2)
{
    (void)panel;
    (void)control;
    (void)callbackData;
    (void)eventData2;
    if (event != EVENT_COMMIT || eventData1 != 0)
        return 0;

    int item = -1;
    GetActiveTreeItem(System_Main_Panel_Handle, Device_List, &item);
    if (item < 1 || item > int(Max_Device_Address)) {
        // The active item stands for the device shown, and the refresh after a paste or
        // reset redraws from it: a click on "no device" must not move it off that device.
        if (Current_Device_Index >= 1 && Current_Device_Index <= Max_Device_Address)
            SetActiveTreeItem(System_Main_Panel_Handle, Device_List, int(Current_Device_Index), 0);
        return 0;
    }
    const uint32_t k = uint32_t(item);

    SetTreeItemAttribute(System_Main_Panel_Handle, Device_List, item, ATTR_SELECTED, 1);
    voidMain_Panel_Plots_Remove_Process(Current_Device_Index);
    for (uint32_t band = 1; band <= EQ_Band_Count; ++band)
        voidEQ_Band_Filter_Type_Parameters_Hide_Process(band);

    Current_Device_Index = k;
    const Device_Info &info = Device_Info_Table[k - 1];
    SetCtrlVal(System_Main_Panel_Handle, Device_Online_LED, int(info.Device_Online));
    if (Device_Group_Setting.Device_Group_Active == 1 && Device_Group_Setting.Device_Group_Member_Count != 0 &&
        is_group_member(k)) {
        voidDevice_Group_Name_Update_Process();
        SetCtrlVal(System_Main_Panel_Handle, Device_Name_Display, Device_Group_Setting.Device_Group_Name);
    } else {
        SetCtrlVal(System_Main_Panel_Handle, Device_Name_Display, info.Device_Label);
    }

    voidMain_Panel_Refresh_Process(1);
    return 0;
}
