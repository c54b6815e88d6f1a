/*
 * Holds the program's one ReplayState, clears its car and checkpoint part, and gives the replay
 * mode from the comparison stage and the two-run flag.
 */
#include "replay/replay_state.h"

#include "core/compare_state.h"

namespace replay {

ReplayState liveReplay;

void resetCarsAndCheckpoints() {
    ReplayState& r = liveReplay;
    r.carPoint1 = r.carPoint2 = 0;
    r.trackLen = r.trackLen2 = 0.0;
    r.trackShare = {};
    r.gaugeValue = {};
    r.nextCheckpoint = 0;
    r.checkpointHit1 = r.checkpointHit2 = 0;
}

ReplayMode replayMode() {
    const auto& c = core::compare;
    if (c.compareStage == 0) return ReplayMode::SingleLap;
    if (c.compareStage == 2) return c.twoRunCompare == 1 ? ReplayMode::TwoRun : ReplayMode::SameRun;
    return ReplayMode::None;
}

}  // namespace replay
