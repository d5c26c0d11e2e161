#include "Device_Copy_Paste.h"

#include "Device_Store.h"
#include "VX46R_Main.h"

void voidMenu_Copy_Device_Setting_Process(void)
{
    // A later copy replaces the source; nothing on the screen changes.
    Copy_Source_Device = Current_Device_Index;
    Copy_Source_Armed = 1;
}

void System_Device_Setting_Copy_Paste_Process(void)
{
    // The 665 steps are built on the shared parameter table, which is not in yet.
}
