#include "Device_Serach_Connect.h"

#include <cstdio>

#include "Device_Store.h"
#include "EQ_Band_Editor.h"
#include "Main_Panel_Refresh.h"
#include "Panel_Handles.h"
#include "RS485_Com_Port.h"
#include "RS485_Frame.h"
#include "RS485_Parameter_Id.h"
#include "VX46R_uir.h"
#include "rs232.h"
#include "userint.h"

uint32_t Sync_LED_Count = 0;

// LED k of the bar is control 51 - k.
static_assert(Device_Sync_LED_34 == Device_Sync_LED_1 - (Sync_LED_Max - 1), "the bar's ids run down from LED 1");

// A query is sent at most twice: the count reaches 3 at the second failure.
static const uint32_t Query_Retry_Limit = 2;

// Query_Retry_Count as the last sending of the outstanding query left it.
static uint32_t Query_Retry_Count_At_Send = 0;

// Controls the search dims while it runs and undims when it ends.
static const int Search_Locked_Controls[] = {
    RS485_Interface_Option, RS485_Com_Port_Control, Device_Serach_Connect_Button, Device_Connect_Close_Button,
};

static void voidSearch_Timer_Enable_Process(int on)
{
    SetCtrlAttribute(Device_Connect_Panel_Handle, Device_Serach_Connect_Timer, ATTR_ENABLED, on);
}

static void voidSearch_Status_Line_Process(int line, const char *format, uint32_t address)
{
    char text[64];
    std::snprintf(text, sizeof text, format, int(address));
    SetCtrlVal(Device_Connect_Panel_Handle, line, text);
}

static void voidSearch_Status_Lines_Blank_Process(void)
{
    SetCtrlVal(Device_Connect_Panel_Handle, Search_Status_Line_2, "");
    SetCtrlVal(Device_Connect_Panel_Handle, Search_Status_Line_3, "");
    SetCtrlVal(Device_Connect_Panel_Handle, Search_Status_Line_4, "");
}

static void voidSearch_Progress_Show_Process(void)
{
    // Truncated in double arithmetic: 3, 4, 6 for states 2, 3, 4; 98 for state 64.
    Search_Progress_Percent = int32_t(double(Search_Flow_State) / double(Search_Flow_State_Count) * 100.0);
    SetCtrlVal(Device_Connect_Panel_Handle, Search_Progress_Control, int(Search_Progress_Percent));
}

static void voidSearch_Query_Process(uint32_t address, uint32_t id, uint32_t retry_count)
{
    voidRS485_Ctrl_Parameter_Call_CMD_Generate_and_Send_Process(address, id);
    Reply_Accepted_Flag = 0;
    Query_Retry_Count = retry_count;
    Query_Retry_Count_At_Send = retry_count;
}

static void voidSearch_Probe_Start_Process(uint32_t address)
{
    Current_Device_Index = address;
    Queried_Parameter_Id = Device_Identity_Text_Id;
    voidSearch_Query_Process(address, Device_Identity_Text_Id, 0);
    Search_Flow_State = 2 * address - 1;
    voidSearch_Status_Line_Process(Search_Status_Line_1, "Seraching Device %d#", address);
    voidSearch_Status_Lines_Blank_Process();
    voidSearch_Progress_Show_Process();
}

static void voidSearch_Device_Found_Process(uint32_t address)
{
    voidSearch_Status_Line_Process(Search_Status_Line_2, "Device %d# Discovered", address);
    Device_Info_Table[address - 1].Device_Online = 1;
    SetTreeItemAttribute(System_Main_Panel_Handle, Device_List, int(address), ATTR_DIMMED, 0);
    Queried_Parameter_Id = Device_Name_Id;
    voidSearch_Query_Process(address, Device_Name_Id, 0);
    Search_Flow_State = 2 * address;
    voidSearch_Status_Line_Process(Search_Status_Line_3, "Synchronizing with Device %d#", address);
    Sync_LED_Count = 0;
    voidRS485_Device_Sync_LED_State_Update_Process(0);
    voidRS485_Device_Sync_LED_Hide_Display_Process(Sync_LED_Bar_Show);
    voidSearch_Progress_Show_Process();
}

static void voidSearch_Sync_LED_Bar_Close_Process(void)
{
    voidRS485_Device_Sync_LED_Hide_Display_Process(Sync_LED_Bar_Hide);
    Sync_LED_Count = 0;
    voidRS485_Device_Sync_LED_State_Update_Process(0);
}

static void voidSearch_Finish_Process(void)
{
    Queried_Parameter_Id = 0;
    Reply_Accepted_Flag = 0;
    Query_Retry_Count = 0;
    Search_Flow_State = 0;
    SetCtrlVal(Device_Connect_Panel_Handle, Search_Status_Line_1, "Device Search/Connect is Complete!");
    voidSearch_Status_Lines_Blank_Process();
    Search_Progress_Percent = 100;
    SetCtrlVal(Device_Connect_Panel_Handle, Search_Progress_Control, int(Search_Progress_Percent));
    voidSearch_Timer_Enable_Process(0);
    Current_Device_Index = 0;
    SetCtrlAttribute(Device_Connect_Panel_Handle, Other_Interface_Option, ATTR_DIMMED, 1);
    for (int control : Search_Locked_Controls)
        SetCtrlAttribute(Device_Connect_Panel_Handle, control, ATTR_DIMMED, 0);
    SetActiveCtrl(Device_Connect_Panel_Handle, Device_Serach_Connect_Button);
}

static void voidSearch_Next_Address_Process(uint32_t address)
{
    if (address < Max_Device_Address)
        voidSearch_Probe_Start_Process(address + 1);
    else
        voidSearch_Finish_Process();
}

// Whatever spoiled the answer may still be on the line when the query is asked again:
// the rest of a burst, or of an answer noise made look whole and refused at its first
// twenty bytes. The re-send waits until the line falls quiet (a refusal costs some
// 20 ms, paid only on a fault); the first asking of each id always leaves at once.
static void voidSearch_Resend_Process(void)
{
    voidRS485_Line_Quiet_Wait_Process();
    voidSearch_Query_Process(Current_Device_Index, Queried_Parameter_Id, Query_Retry_Count + 1);
}

void voidDevice_Serach_Connect_Flow_Process(void)
{
    // The decoder's path and the timer's never both advance for one query: every
    // step stops the timer, and every query sent restarts it.
    voidSearch_Timer_Enable_Process(0);

    if (Search_Flow_State == 0) {
        voidSearch_Probe_Start_Process(1);
        Search_Progress_Percent = 0;
        SetCtrlVal(Device_Connect_Panel_Handle, Search_Progress_Control, 0);
        SetCtrlAttribute(Device_Connect_Panel_Handle, Search_Progress_Control, ATTR_VISIBLE, 1);
        return;
    }
    if (Search_Flow_State >= Search_Flow_State_Count) {
        voidSearch_Finish_Process();
        return;
    }

    const uint32_t address = (Search_Flow_State + 1) / 2;
    const bool probing = (Search_Flow_State % 2) == 1;
    const bool accepted = Reply_Pending_Word == Reply_Not_Pending && Reply_Accepted_Flag == -1;
    // A line that hands bytes over as they come may give one spoiled answer as several
    // 20-byte reads, each refused and counted; they are one refused answer, or the
    // query would be given up without its re-send.
    if (!accepted && Query_Retry_Count > Query_Retry_Count_At_Send + 1)
        Query_Retry_Count = Query_Retry_Count_At_Send + 1;
    const bool timed_out = !accepted && Reply_Pending_Word != Reply_Not_Pending;
    if (timed_out) {
        // The tick came while the query was still outstanding.
        Query_Retry_Count++;
        Reply_Pending_Word = Reply_Not_Pending;
    }

    if (accepted && probing) {
        voidSearch_Device_Found_Process(address);
    } else if (accepted && Queried_Parameter_Id < Last_Queried_Parameter_Id) {
        Sync_LED_Count = Sync_LED_Count + 1 > Sync_LED_Max ? 0 : Sync_LED_Count + 1;
        voidRS485_Device_Sync_LED_State_Update_Process(Sync_LED_Count);
        Queried_Parameter_Id++;
        voidSearch_Query_Process(address, Queried_Parameter_Id, 0);
    } else if (accepted) {
        voidSearch_Sync_LED_Bar_Close_Process();
        voidSearch_Next_Address_Process(address);
    } else if (Query_Retry_Count <= Query_Retry_Limit) {
        voidSearch_Resend_Process();
        if (probing)
            voidSearch_Status_Line_Process(Search_Status_Line_2, "Seraching Device %d# Again", address);
    } else {
        if (!probing)
            voidSearch_Sync_LED_Bar_Close_Process();
        // What the read-out had stored stays in the device's slots.
        voidDevice_Info_Offline_Process(address);
        voidSearch_Next_Address_Process(address);
    }
}

void voidRS485_Device_Sync_LED_State_Update_Process(uint32_t count)
{
    const uint32_t lit = count < Sync_LED_Max ? count : uint32_t(Sync_LED_Max);
    for (uint32_t k = 1; k <= Sync_LED_Max; k++) {
        // Runs once per answer of a read-out: an LED already showing its state is
        // left alone, so only the one that changes is redrawn.
        const int control = Device_Sync_LED_1 + 1 - int(k);
        const int on = k <= lit ? 1 : 0;
        int shown = -1;
        if (GetCtrlVal(Device_Connect_Panel_Handle, control, &shown) < 0 || shown != on)
            SetCtrlVal(Device_Connect_Panel_Handle, control, on);
    }
}

void voidRS485_Device_Sync_LED_Hide_Display_Process(uint32_t mode)
{
    if (mode != Sync_LED_Bar_Show && mode != Sync_LED_Bar_Hide)
        return;
    for (uint32_t k = 1; k <= Sync_LED_Max; k++)
        SetCtrlAttribute(Device_Connect_Panel_Handle, Device_Sync_LED_1 + 1 - int(k), ATTR_VISIBLE,
                         mode == Sync_LED_Bar_Show ? 1 : 0);
}

// ---- the popup's controls --------------------------------------------------

// The main panel shows no device while the search rewrites the store under it.
static void voidSearch_Main_Panel_No_Device_Process(void)
{
    voidMain_Panel_Plots_Remove_Process(Current_Device_Index);
    for (uint32_t band = 1; band <= EQ_Band_Count; band++)
        voidEQ_Band_Filter_Type_Parameters_Hide_Process(band);
    if (Current_Device_Index != 0)
        SetTreeItemAttribute(System_Main_Panel_Handle, Device_List, int(Current_Device_Index), ATTR_SELECTED, 0);
    voidDevice_List_No_Device_Process();
    voidMain_Panel_Refresh_Process(0);
}

static void voidSearch_Start_Process(void)
{
    if (RS485_Interface_Selected == 0)
        return;
    if (RS485_Com_Port_Number != 0)
        CloseCom(RS485_Com_Port_Number);

    int index = -1;
    if (GetCtrlIndex(Device_Connect_Panel_Handle, RS485_Com_Port_Control, &index) < 0 || index < 0) {
        MessagePopup("Error!", "The system did not find a valid RS485 communication port!\n");
        return;
    }
    int number = 0;
    GetValueFromIndex(Device_Connect_Panel_Handle, RS485_Com_Port_Control, index, &number);
    RS485_Com_Port_Number = number;
    GetLabelFromIndex(Device_Connect_Panel_Handle, RS485_Com_Port_Control, index, RS485_Com_Port_Name);
    RS485_Com_Port_Name[RS485_Com_Port_Name_Length - 1] = '\0';

    voidSearch_Main_Panel_No_Device_Process();
    voidRS485_Com_Port_Open_Process();

    SetCtrlAttribute(Device_Connect_Panel_Handle, Other_Interface_Option, ATTR_DIMMED, 1);
    for (int control : Search_Locked_Controls)
        SetCtrlAttribute(Device_Connect_Panel_Handle, control, ATTR_DIMMED, 1);

    // The first tick, one interval on, starts probing address 1.
    Search_Flow_State = 0;
    Reply_Pending_Word = Reply_Not_Pending;
    voidSearch_Timer_Enable_Process(1);
}

static void voidSearch_Popup_Close_Process(void)
{
    if (Search_Flow_State != 0) {
        MessagePopup("Warning!", "The System is Seraching and connecting to the device.\n"
                                 "Please wait for the operation to complete.");
        return;
    }
    if (RS485_Com_Port_Number != 0)
        voidRS485_Com_Port_Open_Process();
    RemovePopup(0);
}

static void voidSearch_Interface_Option_Process(int rs485)
{
    RS485_Interface_Selected = rs485;
    SetCtrlVal(Device_Connect_Panel_Handle, Other_Interface_Option, rs485 ? 0 : 1);
    SetCtrlVal(Device_Connect_Panel_Handle, RS485_Interface_Option, rs485 ? 1 : 0);
    SetCtrlAttribute(Device_Connect_Panel_Handle, RS485_Com_Port_Control, ATTR_DIMMED, rs485 ? 0 : 1);
}

int Device_Connect_Panel_CallBack(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    (void)panel;
    (void)event;
    (void)callbackData;
    (void)eventData1;
    (void)eventData2;
    return 0;
}

int Device_Serach_Connect_CallBack(int panel, int control, int event, void *callbackData, int eventData1,
                                   int eventData2)
{
    (void)panel;
    (void)callbackData;
    (void)eventData1;
    (void)eventData2;
    if (event != EVENT_COMMIT && event != EVENT_VAL_CHANGED)
        return 0;
    switch (control) {
    case Device_Serach_Connect_Button: voidSearch_Start_Process(); break;
    case Device_Connect_Close_Button: voidSearch_Popup_Close_Process(); break;
    case RS485_Interface_Option: voidSearch_Interface_Option_Process(1); break;
    case Other_Interface_Option: voidSearch_Interface_Option_Process(0); break;
    default: break;
    }
    return 0;
}

int Device_Serach_Connect_Timer_CallBack(int panel, int control, int event, void *callbackData, int eventData1,
                                         int eventData2)
{
    (void)panel;
    (void)control;
    (void)callbackData;
    (void)eventData1;
    (void)eventData2;
    if (event == EVENT_TIMER_TICK)
        voidDevice_Serach_Connect_Flow_Process();
    return 0;
}
