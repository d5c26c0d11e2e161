/*
 * Finds the serial ports through VISA, fills the port list of the connect popup and keeps the
 * device list in its starting or offline state. Port names are collected into slots by port
 * number, copied to the popup and then used to keep or replace the port chosen before. When that
 * port is gone, all devices go offline, since they were reached through it. The remaining routines
 * keep the texts in Device_Info_Table and the tree on the main panel in step.
 */
#include "RS485_Com_Port.h"

#include <cstdio>
#include <cstring>

#include "Device_Store.h"
#include "Panel_Handles.h"
#include "RS485_Frame.h"
#include "RS485_Search_State.h"
#include "VX46R_uir.h"
#include "rs232.h"
#include "userint.h"
#include "visa.h"

int32_t RS485_Interface_Selected = 1;
// Slot k holds port number k + 1, or 0 when that port was not found. The label in the same slot is
// valid only while the number is not 0.
uint32_t RS485_Com_Port_List[RS485_Com_Port_Max];
char RS485_Com_Port_List_Label[RS485_Com_Port_Max][RS485_Com_Port_Label_Length];

static const char RS485_Com_Port_Lost_Message[] =
    "The COM port system currently used was not found.\n"
    "Please select any other available COM ports,\n"
    "then research and connect to the device.";

// Takes a port into the list from its interface name: "COM" and a number 1 to 20.
// A name without them is not a port this program can open.
static void voidRS485_Com_Port_Record_Process(const char *interface_name)
{
    // The number is read right after "COM", wherever that stands in the name: "COM12" gives 12 and
    // goes to slot 11.
    const char *com = std::strstr(interface_name, "COM");
    if (com == nullptr) {
        return;
    }
    int number = 0;
    if (std::sscanf(com + 3, "%d", &number) != 1) {
        return;
    }
    // A negative number ("COM-3") would index before the list: it is skipped as 0 is.
    if (number < 1 || number > RS485_Com_Port_Max) {
        return;
    }
    // A port reported twice lands in the same slot, so the list has no duplicates and is in
    // numeric order whatever order VISA reports.
    RS485_Com_Port_List[number - 1] = uint32_t(number);
    // At most five characters are taken from "COM" on, which is enough for "COM20".
    std::snprintf(RS485_Com_Port_List_Label[number - 1], RS485_Com_Port_Label_Length, "%.5s", com);
}

// Opens one found resource, reads its interface name and records it; 0 on a failure
// of the open (1) or of the read (2), so the caller can say which.
static int iRS485_Com_Port_Resource_Read_Process(ViSession resource_manager, const char *descriptor,
                                                 int *failed_step)
{
    ViSession resource = 0;
    if (viOpen(resource_manager, descriptor, 0, 0, &resource) != VI_SUCCESS) {
        *failed_step = 1;
        return 0;
    }
    char interface_name[VI_FIND_BUFLEN] = {0};
    // From here on the session is open, so both the failure path and the normal path close it.
    if (viGetAttribute(resource, VI_ATTR_INTF_INST_NAME, interface_name) != VI_SUCCESS) {
        viClose(resource);
        *failed_step = 2;
        return 0;
    }
    interface_name[VI_FIND_BUFLEN - 1] = '\0';
    voidRS485_Com_Port_Record_Process(interface_name);
    viClose(resource);
    return 1;
}

// Makes list item `index` the chosen port: number and name are read back from it.
static void voidRS485_Com_Port_Choose_Process(int index)
{
    // The number and name used for opening the port come from the list item, so they always belong
    // to the same entry.
    int number = 0;
    SetCtrlIndex(Device_Connect_Panel_Handle, RS485_Com_Port_Control, index);
    GetValueFromIndex(Device_Connect_Panel_Handle, RS485_Com_Port_Control, index, &number);
    RS485_Com_Port_Number = number;
    GetLabelFromIndex(Device_Connect_Panel_Handle, RS485_Com_Port_Control, index, RS485_Com_Port_Name);
    RS485_Com_Port_Name[RS485_Com_Port_Name_Length - 1] = '\0';
}

// Rebuilds the port list and resets the popup for a new search. The popup's controls are changed
// only after the ports have been enumerated; an earlier failure shows a message and returns.
void voidRS485_Com_Port_List_Initialize_Process(void)
{
    for (int k = 0; k < RS485_Com_Port_Max; k++) {
        RS485_Com_Port_List[k] = 0;
    }
    // A serial port is normally opened exclusively, so the port in use is closed before VISA tries
    // to open it. Its number is kept, because it is looked up in the new list below.
    if (RS485_Com_Port_Number != 0) {
        CloseCom(RS485_Com_Port_Number);
    }

    ViSession resource_manager = 0;
    if (viOpenDefaultRM(&resource_manager) != VI_SUCCESS) {
        MessagePopup("Error:", "Unable to open the VISA resource manager!");
        return;
    }
    ViFindList find_list = 0;
    ViUInt32 count = 0;
    char descriptor[VI_FIND_BUFLEN] = {0};
    if (viFindRsrc(resource_manager, "ASRL?*INSTR", &find_list, &count, descriptor) != VI_SUCCESS) {
        // Closing the manager also closes whatever was opened through it.
        viClose(resource_manager);
        MessagePopup("Error", "Unable to find COM port!");
        return;
    }
    int failed_step = 0;
    // Only the first resource is decisive: if it cannot be read, the whole run ends with a
    // message. Failures of later ones just leave those ports out of the list.
    if (!iRS485_Com_Port_Resource_Read_Process(resource_manager, descriptor, &failed_step)) {
        viClose(resource_manager);
        if (failed_step == 1) {
            MessagePopup("Error", "Unable to open the COM/LPT port!");
        } else {
            MessagePopup("Error", "Unable to get the attributes of the COM/LPT port!");
        }
        return;
    }
    // viFindRsrc has already delivered the first match and included it in count, so the loop
    // starts at 1: with count 3, viFindNext is called twice.
    for (ViUInt32 i = 1; i < count; i++) {
        if (viFindNext(find_list, descriptor) != VI_SUCCESS) {
            continue;
        }
        iRS485_Com_Port_Resource_Read_Process(resource_manager, descriptor, &failed_step);
    }
    viClose(resource_manager);

    // Count -1 deletes everything from item 0 on, so ports from an earlier run do not stay beside
    // the new ones.
    DeleteListItem(Device_Connect_Panel_Handle, RS485_Com_Port_Control, 0, -1);
    for (int k = 0; k < RS485_Com_Port_Max; k++) {
        if (RS485_Com_Port_List[k] != 0) {
            // The item's value is the port number, which is what lets GetIndexFromValue find the
            // earlier port again.
            InsertListItem(Device_Connect_Panel_Handle, RS485_Com_Port_Control, -1,
                           RS485_Com_Port_List_Label[k], int(RS485_Com_Port_List[k]));
        }
    }

    RS485_Interface_Selected = 1;
    SetCtrlVal(Device_Connect_Panel_Handle, Other_Interface_Option, 0);
    SetCtrlVal(Device_Connect_Panel_Handle, RS485_Interface_Option, 1);
    SetCtrlAttribute(Device_Connect_Panel_Handle, RS485_Com_Port_Control, ATTR_DIMMED, 0);

    int items = 0;
    GetNumListItems(Device_Connect_Panel_Handle, RS485_Com_Port_Control, &items);
    // Three cases: no port leaves 0 as the number, no earlier choice takes the first item, and
    // otherwise the earlier port is searched by its number, because its index may have changed.
    if (items <= 0) {
        RS485_Com_Port_Number = 0;
    } else if (RS485_Com_Port_Number == 0) {
        voidRS485_Com_Port_Choose_Process(0);
    } else {
        int index = -1;
        if (GetIndexFromValue(Device_Connect_Panel_Handle, RS485_Com_Port_Control, &index,
                              RS485_Com_Port_Number) >= 0 &&
            index >= 0) {
            voidRS485_Com_Port_Choose_Process(index);
        } else {
            MessagePopup("Error!", RS485_Com_Port_Lost_Message);
            CloseCom(RS485_Com_Port_Number);
            // The devices were online through the lost port, so the list is reset before the first
            // remaining port is chosen.
            voidSystem_Device_List_Initialize_Process();
            voidRS485_Com_Port_Choose_Process(0);
        }
    }

    SetCtrlVal(Device_Connect_Panel_Handle, Search_Status_Line_1,
               "Step 1: Connect the data cable and power cable for all device");
    SetCtrlVal(Device_Connect_Panel_Handle, Search_Status_Line_2, "Step 2: Power on all Device");
    SetCtrlVal(Device_Connect_Panel_Handle, Search_Status_Line_3,
               "Step 3: Select the communication interface type and port number");
    SetCtrlVal(Device_Connect_Panel_Handle, Search_Status_Line_4,
               "Step 4: Click the 'Serach/Connect' button");

    Search_Progress_Percent = 0;
    SetCtrlVal(Device_Connect_Panel_Handle, Search_Progress_Control, 0);
    SetCtrlAttribute(Device_Connect_Panel_Handle, Search_Progress_Control, ATTR_VISIBLE, 0);

    // State 0 is idle: a frame arriving now does not run the search step.
    Search_Flow_State = 0;
}

// Address counts from 1, and 0 would index before the table. All three texts become the same, such
// as "Device 5#", so no name read earlier remains.
void voidDevice_Info_Offline_Process(uint32_t address)
{
    Device_Info &info = Device_Info_Table[address - 1];
    info.Device_Online = 0;
    info.Device_Changed_Mark = 0;
    char text[Device_Text_Length];
    std::snprintf(text, sizeof text, "Device %u#", address);
    std::snprintf(info.Device_Identity_Text, sizeof info.Device_Identity_Text, "%s", text);
    std::snprintf(info.Device_Name, sizeof info.Device_Name, "%s", text);
    std::snprintf(info.Device_Label, sizeof info.Device_Label, "%s", text);
    SetTreeItemAttribute(System_Main_Panel_Handle, Device_List, int(address), ATTR_LABEL_TEXT, info.Device_Label);
    SetTreeItemAttribute(System_Main_Panel_Handle, Device_List, int(address), ATTR_DIMMED, 1);
}

void voidDevice_Label_Update_Process(uint32_t address)
{
    Device_Info &info = Device_Info_Table[address - 1];
    // The precision from strnlen keeps the print inside the name field even when the name fills it
    // without a terminator.
    std::snprintf(info.Device_Label, sizeof info.Device_Label,
                  info.Device_Changed_Mark == Changed_Mark_Value ? "** %.*s :: %d#" : "%.*s :: %d#",
                  int(strnlen(info.Device_Name, sizeof info.Device_Name)), info.Device_Name, int(address));
    SetTreeItemAttribute(System_Main_Panel_Handle, Device_List, int(address), ATTR_LABEL_TEXT, info.Device_Label);
}

void voidDevice_List_No_Device_Process(void)
{
    // Tree item 0 is the entry for no device, matching index 0, which the answer decoder refuses
    // as an address.
    Current_Device_Index = 0;
    SetActiveTreeItem(System_Main_Panel_Handle, Device_List, 0, 0);
    SetTreeItemAttribute(System_Main_Panel_Handle, Device_List, 0, ATTR_SELECTED, 1);
    SetCtrlVal(System_Main_Panel_Handle, Device_Online_LED, 0);
    SetCtrlVal(System_Main_Panel_Handle, Device_Name_Display, "No Active Device");
}

// Items 1 and up are deselected first; the call after the loop then selects item 0, leaving it as
// the only selection.
void voidSystem_Device_List_Initialize_Process(void)
{
    for (uint32_t k = 1; k <= Max_Device_Address; k++) {
        Device_Info_Table[k - 1].Device_Address = uint8_t(k);
        voidDevice_Info_Offline_Process(k);
        SetTreeItemAttribute(System_Main_Panel_Handle, Device_List, int(k), ATTR_SELECTED, 0);
    }
    voidDevice_List_No_Device_Process();

    Device_Group_Setting.Device_Group_Active = 0;
    Device_Group_Setting.Device_Group_Member_Count = 1;
    for (uint32_t i = 0; i < Max_Device_Address; i++) {
        // Slot i holds address i + 1, so the members read 1, 2, 3 and so on, while the count
        // starts at 1.
        Device_Group_Setting.Device_Group_Members[i] = uint8_t(i + 1);
    }
    Device_Group_Setting.Device_Group_Name[0] = '\0';
}
