/*
 * Formats a lap time into its three texts, clamps lap list positions into a run's lap table, and
 * shows the texts kept in nav.lapTimeText, so callers store lapTimeTexts' result there before
 * calling showLapTimes.
 */
#include "laps/lap_time_text.h"

#include <algorithm>

#include "graph/graph_state.h"
#include "laps/lap_state.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace laps {

LapTimeTexts lapTimeTexts(const core::LapTime& time) {
    return {platform::format("%d", time.min), platform::format(":%02d", time.s),
            platform::format(":%03d", time.ms)};
}

int lapTableEntry(const core::Run& run, int position) {
    // A run with 0 laps reads entry 1; position 15 of 12 laps reads entry 12.
    const int last = std::clamp(run.lapCount, 1, core::kMaxLaps - 1);
    return std::clamp(position, 1, last);
}

void showLapTimes(const int (&controls)[3], int background) {
    const int panel = graph::graphState.graphPanel;
    for (int k = 0; k < 3; ++k) {
        platform::setCtrlVal(panel, controls[k], nav.lapTimeText[k]);
        platform::setCtrlAttr(panel, controls[k], platform::CtrlAttr::TextBgColour, background);
        platform::setCtrlAttr(panel, controls[k], platform::CtrlAttr::Visible, 1);
    }
}

}  // namespace laps
