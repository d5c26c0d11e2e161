// Panels from the resource file: loading, the binding of callbacks by name, the one
// path of user actions and the events they raise. The control kinds and their
// widgets are in ui_kinds.cpp.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "c_numbers.h"
#include "ui_internal.h"
#include "uir_parse.h"

namespace vx46r::ui {

namespace {

// Loads panels from a parsed resource file, keeps them by integer handle, and turns user actions
// into callback calls. Callbacks and the expected elements must be registered before load_panel
// runs, since it compares the file with the build and binds every name before it creates a window.
// A user action changes the control's state first, then syncs its widget, then dispatches, and
// dispatching records the event for the test seam before calling the callback. The registry, the
// document cache and the panel map live in one function-local runtime; the popup stack beside it
// decides which panel takes input. Discarding unlists a panel at once but frees it later.
struct runtime {
    // Owns each loaded panel. The states sit on the heap, so the references held by windows and
    // menu handlers stay valid while the map changes.
    std::map<int, std::unique_ptr<panel_state>> panels;
    // Starts at 1 because top_popup uses 0 for no popup. Discarding does not give a number back,
    // so a stale handle finds nothing instead of a newer panel.
    int next_handle = 1;
    std::map<std::string, callback_entry> registry;
    std::vector<expected_element> expected;
    std::string last_error;
    // Parsed files, reused while the file is unchanged (three panels, one reading).
    struct cached { qint64 stamp = 0; std::shared_ptr<uir::document> doc; };
    // Keyed by the resolved path. The shared pointer lets a load go on using its document even if
    // the cache entry is replaced.
    std::map<std::string, cached> documents;
};

// Built on first use, so a registration made during static initialisation already finds it.
runtime &rt()
{
    static runtime r;
    return r;
}

// The close box asks the panel's callback; the panel stays until the program removes it.
class panel_window : public QWidget {
public:
    // Keeps a reference, so the panel state has to outlive the window; discard_panel frees the
    // state only from the window's destroyed signal.
    explicit panel_window(panel_state &p) : panel_(p) {}

protected:
    // The event is refused before the callback runs, so Qt does not hide the window whatever the
    // callback does. While another panel is the top popup, the close box does nothing.
    void closeEvent(QCloseEvent *e) override
    {
        e->ignore();
        if (panel_takes_input(panel_))
            dispatch_panel(panel_, EVENT_CLOSE);
    }

private:
    panel_state &panel_;
};

// Throws parse_error for a missing file, which load_panel turns into status -1.
std::shared_ptr<uir::document> read_document(const std::string &path)
{
    QFileInfo fi(qs(path));
    if (!fi.exists())
        throw uir::parse_error(path + ": no such file");
    // Mixes time and size so that a change in either one alone gives a different stamp: time 1000
    // with size 24 gives 1008, with size 25 it gives 1009.
    qint64 stamp = fi.lastModified().toMSecsSinceEpoch() ^ fi.size();
    auto &cache = rt().documents[path];
    if (!cache.doc || cache.stamp != stamp) {
        // Parsing comes before the stamp is stored. If it throws, the entry keeps its old stamp
        // and the next load tries the file again.
        cache.doc = std::make_shared<uir::document>(uir::parse_file(path));
        cache.stamp = stamp;
    }
    return cache.doc;
}

// Hands the status back so that a caller can report and return in one statement: -1 for an
// unreadable file, -2 for a wrong or missing panel, -3 for a callback that cannot be bound.
int fail_load(int status, const std::string &what)
{
    set_last_error(what);
    std::cerr << "LoadPanel: " << what << std::endl;
    return status;
}

// Computes only the axes asked for, but always moves the window, so it also applies coordinates
// that were given explicitly. On a screen 1080 high starting at 0, a window 600 high gets top 240;
// one taller than the screen gets the screen's top edge, not a negative offset.
void centre(panel_state &p, bool vertical, bool horizontal)
{
    QRect screen(0, 0, seam().screen_width, seam().screen_height);
    if (!seam().active && QGuiApplication::primaryScreen())
        screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame size counts only once the window is visible; before that the plain window size is
    // used.
    QSize size = p.window->frameSize().isValid() && p.window->isVisible() ? p.window->frameSize() : p.window->size();
    if (vertical)
        p.top = screen.top() + std::max(0, (screen.height() - size.height()) / 2);
    if (horizontal)
        p.left = screen.left() + std::max(0, (screen.width() - size.width()) / 2);
    p.window->move(p.left, p.top);
}

}  // namespace

// ---- registry ----

void add_callbacks(const callback_entry *entries, std::size_t count)
{
    // A later entry with the same name replaces the earlier one.
    for (std::size_t i = 0; i < count; ++i)
        rt().registry[entries[i].name] = entries[i];
}

// Fills only the slot of its own kind. load_panel relies on the empty slots to reject, say, a menu
// callback named by a control.
void add_control_callback(const char *name, CtrlCallbackPtr fn) { rt().registry[name] = {name, fn, nullptr, nullptr}; }
void add_panel_callback(const char *name, PanelCallbackPtr fn) { rt().registry[name] = {name, nullptr, fn, nullptr}; }
void add_menu_callback(const char *name, MenuCallbackPtr fn) { rt().registry[name] = {name, nullptr, nullptr, fn}; }
void expect_elements(const expected_element *entries, std::size_t count)
{
    rt().expected.insert(rt().expected.end(), entries, entries + count);
}

void clear_registry()
{
    // Panels already loaded keep working, because they hold copies of the function pointers and
    // not registry entries.
    rt().registry.clear();
    rt().expected.clear();
}

// ---- runtime ----

void ensure_application()
{
    if (QApplication::instance())
        return;
    // QApplication keeps referring to argc and argv for as long as it lives, so these must be
    // static and not locals.
    static int argc = 1;
    static char name[] = "VX46R";
    static char *argv[] = {name, nullptr};
    auto *app = new QApplication(argc, argv);
    // Hiding or discarding the last panel must not end the event loop; the program decides when to
    // stop.
    app->setQuitOnLastWindowClosed(false);
    QPalette pal = QApplication::palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, Dimmed_Text_Colour);
    QApplication::setPalette(pal);
}

// Undoes the sRGB curve for each channel before weighting, since the stored components are not
// proportional to light. A component of 0.5 becomes about 0.214. The result runs from 0 for black
// to 1 for white.
double relative_luminance(const QColor &c)
{
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// The order of the arguments does not matter: the lighter colour is put on top. Equal colours give
// 1, black and white give 1.05 / 0.05 = 21.
double contrast_ratio(const QColor &a, const QColor &b)
{
    const double la = relative_luminance(a), lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

panel_state *find_panel(int handle)
{
    auto it = rt().panels.find(handle);
    return it == rt().panels.end() ? nullptr : it->second.get();
}

// Null when either the panel or the control is unknown, so a caller can use it to test whether a
// control still exists after a callback.
control_state *find_control(int panel, int control)
{
    panel_state *p = find_panel(panel);
    if (!p)
        return nullptr;
    auto it = p->controls.find(control);
    return it == p->controls.end() ? nullptr : it->second.get();
}

// Relative paths are taken from the program's own folder, not the current directory, which is why
// the application object has to exist first. Backslashes become slashes before the test for an
// absolute path.
std::string resolve_path(const std::string &path)
{
    QString p = qs(path);
    p.replace('\\', '/');
    if (QDir::isAbsolutePath(p))
        return p.toStdString();
    ensure_application();
    return QDir(QCoreApplication::applicationDirPath()).filePath(p).toStdString();
}

std::string last_error() { return rt().last_error; }
void set_last_error(const std::string &what) { rt().last_error = what; }

seam_state &seam()
{
    static seam_state s;
    return s;
}

// With no popup every panel takes input; otherwise only the top one does. If handle 3 is on top,
// panel 1 is blocked, and so is a popup lower in the stack.
bool panel_takes_input(const panel_state &p)
{
    int top = top_popup();
    return top == 0 || top == p.handle;
}

// ---- dispatch ----

namespace {
void record(int panel, int control, int event, int d1, int d2, const std::string &cb)
{
    if (seam().active && seam().record_events)
        seam().events.push_back({panel, control, event, d1, d2, cb});
}
}  // namespace

// Records before calling, so events raised inside the callback follow this one in the list.
// Nothing touches the control after the call, because the callback may have discarded its panel;
// callers should likewise dispatch last.
void dispatch_control(control_state &c, int event, int data1, int data2)
{
    int handle = c.panel->handle;
    record(handle, c.id, event, data1, data2, c.callback_name);
    if (c.callback)
        c.callback(handle, c.id, event, nullptr, data1, data2);
}

void dispatch_panel(panel_state &p, int event)
{
    // Control id 0 in a record stands for the panel itself.
    record(p.handle, 0, event, 0, 0, p.callback_name);
    if (p.callback)
        p.callback(p.handle, event, nullptr, 0, 0);
}

// Recorded as a commit under the item's name, not its callback's name. The callback gets the menu
// bar's id and the item's id, with the panel handle last.
void dispatch_menu(panel_state &p, const menu_entry &item)
{
    record(p.handle, item.id, EVENT_COMMIT, 0, 0, item.name);
    if (item.callback)
        item.callback(p.menubar_id, item.id, nullptr, p.handle);
}

void user_commit(control_state &c) { dispatch_control(c, EVENT_COMMIT, 0, 0); }

namespace {
// What a user typed, taken at the precision shown, so that the value stored and sent
// is the one the box reads; a text left as it was is no entry, and a value the
// program wrote stays as it was written.
bool takes_typed(control_state &c, double &held, double typed)
{
    typed = shown_number(c, typed);
    // Compares what the box would read, not the numbers. With two decimals shown and 1.23456 held,
    // typing 1.23 keeps 1.23456 and raises no event, while typing 1.24 stores 1.24.
    if (shown_text(c, typed) == shown_text(c, held)) {
        sync_widget(c);
        return false;
    }
    held = typed;
    return true;
}
}  // namespace

void user_set_number(control_state &c, double v)
{
    // As the widget does: a value beyond the control's range at the precision shown is
    // not reported, and the control shows the value it had.
    if (std::isfinite(v))
        v = shown_number(c, v);
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (!(v >= c.min && v <= c.max)) {
        sync_widget(c);
        return;
    }
    // On false the widget has already been synced, so returning here is enough and no commit is
    // raised.
    if (!takes_typed(c, c.number, v))
        return;
    sync_widget(c);
    dispatch_control(c, EVENT_COMMIT, 0, 0);
}

void user_step_number(control_state &c, int steps)
{
    // A value held beyond the range (a read-out one) is shown at the range's end, and
    // steps from there; the end itself steps nowhere further.
    const double from = std::clamp(c.number, c.min, c.max);
    const double v = std::clamp(stepped_number(from, c.incr, steps), c.min, c.max);
    // Nothing is stored or reported when the step goes nowhere. With a range of 0 to 10 and 12
    // held, stepping up starts from 10, is clamped to 10, and leaves 12 in place.
    if (v == from) {
        sync_widget(c);
        return;
    }
    // A step the box can show is taken at the precision shown, as typed text is. A finer
    // one (a coefficient's code step at eight decimals) keeps the value it steps to, so
    // each press moves the held value by exactly one increment, whatever the box shows.
    if (shown_number(c, c.incr) == c.incr) {
        user_set_number(c, v);
        return;
    }
    // Bypasses user_set_number, whose rounding and text comparison would swallow a step too fine
    // to show.
    c.number = v;
    sync_widget(c);
    dispatch_control(c, EVENT_COMMIT, 0, 0);
}

// Commits even when the text is the same as before, unlike the numeric entries.
void user_set_text(control_state &c, const std::string &t)
{
    c.text = t;
    sync_widget(c);
    dispatch_control(c, EVENT_COMMIT, 0, 0);
}

void user_set_on(control_state &c, int on)
{
    c.on = on ? 1 : 0;
    sync_widget(c);
    dispatch_control(c, EVENT_COMMIT, 0, 0);
}

void user_choose_index(control_state &c, int index)
{
    // An index outside the list is dropped without an event or a sync.
    if (index < 0 || index >= static_cast<int>(c.items.size()))
        return;
    c.index = index;
    // The number follows the chosen item's value, so index and number have to be set together
    // before the dispatch.
    c.number = c.items[index].value;
    sync_widget(c);
    dispatch_control(c, EVENT_COMMIT, 0, 0);
}

void user_slider_positions(control_state &slider, const std::vector<int> &positions)
{
    // A callback may discard the panel mid-drag: look the slider up again each time.
    const int panel = slider.panel->handle, id = slider.id;
    for (int pos : positions) {
        control_state *c = find_control(panel, id);
        if (!c)
            return;
        // A bad position is skipped and the drag goes on. With three items, positions 0, 5, 2
        // raise two value changes and then one commit.
        if (pos < 0 || pos >= static_cast<int>(c->items.size()))
            continue;
        c->index = pos;
        c->number = c->items[pos].value;
        sync_widget(*c);
        dispatch_control(*c, EVENT_VAL_CHANGED, 0, 0);
    }
    // The closing commit comes even if no position was usable, but not if the panel has gone.
    if (control_state *c = find_control(panel, id))
        dispatch_control(*c, EVENT_COMMIT, 0, 0);
}

void user_choose_tree_item(control_state &c, int item)
{
    if (item < 0 || item >= static_cast<int>(c.tree.size()))
        return;
    c.active = item;
    sync_widget(c);
    // The second data value carries the item's zero-based index.
    dispatch_control(c, EVENT_COMMIT, 0, item);
}

void user_edit_cell(control_state &c, int row, int column, double v)
{
    // The row is checked before its size is read, and each row's own length limits the column, so
    // rows may differ in length.
    if (row < 0 || row >= static_cast<int>(c.cells.size()) || column < 0 ||
        column >= static_cast<int>(c.cells[row].size()))
        return;
    if (!takes_typed(c, c.cells[row][column], v))
        return;
    sync_widget(c);
    // Cells are reported counting from 1: the cell stored at row 0, column 2 goes out as 1, 3.
    dispatch_control(c, EVENT_COMMIT, row + 1, column + 1);
}

void timer_tick(control_state &c)
{
    // A tick that arrives while the timer is disabled is dropped.
    if (c.enabled)
        dispatch_control(c, EVENT_TIMER_TICK, 0, 0);
}

// Seconds, either from the seam's virtual time or from a steady clock that changes to the system
// time do not move. Due times are only comparable with this clock.
double timer_clock()
{
    if (seam().active && !seam().real_timers)
        return seam().now;
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void timer_schedule(control_state &c)
{
    if (!c.qtimer)
        return;
    // Stopped first, so that a disabled timer or one under virtual time is left with no pending
    // shot.
    c.qtimer->stop();
    // Under the test seam time is virtual, unless a test asks for the real clock: ticks
    // come from advancing it.
    if (!c.enabled || (seam().active && !seam().real_timers))
        return;
    // An overdue timer waits zero and fires as soon as the event loop runs. Due at 12.5 with the
    // clock at 12.25 gives 250 ms.
    double wait = std::max(0.0, c.due - timer_clock());
    c.qtimer->start(static_cast<int>(std::lround(wait * 1000)));
}

void timer_restart(control_state &c)
{
    c.due = timer_clock() + c.interval;
    timer_schedule(c);
}

void timer_set_enabled(control_state &c, bool on)
{
    // Enabled again after its due time passed: the next tick is one interval away.
    if (on && !c.enabled && c.due <= timer_clock())
        c.due = timer_clock() + c.interval;
    c.enabled = on;
    timer_schedule(c);
}

// Halts only the Qt timer; the enabled flag and the due time stay, so timer_schedule can resume
// from them.
void timer_stop(control_state &c)
{
    if (c.qtimer)
        c.qtimer->stop();
}

// ---- panels ----

namespace {
// Handles from bottom to top; the last one is the popup that takes input.
std::vector<int> &popup_stack()
{
    static std::vector<int> s;
    return s;
}
}  // namespace

int top_popup() { return popup_stack().empty() ? 0 : popup_stack().back(); }

void push_popup(int handle)
{
    auto &s = popup_stack();
    // Removing the handle first keeps it listed once and moves it to the top: pushing 2 onto 2, 5
    // gives 5, 2.
    s.erase(std::remove(s.begin(), s.end(), handle), s.end());
    s.push_back(handle);
}

// Returns the handle that was on top, even when all are removed, or 0 when there was none.
int pop_popup(bool all)
{
    auto &s = popup_stack();
    if (s.empty())
        return 0;
    int h = s.back();
    if (all)
        s.clear();
    else
        s.pop_back();
    return h;
}

void forget_popup(int handle)
{
    auto &s = popup_stack();
    s.erase(std::remove(s.begin(), s.end(), handle), s.end());
}

std::vector<int> popups() { return popup_stack(); }

namespace {

std::string kind_words(const std::string &kind)
{
    return kind == "menubar" ? "menu bar" : kind == "item" ? "menu item" : kind;
}

std::string element_words(const std::string &kind, const std::string &name, const std::string &instance_of,
                          int instance)
{
    // These words are also the lookup key for matching the file with the build, so both sides must
    // build them here. Non-menu kinds all read as "control", which lets a control whose kind
    // changed still be found and reported as such. Instances count from 0 but are worded from 1.
    const bool menu_part = kind == "menubar" || kind == "menu" || kind == "item";
    std::string words = (menu_part ? kind_words(kind) : "control") + " " + name;
    if (!instance_of.empty())
        words += " of " + instance_of + " " + std::to_string(instance + 1);
    return words;
}

// Exact, so a value that differs from the build's in its last digits never reads as it.
using text::exact_text;

// "" when the file's control holds what the build's did; else what differs, first found.
// Labels are free: a translated file loads.
std::string held_drift(const expected_element &e, const uir::control &c)
{
    const std::vector<uir::held_part> in_file = uir::held_parts(c);
    for (std::size_t k = 0; k < e.part_count; ++k) {
        const expected_part &built = e.parts[k];
        const std::string part = built.part;
        // A part the file lacks altogether is treated as having count 0, so it is reported as a
        // difference and not passed over.
        uir::held_part found{part, 0, {}, {}};
        for (const uir::held_part &f : in_file)
            if (f.part == part)
                found = f;
        const std::string built_count =
            "the program was built with " + std::to_string(built.count) + " " + part + "s";
        // Numbered parts are compared by membership in both directions, missing ones first. The
        // binary searches need both lists in ascending order.
        if (uir::numbered(part)) {
            const double *end = built.values + built.count;
            for (const double *n = built.values; n != end; ++n)
                if (!std::binary_search(found.values.begin(), found.values.end(), *n))
                    return " lacks " + part + " " + exact_text(*n) + " (" + built_count + ")";
            for (double n : found.values)
                if (!std::binary_search(built.values, end, n))
                    return " has " + part + " " + exact_text(n) + " (" + built_count + ")";
            continue;
        }
        // The first item whose value moved, which a deleted one shows in a long slider.
        std::string moved;
        // Other parts are compared position by position over the shared length; without built
        // values only the counts are compared.
        if (built.values)
            for (std::size_t i = 0; i < std::min(found.count, built.count) && moved.empty(); ++i)
                if (found.values[i] != built.values[i])
                    moved = part + " " + std::to_string(i) + " \"" + found.labels[i] + "\" has value " +
                            exact_text(found.values[i]) + " (the program was built with " +
                            exact_text(built.values[i]) + ")";
        // A count difference is reported ahead of a moved value but names it as a hint. Built with
        // values 1, 2, 3 and now holding 1, 3, the message gives 2 against 3 and points at
        // position 1.
        if (found.count != built.count)
            return " has " + std::to_string(found.count) + " " + part + "s (" + built_count + ")" +
                   (moved.empty() ? "" : "; the first that differs: " + moved);
        if (!moved.empty())
            return ", " + moved;
    }
    return {};
}

// "" when the file's panel at this resource still has every element the program was
// built with, each of the same kind and id and holding what it held; else what
// differs, first found.
std::string drift_from_build(const uir::document &doc, int resource)
{
    const expected_element *panel = nullptr;
    for (const expected_element &e : rt().expected)
        if (std::string(e.kind) == "panel" && e.id == resource)
            panel = &e;
    // A resource with no expected panel is not checked, so a program that registers no
    // expectations can load any file.
    if (!panel)
        return {};
    const uir::panel *src = doc.find_panel(resource);
    if (!src) {
        // Looks for the panel by name, to tell one whose resource number changed from one that is
        // gone.
        for (const uir::panel &other : doc.panels)
            if (other.name == panel->panel)
                return "panel " + other.name + " has resource " + std::to_string(other.resource) +
                       ", the program was built with " + std::to_string(resource);
        return "no panel " + std::string(panel->panel) + " (resource " + std::to_string(resource) + ")";
    }
    if (src->name != panel->panel)
        return "panel resource " + std::to_string(resource) + " is " + src->name + ", the program was built with " +
               panel->panel;

    struct found { std::string kind; int id; const uir::control *control; };
    std::map<std::string, found> in_file;
    auto add = [&](const std::string &kind, const std::string &name, const std::string &instance_of, int instance,
                   int id, const uir::control *control) {
        in_file[element_words(kind, name, instance_of, instance)] = {kind, id, control};
    };
    for (const uir::control &c : src->controls)
        add(c.kind, c.name, c.template_name, c.instance_index, c.id, &c);
    if (src->menubar) {
        add("menubar", src->menubar->name, "", -1, src->menubar->id, nullptr);
        for (const uir::menu &m : src->menubar->menus) {
            add("menu", m.name, "", -1, m.id, nullptr);
            // Unnamed items have nothing to be matched by and are left out.
            for (const uir::menu_item &it : m.items)
                if (!it.name.empty())
                    add("item", it.name, "", -1, it.id, nullptr);
        }
    }
    const std::string where = "panel " + src->name;
    // Walks the build's elements only, so additional elements in the file are accepted.
    for (const expected_element &e : rt().expected) {
        if (e.panel != src->name || std::string(e.kind) == "panel")
            continue;
        const std::string words = element_words(e.kind, e.name, e.instance_of, e.instance);
        const std::string built = "the program was built with " + kind_words(e.kind) + " id " + std::to_string(e.id);
        auto it = in_file.find(words);
        if (it == in_file.end())
            return where + " lacks " + words + " (" + built + ")";
        if (it->second.kind != e.kind)
            return where + ", " + words + " is a " + it->second.kind + " (" + built + ")";
        if (it->second.id != e.id)
            return where + ", " + words + " has id " + std::to_string(it->second.id) + " (" + built + ")";
        // Menu parts were stored without a control pointer, so only controls have their contents
        // compared.
        if (it->second.control)
            if (const std::string held = held_drift(e, *it->second.control); !held.empty())
                return where + ", " + words + held;
    }
    return {};
}

}  // namespace

int load_panel(const std::string &file, int resource)
{
    ensure_application();
    const std::string path = resolve_path(file);
    std::shared_ptr<uir::document> doc;
    try {
        doc = read_document(path);
    } catch (const uir::parse_error &e) {
        return fail_load(-1, e.what());
    }
    if (const std::string drift = drift_from_build(*doc, resource); !drift.empty())
        return fail_load(-2, path + ": " + drift);
    const uir::panel *src = doc->find_panel(resource);
    // Still needed after the drift check, which accepts a resource it has no expectations for.
    if (!src)
        return fail_load(-2, path + ": no panel with resource " + std::to_string(resource));

    // Bind every callback first: a name the program lacks fails the whole load.
    auto lookup = [&](const std::string &name, const std::string &where) -> const callback_entry * {
        // Reports the failure itself, so callers only return -3 when they get null.
        auto it = rt().registry.find(name);
        if (it == rt().registry.end()) {
            fail_load(-3, path + ": unknown callback " + name + " (" + where + ")");
            return nullptr;
        }
        return &it->second;
    };
    auto p = std::make_unique<panel_state>();
    p->resource = resource;
    p->name = src->name;
    p->file = path;
    p->callback_name = src->attrs.text("callback");
    if (!p->callback_name.empty()) {
        const callback_entry *e = lookup(p->callback_name, "panel " + src->name);
        if (!e)
            return -3;
        if (!e->panel)
            return fail_load(-3, path + ": " + p->callback_name + " is no panel callback (panel " + src->name + ")");
        p->callback = e->panel;
    }
    // One entry per control in file order, null where no callback is named, because the creation
    // loop below picks them by index.
    std::vector<CtrlCallbackPtr> control_callbacks;
    for (const auto &c : src->controls) {
        std::string cb = c.attrs.text("callback");
        CtrlCallbackPtr fn = nullptr;
        if (!cb.empty()) {
            std::string where = "panel " + src->name + ", control " + c.name;
            const callback_entry *e = lookup(cb, where);
            if (!e)
                return -3;
            if (!e->control)
                return fail_load(-3, path + ": " + cb + " is no control callback (" + where + ")");
            fn = e->control;
        }
        control_callbacks.push_back(fn);
    }
    if (src->menubar)
        for (const auto &m : src->menubar->menus)
            for (const auto &it : m.items) {
                if (it.separator || it.callback.empty())
                    continue;
                std::string where = "panel " + src->name + ", menu item " + it.name;
                const callback_entry *e = lookup(it.callback, where);
                if (!e)
                    return -3;
                if (!e->menu)
                    return fail_load(-3, path + ": " + it.callback + " is no menu callback (" + where + ")");
            }

    // Taken only after all names are bound, so a load that fails those checks uses up no handle
    // and creates no window.
    p->handle = rt().next_handle++;
    // Refers to the heap object, so it stays valid when the owning pointer moves into the map at
    // the end.
    panel_state &ps = *p;
    auto *window = new panel_window(ps);
    ps.window = window;
    window->setWindowTitle(qs(src->attrs.text("title", src->name)));
    if (src->attrs.has("color")) {
        QPalette pal = window->palette();
        pal.setColor(QPalette::Window, colour_of(src->attrs.integer("color")));
        window->setPalette(pal);
        window->setAutoFillBackground(true);
    }
    int menu_height = 0;
    if (src->menubar) {
        ps.menubar = new QMenuBar(window);
        ps.menubar_id = src->menubar->id;
        ps.menubar_name = src->menubar->name;
        for (const auto &m : src->menubar->menus) {
            QMenu *menu = ps.menubar->addMenu(qs(m.label));
            for (const auto &it : m.items) {
                if (it.separator) {
                    menu->addSeparator();
                    continue;
                }
                menu_entry me;
                me.id = it.id;
                me.name = it.name;
                // The lookup cannot fail here, since the loop above has already checked each named
                // callback.
                me.callback = it.callback.empty() ? nullptr : rt().registry.at(it.callback).menu;
                me.action = menu->addAction(qs(it.label));
                me.action->setEnabled(!it.dimmed);
                ps.menu_items.push_back(me);
            }
        }
        // Connected in a second pass and by index, because the vector may move its entries while
        // it is still growing.
        for (size_t i = 0; i < ps.menu_items.size(); ++i) {
            panel_state *pp = &ps;
            QObject::connect(ps.menu_items[i].action, &QAction::triggered, [pp, i]() {
                if (panel_takes_input(*pp))
                    dispatch_menu(*pp, pp->menu_items[i]);
            });
        }
        menu_height = ps.menubar->sizeHint().height();
    }
    ps.width = src->attrs.integer("width");
    ps.height = src->attrs.integer("height");
    ps.canvas = new QWidget(window);
    ps.canvas->setGeometry(0, menu_height, ps.width, ps.height);
    if (ps.menubar)
        ps.menubar->setGeometry(0, 0, ps.width, menu_height);
    // The menu bar adds to the file's height: a 400 high panel with a 22 high bar gives a 422 high
    // window, with the canvas starting at 22.
    window->setFixedSize(ps.width, ps.height + menu_height);

    for (size_t i = 0; i < src->controls.size(); ++i) {
        const uir::control &sc = src->controls[i];
        auto c = make_control(sc, ps);
        c->callback = control_callbacks[i];
        c->widget = make_widget(*c, sc, ps.canvas);
        // Taken before the move below, which leaves the owning pointer empty.
        control_state &cs = *c;
        ps.controls[cs.id] = std::move(c);
        if (cs.widget) {
            // The widget gets its initial value before its signals are connected, so loading does
            // not raise user events.
            sync_widget(cs);
            connect_user_signals(cs);
        }
        if (cs.k == kind::timer)
            timer_restart(cs);
    }
    const int auto_centre = VAL_AUTO_CENTER;
    // A coordinate missing from the file means centred on that axis.
    int top = src->attrs.integer("top", auto_centre), left = src->attrs.integer("left", auto_centre);
    ps.top = top;
    ps.left = left;
    centre(ps, top == auto_centre, left == auto_centre);
    int handle = ps.handle;
    // From here on the handle can be found by find_panel.
    rt().panels[handle] = std::move(p);
    return handle;
}

// Returns -1 for an unknown handle, so a second discard of the same panel does nothing.
int discard_panel(int handle)
{
    auto it = rt().panels.find(handle);
    if (it == rt().panels.end())
        return -1;
    panel_state &p = *it->second;
    // Otherwise a discarded popup would stay on top and block input to all other panels.
    forget_popup(handle);
    for (auto &[id, c] : p.controls) {
        (void)id;
        release_widget(*c);
    }
    // The menu handlers hold a raw pointer to the panel, so they are cut off before its state can
    // go.
    for (auto &m : p.menu_items)
        QObject::disconnect(m.action, nullptr, nullptr, nullptr);
    p.window->hide();
    // The panel may be discarded from one of its own callbacks: the widgets go later,
    // and the model they draw from goes with them, not before.
    panel_state *model = it->second.release();
    rt().panels.erase(it);
    QObject::connect(model->window, &QObject::destroyed, [model]() { delete model; });
    model->window->deleteLater();
    return 0;
}

void discard_all_panels()
{
    // The handles are copied first because discard_panel erases from the map being walked.
    std::vector<int> handles;
    for (const auto &[h, p] : rt().panels)
        handles.push_back(h);
    for (int h : handles)
        discard_panel(h);
    popup_stack().clear();
    // Carries out the deferred deletions now, since no event loop may run afterwards to do it.
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A snapshot in ascending handle order, which stays usable while panels are discarded.
std::vector<int> panel_handles()
{
    std::vector<int> out;
    for (const auto &[h, p] : rt().panels)
        out.push_back(h);
    return out;
}

// Each axis is handled separately: a given coordinate is stored, an automatic one is computed by
// centre, which then moves the window.
void place_panel(panel_state &p, int top, int left)
{
    if (top != VAL_AUTO_CENTER)
        p.top = top;
    if (left != VAL_AUTO_CENTER)
        p.left = left;
    centre(p, top == VAL_AUTO_CENTER, left == VAL_AUTO_CENTER);
}

void bring_to_front()
{
    seam().activations++;
    // Runs in ascending handle order, so the shown panel with the highest handle is raised last.
    // Panels not shown are left hidden.
    for (const auto &[h, p] : rt().panels) {
        (void)h;
        if (!p->shown)
            continue;
        // Clears only the minimised flag and keeps the other window states, such as maximised.
        p->window->setWindowState((p->window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        p->window->show();
        raise_window(p->window);
    }
}

void raise_window(QWidget *w)
{
    // The headless platform has no stacking order to change.
    if (QGuiApplication::platformName() == "offscreen")
        return;
    w->raise();
    w->activateWindow();
}

}  // namespace vx46r::ui
