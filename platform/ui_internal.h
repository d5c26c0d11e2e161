// Insides of the user-interface layer: the model behind every panel and control.
// The model is what the program reads and writes; widgets only show it. Program writes
// change the model and the widget with the widget's signals blocked, so they raise no
// event; user actions (from a widget or from the test seam) go through one path that
// changes the model and then calls the bound callback.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui_registry.h"
#include "ui_app.h"
#include "userint.h"

class QWidget;
class QLabel;
class QTimer;
class QMenuBar;
class QAction;
class QColor;
class QString;

namespace vx46r::uir {
struct control;
}

namespace vx46r::ui {

enum class kind {
    numeric, ring, listbox, slider, toggle, command, led, string, textmsg, textbox,
    decoration, picture, picturebutton, table, tree, timer, graph
};

struct list_item {
    std::string label;
    double value = 0;
};

struct tree_item {
    std::string label;
    int value = 0;
    bool selected = false;
    bool dimmed = false;
};

struct plot {
    int handle = 0;
    std::vector<double> x, y;
    int plot_style = VAL_THIN_LINE;
    int point_style = VAL_NO_POINT;
    int line_style = VAL_SOLID;
    int color = VAL_BLACK;
};

struct cursor {
    double x = 0, y = 0;
    int color = VAL_WHITE;
};

struct annotation {
    double x = 0, y = 0;
    std::string text;
    int color = VAL_WHITE;
};

struct graph_model {
    double xmin = 0, xmax = 10, ymin = 0, ymax = 10;
    bool xlog = false;
    std::string xlabel, ylabel;
    int xdivisions = 10, ydivisions = 10;
    int plot_color = 0x101010, grid_color = 0x404040;
    std::vector<plot> plots;            // in drawing order
    int next_handle = 1;
    std::map<int, cursor> cursors;      // numbered from 1
    std::map<int, annotation> annotations;
};

struct panel_state;

struct control_state {
    int id = 0;
    kind k = kind::numeric;
    std::string name;
    panel_state *panel = nullptr;
    std::string callback_name;
    CtrlCallbackPtr callback = nullptr;

    // common
    std::string label;
    bool dimmed = false;
    bool visible = true;
    QWidget *widget = nullptr;
    QLabel *label_widget = nullptr;   // label shown beside the control, if any

    // numeric, slider value, picture button / toggle / led state
    double number = 0;
    double min = -1e300, max = 1e300, incr = 1;
    int precision = 2;
    bool show_plus = false;
    bool indicator = false;           // numeric that only shows a value
    std::string unit;
    int on = 0;
    std::string on_text, off_text;
    int on_color = -1, off_color = -1;  // toggle face per state, 0xRRGGBB; -1: the style's
    bool toggle_button = true;        // picturebutton keeps its state

    // text kinds
    std::string text;

    // ring, listbox, slider entries
    std::vector<list_item> items;
    int index = -1;

    // tree
    std::vector<tree_item> tree;
    int active = -1;

    // picture, picturebutton
    std::string image;

    // table: cells[row][column], 0-based here
    std::vector<std::vector<double>> cells;

    // timer
    double interval = 1.0;
    bool enabled = true;
    QTimer *qtimer = nullptr;
    double due = 0;                   // virtual time of the next tick

    // graph
    std::unique_ptr<graph_model> graph;
};

struct menu_entry {
    int id = 0;
    std::string name;
    MenuCallbackPtr callback = nullptr;
    QAction *action = nullptr;
};

struct panel_state {
    int handle = 0;
    int resource = 0;
    std::string name;
    std::string file;
    QWidget *window = nullptr;
    QWidget *canvas = nullptr;
    QMenuBar *menubar = nullptr;
    int menubar_id = 0;
    std::string menubar_name;
    std::vector<menu_entry> menu_items;
    PanelCallbackPtr callback = nullptr;
    std::string callback_name;
    std::map<int, std::unique_ptr<control_state>> controls;
    bool popup = false;
    bool shown = false;
    int active_control = 0;           // the control SetActiveCtrl gave the focus
    int width = 0, height = 0;
    int top = 0, left = 0;
};

// One record per callback call, kept while a test session records.
struct event_record {
    int panel;
    int control;        // 0 for panel callbacks, the item id for menu callbacks
    int event;          // EVENT_* (menu choices record EVENT_COMMIT)
    int data1, data2;
    std::string callback;
};

struct message_record {
    std::string title, text;
};

// ---- the control kinds and their widgets (ui_kinds.cpp) ----
// The model of a control as the resource file describes it, and its widget (none
// for a timer), placed on the canvas with its label.
std::unique_ptr<control_state> make_control(const uir::control &src, panel_state &p);
QWidget *make_widget(control_state &c, const uir::control &src, QWidget *canvas);
void connect_user_signals(control_state &c);   // the widget's user actions to the one path
void release_widget(control_state &c);         // its panel goes: nothing reaches the model any more
QColor colour_of(int rgb);                     // 0xRRGGBB
QString qs(const std::string &s);
extern const QColor Dimmed_Text_Colour;        // text of a dimmed control
// Numbers in decimal (ui_numbers.cpp). A number as its box or cell shows it, rounded
// half away from zero at the control's precision, and the number that text reads: a
// typed value is taken at the precision shown.
QString shown_text(const control_state &c, double v);
double shown_number(const control_state &c, double v);
// The number typed text stands for at the control's precision; false when the text is
// no number: one sign at most, digits and one decimal mark ("." or ",", never a group
// separator), no exponent.
bool typed_number(const control_state &c, const QString &text, double &v);
// v moved by `steps` increments, added as the decimals they are, so that steps never drift.
double stepped_number(double v, double increment, int steps);

// ---- runtime (ui_core.cpp) ----
void clear_registry();
panel_state *find_panel(int handle);
control_state *find_control(int panel, int control);
std::string resolve_path(const std::string &path);   // relative: beside the executable, '\' as '/'
std::string last_error();
void set_last_error(const std::string &what);

// Program writes: update the widget from the model without raising events.
void sync_widget(control_state &c);
void sync_visibility(control_state &c);

// User actions: model change plus the events a user's action raises.
void dispatch_control(control_state &c, int event, int data1, int data2);
void dispatch_panel(panel_state &p, int event);
void dispatch_menu(panel_state &p, const menu_entry &item);
void user_commit(control_state &c);
void user_set_number(control_state &c, double v);
void user_step_number(control_state &c, int steps);   // an arrow key, a spin button or the wheel
void user_set_text(control_state &c, const std::string &t);
void user_set_on(control_state &c, int on);
void user_choose_index(control_state &c, int index);
void user_slider_positions(control_state &c, const std::vector<int> &positions);
void user_choose_tree_item(control_state &c, int item);
void user_edit_cell(control_state &c, int row, int column, double v);  // 0-based
void timer_tick(control_state &c);
double timer_clock();                   // seconds; virtual under the test seam
void timer_schedule(control_state &c);  // arms the Qt timer for the next due tick
void timer_restart(control_state &c);   // a new interval from now
void timer_set_enabled(control_state &c, bool on);
void timer_stop(control_state &c);

// Who may take input now: false while a popup other than this panel is installed.
bool panel_takes_input(const panel_state &p);
void discard_all_panels();

// Panels (ui_core.cpp).
int load_panel(const std::string &file, int resource);
int discard_panel(int handle);
std::vector<int> panel_handles();
void place_panel(panel_state &p, int top, int left);   // VAL_AUTO_CENTER centres that axis
int top_popup();                 // handle of the popup that takes input, 0 when none
void push_popup(int handle);
int pop_popup(bool all);         // the popup removed (the last one when all), 0 when none
void forget_popup(int handle);
std::vector<int> popups();

// ---- test-seam state, read by the runtime ----
struct seam_state {
    bool active = false;            // a test session runs
    bool delay_sleeps = false;
    bool record_events = true;
    int screen_width = 1920, screen_height = 1080;
    double now = 0;                 // virtual time for timers
    bool real_timers = false;       // timers tick on the real clock, from the event loop
    std::vector<event_record> events;
    std::vector<message_record> messages;
    std::vector<double> delays;
    std::vector<int> wait_cursor_calls;
    int activations = 0;
    int quit_requests = 0;
    int quit_code = 0;
    std::function<void()> run_hook;
    std::function<void(double)> pause_hook;   // runs inside each pause, where it would sleep
    std::string instance_key;
};
seam_state &seam();

// WCAG relative luminance (0 black to 1 white) and the contrast ratio of two
// colours (1 to 21); dimmed text and toggle faces are chosen by them.
double relative_luminance(const QColor &c);
double contrast_ratio(const QColor &a, const QColor &b);

int modal_depth();   // > 0 while a message box waits: timer ticks are held back

// Raises every shown panel to the front (a second copy asked for it).
void bring_to_front();
void raise_window(QWidget *w);   // to the front and active, where the platform can
// Gives up this process's claim to be the running copy (tests use fresh keys).
void release_instance();

}  // namespace vx46r::ui
