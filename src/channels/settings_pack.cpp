#include "channels/settings_pack.h"

#include "channels/channel_state.h"
#include "channels/channel_types.h"
#include "channels/config_table.h"

namespace channels {

namespace {

// The row among firstRow..17 that speaks for a type: the first shown row with its name, else the first
// row with its name; 0 when no row carries it.
int representativeRow(int type, int firstRow) {
    int first = 0;
    for (int row = firstRow; row <= kDataRows; ++row) {
        if (!nameMatchesPrimaryText(rowName(row), type)) continue;
        if (channelState.rowEnable[rowSlot(row)] != 0) return row;
        if (first == 0) first = row;
    }
    return first;
}

}  // namespace

void packChannelConfig() {
    auto& table = channelState.chnCfgTable;
    table[cfgIndex(kBlockEnable, 0)] = channelState.rowEnable[rowSlot(1)];
    table[cfgIndex(kBlockEnable, 1)] = channelState.rowEnable[rowSlot(2)];
    for (int type = 2; type < kChannelTypes; ++type) {
        const int row = representativeRow(type, 3);
        table[cfgIndex(kBlockEnable, type)] = row == 0 ? 0 : channelState.rowEnable[rowSlot(row)];
    }
    for (int type = 0; type < kChannelTypes; ++type) {
        const int row = representativeRow(type, 1);
        for (int block = kBlockBandMin; block <= kBlockFilterFreq; ++block)
            table[cfgIndex(block, type)] = row == 0 ? 0 : rowSetting(block, rowSlot(row));
    }
}

}  // namespace channels
