// A small resource file with one control of every kind, its callbacks, and a fixture
// that loads it under a test session.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_files.h"
#include "ui_test.h"
#include "userint.h"

namespace vx46r::testing {

// The raw string keeps the backslashes in paths such as ICO\All Pass.ico as they are. Tests rely
// on details of this text: Kind starts at index 1 ("Mid", value 20), Freq has no index and starts
// at entry 0, Gain shows one decimal, and Tick is loaded disabled.
inline const char *const test_panel_uir = R"(# every kind of control, one of each
panel Test_Panel resource=1 width=700 height=500 title="Test" callback=Test_Panel_CallBack {
    numeric Gain id=1 left=10 top=20 min=-12 max=12 incr=0.5 precision=1 callback=Test_Ctrl_CallBack
    ring Kind id=2 left=10 top=60 index=1 callback=Test_Ctrl_CallBack {
        item "Low" value=10
        item "Mid" value=20
        item "High" value=30
    }
    listbox Ports id=3 left=10 top=100 height=60 callback=Test_Ctrl_CallBack {
        item "COM1" value=1
        item "COM2" value=2
    }
    slider Freq id=4 left=200 top=20 width=200 callback=Test_Ctrl_CallBack {
        item "20" value=20
        item "25" value=25
        item "31.5" value=31.5
        item "40" value=40
    }
    toggle Mute id=5 left=200 top=60 on_text="ON" off_text="OFF" callback=Test_Ctrl_CallBack
    command Go id=6 left=200 top=100 label="Go" callback=Test_Ctrl_CallBack
    led Online id=7 left=300 top=100
    string Name id=8 left=10 top=190 max_length=10 callback=Test_Ctrl_CallBack
    textmsg Status id=9 left=10 top=220 value="idle"
    picturebutton Polarity id=10 left=300 top=150 image="ICO\Output Positive.ico" callback=Test_Ctrl_CallBack
    picture Icon id=11 left=350 top=150 image="ICO\All Pass.ico"
    table Coeffs id=12 left=420 top=20 rows=4 columns=2 callback=Test_Ctrl_CallBack
    tree Devices id=13 left=420 top=200 height=120 callback=Test_Ctrl_CallBack {
        item "No Active Device"
        item "01 :: Empty" value=1
        item "02 :: Empty" value=2
    }
    timer Tick id=14 interval=0.5 enabled=0 callback=Test_Timer_CallBack
    graph Curve id=15 left=10 top=260 width=400 height=200 xmin=20 xmax=20000 xlog=1 ymin=-30 ymax=15 {
        cursor 1 color=0xFF8000 x=100 y=0
        cursor 2 color=0x00FF00
        annotation 1 text="LC"
    }
    textbox Log id=16 left=420 top=340
    numeric Meter id=17 left=10 top=470 min=0 max=100 precision=0 indicator=1 callback=Test_Ctrl_CallBack
    menubar Test_Bar id=1 callback=Test_Menu_CallBack {
        menu Test_File id=2 label="File" {
            item Test_Save id=3 label="Save"
            separator id=4
            item Test_Exit id=5 label="Exit"
            item Test_Off id=6 label="Unused" dimmed=1
        }
    }
}
panel Popup_Panel resource=2 width=200 height=100 callback=Test_Panel_CallBack {
    command Ok id=1 left=10 top=10 label="OK" callback=Test_Ctrl_CallBack
}
)";

// Ids of the test panel's controls.
enum {
    // The names count up from 1 and must match the id= values in the resource text, ending with
    // Meter at 17. A control inserted in the middle shifts every later name, so add new ones at
    // the end.
    Gain = 1, Kind, Ports, Freq, Mute, Go, Online, Name, Status, Polarity, Icon, Coeffs, Devices, Tick, Curve, Log, Meter
};
// Menu ids are numbered apart from control ids: 3 is Test_Save here and Ports above.
enum { Test_Save = 3, Test_Exit = 5, Test_Off = 6 };

// What a callback received, as it received it.
struct call {
    int panel, control, event, data1, data2;
    bool operator==(const call &o) const
    {
        return panel == o.panel && control == o.control && event == o.event && data1 == o.data1 && data2 == o.data2;
    }
};

// The callbacks are plain functions with no fixture to write to, so they share this one log. Being
// a static in an inline function, it is the same vector in every source file that includes the
// header, and it outlives each test.
inline std::vector<call> &calls()
{
    static std::vector<call> c;
    return c;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of call.
inline void PrintTo(const call &c, std::ostream *os)
{
    *os << "{panel " << c.panel << ", control " << c.control << ", event " << c.event << ", " << c.data1 << ", "
        << c.data2 << "}";
}

inline int Test_Ctrl_CallBack(int panel, int control, int event, void *, int d1, int d2)
{
    calls().push_back({panel, control, event, d1, d2});
    return 0;
}
// Records just what the control callback does, but under its own name, so that a test can bind
// another function to the timer alone.
inline int Test_Timer_CallBack(int panel, int control, int event, void *, int d1, int d2)
{
    calls().push_back({panel, control, event, d1, d2});
    return 0;
}
// A panel event belongs to no control, so 0 is stored; no control of the test panel has that id.
inline int Test_Panel_CallBack(int panel, int event, void *, int d1, int d2)
{
    calls().push_back({panel, 0, event, d1, d2});
    return 0;
}
// Choosing Test_Save in menu bar 1 on panel p is logged as {p, 3, -1, 0, 0}.
inline void Test_Menu_CallBack(int menubar, int item, void *, int panel)
{
    // Menu calls keep the menu bar id where a control call has its event.
    calls().push_back({panel, item, -menubar, 0, 0});
}

class test_panel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops what an earlier test left in the shared log. It runs before the load, so a call
        // made while loading or displaying would stay visible to the test.
        calls().clear();
        s.bind("Test_Ctrl_CallBack", &Test_Ctrl_CallBack)
            .bind("Test_Timer_CallBack", &Test_Timer_CallBack)
            .bind("Test_Panel_CallBack", &Test_Panel_CallBack)
            .bind("Test_Menu_CallBack", &Test_Menu_CallBack);
        file = dir.write("test.uir", test_panel_uir);
        panel = LoadPanel(0, file.c_str(), 1);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against an
        // invalid panel handle.
        ASSERT_GT(panel, 0) << uitest::last_load_error();
        DisplayPanel(panel);
    }

    // Declared first and so destroyed last: the session outlives the directory and the path below.
    uitest::session s{uitest::session::own_callbacks_only};
    temp_dir dir;
    std::string file;
    int panel = 0;
};

}  // namespace vx46r::testing
