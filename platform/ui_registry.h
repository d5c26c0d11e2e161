// The one registry through which LoadPanel binds the callbacks named in a resource
// file to functions of the program.
#pragma once

#include <cstddef>

#include "userint.h"

namespace vx46r::ui {

// Exactly one of the three pointers is set, by the kind of use in the file.
struct callback_entry {
    const char *name;
    CtrlCallbackPtr control;
    PanelCallbackPtr panel;
    MenuCallbackPtr menu;
};

// Adds entries; a later entry of the same name replaces the earlier one.
void add_callbacks(const callback_entry *entries, std::size_t count);
void add_control_callback(const char *name, CtrlCallbackPtr fn);
void add_panel_callback(const char *name, PanelCallbackPtr fn);
void add_menu_callback(const char *name, MenuCallbackPtr fn);

// What a control of the build held (see uir::held_parts): its items, cursors,
// annotations, table rows or columns.
struct expected_part {
    const char *part;        // "item", "cursor", "annotation", "row", "column"
    std::size_t count;
    const double *values;    // count values; nullptr for rows and columns, which only count
};

// A panel, control or menu element the program was built against. A file edited after
// the build may lack one, give it another kind or id, or change what a control holds
// (a ring's entry gone shifts every later one); loading that panel then fails and names
// it, rather than leaving the program to act on a control that is not there or to store
// the entry next to the one chosen.
struct expected_element {
    const char *panel;        // name of the panel it belongs to
    const char *kind;         // "panel", "menubar", "menu", "item", or a control kind
    const char *name;         // a template's role name for a control an instance placed
    const char *instance_of;  // that template's name, else ""
    int instance;             // 0-based row of the instance, else -1
    int id;                   // a panel's resource number, else the id
    const expected_part *parts;   // what the control holds; nullptr when nothing
    std::size_t part_count;
};

// Adds to what loaded panels are checked against; gone with the callbacks.
void expect_elements(const expected_element *entries, std::size_t count);

}  // namespace vx46r::ui

namespace vx46r::resource {
// Generated from VX46R.uir into the core library: puts every callback named in the
// file into the registry, and every element the build's constants name into what
// LoadPanel checks. main() calls it before the program starts; tests that load
// the real panels call it too (or use vx46r::uitest::session, which does).
void register_callbacks();
}  // namespace vx46r::resource
