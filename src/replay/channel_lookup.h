// Channel slots by name, for the replay's gauges, the circuit coloured by a channel and the maximum,
// average and minimum table.
#pragma once

#include <string_view>

namespace replay {

// The slot (0..16) of `name` among run 1's names (run 2's when `run` is not 0), letter case ignored and
// trailing blanks counting; -1 for "Gear"; 0 when no slot carries it. Run 1's legacy tyre names are
// renamed first, on every call.
int channelIndexByName(std::string_view name, int run);
// 1 when slot 4..7 of run 1 carries a tyre temperature, else 0.
int isTyreTempChannel(int slot);

}  // namespace replay
