#include "RS485_Receive.h"

#include <cstring>

#include "Panel_Handles.h"
#include "Parameter_Table.h"
#include "RS485_Com_Port.h"
#include "RS485_Parameter_Id.h"
#include "RS485_Search_State.h"
#include "VX46R_uir.h"
#include "rs232.h"
#include "userint.h"

RS485_Frame RS485_RX_Frame;

// ---- storing one answer ----------------------------------------------------

// The ten bytes of a text answer, always terminated after them.
static void voidAnswer_Text_Store_Process(char text[Device_Text_Length])
{
    std::memcpy(text, RS485_RX_Frame.Frame_Data, sizeof RS485_RX_Frame.Frame_Data);
    text[sizeof RS485_RX_Frame.Frame_Data] = '\0';
}

static void voidAnswer_Device_Name_Store_Process(uint32_t address)
{
    voidAnswer_Text_Store_Process(Device_Info_Table[address - 1].Device_Name);
    voidDevice_Label_Update_Process(address);
}

// 1 = accepted and stored, 0 = its code rejected. `id` is 0 to 662.
static int iRS485_Answer_Store_Process(uint32_t address, uint32_t id, uint32_t code)
{
    const uint32_t slot = address;
    if (id == Device_Identity_Text_Id) {
        voidAnswer_Text_Store_Process(Device_Info_Table[address - 1].Device_Identity_Text);
        return 1;
    }
    if (id == Device_Name_Id) {
        voidAnswer_Device_Name_Store_Process(address);
        return 1;
    }
    uint32_t band = 0;
    const Parameter_Row *row = pParameter_Row_Find(id, &band);
    return row && iParameter_Code_Store(*row, band, slot, code);
}

// ---- the frame tests and the two routines ----------------------------------

static int iRS485_RX_Frame_Is_Outstanding_Answer(void)
{
    const RS485_Frame &frame = RS485_RX_Frame;
    const uint32_t id = uint32_t(frame.Frame_Parameter_Id[0]) * 256u + frame.Frame_Parameter_Id[1];
    return std::memcmp(frame.Frame_Header, RS485_Frame_Header, sizeof RS485_Frame_Header) == 0 &&
           frame.Frame_Tail == Frame_Tail_Byte && Current_Device_Index >= 1 &&
           Current_Device_Index <= Max_Device_Address && frame.Frame_Address == Current_Device_Index &&
           frame.Frame_CMD_Kind == Pass_CMD && id == Queried_Parameter_Id &&
           // The commands and the acknowledgement are never queried.
           id <= Last_Queried_Parameter_Id;
}

void voidRS485_Ctrl_Parameter_Receive_CMD_Process(void)
{
    if (!iRS485_RX_Frame_Is_Outstanding_Answer()) {
        // Left to the reply timer, which counts the missing answer once more.
        Reply_Accepted_Flag = 0;
        Query_Retry_Count++;
        return;
    }

    const uint8_t *data = RS485_RX_Frame.Frame_Data;
    const uint32_t code = uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3];
    if (iRS485_Answer_Store_Process(Current_Device_Index, Queried_Parameter_Id, code)) {
        Reply_Accepted_Flag = -1;
        Query_Retry_Count = 0;
    } else {
        Reply_Accepted_Flag = 0;
        Query_Retry_Count++;
    }
    Reply_Pending_Word = Reply_Not_Pending;
    // Outside a search nothing was asked: a frame a processor sends unasked while
    // the user edits it must not start a search behind the closed popup.
    if (Search_Flow_State != 0 && RS485_Search_Next_Step_Hook) {
        RS485_Search_Next_Step_Hook();
    }
}

void voidRS485_Com_Port_CallBack_Process(int portNumber, int eventMask, void *callbackData)
{
    (void)callbackData;
    if (eventMask != LWRS_RECEIVE) {
        return;
    }
    if (ComRd(portNumber, reinterpret_cast<char *>(&RS485_RX_Frame), int(RS485_Frame_Length)) !=
        int(RS485_Frame_Length)) {
        return;
    }
    FlushInQ(RS485_Com_Port_Number);
    voidRS485_Ctrl_Parameter_Receive_CMD_Process();
}
