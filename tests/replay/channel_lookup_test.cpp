// Channel slots by name for the gauges, and which slots carry a tyre temperature.
#include "replay/channel_lookup.h"

#include <gtest/gtest.h>

#include "core/run.h"

namespace {

using replay::channelIndexByName;
using replay::isTyreTempChannel;

// Both runs are reset. Run 1 names slots 0 to 7, with "Ped1 " in slots 5 and 7. The slots from 8
// up to kChannelNames are "Ax<k>  ", except slot 12, which is left empty. Run 2 names only slot 9.
class ChannelLookup : public ::testing::Test {
  protected:
    void SetUp() override {
        core::run1 = core::Run{};
        core::run2 = core::Run{};
        const char* names[] = {"Dist ", "Rpm  ", "Speed", "Steer", "Tfdx ", "Ped1 ", "Gear ", "Ped1 "};
        for (int k = 0; k < 8; ++k) core::run1.chanName[k] = names[k];
        for (int k = 8; k < core::kChannelNames; ++k)
            core::run1.chanName[k] = "Ax" + std::to_string(k) + "  ";
        core::run1.chanName[12] = "";
        core::run2.chanName[9] = "Steer";
    }
};

// Run 0 is run1 and run 1 is run2. The cases show that matching ignores case ("speed" finds
// "Speed") but needs the trailing blank ("gear" gives -1). An unknown five-letter name gives 0,
// and a duplicate name gives the lower slot.
TEST_F(ChannelLookup, SlotsByName) {
    struct Case {
        const char* name;
        int run, slot;
    };
    for (const Case c : {Case{"gear", 0, -1},
                         {"GEAR", 1, -1},
                         {"Gear ", 0, 6},  // a trailing blank makes it a name like any other
                         {"speed", 0, 2},
                         {"Nope ", 0, 0},
                         {"Ped1 ", 0, 5},  // two slots: the lower
                         {"", 0, 12},      // the first empty slot
                         {"Steer", 1, 9}})
        EXPECT_EQ(channelIndexByName(c.name, c.run), c.slot) << '"' << c.name << "\" run " << c.run;
    // With slot 12 and every other empty slot filled, the empty name gives 0, the same as an
    // unknown name.
    core::run1.chanName[12] = "Ax12 ";
    for (auto& n : core::run1.chanName)
        if (n.empty()) n = "x";
    EXPECT_EQ(channelIndexByName("", 0), 0);
}

// Looking up "Ttfr " finds slot 4, which held "Tfdx ", and renames that slot, so the old name then
// gives 0.
TEST_F(ChannelLookup, LegacyTyreNamesAreRenamedAtTheFirstLookup) {
    EXPECT_EQ(channelIndexByName("Ttfr ", 0), 4);
    EXPECT_EQ(core::run1.chanName[4], "Ttfr ");
    EXPECT_EQ(channelIndexByName("Tfdx ", 0), 0);
}

// Only slots 4 to 7 with a tyre name count, whatever their case ("TTFR "). The same name in slot 8
// gives 0, and so does "Ttfr2" in slot 5.
TEST_F(ChannelLookup, TyreTemperatureOnlyInSlotsFourToSeven) {
    core::run1.chanName[4] = "TTFR ";
    core::run1.chanName[7] = "Ttrl ";
    core::run1.chanName[8] = "Ttfr ";
    core::run1.chanName[5] = "Ttfr2";
    EXPECT_EQ(isTyreTempChannel(4), 1);
    EXPECT_EQ(isTyreTempChannel(7), 1);
    EXPECT_EQ(isTyreTempChannel(8), 0);
    EXPECT_EQ(isTyreTempChannel(5), 0);
    EXPECT_EQ(isTyreTempChannel(3), 0);
}

}  // namespace
