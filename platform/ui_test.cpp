/*
 * Plays the part of the user on the loaded panels and reads back what the program did. An action
 * first finds its panel or control and checks that a user could reach it, then hands over to the
 * ui functions for user input, or refuses with false and leaves the cause for why(). The clock,
 * the records, the hooks and the settings live in the one shared seam state, which begin() and
 * end() reset. advance() moves that clock and fires the timers that fall due on the way.
 */
#include "ui_test.h"

#include <QAction>
#include <QCoreApplication>
#include <algorithm>
#include <initializer_list>
#include <numeric>
#include <stdexcept>

namespace vx46r::uitest {

namespace {

using ui::kind;
using ui::seam;

// Set by refuse() and cleared once an action's checks pass. why() returns a reference to it, so
// copy the text to keep it past the next action.
std::string reason;

// Returns false so that a bool caller can refuse in one return statement; the functions that
// return a pointer ignore the result and return nullptr.
bool refuse(const std::string &what)
{
    reason = what;
    return false;
}

std::string where(int panel, int control)
{
    return "control " + std::to_string(control) + " of panel " + std::to_string(panel);
}

// The panel a user can reach now: loaded, shown and not behind another popup.
ui::panel_state *reachable_panel(int panel)
{
    ui::panel_state *p = ui::find_panel(panel);
    if (!p) {
        refuse("no panel " + std::to_string(panel));
        return nullptr;
    }
    if (!p->shown) {
        refuse("panel " + std::to_string(panel) + " (" + p->name + ") is not shown");
        return nullptr;
    }
    if (!ui::panel_takes_input(*p)) {
        refuse("panel " + std::to_string(panel) + " (" + p->name + ") is behind popup " +
               std::to_string(ui::top_popup()));
        return nullptr;
    }
    // The reason is not cleared here: reachable() has more to check, and choose_menu_item() and
    // close_panel() clear it themselves.
    return p;
}

// The first check that fails gives the reason, so a hidden control of the wrong kind is reported
// for its kind. The action is a participle that completes "cannot be ...".
ui::control_state *reachable(int panel, int control, std::initializer_list<kind> kinds, const char *action)
{
    if (!reachable_panel(panel))
        return nullptr;
    ui::control_state *c = ui::find_control(panel, control);
    if (!c) {
        refuse("no " + where(panel, control));
        return nullptr;
    }
    if (std::find(kinds.begin(), kinds.end(), c->k) == kinds.end()) {
        refuse(c->name + " (" + where(panel, control) + ") cannot be " + action);
        return nullptr;
    }
    if (!c->visible) {
        refuse(c->name + " (" + where(panel, control) + ") is hidden");
        return nullptr;
    }
    if (c->dimmed) {
        refuse(c->name + " (" + where(panel, control) + ") is dimmed");
        return nullptr;
    }
    reason.clear();
    return c;
}

// The sign is tested before the cast, which would turn -1 into a huge count. With 3 entries, 0 to
// 2 pass and 3 is refused; an empty list refuses every index.
bool entry_in_range(const ui::control_state &c, int index, std::size_t count)
{
    if (index >= 0 && static_cast<std::size_t>(index) < count)
        return true;
    return refuse(c.name + ": no entry " + std::to_string(index) + " (it has " + std::to_string(count) + ")");
}

}  // namespace

// Call the setters after this, since hooks and settings fall back to their defaults; only the
// instance key is carried over.
void begin()
{
    ui::ensure_application();
    ui::seam_state &s = seam();
    // s refers to the shared state, so the key has to be copied out before the assignment
    // overwrites it.
    const std::string key = s.instance_key;
    s = ui::seam_state{};
    s.instance_key = key;
    s.active = true;
    reason.clear();
}

// The records go with the state, so read events() and messages() before calling this.
void end()
{
    ui::discard_all_panels();
    ui::clear_registry();
    ui::seam_state &s = seam();
    const std::string key = s.instance_key;
    s = ui::seam_state{};
    s.instance_key = key;
    reason.clear();
}

// ---- acting as the user ----

bool press(int panel, int control)
{
    ui::control_state *c = reachable(panel, control, {kind::command}, "pressed");
    if (!c)
        return false;
    ui::user_commit(*c);
    return true;
}

bool click(int panel, int control)
{
    ui::control_state *c =
        reachable(panel, control, {kind::command, kind::toggle, kind::picturebutton}, "clicked");
    if (!c)
        return false;
    // A picture button commits like a command unless it is a toggle button; what remains flips,
    // any nonzero state going to 0.
    if (c->k == kind::command || (c->k == kind::picturebutton && !c->toggle_button))
        ui::user_commit(*c);
    else
        ui::user_set_on(*c, c->on ? 0 : 1);
    return true;
}

bool enter_number(int panel, int control, double value)
{
    ui::control_state *c = reachable(panel, control, {kind::numeric}, "typed into");
    if (!c)
        return false;
    if (c->indicator) {
        refuse(c->name + " (" + where(panel, control) + ") is an indicator");
        return false;
    }
    ui::user_set_number(*c, value);
    return true;
}

bool enter_text(int panel, int control, const std::string &text)
{
    ui::control_state *c = reachable(panel, control, {kind::string}, "typed into");
    if (!c)
        return false;
    ui::user_set_text(*c, text);
    return true;
}

bool choose(int panel, int control, int index)
{
    ui::control_state *c = reachable(panel, control, {kind::ring, kind::listbox}, "chosen from");
    if (!c || !entry_in_range(*c, index, c->items.size()))
        return false;
    ui::user_choose_index(*c, index);
    return true;
}

bool drag_slider(int panel, int control, const std::vector<int> &positions)
{
    ui::control_state *c = reachable(panel, control, {kind::slider}, "dragged");
    if (!c)
        return false;
    // Every position is checked before one is applied, so a refusal leaves the slider as it was:
    // with 5 entries, {1, 7} changes nothing.
    for (int p : positions)
        if (!entry_in_range(*c, p, c->items.size()))
            return false;
    ui::user_slider_positions(*c, positions);
    return true;
}

bool choose_tree_item(int panel, int control, int item)
{
    ui::control_state *c = reachable(panel, control, {kind::tree}, "chosen from");
    if (!c || !entry_in_range(*c, item, c->tree.size()))
        return false;
    ui::user_choose_tree_item(*c, item);
    return true;
}

bool edit_cell(int panel, int control, Point cell, double value)
{
    ui::control_state *c = reachable(panel, control, {kind::table}, "edited");
    if (!c)
        return false;
    // Cells count from 1, with x as the column: x 2, y 3 is cells[2][1]. The row is checked before
    // its length is read, as each row has its own.
    const int row = cell.y - 1, column = cell.x - 1;
    if (row < 0 || row >= static_cast<int>(c->cells.size()) || column < 0 ||
        column >= static_cast<int>(c->cells[row].size()))
        return refuse(c->name + ": no cell at column " + std::to_string(cell.x) + ", row " + std::to_string(cell.y));
    ui::user_edit_cell(*c, row, column, value);
    return true;
}

bool choose_menu_item(int panel, int item_id)
{
    ui::panel_state *p = reachable_panel(panel);
    if (!p)
        return false;
    for (const auto &m : p->menu_items)
        if (m.id == item_id) {
            // An item without an action counts as enabled.
            if (m.action && !m.action->isEnabled())
                return refuse("menu item " + m.name + " is dimmed");
            reason.clear();
            ui::dispatch_menu(*p, m);
            return true;
        }
    return refuse("panel " + p->name + " has no menu item " + std::to_string(item_id));
}

bool close_panel(int panel)
{
    ui::panel_state *p = reachable_panel(panel);
    if (!p)
        return false;
    // True means that the close event was sent, not that the panel is gone.
    reason.clear();
    ui::dispatch_panel(*p, EVENT_CLOSE);
    return true;
}

// Negative seconds count as 0, which still fires timers already due. From time 0, a timer of
// interval 0.4 first due at 0.4 ticks at 0.4 and 0.8 in advance(1.0); its next tick, at 1.2,
// waits.
void advance(double seconds)
{
    const double target = seam().now + std::max(0.0, seconds);
    while (true) {
        // The earliest due tick among every enabled timer of every panel.
        ui::control_state *next = nullptr;
        // Searched afresh for each tick, because a callback may add, stop or discard timers. Of
        // timers due at the same time, the first found goes first.
        for (int h : ui::panel_handles())
            for (auto &[id, c] : ui::find_panel(h)->controls)
                if (c->k == kind::timer && c->enabled && c->due <= target && (!next || c->due < next->due))
                    next = c.get();
        if (!next)
            break;
        // An overdue timer must not turn the clock back.
        seam().now = std::max(seam().now, next->due);
        // Set before the tick, so that a change the callback makes to the timer is not
        // overwritten. Without the lower bound, a timer of interval 0 would stay due and the loop
        // would never end.
        next->due = seam().now + std::max(next->interval, 1e-6);
        ui::timer_tick(*next);
    }
    seam().now = target;
}

double now() { return seam().now; }

const std::string &why() { return reason; }

// ---- reading back ----

const panel_state &panel(int handle)
{
    // Reading back asks only that the panel exists, so hidden and covered ones can be read too; a
    // wrong handle throws and leaves why() alone.
    const ui::panel_state *p = ui::find_panel(handle);
    if (!p)
        throw std::out_of_range("no panel " + std::to_string(handle));
    return *p;
}

const control_state &control(int panel, int control)
{
    const ui::control_state *c = ui::find_control(panel, control);
    if (!c)
        throw std::out_of_range("no " + where(panel, control));
    return *c;
}

const graph_model &graph(int panel, int id)
{
    const control_state &c = control(panel, id);
    if (!c.graph)
        throw std::out_of_range(c.name + " is no graph");
    return *c.graph;
}

int control_id(int panel, const std::string &name)
{
    // Qualified because the parameter hides the function of the same name. An unknown name gives
    // 0, an unknown panel throws.
    for (const auto &[id, c] : uitest::panel(panel).controls)
        if (c->name == name)
            return id;
    return 0;
}

std::vector<int> control_ids(int panel)
{
    std::vector<int> ids;
    for (const auto &[id, c] : uitest::panel(panel).controls)
        ids.push_back(id);
    return ids;
}

std::vector<int> panels() { return ui::panel_handles(); }
std::vector<int> popups() { return ui::popups(); }
bool shown(int panel) { return uitest::panel(panel).shown; }
std::string last_load_error() { return ui::last_error(); }

const std::vector<event_record> &events() { return seam().events; }
const std::vector<message_record> &messages() { return seam().messages; }
const std::vector<double> &delays() { return seam().delays; }
// The start value 0.0 keeps the sum a double; with 0, delays of 0.5 and 0.5 would add up to 0.
double total_delay() { return std::accumulate(seam().delays.begin(), seam().delays.end(), 0.0); }
const std::vector<int> &wait_cursor_calls() { return seam().wait_cursor_calls; }
int quit_requests() { return seam().quit_requests; }
int activations() { return seam().activations; }

// The counts of quit requests and activations stay, as do the clock and the settings.
void clear_records()
{
    seam().events.clear();
    seam().messages.clear();
    seam().delays.clear();
    seam().wait_cursor_calls.clear();
}

// ---- settings ----

void set_screen(int width, int height)
{
    seam().screen_width = width;
    seam().screen_height = height;
}

void set_delay_sleeps(bool sleeps) { seam().delay_sleeps = sleeps; }
void set_real_timers(bool real) { seam().real_timers = real; }
void set_record_events(bool on) { seam().record_events = on; }
void set_run_hook(std::function<void()> hook) { seam().run_hook = std::move(hook); }
void set_pause_hook(std::function<void(double)> hook) { seam().pause_hook = std::move(hook); }
void set_instance_key(const std::string &key) { seam().instance_key = key; }
void release_instance() { ui::release_instance(); }

}  // namespace vx46r::uitest
