// Layout of the per-type settings table chnCfgTable: seven setting blocks, one entry per channel type.
#pragma once

namespace channels {

enum SettingBlock {
    kBlockEnable = 0,
    kBlockBandMin = 1,  // % of the common 0..100 scale
    kBlockBandMax = 2,
    kBlockScaleMin = 3,  // metric units of the channel
    kBlockScaleMax = 4,
    kBlockFilterOrder = 5,  // 0: no filter
    kBlockFilterFreq = 6,   // Hz
};

// Entry of setting block b (0..6) for channel type j (0..28). Entries 0 and 1 hold the enables of rows 1
// and 2 by position; types 23 onwards were added after the first 23 and live past entry 199.
constexpr int cfgIndex(int block, int type) {
    if (type <= 22) return 23 * block + type;
    if (type <= 24) return 200 + 2 * block + (type - 23);
    if (block == 0) return 214 + (type - 25);
    if (block == 1) return 218 + (type - 25);
    return 223 + 4 * (block - 2) + (type - 25);
}

// Entries that belong to no setting: packing leaves them alone, so they travel unchanged through a load
// and a save.
constexpr bool isUnusedCfgEntry(int entry) {
    return (entry >= 161 && entry <= 199) || entry == 222 || (entry >= 243 && entry <= 249);
}

}  // namespace channels
