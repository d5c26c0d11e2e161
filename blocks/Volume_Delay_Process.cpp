#include "Volume_Delay_Process.h"

#include "Block_Edit.h"
#include "Device_Store.h"
#include "Panel_Handles.h"
#include "VX46R_uir.h"
#include "Wire_Encoding.h"
#include "userint.h"

const char Output_Positive_Icon_File[] = "ICO\\Output Positive.ico";
const char Output_Negative_Icon_File[] = "ICO\\Output Negative.ico";

static const char *pcPolarity_Icon_File(uint32_t polarity)
{
    return polarity != 0 ? Output_Negative_Icon_File : Output_Positive_Icon_File;
}

// ---- editors -------------------------------------------------------------------

namespace {

// Each twin shows what the other stored: the numeric the slider's level, the
// slider the position of the typed level.
// In the order the refresh writes them.
const Block_Edit_Control Input_Controls[] = {
    {Input_Mute_Id, Block_Flag_Control(Input_Mute_Button)},
    {Input_Volume_Id, Block_Slider_Control(Input_Volume_Slider, Input_Volume_Numeric)},
    {Input_Volume_Id, Block_Numeric_Control(Input_Volume_Numeric, Input_Volume_Slider)},
};
const Block_Edit_Control Output_Controls[] = {
    {Output_Mute_Id, Block_Flag_Control(Output_Mute_Button)},
    {Output_Volume_Id, Block_Slider_Control(Output_Volume_Slider, Output_Volume_Numeric)},
    {Output_Volume_Id, Block_Numeric_Control(Output_Volume_Numeric, Output_Volume_Slider)},
};
const Block_Edit_Control Polarity_Toggle = {Output_Polarity_Id, Block_Flag_Control(Output_Polarity_Toggle)};
const Block_Edit_Control Delay_Controls[] = {
    {Delay_Id, Block_Numeric_Control(Delay_Numeric)},
};

int level_edit(const Block_Edit_Control *table, uint32_t count, int control, int event)
{
    if (!iBlock_Edit_Event(event))
        return 0;
    if (const Block_Edit_Control *entry = pBlock_Edit_Control_Find(table, count, control))
        iBlock_Edit_Process(*entry, nullptr);   // nothing of this block is drawn
    return 0;
}

// The polarity has no range or unchanged test: every event stores and sends.
void polarity_store_and_send(uint32_t polarity)
{
    const Parameter_Row &row = *pParameter_Row_Find(Output_Polarity_Id, nullptr);
    voidParameter_Value_Store(row, 0, Current_Device_Index, double(polarity));
    SetCtrlAttribute(System_Main_Panel_Handle, Output_Polarity_Picture_Button, ATTR_IMAGE_FILE,
                     pcPolarity_Icon_File(polarity));
    voidParameter_Send_Process(row, 0);
}

}  // namespace

void voidSignal_Volume_Mute_Delay_Parameter_Control_Update_Process(void)
{
    for (const Block_Edit_Control &entry : Input_Controls)
        voidBlock_Edit_Control_Show(entry);
    for (const Block_Edit_Control &entry : Output_Controls)
        voidBlock_Edit_Control_Show(entry);
    voidBlock_Edit_Control_Show(Delay_Controls[0]);
    voidBlock_Edit_Control_Show(Polarity_Toggle);
    const uint32_t slot = Current_Device_Index < Device_Slot_Count ? Current_Device_Index : 0;
    SetCtrlAttribute(System_Main_Panel_Handle, Output_Polarity_Picture_Button, ATTR_IMAGE_FILE,
                     pcPolarity_Icon_File(Volume_Mute_Delay_Parameter_Table[slot].Output_Polarity));
}

int Input_Volume_CallBack(int, int control, int event, void *, int, int)
{
    return level_edit(Input_Controls, sizeof Input_Controls / sizeof Input_Controls[0], control, event);
}

int Output_Volume_CallBack(int, int control, int event, void *, int, int)
{
    return level_edit(Output_Controls, sizeof Output_Controls / sizeof Output_Controls[0], control, event);
}

int Delay_Parameter_CallBack(int, int control, int event, void *, int, int)
{
    if (!iBlock_Edit_Event(event) || Current_Device_Index >= Device_Slot_Count)
        return 0;
    if (control == Output_Polarity_Toggle) {
        int on = 0;
        GetCtrlVal(System_Main_Panel_Handle, Output_Polarity_Toggle, &on);
        polarity_store_and_send(on != 0 ? 1 : 0);
    } else if (control == Output_Polarity_Picture_Button) {
        const uint32_t inverted = Volume_Mute_Delay_Parameter_Table[Current_Device_Index].Output_Polarity == 1 ? 0 : 1;
        SetCtrlVal(System_Main_Panel_Handle, Output_Polarity_Toggle, inverted);
        polarity_store_and_send(inverted);
    } else {
        return level_edit(Delay_Controls, 1, control, event);
    }
    return 0;
}
