// User-interface operations the application calls: panels loaded from the
// resource file, controls, graphs, popups, the event loop and pauses.
// The application includes this header (and rs232.h, visa.h), never a Qt header.
// Every operation returns a status (>= 0 success, < 0 failure) unless noted.
#pragma once

#include <cstdint>

// ---- events --------------------------------------------------------------
enum {
    EVENT_NONE = 0,
    EVENT_COMMIT = 1,
    EVENT_VAL_CHANGED = 2,
    EVENT_TIMER_TICK = 3,
    EVENT_CLOSE = 11,
};

// ---- failure statuses (LoadPanel also returns -1 unreadable file, -2 no such
// panel or one that lacks or changed an element the program was built with, -3
// unknown callback) ----
enum {
    UIE_NO_PANEL = -4,
    UIE_NO_CONTROL = -5,
    UIE_WRONG_KIND = -6,        // the operation does not apply to this kind of control
    UIE_BAD_ATTRIBUTE = -7,
    UIE_OUT_OF_RANGE = -8,      // index, item, cell, cursor or plot handle
    UIE_BAD_VALUE = -9,
    UIE_FAILED = -10,
};

// ---- attributes ----------------------------------------------------------
enum {
    ATTR_DIMMED = 1,
    ATTR_VISIBLE = 2,
    ATTR_LABEL_TEXT = 3,
    ATTR_CTRL_INDEX = 4,        // 0-based selected entry of a ring, list or slider
    ATTR_IMAGE_FILE = 5,        // picture button
    ATTR_ENABLED = 6,           // timer
    ATTR_INTERVAL = 7,          // timer, seconds (double)
    ATTR_SELECTED = 8,          // tree item
    ATTR_CURSOR_COLOR = 9,      // graph cursor
    ATTR_ANNOTATION_XVALUE = 2330,
    ATTR_ANNOTATION_YVALUE = 2331,
    ATTR_CTRL_VAL = 12,
    ATTR_MIN_VALUE = 13,        // numeric, double
    ATTR_MAX_VALUE = 14,        // numeric, double
    ATTR_INCR_VALUE = 733,      // numeric arrows' step, double
    ATTR_SHOW_PLUS_SIGN = 737,  // numeric: 1 shows "+" before positive values
};

// ---- values --------------------------------------------------------------
enum {
    VAL_DOUBLE = 4,             // data type of PlotXY arrays
    VAL_FLOAT = 3,
    VAL_INTEGER = 2,

    VAL_AUTO_CENTER = -32768,       // SetPanelPos: centre on the screen

    VAL_MANUAL = 0,             // SetAxisRange modes
    VAL_NO_CHANGE = 3,

    VAL_IMMEDIATE_DRAW = 1,     // DeleteGraphPlot refresh mode

    VAL_SOLID = 0,              // line style
    VAL_DOT = 4,
};

// Plot and point styles the application uses.
enum {
    VAL_THIN_LINE = 0,
    VAL_FAT_LINE = 5,
    VAL_VERTICAL_BAR = 3,
    VAL_BASE_ZERO_VERTICAL_BAR = 8,
    VAL_NO_POINT = 24,
    VAL_SMALL_SOLID_SQUARE = 12,
};

// Colours are 0xRRGGBB.
enum : int {
    VAL_BLACK = 0x000000,
    VAL_WHITE = 0xFFFFFF,
    VAL_RED = 0xFF0000,
    VAL_GREEN = 0x00FF00,
    VAL_BLUE = 0x0000FF,
    VAL_CYAN = 0x00FFFF,
    VAL_MAGENTA = 0xFF00FF,
    VAL_YELLOW = 0xFFFF00,
};

// ---- callbacks -----------------------------------------------------------
typedef int (*CtrlCallbackPtr)(int panel, int control, int event, void *callbackData,
                               int eventData1, int eventData2);
typedef int (*PanelCallbackPtr)(int panel, int event, void *callbackData,
                                int eventData1, int eventData2);
typedef void (*MenuCallbackPtr)(int menuBar, int menuItem, void *callbackData, int panel);

struct Point {
    int x;
    int y;
};
Point MakePoint(int x, int y);

// ---- panels and the event loop -------------------------------------------
// Loads panel `resourceId` from the resource file `fileName`, looked up beside the
// executable when relative; binds every callback named there. Returns a handle > 0,
// or a negative status.
int LoadPanel(int parentPanel, const char *fileName, int resourceId);
int DisplayPanel(int panel);
int HidePanel(int panel);
int DiscardPanel(int panel);
int InstallPopup(int panel);          // shows the panel as a modal popup
int RemovePopup(int removeAll);       // closes the modal popup
int GetPanelAttribute(int panel, int attribute, int *value);
int SetPanelPos(int panel, int top, int left);
int RunUserInterface(void);
int QuitUserInterface(int returnCode);
int GetScreenSize(int *height, int *width);
int SetSleepPolicy(int policy);
int SetWaitCursor(int on);
int MessagePopup(const char *title, const char *message);

// ---- controls ------------------------------------------------------------
int GetCtrlVal(int panel, int control, double *value);
int GetCtrlVal(int panel, int control, int *value);
int GetCtrlVal(int panel, int control, unsigned int *value);
int GetCtrlVal(int panel, int control, char *value);   // text: caller's buffer holds 260 bytes
int SetCtrlVal(int panel, int control, double value);
int SetCtrlVal(int panel, int control, int value);
int SetCtrlVal(int panel, int control, unsigned int value);
int SetCtrlVal(int panel, int control, const char *value);

int GetCtrlAttribute(int panel, int control, int attribute, int *value);
int GetCtrlAttribute(int panel, int control, int attribute, double *value);
int GetCtrlAttribute(int panel, int control, int attribute, char *value);
int SetCtrlAttribute(int panel, int control, int attribute, int value);
int SetCtrlAttribute(int panel, int control, int attribute, unsigned int value);
int SetCtrlAttribute(int panel, int control, int attribute, double value);
int SetCtrlAttribute(int panel, int control, int attribute, const char *value);
int GetCtrlIndex(int panel, int control, int *index);
int SetCtrlIndex(int panel, int control, int index);
int SetActiveCtrl(int panel, int control);
int DisplayImageFile(int panel, int control, const char *fileName);

// Rings and lists: entries carry a label and an integer value.
int InsertListItem(int panel, int control, int index, const char *label, int value);  // index -1 appends
int DeleteListItem(int panel, int control, int index, int count);                     // count -1: to the end
int GetNumListItems(int panel, int control, int *count);
int GetIndexFromValue(int panel, int control, int *index, int value);
int GetValueFromIndex(int panel, int control, int index, int *value);
int GetLabelFromIndex(int panel, int control, int index, char *label);

// Trees: items are counted from 0.
int GetActiveTreeItem(int panel, int control, int *item);   // -1 when none
int SetActiveTreeItem(int panel, int control, int item, int selectMode);
int SetTreeItemAttribute(int panel, int control, int item, int attribute, int value);
int SetTreeItemAttribute(int panel, int control, int item, int attribute, const char *value);

// Tables: cells at MakePoint(column, row), both counted from 1.
int SetTableCellVal(int panel, int control, Point cell, double value);
int GetTableCellVal(int panel, int control, Point cell, double *value);

// Timers tick only while enabled, one interval after their last reset.
int ResetTimer(int panel, int control);

// ---- graphs --------------------------------------------------------------
// Returns the new plot's handle (> 0), or a negative status.
int PlotXY(int panel, int control, const void *xArray, const void *yArray, int numPoints,
           int xDataType, int yDataType, int plotStyle, int pointStyle, int lineStyle,
           int pointFrequency, int color);
int DeleteGraphPlot(int panel, int control, int plotHandle, int refresh);  // -1: every plot
int SetGraphCursor(int panel, int control, int cursor, double x, double y);
int GetGraphCursor(int panel, int control, int cursor, double *x, double *y);
int GetCursorAttribute(int panel, int control, int cursor, int attribute, int *value);
int SetAnnotationAttribute(int panel, int control, int annotation, int attribute, double value);
int SetAxisRange(int panel, int control, int xMode, double xMin, double xMax, int yMode,
                 double yMin, double yMax);

// ---- utility -------------------------------------------------------------
// Blocks the thread for that time and processes no events.
int Delay(double seconds);
// activate 1: a running copy is brought to the front. *thisIsDuplicate is 1 in a second copy.
int CheckForDuplicateAppInstance(int activate, int *thisIsDuplicate);
double Pi(void);
