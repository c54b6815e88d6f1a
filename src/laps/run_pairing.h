// Pairing run 2's channels with run 1's for a two-run compare.
#pragma once

namespace laps {

// Run 2's rows take run 1's row settings, matched by channel name.
void matchRun2Channels();

}  // namespace laps
