#include "laps/lap_time_text.h"

#include <algorithm>

#include "platform/text.h"

namespace laps {

LapTimeTexts lapTimeTexts(const core::LapTime& time) {
    return {platform::format("%d", time.min), platform::format(":%02d", time.s),
            platform::format(":%03d", time.ms)};
}

int lapTableEntry(const core::Run& run, int position) {
    const int last = std::clamp(run.lapCount, 1, core::kMaxLaps - 1);
    return std::clamp(position, 1, last);
}

}  // namespace laps
