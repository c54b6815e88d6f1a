// State of the channel configuration: the type-name texts, the display rows with their seven settings,
// the per-type settings table and the paths of the configuration files. One instance, `channelState`.
//
// Display rows are numbered 1 to 18 (1 the X companion, 2 Rpm, 3 Speed, 4 to 17 the run's other
// channels, 18 the sector row); the row families hold them at index row - 1, followed by the five spare
// slots of the types "Det  " to "Ttrr2" at index 17 + spare (spare 1 to 5).
#pragma once

#include <array>
#include <string>

namespace channels {

constexpr int kChannelTypes = 29;
constexpr int kTypeNameTexts = 31;  // the 29 primary texts and the alternates "Yrate" and "Lean "
constexpr int kTypeNameLength = 5;
constexpr int kDisplayRows = 18;
constexpr int kDataRows = 17;  // rows that carry a run channel
constexpr int kSectorRow = 18;
constexpr int kSpareSlots = 5;
constexpr int kRowSlots = kDisplayRows + kSpareSlots;
constexpr int kSettingBlocks = 7;
constexpr int kCfgEntries = 250;
constexpr int kPathBuffer = 260;  // every remembered path: 259 characters and the terminator
constexpr int kLastListReadBytes = 259;
constexpr int kNamFileBytes = 200;
constexpr int kCfgNameBuffer = 41;  // 40 characters and the terminator
constexpr int kMaxShownRows = 14;

constexpr int rowSlot(int row) { return row - 1; }
constexpr int spareSlot(int spare) { return kDisplayRows - 1 + spare; }

struct StripBand {
    int maxPct = 100;  // top of the band, % of the common 0..100 scale
    int minPct = 0;    // bottom of the band
};

using RowInts = std::array<int, kRowSlots>;

struct ChannelState {
    // Type-name texts: positions 0-17 types 0-17, 18 "Yrate", 19 "Lean ", 20-30 types 18-28.
    std::array<std::string, kTypeNameTexts> chnTypeName;
    std::string chnRowLabel;  // label of the row last normalised

    RowInts rowEnable = {};
    std::array<StripBand, kRowSlots> stripBand = {};
    std::array<StripBand, kRowSlots> stripBand2 = {};
    RowInts rowScaleMin = {};
    RowInts rowScaleMax = {};
    RowInts rowFilterOrder = {};
    RowInts rowFilterFreq = {};
    std::array<int, kDataRows> rowColourCode = {};  // rows 1 to 17, palette index 1 to 29

    std::array<int, kCfgEntries> chnCfgTable = {};
    std::array<char, kPathBuffer> chnCfgPath = {};  // plain path of the configuration in use
    std::string chnCfgDir;
    std::string chnNamPath;
    std::string lastListPath;
    std::array<char, kNamFileBytes> chnNamText = {};
    std::array<char, kCfgNameBuffer> chnCfgName = {};  // base name shown on the graph panel
    int chnCfgMode = 0;                                // configuration panel: 1 rows from the table
};

extern ChannelState channelState;

// Every member back to its start-up value (tests, and a fresh program start).
void resetChannelState();

}  // namespace channels

namespace channels {

// The row family of setting block b (0 enable, 1 band min, 2 band max, 3 scale min, 4 scale max,
// 5 filter order, 6 cut-off) at a row slot.
int& rowSetting(int block, int slot);

}  // namespace channels
