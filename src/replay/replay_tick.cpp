/*
 * Runs the replay one timer tick at a time: Lapbase picks a single-lap or a compare step from the
 * comparison stage, and acts only while the replay runs. A single lap moves one sample per tick.
 * In a compare, each lap moves by its own tick ratio and draws its gauges, steering and car dot.
 * Each compared lap also marks whole-percent checkpoints; once both have reached one, their time
 * gap is shown and the next checkpoint is set. endReplay is called when the lap, or both laps, run
 * out of samples.
 */
#include "replay/replay_tick.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "circuit/circuit_map.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "graph/cursor_follow.h"
#include "graph/graph_state.h"
#include "platform/ui.h"
#include "replay/dashboard_readouts.h"
#include "replay/live_dashboard.h"
#include "replay/replay_controls.h"
#include "replay/replay_state.h"
#include "ui/panels/live_replay.h"

namespace replay {

namespace {

using platform::CtrlAttr;

int P() { return liveReplay.livePanel; }

// Readouts refresh about four times a second: at 0.1 s per tick the bound is 2.5, so every third
// step; at the slowest 0.4 s it is 0.625, so every step.
bool refreshDue(int steps) { return steps >= 1.0 / (4.0 * liveReplay.liveInterval); }

double at(const graph::LapArray& a, int i) {
    return i >= 0 && i < static_cast<int>(a.size()) ? a[static_cast<std::size_t>(i)] : 0.0;
}

// The share (%) of the lap's distance at offset i against its value at the lap's last offset; 0 when
// that gives no finite share, so the dot stays where it is.
double distanceShare(double here, double end) {
    // A non-finite share becomes 0, which is never above a share the car has already reached, so
    // advanceCar leaves the car in place.
    const double d = 100 * here / end;
    return std::isfinite(d) ? d : 0.0;
}

void showChrono(int control, double ms) { platform::setCtrlVal(P(), control, chronoText(ms)); }

const graph::LapArray& lap2X() {
    const auto& g = graph::graphState;
    return core::compare.twoRunCompare == 1 ? g.lapX2 : g.lapXRef;
}

void singleLapTick() {
    ReplayState& r = liveReplay;
    const auto& g = graph::graphState;
    ++r.replayIndex1;
    ++r.refreshTick1;
    platform::setCtrlVal(P(), ui::PANEL_20_PLAY, r.replayIndex1);
    // The offset is checked after it moves, so the last tick ends the replay before any sample
    // past the lap is read.
    if (r.replayIndex1 >= r.lapSamples1) {
        endReplay();
        return;
    }
    const int last = graph::lapLength(g.curLap) - 1;
    advanceCar(distanceShare(at(g.chanVal[0], r.replayIndex1), at(g.chanVal[0], last)), r.carPoint1,
               r.trackLen, r.trackShare[0], true);
    const core::Run& run = core::run1;
    // Run 1's stored samples are read at column 0, from the row where the lap begins plus the
    // offset; rows outside the store show 0.
    const int row = run.lapBound[std::max(g.curLap - 1, 0)] + r.replayIndex1;
    showChrono(ui::PANEL_20_CHRONO, row >= 0 && row < core::kMaxSamples ? run.sample(row, 0) : 0.0);
    if (refreshDue(r.refreshTick1)) {
        r.refreshTick1 = 0;
        showPlottedReadouts(r.replayIndex1, core::compare.overlayActive == 0);
    }
}

// One lap's step in a compare: every tick, or every `ratio` ticks.
void step(int& index, int samples, int& refresh, int& tick, int ratio) {
    // The offset and the refresh count move only on a tick where tick is 0, and tick counts up to
    // ratio and wraps. A ratio of 3 moves on one tick in three; a ratio of 0 or 1 moves on every
    // tick. The offset stops at samples, which marks the lap as finished.
    if (tick == 0) {
        if (index < samples) ++index;
        ++refresh;
    }
    ++tick;
    if (tick >= ratio) tick = 0;
}

void checkpointLap1() {
    ReplayState& r = liveReplay;
    // A lap records its time once per checkpoint, when its share reaches it; the gap is shown when
    // the second lap gets there, and showGap clears both marks.
    if (r.nextCheckpoint > r.trackShare[0] || r.checkpointHit1 != 0) return;
    r.checkpointTime1 = 1000 * at(graph::graphState.lapX, r.replayIndex1);
    r.checkpointHit1 = 1;
    if (r.checkpointHit2 == 1) {
        showGap(r.checkpointTime1 - r.checkpointTime2);
        // The next checkpoint is the whole percent just above lap 2's present share, so 37.4 gives
        // 38; the max keeps a negative value from wrapping in the unsigned cast.
        r.nextCheckpoint = static_cast<unsigned>(std::max(0.0, std::trunc(r.trackShare[1] + 1)));
    }
}

void checkpointLap2() {
    ReplayState& r = liveReplay;
    if (r.nextCheckpoint > r.trackShare[1] || r.checkpointHit2 != 0) return;
    r.checkpointHit2 = 1;
    r.checkpointTime2 = 1000 * at(lap2X(), r.replayIndex2);
    if (r.checkpointHit1 == 1) {
        r.nextCheckpoint = static_cast<unsigned>(std::max(0.0, std::trunc(r.trackShare[0] + 1)));
        showGap(r.checkpointTime1 - r.checkpointTime2);
    }
}

void compareLap1() {
    ReplayState& r = liveReplay;
    const auto& g = graph::graphState;
    // A finished lap leaves its last time on its own chronometer and its dot parked, and clears
    // the readouts only if it is the followed lap; this runs again on every later tick.
    if (r.replayIndex1 >= r.lapSamples1) {
        if (r.followedLap == 0) clearReadouts();
        showChrono(ui::PANEL_20_CHRONO_3, 1000 * at(g.lapX, r.replayIndex1 - 1));
        if (circuit::circuitLoaded()) parkCarDot(r.carDot1);
        return;
    }
    // Offset 0 reads no gauges and draws no steering, and readouts are refreshed only for the
    // followed lap.
    if (r.replayIndex1 > 0) {
        r.gaugeValue[0] = gaugeValueOf(Source::PairA, r.gauge1Channel, r.replayIndex1);
        r.gaugeValue[1] = gaugeValueOf(Source::PairA, r.gauge2Channel, r.replayIndex1);
        if (g.steerChannel > 0) showSteering(ui::PANEL_20_STEER, steerValue(Source::PairA, r.replayIndex1));
        if (refreshDue(r.refreshTick1)) {
            r.refreshTick1 = 0;
            if (r.followedLap == 0) {
                showEngineSpeed(sourceValue(Source::PairA, 1, r.replayIndex1));
                showRoadSpeed(sourceValue(Source::PairA, 2, r.replayIndex1));
                showGauges(r.gaugeValue[0], r.gaugeValue[1]);
            }
        }
    }
    // The car is moved without placing a dot on each point passed; the dot goes to the reached
    // point afterwards.
    advanceCar(distanceShare(sourceValue(Source::PairA, 0, r.replayIndex1),
                             sourceValue(Source::PairA, 0, r.lapSamples1 - 1)),
               r.carPoint1, r.trackLen, r.trackShare[0], false);
    if (circuit::circuitLoaded()) placeCarDot(r.carDot1, r.carPoint1);
    checkpointLap1();
}

void compareLap2() {
    ReplayState& r = liveReplay;
    const auto& g = graph::graphState;
    if (r.replayIndex2 >= r.lapSamples2) {
        showChrono(ui::PANEL_20_CHRONO_2, 1000 * at(lap2X(), r.replayIndex2 - 1));
        platform::setCtrlVal(P(), ui::PANEL_20_ST, std::string_view(""));
        if (circuit::circuitLoaded()) {
            parkCarDot(r.carDot1);
            parkCarDot(r.carDot2);
        }
        return;
    }
    if (r.replayIndex2 > 0) {
        r.gaugeValue[4] = r.gaugeValue[2];
        r.gaugeValue[5] = r.gaugeValue[3];
        r.gaugeValue[2] = gaugeValueOf(Source::PairB, r.gauge1Channel, r.replayIndex2);
        r.gaugeValue[3] = gaugeValueOf(Source::PairB, r.gauge2Channel, r.replayIndex2);
        if (core::compare.twoRunCompare == 1 && g.run2SteerTrace > 0)
            showSteering(ui::PANEL_20_STEER_2, run2SteerValue(r.replayIndex2));
        else if (g.steerChannel > 0)
            showSteering(ui::PANEL_20_STEER_2, steerValue(Source::PairB, r.replayIndex2));
        if (refreshDue(r.refreshTick2)) {
            r.refreshTick2 = 0;
            if (r.followedLap == 1) {
                showEngineSpeed(sourceValue(Source::PairB, 1, r.replayIndex2), true);
                showRoadSpeed(sourceValue(Source::PairB, 2, r.replayIndex2));
                showGauges(r.gaugeValue[2], r.gaugeValue[3]);
            }
        }
    }
    advanceCar(distanceShare(sourceValue(Source::PairB, 0, r.replayIndex2),
                             sourceValue(Source::PairB, 0, r.lapSamples2 - 1)),
               r.carPoint2, r.trackLen2, r.trackShare[1], false);
    if (circuit::circuitLoaded()) placeCarDot(r.carDot2, r.carPoint2);
    checkpointLap2();
}

void compareTick() {
    ReplayState& r = liveReplay;
    step(r.replayIndex1, r.lapSamples1, r.refreshTick1, r.rateTick1, r.rateRatio1);
    step(r.replayIndex2, r.lapSamples2, r.refreshTick2, r.rateTick2, r.rateRatio2);
    platform::setCtrlVal(P(), ui::PANEL_20_PLAY, r.replayIndex1);
    compareLap1();
    // compareLap2 does not clear the readouts, so the clear for a finished, followed lap 2 is done
    // here.
    if (r.replayIndex2 >= r.lapSamples2 && r.followedLap == 1) clearReadouts();
    if (core::compare.overlayActive == 1) {
        const bool lap1 = r.followedLap == 0;
        const int index = lap1 ? r.replayIndex1 : r.replayIndex2;
        // The shift lights follow the followed lap's engine speed until that lap ends, and only
        // with an overlay.
        if (index < (lap1 ? r.lapSamples1 : r.lapSamples2))
            showShiftLights(truncInt(sourceValue(lap1 ? Source::PairA : Source::PairB, 1, index)));
    }
    compareLap2();
    if (r.replayIndex1 > 0 || r.replayIndex2 > 0) {
        const auto& g = graph::graphState;
        const int i1 = std::min(r.replayIndex1, r.lapSamples1 - 1),
                  i2 = std::min(r.replayIndex2, r.lapSamples2 - 1);
        // The main chronometer shows the lap with the larger offset, lap 1 on a tie, each clamped
        // to its last sample.
        showChrono(ui::PANEL_20_CHRONO,
                   r.replayIndex1 >= r.replayIndex2 ? 1000 * at(g.lapX, i1) : 1000 * at(lap2X(), i2));
    }
    if (r.replayIndex1 >= r.lapSamples1 && r.replayIndex2 >= r.lapSamples2) endReplay();
}

}  // namespace

std::string chronoText(double t) {
    // For example, 83456.7 ms gives m 1, whole 83456, sec 83 - 60 = 23 and ms 83456 - 23000 -
    // 60000 = 456, so the text is 1:23:456.
    const int m = truncInt(t / 60000);
    const int whole = truncInt(t);
    const int sec = whole / 1000 - 60 * m;
    const int ms = whole - 1000 * sec - 60000 * m;
    char text[48];
    std::snprintf(text, sizeof text, "%d:%02d:%03d", m, sec, ms);
    return text;
}

void showGap(double difference) {
    ReplayState& r = liveReplay;
    // Clearing both marks lets each lap record the next checkpoint afresh.
    r.checkpointHit1 = r.checkpointHit2 = 0;
    const int d = truncInt(difference);
    platform::setCtrlVal(P(), ui::PANEL_20_ST, std::to_string(truncInt(std::fabs(difference))));
    // The sign is taken after truncation, so a gap under 1 ms is shown in black; a negative gap,
    // where lap 1 took less time, takes lap 1's colour, and a positive gap takes the compare
    // colour.
    const int colour = d < 0 ? kLap1Colour : d > 0 ? core::compareColour() : 0x000000;
    platform::setCtrlAttr(P(), ui::PANEL_20_ST, CtrlAttr::TextColour, colour);
}

void advanceCar(double d, int& point, double& length, double& share, bool everyPoint) {
    // A share not above the car's present one, NaN included, returns at once, so the car never
    // moves back.
    if (!(d > share)) return;
    const auto& m = circuit::mapState;
    const int n = circuit::storedPointCount();
    // A circuit without length gives no share to reach.
    if (!(m.circuitLength > 0)) return;
    // The walk ends at the circuit's last point; a share not reached there leaves the car on it, so the
    // next tick does not count the circuit's segments again.
    for (int i = point + 1; i < n; ++i) {
        // For example, with a circuit of 1000, a length of 480 (48%) and d of 50, segments of 10
        // and 15 give 49% and then 50.5%, and the car stops on that second point.
        length += segmentLength(i);
        share = 100 * length / m.circuitLength;
        if (everyPoint) placeCarDot(liveReplay.carDot1, i);
        if (d <= share || i == n - 1) {
            point = i;
            return;
        }
    }
}

int Lapbase(int, int, int event, void*, int, int) {
    // Other events, and ticks while the replay is stopped, are ignored.
    if (event != platform::EVENT_TIMER_TICK || liveReplay.liveRunning != 1) return 0;
    switch (replayMode()) {
        case ReplayMode::SingleLap:
            singleLapTick();
            break;
        case ReplayMode::SameRun:
        case ReplayMode::TwoRun:
            compareTick();
            break;
        case ReplayMode::None:
            break;
    }
    return 0;
}

}  // namespace replay
