// Start-up of the lap buttons and lap lists: their callbacks bound by name.
#pragma once

namespace laps {

void registerLapCallbacks();

}  // namespace laps
