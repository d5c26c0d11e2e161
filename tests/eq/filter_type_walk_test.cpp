// Every parameter control of the thirteen filter-type entries, edited once as a user
// would: exactly one frame with the control's own absolute id and the protocol's
// code goes out, and the record holds the value with that code. A handler row
// that points at the wrong field, id or encoding fails here by name.
#include <gtest/gtest.h>

#include <vector>

#include "filter_type_fixture.h"

namespace {

using namespace filter_types;

class Walk : public Fixture {};

TEST_F(Walk, EveryControlOfEveryTypeSendsItsOwnIdAndCode)
{
    const uint32_t band = 3, device = 5;
    put_online(device);
    make_current(device);
    for (const Param &p : all_params) {
        SCOPED_TRACE(p.name);
        show(band, p.type);
        sent();
        const EQ_Filter_Parameter before = band_record(band, device);
        ASSERT_TRUE(act(band, p, p.walk)) << ui.why();
        EXPECT_EQ(sent(), (frames{{int(device), band_id(band, p.k), p.walk_code}}));
        EXPECT_EQ(stored(band, device, p), p.walk);
        EXPECT_EQ(band_record(band, device).*(p.code), p.walk_code);
        EXPECT_EQ(band_record(band, device).EQ_Band_Filter_Type, p.type) << "a change within one type keeps the type";
        // Nothing else of the record moved.
        for (const Param &q : all_params)
            if (q.code != p.code) {
                EXPECT_EQ(stored(band, device, q), q.value ? before.*(q.value) : double(before.*(q.number))) << q.name;
                EXPECT_EQ(band_record(band, device).*(q.code), before.*(q.code)) << q.name;
            }
    }
}

TEST_F(Walk, BandTenSendsFromIdBase598AndMovesCursor11)
{
    // One control of each type on band 10.
    const char *one_per_type[] = {"shelf slope", "general LP/HP Q", "general BP/BS width", "butterworth level",
                                  "bessel kind", "chebyshev ripple", "tone high gain", "IIR a2",
                                  "notch Q", "FIR LP/HP level", "FIR BP/BS Q", "FIR coefficient 10"};
    put_online(9);
    make_current(9);
    for (const char *name : one_per_type) {
        const Param &p = param(name);
        SCOPED_TRACE(p.name);
        show(10, p.type);
        sent();
        const Marker before = marker(10);
        ASSERT_TRUE(act(10, p, p.walk)) << ui.why();
        EXPECT_EQ(sent(), (frames{{9, 598 + int(p.k), p.walk_code}}));
        EXPECT_EQ(band_record(10, 9).*(p.code), p.walk_code);
        EXPECT_EQ(band_record(9, 9).*(p.code), band_record(9, 0).*(p.code)) << "band 9 untouched";
        // Band 10's curve row is plotted in its colour, and its marker is cursor and annotation 11.
        ASSERT_NE(band_plot(10), nullptr);
        EXPECT_EQ(band_plot(10)->y, std::vector<double>(EQ10_Filter_Freq_Response_Y_Axis_Data[9],
                                                        EQ10_Filter_Freq_Response_Y_Axis_Data[9] + 241));
        expect_marker(10, expected_marker(10, 9, p.type, before));
    }
}

}  // namespace
