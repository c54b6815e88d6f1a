// Pairing run 2's channels with run 1's for a two-run compare: by channel name, letter case ignored,
// every character (trailing blanks too) counting.
#pragma once

#include <array>
#include <string>

#include "channels/channel_state.h"

namespace laps {

// Run 2's row settings, rows 1 to 17 at index row - 1; its bands are channels::channelState.stripBand2,
// which the band drag also moves.
struct RunPairing {
    std::array<int, channels::kDataRows> rowEnable2 = {};
    std::array<int, channels::kDataRows> rowScaleMin2 = {}, rowScaleMax2 = {};
    std::array<int, channels::kDataRows> rowFilterOrder2 = {}, rowFilterFreq2 = {};
};

extern RunPairing pairing;

// Whether two channel names are the same channel: the whole texts equal without regard to case.
bool sameChannelName(const std::string& a, const std::string& b);

// Run 2's rows take run 1's: the slot map (compareValues.run2ChannelSlot: the position, 1 to 15, of the
// first run-1 row 3..17 of the same name; 0 none, and an empty name pairs with nothing), the enables by
// channel type, the six row settings summed over the same-named run-1 rows (wrapping in 32 bits), and the
// configuration's name shown on the graph panel.
void matchRun2Channels();

// The range of run 1's traces 1..16 named `name` (summed when several are), as run 1's last plot scaled
// them; 0 and 0 when none is. An empty name matches nothing.
struct MatchedScale {
    double max = 0.0, min = 0.0;
};
MatchedScale matchCompareChannelScale(const std::string& name);

}  // namespace laps
