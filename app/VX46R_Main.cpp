/*
 * Carries the application from launch to exit. WinMain refuses a second instance, loads the three
 * panels, tests the screen size, then sets up colours, controls, device list and defaults before
 * the first drawing. The main panel appears once that is done, and the event loop runs until the
 * panel callback ends it. The set-up steps work through the panel handles, so they come after the
 * loads.
 */
#include "VX46R_Main.h"

#include <cstdlib>

#include "Device_List.h"
#include "EQ_Band_Editor.h"
#include "RS485_Com_Port.h"
#include "RS485_Frame.h"
#include "VX46R_uir.h"
#include "rs232.h"
#include "userint.h"

uint32_t Copy_Source_Device = 0;
uint32_t Copy_Source_Armed = 0;

namespace {

const char Panel_Resource_File[] = "VX46R.uir";

// The arrows of these controls step by one unit of the parameter's wire code.
const double All_Pass_Q_Increment = 0.01;
const double IIR_Coefficient_Increment = 5.9605e-08;

using Band_Role = const int EQ_Band_Controls::*;
// Each entry names a field of EQ_Band_Controls, not a control: band.*role picks that band's own
// control id. A further gain control joins the loop below by being added here.
const Band_Role Band_Gain_Controls[] = {
    &EQ_Band_Controls::EQ_Parametric_Gain_Control, &EQ_Band_Controls::EQ_Peaking_Gain_Control,
    &EQ_Band_Controls::EQ_Shelf_Gain_Control, &EQ_Band_Controls::EQ_Tone_Low_Gain_Control,
    &EQ_Band_Controls::EQ_Tone_High_Gain_Control};
const Band_Role Band_IIR_Coefficient_Controls[] = {
    &EQ_Band_Controls::EQ_IIR_B0_Control, &EQ_Band_Controls::EQ_IIR_B1_Control,
    &EQ_Band_Controls::EQ_IIR_B2_Control, &EQ_Band_Controls::EQ_IIR_A1_Control,
    &EQ_Band_Controls::EQ_IIR_A2_Control};

}  // namespace

void voidEQ_Graph_Cursor_Color_Read_Process(int panel)
{
    // Cursors are numbered from 1 and the array from 0, so cursor 1 fills entry 0.
    for (int k = 1; k <= EQ_Graph_Cursor_Count; ++k)
        GetCursorAttribute(panel, EQ_Graph, k, ATTR_CURSOR_COLOR, &EQ_Graph_Cursor_Color[k - 1]);
}

void voidMainPanel_Control_Init_Configure_Process(void)
{
    for (const EQ_Band_Controls &band : EQ_Band_Control_Table)
        SetCtrlAttribute(System_Main_Panel_Handle, band.EQ_All_Pass_Q_Control, ATTR_INCR_VALUE,
                         All_Pass_Q_Increment);
    for (const EQ_Band_Controls &band : EQ_Band_Control_Table)
        for (Band_Role role : Band_Gain_Controls)
            SetCtrlAttribute(System_Main_Panel_Handle, band.*role, ATTR_SHOW_PLUS_SIGN, 0);
    for (const EQ_Band_Controls &band : EQ_Band_Control_Table)
        for (Band_Role role : Band_IIR_Coefficient_Controls)
            SetCtrlAttribute(System_Main_Panel_Handle, band.*role, ATTR_INCR_VALUE,
                             IIR_Coefficient_Increment);
}

int System_Main_Panel_Callback_Function(int panel, int event, void *callbackData, int eventData1,
                                        int eventData2)
{
    (void)panel;
    (void)callbackData;
    (void)eventData1;
    (void)eventData2;
    // Other panel events pass through untouched; returning 0 lets them take their usual course.
    if (event != EVENT_CLOSE)
        return 0;
    // Port number 0 means none was chosen, as the start-up reset leaves it, so there is nothing to
    // close.
    if (RS485_Com_Port_Number != 0)
        CloseCom(RS485_Com_Port_Number);
    // Makes RunUserInterface return in WinMain, which then discards the main panel.
    QuitUserInterface(0);
    return 0;
}

int WinMain(void *instance, void *previousInstance, char *commandLine, int showMode)
{
    // This platform has no separate run-time engine or threading style to set up:
    // its run-time starts with the first panel.
    (void)instance;
    (void)previousInstance;
    (void)commandLine;
    (void)showMode;

    int duplicate = 0;
    // A negative result is a failed check and ends with -1; a successful check that finds another
    // instance sets duplicate and ends quietly with 0.
    if (CheckForDuplicateAppInstance(1, &duplicate) < 0) {
        MessagePopup("Error", "Unable to allocate system resources!");
        return -1;
    }
    if (duplicate)
        return 0;

    if ((System_Main_Panel_Handle = LoadPanel(0, Panel_Resource_File, System_Main_Panel)) < 0)
        return -1;
    if ((Device_Connect_Panel_Handle = LoadPanel(0, Panel_Resource_File, Device_Connect_Panel)) < 0)
        return -1;
    if ((Device_Group_Reset_Panel_Handle = LoadPanel(0, Panel_Resource_File, Device_Group_Reset_Panel)) < 0)
        return -1;

    SetSleepPolicy(3);

    int height = 0, width = 0;
    GetScreenSize(&height, &width);
    if (height < Minimum_Screen_Height || width < Minimum_Screen_Width) {
        // The limits are the layout's; the text has always named 900.
        MessagePopup("Error", "Please set the display resolution to 1440*900 or higher!");
        std::exit(0);
    }

    // The order matters: curves take the cursor colours, and the refresh draws from the store, so
    // colours and defaults must be in place before it. Current_Device_Index is still 0 here, so
    // the first drawing shows slot 0, which the reset fills like the other slots.
    voidEQ_Graph_Cursor_Color_Read_Process(System_Main_Panel_Handle);
    voidMainPanel_Control_Init_Configure_Process();
    voidSystem_Device_List_Initialize_Process();
    voidSystem_Control_Parameter_Reset();
    voidMain_Panel_Refresh_Process(0);

    Copy_Source_Device = 0;
    Copy_Source_Armed = 0;

    DisplayPanel(System_Main_Panel_Handle);
    // Blocks here while callbacks do the work, until QuitUserInterface is called.
    RunUserInterface();

    DiscardPanel(System_Main_Panel_Handle);
    return 0;
}
