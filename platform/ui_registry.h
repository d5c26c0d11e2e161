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

}  // namespace vx46r::ui

namespace vx46r::resource {
// Generated from VX46R.uir into the core library: puts every callback named in the
// file into the registry. main() calls it before the program starts; tests that load
// the real panels call it too (or use vx46r::uitest::session, which does).
void register_callbacks();
}  // namespace vx46r::resource
