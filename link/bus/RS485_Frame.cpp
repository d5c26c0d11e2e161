#include "RS485_Frame.h"

#include <cstdio>
#include <cstring>

#include "RS485_Parameter_Id.h"
#include "RS485_Receive.h"
#include "RS485_Search_State.h"
#include "Panel_Handles.h"
#include "VX46R_uir.h"
#include "rs232.h"
#include "userint.h"

const uint8_t RS485_Frame_Header[5] = {'R', 'S', '4', '8', '5'};

uint32_t Reply_Pending_Word = Reply_Not_Pending;
RS485_Frame RS485_TX_Frame;
int32_t RS485_Com_Port_Number = 0;
char RS485_Com_Port_Name[RS485_Com_Port_Name_Length];

static void voidRS485_TX_Frame_Head_Fill(uint32_t address, uint8_t kind, uint32_t id)
{
    std::memcpy(RS485_TX_Frame.Frame_Header, RS485_Frame_Header, sizeof RS485_Frame_Header);
    RS485_TX_Frame.Frame_Address = uint8_t(address);
    RS485_TX_Frame.Frame_CMD_Kind = kind;
    RS485_TX_Frame.Frame_Parameter_Id[0] = uint8_t(id >> 8);
    RS485_TX_Frame.Frame_Parameter_Id[1] = uint8_t(id);
    RS485_TX_Frame.Frame_Tail = Frame_Tail_Byte;
}

// 1 once the whole frame is in the output queue; 0 when the port refused it or
// the attempts ran out. A write the port took only in part goes on with the rest:
// writing the whole frame again would put a broken frame on the wire.
static int iRS485_TX_Frame_Write_Process(void)
{
    const char *bytes = reinterpret_cast<const char *>(&RS485_TX_Frame);
    int sent = 0;
    for (int attempt = 0; attempt < RS485_Write_Attempt_Limit; attempt++) {
        int written = ComWrt(RS485_Com_Port_Number, bytes + sent, int(RS485_Frame_Length) - sent);
        if (written < 0) {
            return 0;
        }
        sent += written;
        if (sent >= int(RS485_Frame_Length)) {
            return 1;
        }
    }
    return 0;
}

// Waits, in 15 ms polls, until the frames queued before have left. 0 when the
// port reports an error (not open, or gone): there is nothing to wait for.
static int iRS485_Out_Queue_Drain_Wait_Process(void)
{
    for (int poll = 0; poll < RS485_Out_Queue_Poll_Limit; poll++) {
        int queued = GetOutQLen(RS485_Com_Port_Number);
        if (queued == 0) {
            return 1;
        }
        if (queued < 0) {
            return 0;
        }
        Delay(RS485_Out_Queue_Poll_Seconds);
    }
    // A queue that never drains is flushed by the write that follows.
    return 1;
}

static void voidRS485_Device_Changed_Mark_Process(uint32_t address)
{
    Device_Info &device = Device_Info_Table[address - 1];
    if (device.Device_Online != 1 || device.Device_Changed_Mark == Changed_Mark_Value) {
        return;
    }
    device.Device_Changed_Mark = Changed_Mark_Value;
    char old_label[Device_Label_Length];
    std::memcpy(old_label, device.Device_Label, sizeof old_label);
    old_label[Device_Label_Length - 1] = '\0';
    // The mark takes three characters; a label that fills the field loses its end.
    std::snprintf(device.Device_Label, sizeof device.Device_Label, "** %.*s",
                  int(sizeof device.Device_Label - 4), old_label);
    SetTreeItemAttribute(System_Main_Panel_Handle, Device_List, int(address), ATTR_LABEL_TEXT,
                         device.Device_Label);
}

void voidRS485_Ctrl_Parameter_Pass_CMD_Generate_and_Send_Process(uint32_t address, uint32_t id,
                                                                 uint32_t value)
{
    if (address == 0 || address > Max_Device_Address || id == 0 || id > Last_Parameter_Id) {
        return;
    }

    voidRS485_TX_Frame_Head_Fill(address, Pass_CMD, id);
    if (id == Device_Name_Id) {
        std::memcpy(RS485_TX_Frame.Frame_Data, Device_Info_Table[address - 1].Device_Name,
                    sizeof RS485_TX_Frame.Frame_Data);
    } else {
        std::memset(RS485_TX_Frame.Frame_Data, 0x00, sizeof RS485_TX_Frame.Frame_Data);
        RS485_TX_Frame.Frame_Data[0] = uint8_t(value >> 24);
        RS485_TX_Frame.Frame_Data[1] = uint8_t(value >> 16);
        RS485_TX_Frame.Frame_Data[2] = uint8_t(value >> 8);
        RS485_TX_Frame.Frame_Data[3] = uint8_t(value);
    }

    if (!iRS485_Out_Queue_Drain_Wait_Process()) {
        return;
    }
    FlushOutQ(RS485_Com_Port_Number);
    if (!iRS485_TX_Frame_Write_Process()) {
        return;
    }
    voidRS485_Device_Changed_Mark_Process(address);
}

void voidRS485_Ctrl_Parameter_Call_CMD_Generate_and_Send_Process(uint32_t address, uint32_t id)
{
    if (address == 0 || address > Max_Device_Address || id > Last_Parameter_Id) {
        return;
    }

    voidRS485_TX_Frame_Head_Fill(address, Call_CMD, id);
    std::memset(RS485_TX_Frame.Frame_Data, Call_CMD_Data_Byte, sizeof RS485_TX_Frame.Frame_Data);
    Reply_Pending_Word = Reply_Pending;

    // Processors speak only when asked: what waits now is what is left of an answer
    // already refused or given up, and it would shift the answer to this query.
    FlushInQ(RS485_Com_Port_Number);
    // A query goes out at once: nothing else is queued while a search runs.
    FlushOutQ(RS485_Com_Port_Number);
    iRS485_TX_Frame_Write_Process();

    ResetTimer(Device_Connect_Panel_Handle, Device_Serach_Connect_Timer);
    SetCtrlAttribute(Device_Connect_Panel_Handle, Device_Serach_Connect_Timer, ATTR_ENABLED, 1);
}

void voidRS485_Line_Quiet_Wait_Process(void)
{
    // Still busy at the limit: the query is asked all the same, as it always was.
    FlushInQWhenQuiet(RS485_Com_Port_Number, RS485_Line_Quiet_Seconds, RS485_Line_Quiet_Wait_Limit_Seconds);
}

void voidRS485_Com_Port_Open_Process(void)
{
    CloseCom(RS485_Com_Port_Number);
    OpenComConfig(RS485_Com_Port_Number, RS485_Com_Port_Name, 115200, 0, 8, 1, 512, 512);
    // The decoder hands every answer straight to the search's step; without it the
    // answers would wait unread by anyone for the tick.
    if (!RS485_Search_Next_Step_Hook)
        return;
    InstallComCallback(RS485_Com_Port_Number, LWRS_RECEIVE, int(RS485_Frame_Length), Frame_Tail_Byte,
                       voidRS485_Com_Port_CallBack_Process, nullptr);
}
