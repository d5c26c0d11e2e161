// The three panel handles and the colours of the frequency-response graph's
// cursors: what every editor and the link need of start-up, without start-up.
#pragma once

// Handles of the three panels of "VX46R.uir", written once by WinMain.
extern int System_Main_Panel_Handle;
extern int Device_Connect_Panel_Handle;
extern int Device_Group_Reset_Panel_Handle;

// Colour of EQ_Graph cursor k + 1 in element k: 0 low cut, 1..10 bands, 11 high cut.
enum { EQ_Graph_Cursor_Count = 12 };
extern int EQ_Graph_Cursor_Color[EQ_Graph_Cursor_Count];
