/*
 * Checks that the offload layout functions turn a run's channel description into a fixed
 * 108-character column header and a numeric channel table. The description holds firmware, flags,
 * four input selections, four extra switches, a boolean and two trailing numbers. Each test keeps
 * its cases in a table of descriptions and expected outputs, so a new layout needs only a new row.
 */
#include "core/offload_layout.h"

#include <gtest/gtest.h>

using core::OffloadChannels;

TEST(OffloadLayout, HeaderFields) {
    struct Case {
        OffloadChannels run;
        std::string header;
    };
    // Header with no optional channels: four fixed 6-character columns (24), 54 blanks, "Ax    Ay
    // " (12), 12 more blanks and "SECT  " (6), for 24+54+12+12+6 = 108.
    const std::string kNoChannels =
        "Time  Space Rpm   Speed " + std::string(54, ' ') + "Ax    Ay    " + std::string(12, ' ') + "SECT  ";
    const Case cases[] = {
        {{210, 0x00, {0, 0, 0, 0}, {}, false, 0, 0}, kNoChannels},
        {{210, 0x15, {1, 4, 14, 99}, {true, false, false, true}, false, 0, 0},
         "Time  Space Rpm   Speed Valve Ped1  Steer Trq   Det   Ttrl2             Ttrr2 Ax    Ay    TH20  "
         "TH20  SECT  "},
        {{320, 0x0E, {15, 0, 0, 0}, {}, true, 0, 0},
         "Time  Space Rpm   Speed       Gyro                    Tpfl  Tpfr  Tprl  Tprr  Yrate Lean  EGT   "
         "CHT   SECT  "},
        {{105, 0x00, {1, 2, 3, 4}, {}, false, 0, 0},  // inputs not recorded by this firmware
         kNoChannels},
    };
    // The length is checked apart from the content, so a header of the wrong width fails with its
    // size and not only as a long string mismatch.
    for (const Case& c : cases) {
        const std::string header = core::offloadHeader(c.run);
        EXPECT_EQ(header.size(), 108u);
        EXPECT_EQ(header, c.header);
    }
}

TEST(OffloadLayout, ChannelTableEntries) {
    struct Case {
        const char* what;
        OffloadChannels run;
        std::vector<std::pair<int, double>> entries;
    };
    // Each case lists only the table entries it cares about, as index and expected value, and any
    // index not listed goes unchecked.
    const Case cases[] = {
        {"10 Hz with valve and steer",
         {210, 0x10, {4, 0, 0, 0}, {}, false, 47, 94},
         {{2, 12.94},
          {3, 12.94},
          {16, -60},
          {24, 1.294},
          {25, -2.588},
          {28, 1},
          {29, 2},
          {30, 0},
          {41, 14},
          {143, 10},
          {145, 10},
          {146, 10},
          {147, 0},
          {154, 10},
          {80, 10}}},
        {"fast torque without extras",
         {210, 0x40, {14, 0, 0, 0}, {}, false, 0, 0},
         {{3, 6.47}, {16, -200}, {146, 50}, {143, 50}, {80, 50}, {154, 50}, {28, 0}, {145, 0}}},
        {"fast torque with tyre pressures",
         {212, 0x40 | 0x08, {14, 0, 0, 0}, {}, true, 0, 0},
         {{146, 10}, {7, 12.94}, {33, 6}, {36, 9}, {150, 10}, {52, 12.94}, {53, 1.294}}},
        {"yaw and lean firmware",
         {310, 0, {}, {}, false, 10, 0},
         {{11, 10}, {12, -10}, {24, -12.94}, {3, 12.94}}},
    };
    for (const Case& c : cases) {
        const auto table = core::offloadChannelTable(c.run);
        // A tolerance is used because values such as 12.94, 1.294 and -2.588 are scaled doubles
        // that may not compare exactly.
        for (auto [entry, value] : c.entries)
            EXPECT_NEAR(table[entry], value, 1e-9) << c.what << " entry " << entry;
        // Entries 37 and 144 must hold 10 for every case, whatever the firmware, flags or extras.
        EXPECT_EQ(table[37], 10) << c.what;
        EXPECT_EQ(table[144], 10) << c.what;
    }
}
