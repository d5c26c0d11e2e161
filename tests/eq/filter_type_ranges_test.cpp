// The accepted range of every numeric parameter and coefficient cell of the ten
// entries: both ends are taken and sent with the protocol's codes; the nearest
// values beyond them, typed or handed to the handler, put the control (or cell)
// back to the stored value, and nothing is stored, sent or drawn; the stored value
// typed again does nothing.
#include <gtest/gtest.h>

#include <utility>

#include "filter_type_fixture.h"

namespace {

using namespace filter_types;

class Ranges : public Fixture {};

TEST_F(Ranges, BothEndsAreTakenAndTheValuesBeyondAreRefused)
{
    const uint32_t band = 2, device = 4;
    put_online(device);
    make_current(device);
    for (const Param &p : all_params) {
        if (p.read == Read::Ring)
            continue;
        SCOPED_TRACE(p.name);
        const Range_Ends &e = ends_of(p.range);
        show(band, p.type);
        if (p.read == Read::Number)
            widen(id_of(band, p.role));
        sent();

        // Typed into the box, and handed to the handler past it, finer than the box
        // shows: each handler holds its own range, not only the box.
        for (auto [beyond, typed] : {std::pair{e.below, true}, std::pair{e.above, true},
                                     std::pair{e.handed_below, false}, std::pair{e.handed_above, false}}) {
            const double kept = stored(band, device, p);
            const uint32_t kept_code = band_record(band, device).*(p.code);
            const int handle = EQ2_Filter_Curve_Plot_Handle[device];
            const Marker where = marker(band);
            if (typed)
                ASSERT_TRUE(act(band, p, beyond)) << ui.why();
            else
                hand(band, p, beyond);
            EXPECT_EQ(shown(band, p), kept) << beyond << " is put back";
            EXPECT_EQ(stored(band, device, p), kept);
            EXPECT_EQ(band_record(band, device).*(p.code), kept_code);
            EXPECT_TRUE(sent().empty());
            EXPECT_EQ(EQ2_Filter_Curve_Plot_Handle[device], handle) << "nothing is drawn";
            expect_marker(band, where);
        }
        for (auto [end, code] : {std::pair{e.low, e.low_code}, std::pair{e.high, e.high_code}}) {
            ASSERT_TRUE(act(band, p, end)) << ui.why();
            const frames out = sent();
            ASSERT_EQ(out.size(), 1u) << end;
            EXPECT_EQ(out[0].code, code) << end;
            EXPECT_EQ(stored(band, device, p), end);
        }
        // The stored value again: unchanged, so nothing is sent or drawn.
        const int handle = EQ2_Filter_Curve_Plot_Handle[device];
        ASSERT_TRUE(act(band, p, e.high)) << ui.why();
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(EQ2_Filter_Curve_Plot_Handle[device], handle);
    }
}

// A user types into the box itself, which takes nothing beyond its own limits: every
// box must admit its parameter's whole accepted range.
TEST_F(Ranges, EveryBoxAdmitsItsParametersWholeRange)
{
    for (const Param &p : all_params) {
        if (p.read != Read::Number)
            continue;
        const Range_Ends &e = ends_of(p.range);
        for (uint32_t band : {1u, 10u}) {
            double low = 0, high = 0;
            GetCtrlAttribute(main_panel(), id_of(band, p.role), ATTR_MIN_VALUE, &low);
            GetCtrlAttribute(main_panel(), id_of(band, p.role), ATTR_MAX_VALUE, &high);
            EXPECT_LE(low, e.low) << p.name << " band " << band;
            EXPECT_GE(high, e.high) << p.name << " band " << band;
        }
    }
}

TEST_F(Ranges, TheBandPassWidthStopsAtTenWhereTheLowPassQGoesOnToSixteen)
{
    put_online(1);
    make_current(1);
    show(1, 5);
    widen(band_controls(1).EQ_General_BP_BS_Q_Control);
    ASSERT_TRUE(ui.enter_number(main_panel(), band_controls(1).EQ_General_BP_BS_Q_Control, 10.01));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(band_record(1, 1).General_BP_BS_Q_Val, 1.41);

    show(1, 4);
    widen(band_controls(1).EQ_General_LP_HP_Q_Control);
    ASSERT_TRUE(ui.enter_number(main_panel(), band_controls(1).EQ_General_LP_HP_Q_Control, 10.01));
    const frames out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, 42u);
    EXPECT_EQ(out[0].code, 1001u);
}

}  // namespace
