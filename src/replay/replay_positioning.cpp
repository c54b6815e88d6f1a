/*
 * Puts the dashboard at the sample chosen on the slider. Playset stops the replay, reads the
 * slider offset and, for a single lap or a compare, works out each lap's distance share at that
 * offset, the chronometer, the readouts and the steering. For a compare it also works out the live
 * gap by searching the trailing lap forward. placeDots then walks the circuit points from the
 * start to place the car dots, leaving the walked length in liveReplay.trackLen and the reached
 * points in the map cursors, which Playset zeroes beforehand.
 */
#include "replay/replay_positioning.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "circuit/circuit_map.h"
#include "circuit/map_compute.h"
#include "core/compare_state.h"
#include "graph/cursor_follow.h"
#include "graph/graph_state.h"
#include "platform/ui.h"
#include "replay/dashboard_readouts.h"
#include "replay/live_dashboard.h"
#include "replay/replay_controls.h"
#include "replay/replay_state.h"
#include "replay/replay_tick.h"
#include "ui/panels/live_replay.h"

namespace replay {

namespace {

using platform::CtrlAttr;

int P() { return liveReplay.livePanel; }

// Offsets outside the array read 0, so an offset of -1 or an empty lap gives 0 instead of an
// out-of-range read.
double at(const graph::LapArray& a, int i) {
    return i >= 0 && i < static_cast<int>(a.size()) ? a[static_cast<std::size_t>(i)] : 0.0;
}

// A share that cannot be had (a lap without distance) is NaN, which no track share reaches: the car dots
// stay at the start.
double share(double here, double end) {
    // An end of 0 gives an infinite or NaN quotient, and both become NaN; for example, here 250
    // against an end of 1000 gives 25.
    const double d = 100 * here / end;
    return std::isfinite(d) ? d : NAN;
}

// One lap of a compare as the slider reads it: its X, its distance share at an offset, its sample count.
struct CompareLap {
    const graph::LapArray* x;
    int n;
    // Offsets past the lap's end read its last sample.
    int clamp(int i) const { return std::clamp(i, 0, std::max(n - 1, 0)); }
    // The time is in milliseconds, from the lap's X at the clamped offset; with n of 0 every
    // offset clamps to 0.
    double time(int i) const { return 1000 * at(*x, clamp(i)); }
};

void stop() {
    ReplayState& r = liveReplay;
    // The timer is switched off and the start button released even when the replay was not
    // running; the checkpoints and rate counters are reset only when it was.
    platform::setCtrlAttr(P(), ui::PANEL_20_TIMER, CtrlAttr::Enabled, 0);
    platform::setCtrlVal(P(), ui::PANEL_20_START, 0);
    if (r.liveRunning != 1) return;
    r.liveRunning = 0;
    r.nextCheckpoint = 0;
    r.checkpointTime1 = r.checkpointTime2 = 0.0;
    r.rateTick1 = r.rateTick2 = 0;
}

// The live gap at offset v, found by searching the lap behind forward to the leader's share.
using ShareAt = std::function<double(int)>;

void searchGap(int v, const CompareLap& lap1, const CompareLap& lap2, double d1, double d2,
               const ShareAt& share1, const ShareAt& share2) {
    ReplayState& r = liveReplay;
    // The leader's time is taken at v, and the trailing lap is searched from v+1; for example,
    // with d1 50 and d2 48 at v 100, and share2(104) the first at or above 50, lap 1's time at 100
    // is set against lap 2's at 104. If no offset reaches the share, the other time keeps the
    // value it had.
    if (d2 < d1 && v < lap1.n - 1) {
        r.checkpointTime1 = lap1.time(v);
        for (int i = 1; i < lap1.n - 1 && v + i < lap2.n; ++i)
            if (d1 <= share2(v + i)) {
                r.checkpointTime2 = lap2.time(v + i);
                break;
            }
    } else if (d1 < d2 && v < lap2.n - 1) {
        r.checkpointTime2 = lap2.time(v);
        for (int i = 1; i < lap2.n - 1 && v + i < lap1.n; ++i)
            if (d2 <= share1(v + i)) {
                r.checkpointTime1 = lap1.time(v + i);
                break;
            }
    } else {
        // With equal shares, or with the leading lap at its last sample, the two times are made
        // equal, so the gap reads 0.
        r.checkpointTime1 = r.checkpointTime2;
    }
    showGap(r.checkpointTime1 - r.checkpointTime2);
}

// Both car dots searched from the circuit's start point; a share never reached leaves a dot on point 0.
void placeDots(double d1, double d2, bool compare) {
    const auto& m = circuit::mapState;
    auto& calc = circuit::mapCalc;
    ReplayState& r = liveReplay;
    const bool overlay = core::compare.overlayActive == 1;
    const int n = circuit::storedPointCount();
    double length2 = 0.0, s1 = 0.0, s2 = 0.0;
    const bool measurable = m.circuitLength > 0;
    for (int i = 1; i < n && measurable; ++i) {
        const double segment = segmentLength(i);
        // Lap 1's running length is kept in r.trackLen and stops growing once cursor A is set;
        // shares are capped at 100.
        if (calc.mapCursorA == 0) s1 = std::min(100 * (r.trackLen += segment) / m.circuitLength, 100.0);
        if (compare && calc.mapCursorB == 0)
            s2 = std::min(100 * (length2 += segment) / m.circuitLength, 100.0);
        // With an overlay, both cursors are searched in the same walk, which ends when both are
        // reached; without one, only cursor A is searched.
        if (overlay) {
            if (d1 <= s1 && calc.mapCursorA == 0) calc.mapCursorA = i;
            if (d2 <= s2 && calc.mapCursorB == 0) calc.mapCursorB = i;
            if (d1 <= s1 && d2 <= s2) break;
        } else if (d1 <= s1) {
            calc.mapCursorA = i;
            break;
        }
    }
    placeCarDot(r.carDot1, calc.mapCursorA);
    if (overlay) placeCarDot(r.carDot2, calc.mapCursorB);
}

}  // namespace

int Playset(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_VAL_CHANGED) return 0;
    ReplayState& r = liveReplay;
    const auto& g = graph::graphState;
    const auto& c = core::compare;
    // Stopping first keeps a running tick from moving the offsets after this placement; the length
    // and cursors are zeroed because placeDots accumulates them from the start.
    stop();
    r.trackLen = 0.0;
    circuit::mapCalc.mapCursorA = circuit::mapCalc.mapCursorB = 0;
    takeGaugeChannels();
    int v = 0;
    platform::getCtrlVal(P(), ui::PANEL_20_PLAY, v);
    v = std::max(v, 0);
    r.replayIndex1 = r.replayIndex2 = v;

    double d1 = 0.0, d2 = 0.0;
    bool compare = false;
    if (c.overlayActive == 0) {
        const int n1 = graph::lapLength(g.curLap);
        const int i = std::clamp(v, 0, std::max(n1 - 1, 0));
        d1 = share(at(g.chanVal[0], i), at(g.lapDist, n1 - 1));
        platform::setCtrlVal(P(), ui::PANEL_20_CHRONO, chronoText(1000 * at(g.lapX, i)));
        showPlottedReadouts(i, true);
    } else if (c.compareStage > 0 && (c.twoRunCompare == 0 || c.twoRunCompare == 1)) {
        compare = true;
        const bool twoRun = c.twoRunCompare == 1;
        const CompareLap lap1{&g.lapX, graph::lapLength(g.refLap)};
        // Lap 1 reads lapX with refLap's length; lap 2 reads lapX2 in a two-run compare, else
        // lapXRef, with curLap2's length.
        const CompareLap lap2{twoRun ? &g.lapX2 : &g.lapXRef, graph::lapLength(g.curLap2, twoRun)};
        // Shares come from the lap distance arrays in a two-run compare, otherwise from channel 0
        // of PairA or PairB, each against the lap's last sample.
        const auto share1 = [&](int i) {
            i = lap1.clamp(i);
            return twoRun
                       ? share(at(g.lapDist, i), at(g.lapDist, lap1.n - 1))
                       : share(sourceValue(Source::PairA, 0, i), sourceValue(Source::PairA, 0, lap1.n - 1));
        };
        const auto share2 = [&](int i) {
            i = lap2.clamp(i);
            return twoRun
                       ? share(at(g.lapDist2, i), at(g.lapDist2, lap2.n - 1))
                       : share(sourceValue(Source::PairB, 0, i), sourceValue(Source::PairB, 0, lap2.n - 1));
        };
        d1 = share1(v);
        d2 = share2(v);
        const double e1 = at(g.lapDist, lap1.n - 1), e2 = at(twoRun ? g.lapDist2 : g.lapDist, lap2.n - 1);
        // The chronometer shows the time of the lap whose last lap distance is the greater, and
        // 0:00:000 when they are equal.
        const double t = e2 < e1 ? lap1.time(v) : e1 < e2 ? lap2.time(v) : 0.0;
        platform::setCtrlVal(P(), ui::PANEL_20_CHRONO, chronoText(t));
        searchGap(v, lap1, lap2, d1, d2, share1, share2);

        const bool lap2Followed = r.followedLap == 1;
        const CompareLap& followed = lap2Followed ? lap2 : lap1;
        showPairReadouts(lap2Followed ? Source::PairB : Source::PairA, followed.clamp(v));
        // In a two-run compare, the second wheel reads the second run's steering trace; in a
        // same-run compare, both wheels read steerChannel.
        if (twoRun) {
            if (g.steerChannel > 0)
                showSteering(ui::PANEL_20_STEER, steerValue(Source::PairA, lap1.clamp(v)));
            if (g.run2SteerTrace > 0) showSteering(ui::PANEL_20_STEER_2, run2SteerValue(lap2.clamp(v)));
        } else if (g.steerChannel > 0) {
            showSteering(ui::PANEL_20_STEER, steerValue(Source::PairA, lap1.clamp(v)));
            showSteering(ui::PANEL_20_STEER_2, steerValue(Source::PairB, lap2.clamp(v)));
        }
    } else {
        return 0;  // an overlay without a compare: nothing to place the dots from
    }
    placeDots(d1, d2, compare);
    return 0;
}

}  // namespace replay
