// The editor fixture with what the filter-type tests add over the table of cases:
// a band shown with a type (a kind pair's type with its first kind), the user's
// act on any parameter control of the table, what the control shows and what the
// store holds, and the band's plot, marker and icon.
#pragma once

#include <string>

#include "EQ_Filter_Type.h"
#include "editor_fixture.h"
#include "filter_type_cases.h"

namespace filter_types {

using vx46r::testing::frames;
using vx46r::testing::sent_frame;

struct Marker {
    double cursor_x, cursor_y, annotation_x, annotation_y;
};

inline double limited(double y) { return y < -12 ? -12 : y > 12 ? 12 : y; }

class Fixture : public vx46r::testing::editor_fixture {
protected:
    // Band `band` of the current slot on with `type`, as after choosing it on the
    // type ring.
    void show(uint32_t band, uint32_t type)
    {
        EQ_Filter_Parameter &r = band_record(band, Current_Device_Index);
        if (type == General_LP_HP || type == General_BP_BS)
            r.General_Filter_Kind = r.General_Filter_Kind_Code = type == General_LP_HP ? 0 : 2;
        if (type == General_FIR_LP_HP || type == General_FIR_BP_BS)
            r.FIR_Filter_Kind = r.FIR_Filter_Kind_Code = type == General_FIR_LP_HP ? 0 : 2;
        show_band_type(band, type);
    }

    static int id_of(uint32_t band, int EQ_Band_Controls::*role) { return band_controls(band).*role; }

    // Type a number, choose a ring entry, or edit a cell of the FIR table.
    bool act(uint32_t band, const Param &p, double value)
    {
        const int id = id_of(band, p.role);
        switch (p.read) {
        case Read::Number:
            return ui.enter_number(main_panel(), id, value);
        case Read::Ring:
            return ui.choose(main_panel(), id, int(value));
        case Read::Cell:
            return ui.edit_cell(main_panel(), id, MakePoint(1, p.row), value);
        }
        return false;
    }

    // The same value handed to the handler past the box, as the program's own write
    // and a commit: the handler judges it as it stands.
    void hand(uint32_t band, const Param &p, double value)
    {
        const int id = id_of(band, p.role);
        const int row = p.read == Read::Cell ? p.row : 0, column = p.read == Read::Cell ? 1 : 0;
        if (p.read == Read::Cell)
            SetTableCellVal(main_panel(), id, MakePoint(1, p.row), value);
        else
            SetCtrlVal(main_panel(), id, value);
        control(id).callback(main_panel(), id, EVENT_COMMIT, nullptr, row, column);
    }

    // What the control shows: its number, its ring entry or its cell.
    static double shown(uint32_t band, const Param &p)
    {
        const auto &c = control(id_of(band, p.role));
        switch (p.read) {
        case Read::Number:
            return c.number;
        case Read::Ring:
            return c.index;
        case Read::Cell:
            return c.cells.at(p.row - 1).at(0);
        }
        return 0;
    }

    static double stored(uint32_t band, uint32_t slot, const Param &p)
    {
        const EQ_Filter_Parameter &r = band_record(band, slot);
        return p.value ? r.*(p.value) : double(r.*(p.number));
    }

    // The band's plot (drawn in its cursor's colour), or null.
    static const vx46r::ui::plot *band_plot(uint32_t band)
    {
        return plot_of(EQ_Band_Curve_Plot_Handle[band - 1][Current_Device_Index]);
    }

    static Marker marker(uint32_t band)
    {
        const auto c = band_cursor(band);
        const auto a = band_annotation(band);
        return {c.x, c.y, a.x, a.y};
    }

    static std::string icon(uint32_t band) { return control(band_controls(band).EQ_Filter_Type_Icon).image; }

    // The marker the type's rule gives for the record of `slot`; `before` is where
    // the cursor stood, whose x the coefficient types keep.
    static Marker expected_marker(uint32_t band, uint32_t slot, uint32_t type, const Marker &before)
    {
        const Marker_Rule m = marker_rule(type);
        const EQ_Filter_Parameter &r = band_record(band, slot);
        if (!m.x)
            return {before.cursor_x, 0.0, before.cursor_x, 0.0};
        const double x = r.*(m.x), y = limited(r.*(m.y) + (m.y_plus ? r.*(m.y_plus) : 0.0));
        return {x, y, x, y};
    }

    static void expect_marker(uint32_t band, const Marker &want)
    {
        const Marker got = marker(band);
        EXPECT_DOUBLE_EQ(got.cursor_x, want.cursor_x);
        EXPECT_DOUBLE_EQ(got.cursor_y, want.cursor_y);
        EXPECT_DOUBLE_EQ(got.annotation_x, want.annotation_x);
        EXPECT_DOUBLE_EQ(got.annotation_y, want.annotation_y);
    }
};

}  // namespace filter_types
