// Reader of the panel resource text format (platform/UIR_FORMAT.md).
// Plain C++ with no Qt: the build-time generator and LoadPanel share it, so the
// constants the program is compiled with and the panels it loads come from one reading.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vx46r::uir {

// Timer intervals, seconds: shorter spins the event loop, longer outruns a millisecond int.
constexpr double timer_interval_min = 0.001;
constexpr double timer_interval_max = 86400;
// The file's timer is the bus search's reply time-out: a query and its answer take
// 3.47 ms on the wire, so under 10 ms no processor is ever found, and past 1 s the
// search of an empty bus (64 intervals) would take over a minute.
constexpr double file_timer_interval_min = 0.01;
constexpr double file_timer_interval_max = 1;

// "file:line: what" of the first fault found.
class parse_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One key=value of a statement; quoted tells a string from a word or number.
struct value {
    std::string text;
    bool quoted = false;
};

class attributes {
public:
    bool has(const std::string &key) const { return values_.count(key) != 0; }
    void set(const std::string &key, value v) { values_[key] = std::move(v); }
    const std::map<std::string, value> &all() const { return values_; }

    std::string text(const std::string &key, const std::string &fallback = {}) const;
    double number(const std::string &key, double fallback = 0) const;
    int integer(const std::string &key, int fallback = 0) const;
    bool flag(const std::string &key, bool fallback = false) const;

    int line = 0;  // for messages: where the statement stands
    std::string file;

private:
    std::map<std::string, value> values_;
};

// A line inside a control's block: `item "label" value=3`, `cursor 2 color=0xFF0000`.
struct entry {
    std::string keyword;     // item, column, cursor, annotation
    std::string argument;    // the label (item, column) or number (cursor, annotation), as written
    int number = 0;          // cursor, annotation: the number the argument was checked as
    attributes attrs;
};

enum class callback_use { control, panel, menu };

struct control {
    std::string kind;        // numeric, ring, ...
    std::string name;        // constant name, or role name inside a template
    int id = 0;
    attributes attrs;
    std::vector<entry> entries;
    std::string template_name;  // set for controls placed by an instance
    int instance_index = -1;    // 0-based row of that instance
};

struct menu_item {
    std::string name;        // empty for an unnamed separator
    int id = 0;
    std::string label;
    std::string callback;    // resolved: the item's own or the menu bar's
    bool separator = false;
    bool dimmed = false;
    int line = 0;
};

struct menu {
    std::string name;
    int id = 0;
    std::string label;
    std::vector<menu_item> items;
};

struct menu_bar {
    std::string name;
    int id = 0;
    std::string callback;
    std::vector<menu> menus;
    int line = 0;
};

struct panel {
    std::string name;
    int resource = 0;
    attributes attrs;        // title, width, height, top, left, callback, color
    std::vector<control> controls;
    std::optional<menu_bar> menubar;

    const control *find(int id) const;
};

// Ids of one template instance, by role, in the template's role order.
struct instance_ids {
    std::string panel;
    std::vector<int> ids;
};

struct template_table {
    std::string name;
    std::vector<std::string> roles;      // control names of the template, in order
    std::vector<instance_ids> instances; // in file order
};

struct callback_ref {
    std::string name;
    callback_use use;
    std::string where;   // "panel P, control C" for messages
};

struct document {
    std::vector<panel> panels;
    std::vector<template_table> templates;   // only templates that have instances

    const panel *find_panel(int resource) const;
    // Every callback the file names, each with its first use.
    std::vector<callback_ref> callbacks() const;
};

// What a control holds that the program reaches by position or number, so a file must
// keep it as the build had it: the items of a ring, list, slider or tree (each item's
// value; labels may differ), a graph's cursor and annotation numbers, a table's rows
// and columns. A ring or list the file leaves empty is one the program fills, and holds
// nothing here.
struct held_part {
    std::string part;                  // "item", "cursor", "annotation", "row", "column"
    std::size_t count = 0;
    std::vector<double> values;        // items: their values in order; cursors, annotations: their numbers, ascending; rows, columns: none
    std::vector<std::string> labels;   // items only
};
std::vector<held_part> held_parts(const control &c);
// Cursors and annotations are named by number, so their order in the file is free.
bool numbered(const std::string &part);

// An item's value: its own, else its index.
double item_value(const entry &e, std::size_t index);
int table_rows(const control &c);
int table_columns(const control &c);

// Parses and checks (unknown keys, kinds, duplicate names and ids, malformed entries).
document parse(const std::string &text, const std::string &file_name);
document parse_file(const std::string &path);

}  // namespace vx46r::uir
