/*
 * Finds the current lap's braking and accelerating zones from the speed channel's rate of change,
 * and within them the engine-speed events: lockups in braking zones and slips in accelerating
 * zones. detectBrakeAccelZones drives the pass: it copies the lap's rpm and speed, computeLapRates
 * pads, filters and differentiates both, markZones marks the zones, findEvents records the events,
 * and eventMarks turns them into spans that are drawn as coloured rectangles on the lap graph.
 * Buffers, zone marks and event tables live in the shared `events` state and are reused from lap
 * to lap.
 */
#include "analysis/brake_events.h"

#include <algorithm>
#include <cmath>

#include "analysis/gear_detection.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/graph_state.h"
#include "platform/analysis.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace analysis {

EventState events;

namespace {

// Room for a whole lap plus kRatePad copies of the edge value on each side, as filterPaddedLap
// writes them.
constexpr int kBufferSize = graph::kLapCapacity + 2 * kRatePad;
constexpr int kBrakeBlock = 25, kAccelBlock = 10;
// A zone closes only once the rate is 5 past its limit: with a brake limit of -20, braking opens
// below -20 and closes only above -15.
constexpr double kHysteresis = 5.0;
// Compared with the rpm rate after its division by kRpmDivisor; a lockup fires below -40 and
// cannot fire again until the rate rises above -10.
constexpr double kLockupRate = -40.0, kLockupRearm = -10.0;
constexpr double kSlipRate = 30.0, kSlipRearm = -20.0;
constexpr double kRpmDivisor = 100.0;

void ensureBuffers(EventState& s) {
    // rpmBuffer standing empty means none of the six buffers are allocated yet; all of them are
    // sized to the lap capacity, so callers clamp n to it.
    if (!s.rpmBuffer.empty()) return;
    s.rpmBuffer.assign(kBufferSize, 0.0);
    s.speedBuffer.assign(kBufferSize, 0.0);
    s.rpmRate.assign(graph::kLapCapacity, 0.0);
    s.speedRate.assign(graph::kLapCapacity, 0.0);
    s.brakeZoneMark.assign(graph::kLapCapacity, 0.0);
    s.accelZoneMark.assign(graph::kLapCapacity, 0.0);
}

// The time between two samples of a run at `sampleRate`.
double sampleInterval(double sampleRate) { return sampleRate > 0 ? 1.0 / sampleRate : kRateStep; }

// One series padded, filtered and differentiated into `rate` (n values, n >= 1).
void seriesRate(const double* v, int n, double sampleRate, int order, double scale, double* buffer, double* rate) {
    const double* f = filterPaddedLap(v, n, sampleRate, kRateCutoff, order, buffer);
    if (n < 2) {
        rate[0] = 0.0;
        return;
    }
    // Difference yields n-1 rates; the last one is copied into slot n-1 so that rate has a value
    // for every sample.
    platform::Difference(f, n - 1, sampleInterval(sampleRate), f[0], f[n - 1], rate);
    for (int k = 0; k < n - 1; ++k) rate[k] /= scale;
    rate[n - 1] = rate[n - 2];
}

// Marks the `block` samples that end at `last`; step only calls it after `block` open samples, so
// the start never falls below 0.
void markBlocks(double* mark, int last, int block) {
    std::fill(mark + last - block + 1, mark + last + 1, kZoneMark);
}

// One kind of zone: opened and closed with hysteresis, marked in whole blocks while open.
struct ZoneWalk {
    double* mark;
    int block;
    bool open = false;
    int count = 0;
    // count holds consecutive open samples and marks are written only per full block: braking open
    // from k=10 marks 10..34 at k=34, and a trailing part block, or a zone open under 25 samples,
    // stays unmarked.
    void step(int k, bool opens, bool closes) {
        if (opens && !open) open = true;
        else if (closes && open) open = false;
        if (!open) {
            count = 0;
        } else if (++count == block) {
            markBlocks(mark, k, block);
            count = 0;
        }
    }
};

SlipEventRecord recordAt(int k, const double* x, const double* distance, const double* lateral) {
    return {x[k], distance[k], lateral[k]};
}

// One kind of event over its zones into `table`.
void eventPass(const double* rpmRate, const double* zone, int n, bool lockup, const double* x,
               const double* distance, const double* lateral, EventTable& table) {
    table.fill({});
    // armed holds from a firing until the rate rearms, even outside the zone, so one long spike
    // gives one record; past kEventSlots records, firings still arm but are not kept.
    bool armed = false;
    int count = 0;
    for (int k = 0; k < n; ++k) {
        const double r = rpmRate[k];
        const bool fires = lockup ? r < kLockupRate : r > kSlipRate;
        const bool rearms = lockup ? r > kLockupRearm : r < kSlipRearm;
        if (zone[k] > 0 && fires && !armed) {
            if (count < kEventSlots) table[count++] = recordAt(k, x, distance, lateral);
            armed = true;
        } else if (rearms && armed) {
            armed = false;
        }
    }
}

}  // namespace

// Edge values pad both ends so the filter settles before the lap starts; after a successful
// in-place filter the result is read kRateShift further on, otherwise the unfiltered copy is
// returned. n must be at least 1.
const double* filterPaddedLap(const double* v, int n, double sampleRate, double cutoff, int order, double* buffer) {
    const int total = n + 2 * kRatePad;
    std::fill(buffer, buffer + kRatePad, v[0]);
    std::copy(v, v + n, buffer + kRatePad);
    std::fill(buffer + kRatePad + n, buffer + total, v[n - 1]);
    const bool filtered = platform::Bw_LPF(buffer, total, sampleRate, cutoff, order, buffer) >= 0;
    return buffer + kRatePad + (filtered ? kRateShift : 0);
}

void computeLapRates(const double* rpm, const double* speed, int n, double sampleRate, EventState& s) {
    ensureBuffers(s);
    n = std::min(n, graph::kLapCapacity);
    if (n < 1) return;
    // rpm uses a second-order filter and is divided by kRpmDivisor; speed uses third order and
    // stays unscaled.
    seriesRate(rpm, n, sampleRate, 2, kRpmDivisor, s.rpmBuffer.data(), s.rpmRate.data());
    seriesRate(speed, n, sampleRate, 3, 1.0, s.speedBuffer.data(), s.speedRate.data());
}

// Between its open and close thresholds each zone keeps the state it was in.
void markZones(const double* speedRate, int n, int brakeLimit, int accelLimit, double* brakeMark,
               double* accelMark) {
    std::fill(brakeMark, brakeMark + n, 0.0);
    std::fill(accelMark, accelMark + n, 0.0);
    // Each detection starts outside both zones, whatever the lap before ended in.
    ZoneWalk braking{brakeMark, kBrakeBlock}, accelerating{accelMark, kAccelBlock};
    for (int k = 0; k < n; ++k) {
        const double d = speedRate[k];
        braking.step(k, d < brakeLimit, d > brakeLimit + kHysteresis);
        accelerating.step(k, d > accelLimit, d < accelLimit - kHysteresis);
    }
}

void findEvents(const double* rpmRate, const double* brakeMark, const double* accelMark, int n, const double* x,
                const double* distance, const double* lateral, EventTable& lockups, EventTable& slips) {
    eventPass(rpmRate, brakeMark, n, true, x, distance, lateral, lockups);
    eventPass(rpmRate, accelMark, n, false, x, distance, lateral, slips);
}

// Straight when the lateral value, shifted by offset, stays within kStraightBelow of zero.
bool straightEvent(double lateral, double offset) { return std::fabs(lateral + offset) < kStraightBelow; }

int lockupColour(bool straight, bool outdoor) {
    if (straight) return platform::makeColor(0, 0, 255);
    return outdoor ? platform::makeColor(191, 191, 0) : platform::makeColor(255, 255, 0);
}

int slipColour(bool straight) {
    return straight ? platform::makeColor(255, 0, 0) : platform::makeColor(0, 255, 255);
}

std::vector<EventMark> eventMarks(const EventTable& lockups, const EventTable& slips, double lapEnd,
                                  double latOffset, bool outdoor) {
    std::vector<EventMark> marks;
    // Each mark spans kMarkHalfWidth of the lap's length either side of the event, clamped to
    // 0..lapEnd.
    const auto span = [&](double x) {
        double x1 = x - kMarkHalfWidth * lapEnd, x2 = x + kMarkHalfWidth * lapEnd;
        if (!(x1 > 0)) x1 = 0;
        if (!(x2 < lapEnd)) x2 = lapEnd;
        return std::pair{x1, x2};
    };
    for (const SlipEventRecord& e : lockups) {
        // Slots cleared with fill({}) have x of 0 and are skipped.
        if (!(e.x > 0)) continue;
        const auto [x1, x2] = span(e.x);
        marks.push_back({x1, x2, lockupColour(straightEvent(e.lateral, latOffset), outdoor)});
    }
    const double gap = kSlipExclusion * lapEnd;
    for (const SlipEventRecord& e : slips) {
        if (!(e.x > 0)) continue;
        // A slip within kSlipExclusion of the lap length of a lockup is dropped, so lockups take
        // precedence.
        const bool nearLockup = std::any_of(lockups.begin(), lockups.end(), [&](const SlipEventRecord& l) {
            return l.x > e.x - gap && l.x < e.x + gap;
        });
        if (nearLockup) continue;
        const auto [x1, x2] = span(e.x);
        marks.push_back({x1, x2, slipColour(straightEvent(e.lateral, latOffset))});
    }
    return marks;
}

void detectBrakeAccelZones(double brake, double brake2, double accel, double accel2, double latAcc) {
    EventState& s = events;
    ensureBuffers(s);
    const graph::GraphState& g = graph::graphState;
    const core::Run& run = core::run1;
    detectGears(g.curLap, 1, 0, 0);
    // When the second and third gear centres were both found, the second pair of limits applies;
    // either pair is truncated to int.
    const bool threeGears = gears.gearCentre[1] < kNoRatio && gears.gearCentre[2] < kNoRatio;
    const int brakeLimit = static_cast<int>(threeGears ? brake2 : brake);
    const int accelLimit = static_cast<int>(threeGears ? accel2 : accel);

    // Cleared before the lap checks so that an out-of-range or empty lap leaves no stale zones or
    // events.
    std::fill(s.brakeZoneMark.begin(), s.brakeZoneMark.end(), 0.0);
    std::fill(s.accelZoneMark.begin(), s.accelZoneMark.end(), 0.0);
    s.lockupEvents.fill({});
    s.slipEvents.fill({});
    if (g.curLap < 1 || g.curLap > run.lapCount) return;
    const int first = run.lapBound[g.curLap - 1];
    const int n = std::min(run.lapBound[g.curLap] - first, graph::kLapCapacity);
    if (n < 1) return;

    static std::vector<double> rpm, speed;
    rpm.resize(graph::kLapCapacity);
    speed.resize(graph::kLapCapacity);
    for (int k = 0; k < n; ++k) {
        rpm[k] = run.sample(first + k, 1);
        speed[k] = run.sample(first + k, 2);
    }
    computeLapRates(rpm.data(), speed.data(), n, double(core::sampleRate), s);
    markZones(s.speedRate.data(), n, brakeLimit, accelLimit, s.brakeZoneMark.data(), s.accelZoneMark.data());
    // Distance comes from channel value 0 while the x axis is time, and from the x values
    // themselves while it is distance; lateral acceleration is channel value 13.
    const double* distance = g.xAxisDistance == 0 ? g.chanVal[0].data() : g.lapX.data();
    findEvents(s.rpmRate.data(), s.brakeZoneMark.data(), s.accelZoneMark.data(), n, g.lapX.data(), distance,
               g.chanVal[13].data(), s.lockupEvents, s.slipEvents);

    // The lap's last x value sets the mark widths; each rectangle covers the graph's full 0 to 100
    // height.
    const double lapEnd = g.lapX[n - 1];
    for (const EventMark& m :
         eventMarks(s.lockupEvents, s.slipEvents, lapEnd, latAcc, core::settings.outdoorColours == 1))
        platform::plotRectangle(g.graphPanel, ui::PANEL_GRAPH, m.x1, 0.0, m.x2, 100.0, m.colour,
                                platform::TRANSPARENT);
}

}  // namespace analysis
