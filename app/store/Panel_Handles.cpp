#include "Panel_Handles.h"

int System_Main_Panel_Handle = 0;
int Device_Connect_Panel_Handle = 0;
int Device_Group_Reset_Panel_Handle = 0;

int EQ_Graph_Cursor_Color[EQ_Graph_Cursor_Count] = {};
