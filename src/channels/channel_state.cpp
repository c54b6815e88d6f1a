/*
 * Holds the one channel-state instance and maps a setting block and row slot to the int that
 * stores that setting.
 */
#include "channels/channel_state.h"

#include "channels/config_table.h"

namespace channels {

ChannelState channelState;

// Assigning a fresh ChannelState brings back every default initialiser, the 100% band tops
// included.
void resetChannelState() { channelState = ChannelState{}; }

// Blocks other than 0 to 5 fall to the default branch, so block 6 and any out-of-range block reach
// rowFilterFreq; slot must lie in 0..22.
int& rowSetting(int block, int slot) {
    auto& s = channelState;
    switch (block) {
        case kBlockEnable:
            return s.rowEnable[slot];
        case kBlockBandMin:
            return s.stripBand[slot].minPct;
        case kBlockBandMax:
            return s.stripBand[slot].maxPct;
        case kBlockScaleMin:
            return s.rowScaleMin[slot];
        case kBlockScaleMax:
            return s.rowScaleMax[slot];
        case kBlockFilterOrder:
            return s.rowFilterOrder[slot];
        default:
            return s.rowFilterFreq[slot];
    }
}

}  // namespace channels
