// Start-up and shut-down of the application: the three panels, the plot colours
// of the frequency-response graph, the main-panel refresh and the copy source.
#pragma once

#include <cstdint>

#include "Main_Panel_Refresh.h"
#include "Panel_Handles.h"
#include "Parameter_Reset.h"

// The device whose settings the next paste copies, and whether a copy was made.
extern uint32_t Copy_Source_Device;
extern uint32_t Copy_Source_Armed;

// The smallest screen the main panel fits on.
enum {
    Minimum_Screen_Height = 840,
    Minimum_Screen_Width = 1440,
};

// The application's entry. Returns 0 after a normal run and when another copy
// runs already, -1 when start-up fails; a screen below the minimum ends the
// process at once with status 0.
int WinMain(void *instance, void *previousInstance, char *commandLine, int showMode);

// Steps of the numeric controls that the resource cannot express exactly.
void voidMainPanel_Control_Init_Configure_Process(void);

// Reads the colours of EQ_Graph's cursors into EQ_Graph_Cursor_Color: each curve is
// drawn in its own cursor's colour.
void voidEQ_Graph_Cursor_Color_Read_Process(int panel);

// The main window's close box (and the menu's Exit): closes the open port, ends the loop.
int System_Main_Panel_Callback_Function(int panel, int event, void *callbackData, int eventData1,
                                        int eventData2);
