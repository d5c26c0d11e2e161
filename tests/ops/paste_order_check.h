// The order of a paste's 665 frames, written from the order the processors expect
// and checked wherever a paste is seen (on a memory port or on the wire).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

namespace vx46r::testing {

inline std::vector<uint32_t> id_run(const std::vector<uint32_t> &ids, std::size_t from, std::size_t count)
{
    std::vector<uint32_t> run;
    for (std::size_t i = from; i < from + count && i < ids.size(); ++i)
        run.push_back(ids[i]);
    return run;
}

// Silencing first, the levels and crossovers, band by band (the types' values,
// kinds after them, type and state last), the dynamics, the levels restored last;
// every value id once.
inline void expect_paste_order(const std::vector<uint32_t> &ids)
{
    ASSERT_EQ(ids.size(), 665u);
    EXPECT_EQ(id_run(ids, 0, 4), (std::vector<uint32_t>{3, 2, 12, 11}));
    EXPECT_EQ(id_run(ids, 4, 8), (std::vector<uint32_t>{10, 662, 6, 5, 4, 9, 8, 7}));
    EXPECT_EQ(id_run(ids, 12, 3), (std::vector<uint32_t>{24, 25, 26}));
    EXPECT_EQ(id_run(ids, 74, 2), (std::vector<uint32_t>{23, 22}));
    EXPECT_EQ(id_run(ids, 588, 3), (std::vector<uint32_t>{600, 601, 602}));
    EXPECT_EQ(id_run(ids, 650, 15),
              (std::vector<uint32_t>{599, 598, 15, 13, 14, 16, 17, 18, 19, 20, 21, 3, 2, 12, 11}));
    for (uint32_t band = 2; band <= 10; ++band)
        for (std::size_t k = 0; k < 64; ++k)
            EXPECT_EQ(ids[12 + 64 * (band - 1) + k], ids[12 + k] + 64 * (band - 1)) << "band " << band << " k " << k;
    EXPECT_EQ(id_run(ids, 12 + 11, 5), (std::vector<uint32_t>{22 + 14, 22 + 15, 22 + 16, 22 + 17, 22 + 13}));
    EXPECT_EQ(id_run(ids, 12 + 45, 7),
              (std::vector<uint32_t>{22 + 48, 22 + 49, 22 + 50, 22 + 51, 22 + 52, 22 + 53, 22 + 47}));
    std::map<uint32_t, int> times;
    for (std::size_t i = 4; i < ids.size(); ++i)
        ++times[ids[i]];
    EXPECT_EQ(times.size(), 661u);
    for (const auto &[id, n] : times) {
        EXPECT_EQ(n, 1) << id;
        EXPECT_TRUE(id >= 2 && id <= 662) << id;
    }
}

}  // namespace vx46r::testing
