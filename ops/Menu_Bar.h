// The main menu bar: the one entry to saving, copy and paste, the resets, the
// group/reset popup, the search/connect popup and Exit. Each item makes its tests
// in a fixed order and shows the first refusal itself.
#pragma once

// Bound by name to Main_Menu_Bar; only the item id is used.
void Menu_Bar_CallBack(int menuBar, int menuItem, void *callbackData, int panel);

// Save command to every online device marked changed, 20 ms after each, then 2 s.
void voidDevice_Save_All_Process(void);

// Redraws the main panel from the active item of Device_List (the current device),
// as a commit of the list would; the no-device entry redraws nothing.
void voidDevice_List_Refresh_Process(void);
