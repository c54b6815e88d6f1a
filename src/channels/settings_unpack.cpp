/*
 * Copies chnCfgTable onto the rows' settings one block at a time. Each data row looks up the type
 * its name matches and takes that type's entry, or 0 when no type matches. The sector row and
 * spare slots then take their types' entries by position.
 */
#include "channels/settings_unpack.h"

#include "channels/channel_state.h"
#include "channels/channel_types.h"
#include "channels/config_table.h"

namespace channels {

namespace {

int tableEntry(int block, int type) { return channelState.chnCfgTable[cfgIndex(block, type)]; }

// Row 18 and the spare slots follow their types directly, whatever the rows are named.
void unpackFixedSlots(int block) {
    rowSetting(block, rowSlot(kSectorRow)) = tableEntry(block, kTypeSect);
    for (int spare = 1; spare <= kSpareSlots; ++spare)
        rowSetting(block, spareSlot(spare)) = tableEntry(block, kTypeSect + spare);
}

void unpackByName(int block) {
    for (int row = 1; row <= kDataRows; ++row) {
        // All types are searched, 0 and 1 included. A name matching no type sets the row's setting
        // to 0 rather than leaving its old value.
        const int type = findChannelType(rowName(row), 0, kChannelTypes - 1);
        rowSetting(block, rowSlot(row)) = type < 0 ? 0 : tableEntry(block, type);
    }
    unpackFixedSlots(block);
}

}  // namespace

void unpackChannelEnable() {
    // Rows 1 and 2 take entries 0 and 1 whatever they are named, the same pairing
    // packChannelConfig writes back.
    rowSetting(kBlockEnable, rowSlot(1)) = tableEntry(kBlockEnable, 0);
    rowSetting(kBlockEnable, rowSlot(2)) = tableEntry(kBlockEnable, 1);
    for (int row = 3; row <= kDataRows; ++row) {
        // The search starts at type 2, so a later row named only like type 0 or 1 gets an enable
        // of 0.
        const int type = findChannelType(rowName(row), 2, kChannelTypes - 1);
        rowSetting(kBlockEnable, rowSlot(row)) = type < 0 ? 0 : tableEntry(kBlockEnable, type);
    }
    unpackFixedSlots(kBlockEnable);
}

void unpackChannelMinPercent() { unpackByName(kBlockBandMin); }
void unpackChannelMaxPercent() { unpackByName(kBlockBandMax); }
void unpackChannelScaleMin() { unpackByName(kBlockScaleMin); }
void unpackChannelScaleMax() { unpackByName(kBlockScaleMax); }
void unpackChannelFilterOrder() { unpackByName(kBlockFilterOrder); }
void unpackChannelFilterFreq() { unpackByName(kBlockFilterFreq); }

void unpackAllChannelSettings() {
    unpackChannelEnable();
    unpackChannelMinPercent();
    unpackChannelMaxPercent();
    unpackChannelScaleMin();
    unpackChannelScaleMax();
    unpackChannelFilterOrder();
    unpackChannelFilterFreq();
}

}  // namespace channels
