// The operations of userint.h over the panel model of ui_core.cpp. Every write from
// the program changes the model and redraws the widget with its signals blocked, so
// none of them raises an event.
#include <QApplication>
#include <QBackingStore>
#include <QCursor>
#include <QEventLoop>
#include <QFileInfo>
#include <QImageReader>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <sys/prctl.h>
#include <thread>

#include "ui_internal.h"
#include "uir_parse.h"

using namespace vx46r::ui;

namespace {

// Counts the message boxes now inside box.exec() in MessagePopup, for modal_depth(). Panels made
// modal by InstallPopup are not counted, nor are messages that are only recorded while the seam is
// active.
int modal_count = 0;
// Qt keeps override cursors on a stack, so this remembers whether ours is on it; SetWaitCursor
// pushes and pops only when the state changes.
bool wait_cursor_on = false;
// Kept apart from running_loop because a run through seam().run_hook has no QEventLoop: the flag
// refuses a second run, the pointer is what QuitUserInterface can end.
bool loop_running = false;
QEventLoop *running_loop = nullptr;

// Text values go into the caller's buffer of 260 bytes.
constexpr std::size_t text_capacity = 260;

// Copies at most 259 bytes and ends them with a zero, so a buffer of text_capacity bytes holds any
// text; a text of 300 bytes arrives as its first 259. The cut counts bytes, not characters.
void copy_text(char *out, const std::string &s)
{
    std::size_t n = std::min(s.size(), text_capacity - 1);
    std::memcpy(out, s.data(), n);
    out[n] = '\0';
}

// The kinds that keep their entries in c.items, the selected one in c.index and its value in
// c.number. A tree keeps c.tree and c.active instead and is left out, so code that passes this
// test may index c.items.
bool has_entries(const control_state &c)
{
    return c.k == kind::ring || c.k == kind::listbox || c.k == kind::slider;
}

// The kinds whose value is c.on, 0 or 1. A picturebutton is one of these and also counts as a
// picture, so it takes both a value and an image file.
bool is_switch(const control_state &c)
{
    return c.k == kind::toggle || c.k == kind::led || c.k == kind::picturebutton;
}

bool is_text(const control_state &c)
{
    return c.k == kind::string || c.k == kind::textmsg || c.k == kind::textbox;
}

bool is_picture(const control_state &c) { return c.k == kind::picture || c.k == kind::picturebutton; }
bool is_numeric(const control_state &c) { return c.k == kind::numeric; }
bool is_timer(const control_state &c) { return c.k == kind::timer; }
bool is_tree(const control_state &c) { return c.k == kind::tree; }
bool is_table(const control_state &c) { return c.k == kind::table; }
bool is_graph(const control_state &c) { return c.k == kind::graph; }

// Entries of rings, lists, sliders and trees, seen alike by the list operations.
bool takes_list_operations(const control_state &c) { return has_entries(c) || c.k == kind::tree; }

int entry_count(const control_state &c)
{
    return static_cast<int>(c.k == kind::tree ? c.tree.size() : c.items.size());
}

// Like entry_label, this does not check i: callers compare it with entry_count first.
double entry_value(const control_state &c, int i) { return c.k == kind::tree ? c.tree[i].value : c.items[i].value; }

const std::string &entry_label(const control_state &c, int i)
{
    return c.k == kind::tree ? c.tree[i].label : c.items[i].label;
}

// The tolerance is relative to b but never below 1e-9: for b = 0.5 it is 1e-9, for b = 1000000 it
// is 0.001. A NaN matches nothing.
bool same_value(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

// Runs `op` on the control when it exists and, given `fits`, is of a kind the
// operation applies to; otherwise returns the failure.
template <typename Op>
int on_control(int panel, int control, bool (*fits)(const control_state &), Op op)
{
    // The panel is looked up first, so a missing panel gives UIE_NO_PANEL and only a missing
    // control on an existing panel gives UIE_NO_CONTROL. The result of op goes back to the caller
    // unchanged.
    if (!find_panel(panel))
        return UIE_NO_PANEL;
    control_state *c = find_control(panel, control);
    if (!c)
        return UIE_NO_CONTROL;
    if (fits && !fits(*c))
        return UIE_WRONG_KIND;
    return op(*c);
}

// For operations that apply to every kind or that test the kind themselves, as set_number and
// select_index do.
template <typename Op>
int on_control(int panel, int control, Op op)
{
    return on_control(panel, control, nullptr, op);
}

template <typename Op>
int on_panel(int panel, Op op)
{
    panel_state *p = find_panel(panel);
    return p ? op(*p) : UIE_NO_PANEL;
}

// A change to a graph is drawn once it succeeded.
template <typename Op>
int change_graph(int panel, int control, Op op)
{
    return on_control(panel, control, is_graph, [&](control_state &c) {
        // Results from 0 up count as success, not just 0, because PlotXY returns the new plot's
        // handle this way. A failed operation leaves the widget undrawn, so op has to check
        // everything before it changes the model.
        const int status = op(*c.graph);
        if (status >= 0)
            sync_widget(c);
        return status;
    });
}

// As change_graph, but without the redraw, for operations that leave the model as it is.
template <typename Op>
int read_graph(int panel, int control, Op op)
{
    return on_control(panel, control, is_graph, [&](control_state &c) { return op(*c.graph); });
}

// Cursors and annotations by their number.
template <typename Map, typename Op>
int on_numbered(Map &m, int number, Op op)
{
    // Looks the number up without creating it: an unknown cursor or annotation is refused, where
    // the map's [] would add an empty one. The cast gives both arms of the conditional the type
    // int.
    auto it = m.find(number);
    return it == m.end() ? static_cast<int>(UIE_OUT_OF_RANGE) : op(it->second);
}

// Reads through the double form of an operation and rounds into the caller's type.
template <typename T, typename Read>
int read_rounded(T *value, Read read)
{
    double v = 0;
    const int status = read(&v);
    // On failure the caller's variable keeps its old value. Halves round away from zero, 2.5 to 3
    // and -2.5 to -3, and going through long long keeps an unsigned value such as 3000000000
    // whole.
    if (status >= 0)
        *value = static_cast<T>(std::llround(v));
    return status;
}

int select_index(control_state &c, int index)
{
    if (!has_entries(c))
        return UIE_WRONG_KIND;
    // An empty list refuses every index, and -1 is refused too, so the program cannot clear a
    // selection through here.
    if (index < 0 || index >= static_cast<int>(c.items.size()))
        return UIE_OUT_OF_RANGE;
    // The index and the value change together because get_number reads c.number and never looks
    // into c.items; setting one alone would make the control report another entry's value.
    c.index = index;
    c.number = c.items[index].value;
    sync_widget(c);
    return 0;
}

// The one place where a number becomes a control's value, for SetCtrlVal as well as ATTR_CTRL_VAL.
// What the number means depends on the kind: the value itself, the value of an entry to select, or
// on and off.
int set_number(control_state &c, double v)
{
    if (c.k == kind::numeric) {
        c.number = v;
    } else if (has_entries(c)) {
        // The value selects an entry and is not stored as it is: with entry values 5, 10 and 10,
        // setting 10 selects index 1, the first match. Without a match the selection stays and the
        // call fails.
        for (std::size_t i = 0; i < c.items.size(); ++i)
            if (same_value(c.items[i].value, v))
                return select_index(c, static_cast<int>(i));
        return UIE_BAD_VALUE;
    } else if (is_switch(c)) {
        c.on = v != 0 ? 1 : 0;
    } else {
        return UIE_WRONG_KIND;
    }
    sync_widget(c);
    return 0;
}

// Counterpart of set_number, which also reads trees: the value of the active item, or 0 when none
// is active. On a wrong kind v is left untouched.
int get_number(const control_state &c, double &v)
{
    if (c.k == kind::numeric || has_entries(c))
        v = c.number;
    else if (is_switch(c))
        v = c.on;
    else if (c.k == kind::tree)
        v = c.active >= 0 ? c.tree[c.active].value : 0;
    else
        return UIE_WRONG_KIND;
    return 0;
}

// The count must not be negative, since it is turned into an unsigned size; PlotXY checks that
// first. With a count of 0 neither data nor type is looked at, so data may be null and ok stays
// true.
std::vector<double> to_doubles(const void *data, int count, int type, bool &ok)
{
    std::vector<double> out(static_cast<std::size_t>(count));
    ok = true;
    for (int i = 0; i < count; ++i) {
        switch (type) {
        case VAL_DOUBLE: out[i] = static_cast<const double *>(data)[i]; break;
        case VAL_FLOAT: out[i] = static_cast<const float *>(data)[i]; break;
        case VAL_INTEGER: out[i] = static_cast<const int *>(data)[i]; break;
        default: ok = false; return {};
        }
    }
    return out;
}

// Off the screen and, if it was a popup, no longer modal.
void take_down(panel_state &p)
{
    // The flags are cleared along with the window because GetPanelAttribute answers from p.shown,
    // not from the widget. Taking the panel off the popup stack is left to the caller.
    p.popup = false;
    p.shown = false;
    // Hidden before the modality changes: Qt does not apply a new modality to a window that is
    // visible.
    p.window->hide();
    p.window->setWindowModality(Qt::NonModal);
}

}  // namespace

namespace vx46r::ui {
int modal_depth() { return modal_count; }
}  // namespace vx46r::ui

Point MakePoint(int x, int y) { return Point{x, y}; }

// ---- panels and the event loop ----

int LoadPanel(int, const char *fileName, int resourceId)
{
    return load_panel(fileName ? fileName : "", resourceId);
}

int DisplayPanel(int panel)
{
    return on_panel(panel, [](panel_state &p) {
        // Only the model flag and the window change here; p.popup and the modality stay, so a
        // panel shown this way does not become modal.
        p.shown = true;
        p.window->show();
        raise_window(p.window);
        return 0;
    });
}

int HidePanel(int panel)
{
    return on_panel(panel, [&](panel_state &p) {
        // Tested before take_down, which clears p.popup; in the other order the panel would stay
        // on the popup stack after it was hidden.
        if (p.popup)
            forget_popup(panel);
        take_down(p);
        return 0;
    });
}

// Whatever failure discard_panel reports reaches the program as UIE_NO_PANEL.
int DiscardPanel(int panel) { return discard_panel(panel) < 0 ? UIE_NO_PANEL : 0; }

int InstallPopup(int panel)
{
    return on_panel(panel, [&](panel_state &p) {
        p.popup = true;
        p.shown = true;
        push_popup(panel);
        // The popup takes every input until removed; the caller goes on at once.
        p.window->hide();
        // Qt applies a modality when the window is shown, so a panel already on the screen has to
        // go through hide and show; setting it on a visible window would leave the other panels
        // open to input.
        p.window->setWindowModality(Qt::ApplicationModal);
        p.window->show();
        raise_window(p.window);
        return 0;
    });
}

int RemovePopup(int removeAll)
{
    // top_popup() gives 0 when no popup is installed, and removing nothing counts as a failure.
    if (top_popup() == 0)
        return UIE_FAILED;
    // The handles are copied before pop_popup changes the stack; afterwards the removed ones could
    // no longer be asked for. A handle whose panel no longer exists is passed over below.
    std::vector<int> gone = removeAll ? popups() : std::vector<int>{top_popup()};
    pop_popup(removeAll != 0);
    for (int h : gone)
        if (panel_state *p = find_panel(h))
            take_down(*p);
    return 0;
}

int GetPanelAttribute(int panel, int attribute, int *value)
{
    // ATTR_VISIBLE is the one attribute a panel answers. The null pointer is checked before the
    // attribute, so it gives UIE_BAD_VALUE for any attribute.
    return on_panel(panel, [&](panel_state &p) -> int {
        if (!value)
            return UIE_BAD_VALUE;
        if (attribute != ATTR_VISIBLE)
            return UIE_BAD_ATTRIBUTE;
        *value = p.shown ? 1 : 0;
        return 0;
    });
}

int SetPanelPos(int panel, int top, int left)
{
    return on_panel(panel, [&](panel_state &p) {
        place_panel(p, top, left);
        return 0;
    });
}

int RunUserInterface(void)
{
    // One loop: a callback that asks for another gets a failure.
    if (loop_running)
        return UIE_FAILED;
    ensure_application();
    loop_running = true;
    // Cleared at the start of each run, so a code left by an earlier run, or by a
    // QuitUserInterface called before this one, is not returned.
    seam().quit_code = 0;
    // The hook takes the place of the event loop. running_loop stays null meanwhile, so
    // QuitUserInterface only records its code and the hook decides when to return.
    if (seam().run_hook) {
        seam().run_hook();
    } else {
        QEventLoop loop;
        // Points to a local object, so it has to be set back to null before this block ends; a
        // later QuitUserInterface would otherwise use a loop that is gone.
        running_loop = &loop;
        loop.exec();
        running_loop = nullptr;
    }
    loop_running = false;
    return seam().quit_code;
}

// Only asks the loop to end: the callback that calls this runs on to its end first.
// RunUserInterface returns seam().quit_code, so after several calls the last code counts. Without
// a running loop the request is just recorded.
int QuitUserInterface(int returnCode)
{
    seam().quit_requests++;
    seam().quit_code = returnCode;
    if (running_loop)
        running_loop->exit(returnCode);
    return 0;
}

int GetScreenSize(int *height, int *width)
{
    // While the seam is active its numbers stand in for the screen, and no application object is
    // created for the question.
    int h = seam().screen_height, w = seam().screen_width;
    if (!seam().active) {
        ensure_application();
        QScreen *s = QGuiApplication::primaryScreen();
        if (!s)
            return UIE_FAILED;
        // The whole geometry of the primary screen, including what desktop bars cover, in Qt's
        // device-independent pixels. Either pointer may be null if the caller wants only the other
        // number.
        h = s->geometry().height();
        w = s->geometry().width();
    }
    if (height)
        *height = h;
    if (width)
        *width = w;
    return 0;
}

// Linux has no sleep policy to set.
int SetSleepPolicy(int) { return 0; }

int SetWaitCursor(int on)
{
    // Every call is recorded, even one that repeats the current state and so changes no cursor
    // below.
    if (seam().active)
        seam().wait_cursor_calls.push_back(on ? 1 : 0);
    ensure_application();
    // Two calls with 1 push one cursor, so a single call with 0 brings the normal one back.
    // Pushing each time would need as many restores.
    if (on && !wait_cursor_on)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else if (!on && wait_cursor_on)
        QApplication::restoreOverrideCursor();
    wait_cursor_on = on != 0;
    return 0;
}

int MessagePopup(const char *title, const char *message)
{
    const std::string t = title ? title : "", m = message ? message : "";
    // With the seam active the text is recorded and the call returns at once, as if the user had
    // confirmed it; modal_count stays as it is.
    if (seam().active) {
        seam().messages.push_back({t, m});
        return 0;
    }
    ensure_application();
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(t), QString::fromStdString(m), QMessageBox::Ok);
    // exec() runs an event loop of its own, so callbacks can run while the box is open and ask
    // modal_depth(). It is a count and not a flag because such a callback may open a second box.
    ++modal_count;
    box.exec();
    --modal_count;
    return 0;
}

// ---- control values ----

int GetCtrlVal(int panel, int control, double *value)
{
    return on_control(panel, control, [&](control_state &c) { return get_number(c, *value); });
}

// The integer forms round the double: a numeric at 2.6 reads as 3. If the control is missing or
// has no numeric value, *value is not written.
int GetCtrlVal(int panel, int control, int *value)
{
    return read_rounded(value, [&](double *v) { return GetCtrlVal(panel, control, v); });
}

int GetCtrlVal(int panel, int control, unsigned int *value)
{
    return read_rounded(value, [&](double *v) { return GetCtrlVal(panel, control, v); });
}

// The buffer must hold 260 bytes, see copy_text. A ring, list or slider gives the label of its
// selected entry, not its value; without a selection it answers UIE_WRONG_KIND.
int GetCtrlVal(int panel, int control, char *value)
{
    return on_control(panel, control, [&](control_state &c) -> int {
        if (is_text(c))
            copy_text(value, c.text);
        else if (has_entries(c) && c.index >= 0)
            copy_text(value, c.items[c.index].label);
        else
            return UIE_WRONG_KIND;
        return 0;
    });
}

int SetCtrlVal(int panel, int control, double value)
{
    return on_control(panel, control, [&](control_state &c) { return set_number(c, value); });
}

int SetCtrlVal(int panel, int control, int value) { return SetCtrlVal(panel, control, static_cast<double>(value)); }

// A double holds every 32-bit integer exactly, so neither integer form loses anything on the way
// to set_number.
int SetCtrlVal(int panel, int control, unsigned int value)
{
    return SetCtrlVal(panel, control, static_cast<double>(value));
}

// A null text counts as an empty one. On a ring, list or slider the text selects the first entry
// whose label is exactly equal, case included; without such an entry the selection stays as it
// was.
int SetCtrlVal(int panel, int control, const char *value)
{
    const std::string text = value ? value : "";
    return on_control(panel, control, [&](control_state &c) -> int {
        if (is_text(c)) {
            c.text = text;
            sync_widget(c);
            return 0;
        }
        if (has_entries(c)) {
            for (std::size_t i = 0; i < c.items.size(); ++i)
                if (c.items[i].label == text)
                    return select_index(c, static_cast<int>(i));
            return UIE_BAD_VALUE;
        }
        return UIE_WRONG_KIND;
    });
}

// ---- control attributes ----

int GetCtrlAttribute(int panel, int control, int attribute, double *value)
{
    return on_control(panel, control, [&](control_state &c) -> int {
        switch (attribute) {
        case ATTR_DIMMED: *value = c.dimmed; return 0;
        case ATTR_VISIBLE: *value = c.visible; return 0;
        case ATTR_CTRL_VAL: return get_number(c, *value);
        case ATTR_CTRL_INDEX:
            if (!has_entries(c))
                return UIE_WRONG_KIND;
            *value = c.index;
            return 0;
        // These four exist only on a numeric, so one kind check serves them all; the flag for the
        // plus sign is handed out as 1 or 0.
        case ATTR_INCR_VALUE:
        case ATTR_MIN_VALUE:
        case ATTR_MAX_VALUE:
        case ATTR_SHOW_PLUS_SIGN:
            if (!is_numeric(c))
                return UIE_WRONG_KIND;
            *value = attribute == ATTR_INCR_VALUE ? c.incr
                     : attribute == ATTR_MIN_VALUE ? c.min
                     : attribute == ATTR_MAX_VALUE ? c.max
                                                   : (c.show_plus ? 1 : 0);
            return 0;
        case ATTR_ENABLED:
        case ATTR_INTERVAL:
            if (!is_timer(c))
                return UIE_WRONG_KIND;
            *value = attribute == ATTR_ENABLED ? (c.enabled ? 1 : 0) : c.interval;
            return 0;
        default:
            return UIE_BAD_ATTRIBUTE;
        }
    });
}

// Rounds as GetCtrlVal does, so a timer interval of 0.25 reads as 0 here; fractions need the
// double form.
int GetCtrlAttribute(int panel, int control, int attribute, int *value)
{
    return read_rounded(value, [&](double *v) { return GetCtrlAttribute(panel, control, attribute, v); });
}

int GetCtrlAttribute(int panel, int control, int attribute, char *value)
{
    return on_control(panel, control, [&](control_state &c) -> int {
        switch (attribute) {
        case ATTR_LABEL_TEXT: copy_text(value, c.label); return 0;
        case ATTR_IMAGE_FILE:
            if (!is_picture(c))
                return UIE_WRONG_KIND;
            copy_text(value, c.image);
            return 0;
        // For the value as text the other function is asked again with the same numbers, so both
        // calls follow the same rules for each kind.
        case ATTR_CTRL_VAL: return GetCtrlVal(panel, control, value);
        default: return UIE_BAD_ATTRIBUTE;
        }
    });
}

int SetCtrlAttribute(int panel, int control, int attribute, double value)
{
    return on_control(panel, control, [&](control_state &c) -> int {
        switch (attribute) {
        // Dimming and hiding go through sync_visibility, while values and looks go through
        // sync_widget; a new attribute has to pick the one that matches what it changes.
        case ATTR_DIMMED:
            c.dimmed = value != 0;
            sync_visibility(c);
            return 0;
        case ATTR_VISIBLE:
            c.visible = value != 0;
            sync_visibility(c);
            return 0;
        case ATTR_CTRL_VAL: return set_number(c, value);
        case ATTR_CTRL_INDEX: return select_index(c, static_cast<int>(std::lround(value)));
        case ATTR_INCR_VALUE:
        case ATTR_MIN_VALUE:
        case ATTR_MAX_VALUE:
        case ATTR_SHOW_PLUS_SIGN:
            if (!is_numeric(c))
                return UIE_WRONG_KIND;
            if (attribute == ATTR_INCR_VALUE) {
                // Written as a negation so that a NaN is refused as well; value <= 0 would be
                // false for it and let it through.
                if (!(value > 0))
                    return UIE_BAD_VALUE;
                c.incr = value;
            } else if (attribute == ATTR_MIN_VALUE) {
                // Neither bound is compared with the other here, so a program can set the two in
                // any order.
                c.min = value;
            } else if (attribute == ATTR_MAX_VALUE) {
                c.max = value;
            } else {
                c.show_plus = value != 0;
            }
            sync_widget(c);
            return 0;
        case ATTR_ENABLED:
            if (!is_timer(c))
                return UIE_WRONG_KIND;
            timer_set_enabled(c, value != 0);
            return 0;
        case ATTR_INTERVAL:
            if (!is_timer(c))
                return UIE_WRONG_KIND;
            // Both ends of the range are allowed, and the negated form also refuses a NaN. A
            // refused interval leaves the timer running as before.
            if (!(value >= vx46r::uir::timer_interval_min && value <= vx46r::uir::timer_interval_max))
                return UIE_BAD_VALUE;
            // Stored before timer_restart, which is handed only the control and can learn the new
            // interval only from it.
            c.interval = value;
            timer_restart(c);
            return 0;
        default:
            return UIE_BAD_ATTRIBUTE;
        }
    });
}

int SetCtrlAttribute(int panel, int control, int attribute, int value)
{
    return SetCtrlAttribute(panel, control, attribute, static_cast<double>(value));
}

int SetCtrlAttribute(int panel, int control, int attribute, unsigned int value)
{
    return SetCtrlAttribute(panel, control, attribute, static_cast<double>(value));
}

int SetCtrlAttribute(int panel, int control, int attribute, const char *value)
{
    const std::string text = value ? value : "";
    return on_control(panel, control, [&](control_state &c) -> int {
        switch (attribute) {
        case ATTR_LABEL_TEXT:
            c.label = text;
            // A toggle that shows the same text in both states follows its label. One with "On"
            // and "Off" keeps these, and only c.label changes.
            if (c.k == kind::toggle && c.on_text == c.off_text)
                c.on_text = c.off_text = text;
            sync_widget(c);
            return 0;
        // The caller's own pointer is passed on, since DisplayImageFile deals with null itself. It
        // also checks the kind, so a control without a picture is refused there.
        case ATTR_IMAGE_FILE: return DisplayImageFile(panel, control, value);
        case ATTR_CTRL_VAL: return SetCtrlVal(panel, control, value);
        default: return UIE_BAD_ATTRIBUTE;
        }
    });
}

int GetCtrlIndex(int panel, int control, int *index)
{
    return on_control(panel, control, has_entries, [&](control_state &c) {
        *index = c.index;
        return 0;
    });
}

int SetCtrlIndex(int panel, int control, int index)
{
    // Needs no kind test of its own: select_index refuses controls without entries.
    return on_control(panel, control, [&](control_state &c) { return select_index(c, index); });
}

int SetActiveCtrl(int panel, int control)
{
    return on_control(panel, control, [&](control_state &c) {
        // Noted in the model even when the control has no widget to give the focus to.
        c.panel->active_control = control;
        if (c.widget)
            c.widget->setFocus(Qt::OtherFocusReason);
        return 0;
    });
}

int DisplayImageFile(int panel, int control, const char *fileName)
{
    return on_control(panel, control, is_picture, [&](control_state &c) -> int {
        // A file that is missing, cannot be read or holds no image leaves the picture
        // as it was.
        const std::string name = fileName ? fileName : "";
        const QString path = QString::fromStdString(resolve_path(name));
        // isFile keeps out directories, and canRead asks whether the format is known. Both run
        // before anything is assigned, which is what keeps the old picture on a failure.
        if (!QFileInfo(path).isFile() || !QImageReader(path).canRead())
            return UIE_FAILED;
        // The name is kept as the program gave it, not as the resolved path, so reading
        // ATTR_IMAGE_FILE returns the same text.
        c.image = name;
        sync_widget(c);
        return 0;
    });
}

// ---- lists ----

int InsertListItem(int panel, int control, int index, const char *label, int value)
{
    return on_control(panel, control, takes_list_operations, [&](control_state &c) -> int {
        const int n = entry_count(c);
        // An index of -1 appends, and so does an index equal to the number of entries; anything
        // beyond is refused.
        const int at = index == -1 ? n : index;
        if (at < 0 || at > n)
            return UIE_OUT_OF_RANGE;
        const std::string text = label ? label : "";
        if (c.k == kind::tree) {
            c.tree.insert(c.tree.begin() + at, tree_item{text, value, false, false});
            // The active item stays the same item: with item 2 active, an insertion at 1 or at 2
            // makes it 3. When none is active, -1 is below every position and stays. Unlike in a
            // list, the first item inserted does not become active.
            if (c.active >= at)
                ++c.active;
        } else {
            c.items.insert(c.items.begin() + at, list_item{text, static_cast<double>(value)});
            // The first entry becomes the selected one; a selection below moves with its entry.
            if (c.index < 0)
                c.index = 0;
            else if (at <= c.index)
                ++c.index;
            // Needed for the first entry, whose value becomes the control's. When the selection
            // merely moved with its entry, this reads the same value again.
            c.number = c.items[c.index].value;
        }
        sync_widget(c);
        return 0;
    });
}

int DeleteListItem(int panel, int control, int index, int count)
{
    return on_control(panel, control, takes_list_operations, [&](control_state &c) -> int {
        const int n = entry_count(c);
        if (index < 0 || index >= n || count < -1)
            return UIE_OUT_OF_RANGE;
        // A count of -1 deletes to the end and a count that is too large is cut: with 5 entries,
        // index 3 and count 10, entries 3 and 4 go. A count of 0 succeeds and deletes nothing.
        const int end = count == -1 ? n : std::min(n, index + count);
        // A reference, so the arithmetic below corrects c.active or c.index in place.
        int &selected = c.k == kind::tree ? c.active : c.index;
        if (c.k == kind::tree)
            c.tree.erase(c.tree.begin() + index, c.tree.begin() + end);
        else
            c.items.erase(c.items.begin() + index, c.items.begin() + end);
        const int left = entry_count(c);
        // A selection behind the gap moves up by the number deleted: with 4 selected, deleting
        // entries 1 and 2 gives 2. One inside the gap goes to the entry now at index, or to the
        // last one: of 3 entries with 2 selected, deleting 2 selects 1. Deleting everything gives
        // -1, and an earlier -1 stays.
        if (selected >= end)
            selected -= end - index;
        else if (selected >= index)
            selected = std::min(index, left - 1);
        // The selection may now be another entry, so its value is read again, or set to 0 when the
        // list is empty. A tree has no such copy; get_number looks its value up each time.
        if (c.k != kind::tree)
            c.number = c.index >= 0 ? c.items[c.index].value : 0;
        sync_widget(c);
        return 0;
    });
}

int GetNumListItems(int panel, int control, int *count)
{
    return on_control(panel, control, takes_list_operations, [&](control_state &c) {
        *count = entry_count(c);
        return 0;
    });
}

// The first match within same_value's tolerance wins. Without one, *index becomes -1 and the call
// fails as well; if the panel or control is missing or of another kind, *index is not written.
int GetIndexFromValue(int panel, int control, int *index, int value)
{
    return on_control(panel, control, takes_list_operations, [&](control_state &c) -> int {
        for (int i = 0; i < entry_count(c); ++i)
            if (same_value(entry_value(c, i), value)) {
                *index = i;
                return 0;
            }
        *index = -1;
        return UIE_BAD_VALUE;
    });
}

namespace {
// For reading a single entry: the index is checked here, so op may use it directly, and nothing is
// redrawn.
template <typename Op>
int on_entry(int panel, int control, int index, Op op)
{
    return on_control(panel, control, takes_list_operations, [&](control_state &c) -> int {
        if (index < 0 || index >= entry_count(c))
            return UIE_OUT_OF_RANGE;
        op(c);
        return 0;
    });
}
}  // namespace

int GetValueFromIndex(int panel, int control, int index, int *value)
{
    return on_entry(panel, control, index,
                    [&](control_state &c) { *value = static_cast<int>(std::lround(entry_value(c, index))); });
}

int GetLabelFromIndex(int panel, int control, int index, char *label)
{
    return on_entry(panel, control, index, [&](control_state &c) { copy_text(label, entry_label(c, index)); });
}

// ---- trees ----

namespace {
// Runs `op` on one item of a tree and shows the change once it succeeded.
template <typename Op>
int change_tree_item(int panel, int control, int item, Op op)
{
    // The item is the position in c.tree, counted from 0, and changes when items before it are
    // inserted or deleted.
    return on_control(panel, control, is_tree, [&](control_state &c) -> int {
        if (item < 0 || item >= static_cast<int>(c.tree.size()))
            return UIE_OUT_OF_RANGE;
        const int status = op(c.tree[item]);
        if (status >= 0)
            sync_widget(c);
        return status;
    });
}
}  // namespace

int GetActiveTreeItem(int panel, int control, int *item)
{
    return on_control(panel, control, is_tree, [&](control_state &c) {
        *item = c.active;
        return 0;
    });
}

int SetActiveTreeItem(int panel, int control, int item, int)
{
    return on_control(panel, control, is_tree, [&](control_state &c) -> int {
        // Unlike the selection of a list, -1 is allowed here and leaves no item active. The last
        // parameter is ignored, and the items' selected flags stay as they are.
        if (item < -1 || item >= static_cast<int>(c.tree.size()))
            return UIE_OUT_OF_RANGE;
        c.active = item;
        sync_widget(c);
        return 0;
    });
}

int SetTreeItemAttribute(int panel, int control, int item, int attribute, int value)
{
    return change_tree_item(panel, control, item, [&](tree_item &t) -> int {
        switch (attribute) {
        // This mark belongs to the single item: several items can carry it, and setting it does
        // not move c.active.
        case ATTR_SELECTED: t.selected = value != 0; return 0;
        case ATTR_DIMMED: t.dimmed = value != 0; return 0;
        default: return UIE_BAD_ATTRIBUTE;
        }
    });
}

int SetTreeItemAttribute(int panel, int control, int item, int attribute, const char *value)
{
    return change_tree_item(panel, control, item, [&](tree_item &t) -> int {
        if (attribute != ATTR_LABEL_TEXT)
            return UIE_BAD_ATTRIBUTE;
        t.label = value ? value : "";
        return 0;
    });
}

// ---- tables ----

namespace {
template <typename Op>
int on_cell(int panel, int control, Point cell, Op op)
{
    return on_control(panel, control, is_table, [&](control_state &c) -> int {
        // Cells count from 1, with x as the column and y as the row: the point {1, 2} is
        // cells[1][0]. The row has to be checked before the column, because the column's limit is
        // the length of that row.
        const int row = cell.y - 1, column = cell.x - 1;
        if (row < 0 || row >= static_cast<int>(c.cells.size()) || column < 0 ||
            column >= static_cast<int>(c.cells[row].size()))
            return UIE_OUT_OF_RANGE;
        op(c, c.cells[row][column]);
        return 0;
    });
}
}  // namespace

int SetTableCellVal(int panel, int control, Point cell, double value)
{
    return on_cell(panel, control, cell, [&](control_state &c, double &v) {
        v = value;
        sync_widget(c);
    });
}

int GetTableCellVal(int panel, int control, Point cell, double *value)
{
    return on_cell(panel, control, cell, [&](control_state &, double &v) { *value = v; });
}

// ---- timers ----

int ResetTimer(int panel, int control)
{
    // Control 0 resets every timer of the panel.
    if (control == 0)
        return on_panel(panel, [](panel_state &p) {
            // Controls of other kinds are passed over, so a panel without timers succeeds too.
            for (auto &[id, c] : p.controls)
                if (is_timer(*c))
                    timer_restart(*c);
            return 0;
        });
    return on_control(panel, control, is_timer, [](control_state &c) {
        timer_restart(c);
        return 0;
    });
}

// ---- graphs ----

int PlotXY(int panel, int control, const void *xArray, const void *yArray, int numPoints, int xDataType,
           int yDataType, int plotStyle, int pointStyle, int lineStyle, int, int color)
{
    return change_graph(panel, control, [&](graph_model &g) -> int {
        // Null arrays are accepted for a plot of no points, which still gets a handle and a place
        // in the list.
        if (numPoints < 0 || (numPoints > 0 && (!xArray || !yArray)))
            return UIE_BAD_VALUE;
        plot p;
        bool ok_x = true, ok_y = true;
        p.x = to_doubles(xArray, numPoints, xDataType, ok_x);
        p.y = to_doubles(yArray, numPoints, yDataType, ok_y);
        if (!ok_x || !ok_y)
            return UIE_BAD_VALUE;
        // Taken only after all checks, so a refused call uses up no handle. Handles count upward
        // and are separate from the position in g.plots, so deleting one plot leaves the handles
        // of the others valid.
        p.handle = g.next_handle++;
        p.plot_style = plotStyle;
        p.point_style = pointStyle;
        p.line_style = lineStyle;
        p.color = color;
        g.plots.push_back(std::move(p));
        return g.plots.back().handle;
    });
}

int DeleteGraphPlot(int panel, int control, int plotHandle, int)
{
    return change_graph(panel, control, [&](graph_model &g) -> int {
        // A handle of -1 deletes every plot. next_handle goes on counting, so a handle the program
        // still holds cannot match a plot added later. The last parameter is ignored: the graph is
        // always redrawn at once.
        if (plotHandle == -1) {
            g.plots.clear();
            return 0;
        }
        auto it = std::find_if(g.plots.begin(), g.plots.end(), [&](const plot &p) { return p.handle == plotHandle; });
        if (it == g.plots.end())
            return UIE_OUT_OF_RANGE;
        g.plots.erase(it);
        return 0;
    });
}

int SetGraphCursor(int panel, int control, int cursor, double x, double y)
{
    return change_graph(panel, control, [&](graph_model &g) {
        // Moves a cursor that already exists; an unknown number is refused, not added. The
        // position is stored as given, even outside the axis range.
        return on_numbered(g.cursors, cursor, [&](auto &c) {
            c.x = x;
            c.y = y;
            return 0;
        });
    });
}

int GetGraphCursor(int panel, int control, int cursor, double *x, double *y)
{
    return read_graph(panel, control, [&](graph_model &g) {
        return on_numbered(g.cursors, cursor, [&](const auto &c) {
            *x = c.x;
            *y = c.y;
            return 0;
        });
    });
}

int GetCursorAttribute(int panel, int control, int cursor, int attribute, int *value)
{
    return read_graph(panel, control, [&](graph_model &g) {
        return on_numbered(g.cursors, cursor, [&](const auto &c) -> int {
            if (attribute != ATTR_CURSOR_COLOR)
                return UIE_BAD_ATTRIBUTE;
            *value = c.color;
            return 0;
        });
    });
}

int SetAnnotationAttribute(int panel, int control, int annotation, int attribute, double value)
{
    return change_graph(panel, control, [&](graph_model &g) {
        // Each call sets one coordinate and redraws the graph, so moving an annotation in both
        // directions draws it twice.
        return on_numbered(g.annotations, annotation, [&](auto &a) -> int {
            if (attribute == ATTR_ANNOTATION_XVALUE)
                a.x = value;
            else if (attribute == ATTR_ANNOTATION_YVALUE)
                a.y = value;
            else
                return UIE_BAD_ATTRIBUTE;
            return 0;
        });
    });
}

int SetAxisRange(int panel, int control, int xMode, double xMin, double xMax, int yMode, double yMin, double yMax)
{
    return change_graph(panel, control, [&](graph_model &g) -> int {
        // Both axes are checked completely before either is changed, so a bad y range leaves the x
        // axis alone too. With VAL_NO_CHANGE the limits for that axis are not looked at and may be
        // anything.
        auto valid_mode = [](int m) { return m == VAL_MANUAL || m == VAL_NO_CHANGE; };
        if (!valid_mode(xMode) || !valid_mode(yMode))
            return UIE_BAD_VALUE;
        auto finite = [](double lo, double hi) { return std::isfinite(lo) && std::isfinite(hi); };
        // The negated comparison refuses equal limits, reversed ones and NaN. A logarithmic x axis
        // also needs a minimum above 0, since 0 and below have no logarithm.
        if (xMode == VAL_MANUAL && (!(xMin < xMax) || !finite(xMin, xMax) || (g.xlog && xMin <= 0)))
            return UIE_BAD_VALUE;
        if (yMode == VAL_MANUAL && (!(yMin < yMax) || !finite(yMin, yMax)))
            return UIE_BAD_VALUE;
        if (xMode == VAL_MANUAL) {
            g.xmin = xMin;
            g.xmax = xMax;
        }
        if (yMode == VAL_MANUAL) {
            g.ymin = yMin;
            g.ymax = yMax;
        }
        return 0;
    });
}

// ---- utility ----

namespace {

// A pause longer than a frame would leave the windows as they were when it began: a
// menu just closed still drawn over the panel, labels and marks not yet written.
constexpr double frame_seconds = 0.02;

// Closes popup menus, draws what the program wrote and shows every window again as it
// stands. Only drawing happens: no input, timer or port event is delivered, so no
// callback of the program runs.
void bring_windows_up_to_date()
{
    // Delay may be called before there is an application object, and then there is nothing to
    // draw.
    if (!qApp)
        return;
    // Repeated because a submenu is a popup on top of its menu. The break matters: a popup that
    // refuses to close would stay the active one and the loop would never end.
    while (QWidget *popup = QApplication::activePopupWidget())
        if (!popup->close())
            break;
    // Layouts go first, so that the drawing after them uses the final places and sizes. Only these
    // two kinds of event are sent, for all receivers; everything else stays queued for the event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    // A menu just closed stays on the screen over the window until the event loop hands
    // the window its expose, and updating the window would not mend it: its lists and
    // graphs are taken as still drawn and neither drawn nor put on the screen again. The
    // window's picture is whole, so it is put back on the screen as the expose would,
    // with nothing drawn anew: drawing every widget again takes several frames.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // A window never shown has no handle or backing store yet, hence the tests for null. The
        // flush copies the picture already drawn and raises no paint event.
        QWindow *window = w->windowHandle();
        if (w->isVisible() && w->windowType() != Qt::Popup && window && window->isExposed() && w->backingStore())
            w->backingStore()->flush(QRegion(QRect(QPoint(), w->size())), window);
    }
}

// A burst of short pauses (a paste: a frame every 3 ms for 2.4 s) keeps the event loop
// away as long as one long pause: once its pauses add up to more than a frame, the
// windows are brought up to date, once, until the event loop runs again.
double burst_seconds = 0;
// burst_watched means that the timer ending this burst is already waiting, burst_drawn that the
// burst has had its one drawing. The timer clears both.
bool burst_drawn = false, burst_watched = false;

// Adds the pause to the burst and answers whether the windows are due. With pauses of 3 ms, six
// make 18 ms and give false, the seventh makes 21 ms and gives true, and later ones give false
// until the event loop has run.
bool burst_wants_drawing(double seconds)
{
    if (qApp && !burst_watched) {
        burst_watched = true;
        // A timer of 0 ms fires only when an event loop runs again, which is exactly what ends a
        // burst. Sending the layout and update events during a pause does not fire it.
        QTimer::singleShot(0, qApp, [] {
            burst_seconds = 0;
            burst_drawn = burst_watched = false;
        });
    }
    burst_seconds += seconds;
    if (burst_drawn || burst_seconds <= frame_seconds)
        return false;
    burst_drawn = true;
    return true;
}

}  // namespace

int Delay(double seconds)
{
    // Taken before the drawing and the hook, so that the time they use is subtracted from the
    // sleep below.
    const auto start = std::chrono::steady_clock::now();
    if (seam().active)
        seam().delays.push_back(seconds);
    // The call stands on the left so that it runs for every pause and long ones enter the sum too.
    // The second test is still needed: after the burst's one drawing the function gives false, yet
    // each long pause has to bring the windows up to date.
    if (burst_wants_drawing(seconds) || seconds > frame_seconds)
        bring_windows_up_to_date();
    // Runs after the drawing, so the hook finds the windows as they stand during the pause.
    if (seam().active && seam().pause_hook)
        seam().pause_hook(seconds);
    // The pause has been recorded and the hook run by now; only the waiting is left out.
    if (seam().active && !seam().delay_sleeps)
        return 0;
    // The drawing counts toward the pause: the processor's wait is what it is.
    const double left = seconds - std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A pause of 30 ms whose drawing took 12 ms sleeps 18 ms. If the drawing took longer than the
    // pause, or seconds is 0 or negative, there is no sleep at all.
    if (left > 0) {
        // The default timer slack of 50 us would lengthen every short pause of a burst
        // (3 ms between paste frames) by a few percent.
        static thread_local const bool precise = ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0;
        (void)precise;
        // Blocks the calling thread without running the event loop, so no callback comes in during
        // a pause. The timer slack set above belongs to a single thread, which is why it is
        // requested once for each thread that gets here.
        std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    return 0;
}

double Pi(void) { return 3.14159265358979323846; }
