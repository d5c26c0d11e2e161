// Device groups and the group/reset popup: the popup's rows prepared from the
// device table, and the group link built from its ticked online devices with the
// current device first.
#pragma once

// The popup panel's own callback: nothing closes it but Group_OK_Button.
int Device_Group_Reset_Panel_CallBack(int panel, int event, void *callbackData, int eventData1,
                                      int eventData2);

// Lamps, ticks, dimming and name texts of the 32 rows, before the popup is shown.
void voidDevice_Group_Reset_Panel_Control_Reset(void);

// Device_Group_Setting from the ticks; the name goes to Device_Name_Display.
void voidDevice_Group_Setting_Update_Process(void);
