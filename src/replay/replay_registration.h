// The live lap replay's callbacks, bound by name.
#pragma once

namespace replay {

void registerReplayCallbacks();

}  // namespace replay
