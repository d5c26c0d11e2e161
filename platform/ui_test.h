// The test seam of the user-interface layer. Tests load the real panels headless
// (QT_QPA_PLATFORM=offscreen), act on controls as a user would (the model changes and
// the events that action raises reach the bound callback), and read back every
// control, graph, message box and pause, without a display and without sleeping.
//
//   vx46r::uitest::session s;                 // seam on; the resource file's callbacks bound
//   int main = LoadPanel(0, "VX46R.uir", System_Main_Panel);
//   DisplayPanel(main);
//   ASSERT_TRUE(s.choose(main, Some_Ring, 2)) << s.why();
//   EXPECT_EQ(s.messages().size(), 1u);
//
// While a session runs: MessagePopup records (title, text) and returns at once; Delay
// records its pause, brings the windows up to date as it always does before a pause
// longer than a frame, runs the pause hook and does not sleep (set_delay_sleeps(true)
// to sleep as well);
// GetScreenSize answers the session's screen; timers tick only when advance() moves the
// session's clock past their due time (set_real_timers(true): on the real clock, from the
// event loop, as without the seam); SetWaitCursor calls are recorded.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui_internal.h"
#include "ui_registry.h"
#include "userint.h"

namespace vx46r::uitest {

using ui::control_state;
using ui::event_record;
using ui::graph_model;
using ui::message_record;
using ui::panel_state;

// Seam on and off without the RAII helper (session uses these).
void begin();
void end();   // discards every panel, empties the registry, seam off, records cleared

// ---- acting as the user ----
// Each returns false, with the reason in why(), when a user could not do it: no such
// panel or control, a control of another kind, hidden or dimmed, a panel that is not
// shown or that sits behind a popup, an entry out of range.

bool press(int panel, int control);                          // command button: commit
bool click(int panel, int control);                          // toggle, picture button: flip and commit; command: commit
bool enter_number(int panel, int control, double value);     // numeric: type, Enter (beyond its range: not reported, as the widget does)
bool enter_text(int panel, int control, const std::string &text);   // string: type, Enter
bool choose(int panel, int control, int index);              // ring or list entry (0-based)
// Slider: EVENT_VAL_CHANGED at each position (0-based indexes), then EVENT_COMMIT.
bool drag_slider(int panel, int control, const std::vector<int> &positions);
bool choose_tree_item(int panel, int control, int item);     // 0-based
bool edit_cell(int panel, int control, Point cell, double value);   // MakePoint(column, row), from 1
bool choose_menu_item(int panel, int item_id);
bool close_panel(int panel);                                 // the window's close box
// Moves the session's clock on; every enabled timer whose due time is passed ticks,
// in time order, each as often as its interval fits.
void advance(double seconds);
double now();
const std::string &why();

// ---- reading back ----
// These throw std::out_of_range for a panel or control that does not exist.
const panel_state &panel(int handle);
const control_state &control(int panel, int control);
const graph_model &graph(int panel, int control);
int control_id(int panel, const std::string &name);   // first control of that name; 0 when none
std::vector<int> control_ids(int panel);
std::vector<int> panels();             // handles of the loaded panels
std::vector<int> popups();             // installed popups, the one taking input last
bool shown(int panel);
std::string last_load_error();

const std::vector<event_record> &events();
const std::vector<message_record> &messages();
const std::vector<double> &delays();
double total_delay();
const std::vector<int> &wait_cursor_calls();
int quit_requests();
int activations();   // times a second copy asked this one to come to the front
void clear_records();   // events, messages, delays, wait-cursor calls

// ---- settings ----
void set_screen(int width, int height);
void set_delay_sleeps(bool sleeps);
// Timers already enabled keep their due time on the clock they were set by: switch
// before they are started.
void set_real_timers(bool real);
void set_record_events(bool on);
// RunUserInterface calls this in place of the event loop, then returns.
void set_run_hook(std::function<void()> hook);
// Delay calls this with the pause's length at the moment the pause begins, so a test
// sees the windows as the user does while the program waits.
void set_pause_hook(std::function<void(double)> hook);
void set_instance_key(const std::string &key);   // in place of the program's own name
void release_instance();

// RAII: a session for the length of a test. With the resource file's callbacks bound
// (the default), LoadPanel of "VX46R.uir" binds the program's real functions.
class session {
public:
    enum binding { resource_callbacks, own_callbacks_only };
    explicit session(binding b = resource_callbacks)
    {
        begin();
        if (b == resource_callbacks)
            vx46r::resource::register_callbacks();
    }
    ~session() { end(); }
    session(const session &) = delete;
    session &operator=(const session &) = delete;

    session &bind(const char *name, CtrlCallbackPtr fn) { ui::add_control_callback(name, fn); return *this; }
    session &bind(const char *name, PanelCallbackPtr fn) { ui::add_panel_callback(name, fn); return *this; }
    session &bind(const char *name, MenuCallbackPtr fn) { ui::add_menu_callback(name, fn); return *this; }

    // The free functions above, at hand on the session.
    bool press(int p, int c) { return uitest::press(p, c); }
    bool click(int p, int c) { return uitest::click(p, c); }
    bool enter_number(int p, int c, double v) { return uitest::enter_number(p, c, v); }
    bool enter_text(int p, int c, const std::string &t) { return uitest::enter_text(p, c, t); }
    bool choose(int p, int c, int i) { return uitest::choose(p, c, i); }
    bool drag_slider(int p, int c, const std::vector<int> &pos) { return uitest::drag_slider(p, c, pos); }
    bool choose_tree_item(int p, int c, int i) { return uitest::choose_tree_item(p, c, i); }
    bool edit_cell(int p, int c, Point cell, double v) { return uitest::edit_cell(p, c, cell, v); }
    bool choose_menu_item(int p, int item) { return uitest::choose_menu_item(p, item); }
    bool close_panel(int p) { return uitest::close_panel(p); }
    void advance(double seconds) { uitest::advance(seconds); }
    const std::string &why() const { return uitest::why(); }
    const std::vector<event_record> &events() const { return uitest::events(); }
    const std::vector<message_record> &messages() const { return uitest::messages(); }
    const std::vector<double> &delays() const { return uitest::delays(); }
    void clear_records() { uitest::clear_records(); }
};

}  // namespace vx46r::uitest
