#include "channels/settings_pack.h"

#include <set>

#include "channel_fixture.h"
#include "channels/channel_types.h"
#include "channels/config_loading.h"
#include "channels/config_table.h"
#include "channels/settings_unpack.h"

namespace channeltest {
namespace {

using namespace channels;

// Every entry distinct, so a value found in a row tells which entry it came from; the enables of the
// even types are 1, the odd ones 0.
std::array<int, kCfgEntries> distinctTable() {
    std::array<int, kCfgEntries> table = {};
    for (int entry = 0; entry < kCfgEntries; ++entry) table[entry] = 1000 + entry;
    for (int type = 0; type < kChannelTypes; ++type)
        table[cfgIndex(kBlockEnable, type)] = type % 2 == 0 ? 1 : 0;
    return table;
}

class RowSettings : public ChannelTest {
  protected:
    void load(const RowNames& names, const std::array<int, kCfgEntries>& table = distinctTable()) {
        setRowNames(names);
        channelState.chnCfgTable = table;
        applyTableToRows();
    }
    int setting(int block, int row) { return rowSetting(block, rowSlot(row)); }
};

TEST_F(RowSettings, EachRowTakesTheEntriesOfItsType) {
    RowNames names = offloadNames();
    names[0] = "Time ";  // row 1, distance base
    names[1] = "Speed";  // row 2
    names[3] = "yrate";  // row 4
    names[4] = "Lean ";  // row 5
    names[5] = "Space";  // row 6
    names[6] = "";       // row 7
    names[7] = "Rpm";    // row 8
    names[8] = "Tprr ";  // row 9
    names[9] = "Valve";  // row 10
    load(names);
    struct Case {
        int block, row, value;
    };
    for (const Case c : {
             Case{kBlockEnable, 1, 1},         // entry 0 by position, whatever row 1 is named
             Case{kBlockEnable, 2, 0},         // entry 1 by position, not Speed's entry 2
             Case{kBlockEnable, 3, 1},         // Speed
             Case{kBlockEnable, 6, 0},         // "Space" is not looked for past row 2
             Case{kBlockEnable, 4, 1},         // yrate: type 12
             Case{kBlockEnable, 5, 0},         // Lean: type 13
             Case{kBlockBandMin, 1, 0},        // "Time " matches no type
             Case{kBlockBandMin, 2, 1025},     // row 2 goes by name in the other blocks
             Case{kBlockBandMin, 4, 1035},     // Yrate: entry 35
             Case{kBlockBandMax, 5, 1059},     // Lean: entry 59
             Case{kBlockScaleMin, 6, 1069},    // "Space" by name
             Case{kBlockScaleMax, 7, 0},       // no channel
             Case{kBlockFilterOrder, 8, 0},    // "Rpm" without its blanks
             Case{kBlockFilterFreq, 9, 1242},  // Tprr
             Case{kBlockBandMin, 10, 1026},    // Valve
             Case{kBlockBandMin, 17, 1040},    // SECT by name
         }) {
        EXPECT_EQ(setting(c.block, c.row), c.value) << "block " << c.block << " row " << c.row;
    }
}

TEST_F(RowSettings, SectorRowAndSpareSlotsTakeTheirTypesWhateverTheNames) {
    RowNames names = offloadNames();
    names[16] = "     ";  // no row carries SECT
    load(names);
    for (int block = 0; block < kSettingBlocks; ++block) {
        EXPECT_EQ(setting(block, kSectorRow), channelState.chnCfgTable[cfgIndex(block, kTypeSect)]) << block;
        for (int spare = 1; spare <= kSpareSlots; ++spare)
            EXPECT_EQ(rowSetting(block, spareSlot(spare)),
                      channelState.chnCfgTable[cfgIndex(block, kTypeSect + spare)])
                << "block " << block << " spare " << spare;
    }
}

TEST_F(RowSettings, ValuesReachTheRowsUnchecked) {
    std::array<int, kCfgEntries> table = {};
    table[0] = table[1] = 1;
    table[cfgIndex(kBlockEnable, 3)] = 2;
    table[cfgIndex(kBlockEnable, 4)] = -1;
    table[cfgIndex(kBlockBandMax, 3)] = 250;
    table[cfgIndex(kBlockScaleMin, 4)] = -40;
    for (int type = 2; type < kChannelTypes; ++type)
        if (type != 3 && type != 4) table[cfgIndex(kBlockEnable, type)] = 1;
    load(offloadNames(), table);
    EXPECT_EQ(setting(kBlockEnable, 4), 2);
    EXPECT_EQ(setting(kBlockEnable, 5), -1);
    EXPECT_EQ(setting(kBlockBandMax, 4), 250);
    EXPECT_EQ(setting(kBlockScaleMin, 5), -40);
    int shown = 0;
    for (int row = 1; row <= kDisplayRows; ++row) shown += setting(kBlockEnable, row) == 1 ? 1 : 0;
    EXPECT_EQ(shown, 16);  // rows 1 to 3 and 6 to 18: the limit of 14 belongs to the panel
}

// Unpacking a table and packing the rows again gives back the entries of every type a row carries
// under its stored name, 0 for the others, and the untouched entries unchanged.
TEST_F(RowSettings, PackAfterUnpackKeepsWhatTheRowsCarry) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> rows;  // row, name: changes to the offload names
        std::set<int> lost;                             // types whose entries pack as 0
    };
    // The offload names carry no "EGT  " and none of the types after "SECT ".
    const std::set<int> beyondOffload = {16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
    auto plus = [&](std::set<int> extra) {
        extra.insert(beyondOffload.begin(), beyondOffload.end());
        return extra;
    };
    const std::vector<Case> cases = {
        {"offload run", {}, beyondOffload},
        {"alternates on rows 13 and 14", {{13, "Yrate"}, {14, "lean "}}, beyondOffload},
        {"Yrate off row 13 is not packed",
         {{13, "Gyro "}, {5, "Yrate"}},
         {4, 12, 16, 18, 19, 20, 21, 22, 23, 25, 26, 27, 28}},
        {"letter case ignored", {{3, "SPEED"}, {8, "steer"}}, beyondOffload},
        {"unknown and blank names", {{4, "Foo  "}, {5, ""}, {6, "Rpm"}, {7, "     "}}, plus({3, 4, 5, 6})},
        {"distance base", {{1, "Time "}}, plus({0})},
        {"three shown rows of one name", {{5, "Ped1 "}, {9, "Ped1 "}, {10, "Ped1 "}}, plus({8, 9})},
        {"the late types",
         {{4, "Trq  "},
          {5, "Gyro "},
          {6, "Tpfl "},
          {7, "Tpfr "},
          {8, "Tprl "},
          {9, "Tprr "},
          {10, "Det  "},
          {11, "Ttrl2"},
          {12, "Ttfl2"},
          {13, "Ttfr2"},
          {14, "Ttrr2"}},
         {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16}},
    };
    const std::array<int, kCfgEntries> original = distinctTable();
    for (const Case& c : cases) {
        RowNames names = offloadNames();
        for (const auto& [row, name] : c.rows) names[row - 1] = name;
        load(names, original);
        switchTypeSlotTexts();
        packChannelConfig();

        std::array<int, kCfgEntries> expected = original;
        for (int type = 0; type < kChannelTypes; ++type)
            for (int block = 0; block < kSettingBlocks; ++block)
                if (c.lost.count(type) && !(block == kBlockEnable && type < 2))
                    expected[cfgIndex(block, type)] = 0;
        for (int entry = 0; entry < kCfgEntries; ++entry)
            EXPECT_EQ(channelState.chnCfgTable[entry], expected[entry]) << c.what << ", entry " << entry;
    }
}

TEST_F(RowSettings, PackTakesOneRowPerNameAndKeepsATickedDuplicateShown) {
    RowNames names = offloadNames();
    names[3] = "Ped1 ";  // rows 4, 5 and 9 share one name
    names[8] = "Ped1 ";
    setRowNames(names);
    initChannelTypeNames();
    const int first = rowSlot(4), second = rowSlot(5), third = rowSlot(9);
    channelState.rowEnable[first] = 0;
    channelState.rowEnable[second] = 1;
    channelState.rowEnable[third] = 1;
    channelState.stripBand[first] = {60, 10};
    channelState.stripBand[second] = {80, 20};
    channelState.stripBand[third] = {90, 30};
    packChannelConfig();
    EXPECT_EQ(channelState.chnCfgTable[cfgIndex(kBlockEnable, 4)], 1);
    EXPECT_EQ(channelState.chnCfgTable[cfgIndex(kBlockBandMin, 4)], 20);
    EXPECT_EQ(channelState.chnCfgTable[cfgIndex(kBlockBandMax, 4)], 80);

    applyTableToRows();
    for (int slot : {first, second, third}) {
        EXPECT_EQ(channelState.rowEnable[slot], 1) << slot;
        EXPECT_EQ(channelState.stripBand[slot].minPct, 20) << slot;
    }
}

TEST_F(RowSettings, PackLeavesRow18AndTheSpareSlotsOut) {
    setRowNames(offloadNames());
    initChannelTypeNames();
    channelState.chnCfgTable = distinctTable();
    channelState.rowEnable[rowSlot(kSectorRow)] = 1;
    channelState.rowScaleMax[rowSlot(kSectorRow)] = 77;
    channelState.rowScaleMax[spareSlot(1)] = 55;
    channelState.rowScaleMax[rowSlot(17)] = 33;  // the data row named SECT
    packChannelConfig();
    EXPECT_EQ(channelState.chnCfgTable[cfgIndex(kBlockScaleMax, kTypeSect)], 33);
    EXPECT_EQ(channelState.chnCfgTable[cfgIndex(kBlockScaleMax, kTypeSect + 1)], 0);
    EXPECT_EQ(channelState.chnCfgTable[cfgIndex(kBlockEnable, kTypeSect)], 0);
}

}  // namespace
}  // namespace channeltest
