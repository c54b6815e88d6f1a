// The difference trace of a same-run compare: how far apart the compared lap and the reference are along
// the lap (metres at the same moment on the time base, seconds at the same share of the lap's distance on
// the distance base), placed in the strip under the bands with a grey line at a difference of zero.
#include <algorithm>

#include "core/compare_state.h"
#include "core/run.h"
#include "graph/graph_state.h"
#include "graph/palettes.h"
#include "laps/same_run_compare.h"
#include "platform/analysis.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace laps {

namespace {

constexpr double kStripBottom = -7.0;
constexpr double kStripHeight = 6.8;  // up to -0.2, just under the bands
constexpr double kStripMiddle = -3.6;
constexpr int kZeroLineGrey = platform::makeColor(192, 192, 192);

// Whether the last computation left a difference to draw, and whether it paired the laps by their X
// (laps sampled at different rates) rather than by sample offset.
bool deltaValid = false;
bool deltaByX = false;

int spanOf(int nR, int nC) { return std::min(std::max(nR, nC), graph::kLapCapacity); }

double stripLevel(double d) {
    const SameRunCompare& s = sameRun;
    if (s.deltaMax == s.deltaMin) return kStripMiddle;
    return kStripBottom + (d - s.deltaMin) * kStripHeight / (s.deltaMax - s.deltaMin);
}

// The first reference sample from `from` on whose running maximum reaches `share` (nR when none),
// every sample before `from` falling short of it: a few steps cover an evenly sampled lap, a search
// the rest.
int shareAtLeastFrom(const double* shareMax, int nR, int from, double share) {
    constexpr int kSteps = 8;
    for (const int near = std::min(nR, from + kSteps); from < near; ++from)
        if (!(shareMax[from] < share)) return from;
    return static_cast<int>(std::lower_bound(shareMax + from, shareMax + nR, share) - shareMax);
}

// The running maximum of the reference's keys (its X, or its shares of its last X) into `keyMax`.
void runningMaximum(const double* keys, int n, double* keyMax) {
    double top = keys[0];
    for (int k = 0; k < n; ++k) keyMax[k] = top = std::max(top, keys[k]);
}

// The reference's value at `key`, between the two samples around it; `from` is where the search starts
// and is left at the sample found (keys that keep rising take one walk over the reference).
double referenceAt(const double* keyMax, const double* values, int nR, double key, int& from) {
    from = shareAtLeastFrom(keyMax, nR, from, key);
    if (from >= nR) return values[nR - 1];
    if (from == 0) return values[0];
    const double k0 = keyMax[from - 1], k1 = keyMax[from];
    if (!(k1 > k0)) return values[from];
    return values[from - 1] + (key - k0) / (k1 - k0) * (values[from] - values[from - 1]);
}

}  // namespace

int firstShareAtLeast(const double* shareMax, int nR, double share) {
    // The running maximum never falls, so the first sample whose own share reaches `share` is the first
    // whose running maximum does.
    const double* found = std::lower_bound(shareMax, shareMax + nR, share);
    return found == shareMax + nR ? nR - 1 : static_cast<int>(found - shareMax);
}

void computeLapDelta(int nR, int nC, const double* comparedX) {
    SameRunCompare& s = sameRun;
    graph::GraphState& g = graph::graphState;
    s.allocate();
    nR = std::clamp(nR, 0, graph::kLapCapacity);
    nC = std::clamp(nC, 0, graph::kLapCapacity);
    std::fill(s.refPairX[1].begin() + nC, s.refPairX[1].end(), 0.0);
    std::fill(g.deltaRaw.begin(), g.deltaRaw.end(), 0.0);
    deltaValid = false;
    deltaByX = false;
    const double* x = s.refPairX[1].data();
    // A lap of one sample has no course to compare.
    if (nR < 2 || nC < 2) return;
    const double* ref = s.refPairX[0].data();
    double* d = g.deltaRaw.data();
    if (g.xAxisDistance == 0) {
        for (int j = 0; j < nC; ++j) d[j] = j <= nR - 1 ? ref[j] - x[j] : d[j - 1];
    } else {
        const double* cx = comparedX ? comparedX : g.lapXRef.data();
        const double lastR = g.lapX[nR - 1], lastC = cx[nC - 1];
        // Without a distance the shares of the lap mean nothing.
        if (lastR == 0.0 || lastC == 0.0) return;
        double* shareMax = s.refShareMax.data();
        for (int k = 0; k < nR; ++k) shareMax[k] = 100.0 * g.lapX[k] / lastR;
        runningMaximum(shareMax, nR, shareMax);
        // The compared lap's shares mostly rise: while they do, the sample found for the last share is
        // where the search for the next one starts, so the whole lap takes one walk over the reference.
        int found = 0;
        double lastShare = 0.0;
        for (int j = 0; j < nC; ++j) {
            if (j < nR - 1) {
                const double share = 100.0 * cx[j] / lastC;
                if (!(share >= lastShare)) found = 0;  // a falling share (or no number) searches afresh
                found = shareAtLeastFrom(shareMax, nR, found, share);
                d[j] = ref[found == nR ? nR - 1 : found] - x[j];
                lastShare = share;
            } else {
                d[j] = d[j - 1];
            }
        }
    }
    platform::MaxMin1D(d, spanOf(nR, nC), &s.deltaMax, nullptr, &s.deltaMin, nullptr);
    deltaValid = true;
}

void computeLapDeltaByX(int nR, int nC, const double* comparedX) {
    SameRunCompare& s = sameRun;
    graph::GraphState& g = graph::graphState;
    computeLapDelta(0, nC, comparedX);  // clears the difference and the compared pairs past the lap
    nR = std::clamp(nR, 0, graph::kLapCapacity);
    nC = std::clamp(nC, 0, graph::kLapCapacity);
    if (nR < 2 || nC < 2) return;
    const double* x = s.refPairX[1].data();
    const double* ref = s.refPairX[0].data();
    double* d = g.deltaRaw.data();
    double* keyMax = s.refShareMax.data();
    // Each compared sample meets the reference where the reference is at the same X: the same time
    // within the lap (time base) or the same share of the lap's distance (distance base).
    const bool distance = g.xAxisDistance != 0;
    const double lastR = g.lapX[nR - 1], lastC = comparedX[nC - 1];
    if (distance && (lastR == 0.0 || lastC == 0.0)) return;
    if (distance) {
        for (int k = 0; k < nR; ++k) keyMax[k] = 100.0 * g.lapX[k] / lastR;
        runningMaximum(keyMax, nR, keyMax);
    } else {
        runningMaximum(g.lapX.data(), nR, keyMax);
    }
    int found = 0;
    double lastKey = 0.0;
    for (int j = 0; j < nC; ++j) {
        const double key = distance ? 100.0 * comparedX[j] / lastC : comparedX[j];
        // Past the reference's last moment there is nothing to pair with: the last difference holds.
        if (!distance && j > 0 && !(key <= keyMax[nR - 1])) {
            d[j] = d[j - 1];
            continue;
        }
        if (!(key >= lastKey)) found = 0;  // a falling key (or no number) searches afresh
        d[j] = referenceAt(keyMax, ref, nR, key, found) - x[j];
        lastKey = key;
    }
    // The trace is drawn over the compared lap's samples, its last value held to the reference's end.
    platform::MaxMin1D(d, nC, &s.deltaMax, nullptr, &s.deltaMin, nullptr);
    deltaValid = true;
    deltaByX = true;
}

void scaleLapDelta(int nR, int nC) {
    if (!deltaValid) return;
    SameRunCompare& s = sameRun;
    const double* d = graph::graphState.deltaRaw.data();
    if (deltaByX) {
        for (int j = 0; j < std::min(nC, graph::kLapCapacity); ++j) s.deltaPlot[j] = stripLevel(d[j]);
        return;
    }
    const int span = spanOf(nR, nC);
    for (int j = 0; j <= span - 2; ++j) s.deltaPlot[j] = stripLevel(d[std::min(j, nC - 1)]);
}

namespace {

// The difference by the compared lap's samples against its X, and, where the reference lap goes on
// further, its last value held to the reference's end.
void drawLapDeltaByX(int nR, int nC, const double* comparedX, int colour) {
    SameRunCompare& s = sameRun;
    const graph::GraphState& g = graph::graphState;
    nR = std::min(nR, graph::kLapCapacity);
    nC = std::min(nC, graph::kLapCapacity);
    int points = nC - 1;
    if (points < 1) return;
    std::copy(comparedX, comparedX + points, s.deltaPlotX.begin());
    const double refEnd = g.lapX[nR - 1];
    if (refEnd > comparedX[points - 1]) {
        s.deltaPlotX[points] = refEnd;
        s.deltaPlot[points] = s.deltaPlot[nC - 1];
        ++points;
    }
    s.deltaTracePlot =
        platform::plotXY(g.graphPanel, ui::PANEL_GRAPH, s.deltaPlotX.data(), s.deltaPlot.data(), points,
                         platform::PlotStyle::FatLine, platform::LineStyle::Solid, colour);
    const double zero = stripLevel(0.0);
    s.deltaZeroPlot = platform::plotLine(g.graphPanel, ui::PANEL_GRAPH, 0.0, zero, s.deltaPlotX[points - 1],
                                         zero, kZeroLineGrey);
}

}  // namespace

void drawLapDelta(int nR, int nC, const double* comparedX) {
    SameRunCompare& s = sameRun;
    const graph::GraphState& g = graph::graphState;
    const int panel = g.graphPanel;
    platform::deleteGraphPlot(panel, ui::PANEL_GRAPH, s.deltaTracePlot);
    platform::deleteGraphPlot(panel, ui::PANEL_GRAPH, s.deltaZeroPlot);
    s.deltaTracePlot = s.deltaZeroPlot = 0;
    if (!deltaValid) return;
    // Black on a light plot area (outdoor, or on paper), white on a dark one.
    const int colour = graph::lightScheme() ? 0x000000 : 0xFFFFFF;
    if (deltaByX) return drawLapDeltaByX(nR, nC, comparedX ? comparedX : g.lapXRef.data(), colour);
    const bool againstReference = nC < nR;
    const double* x = againstReference ? g.lapX.data() : comparedX ? comparedX : g.lapXRef.data();
    const int points = std::min(againstReference ? nR : nC, graph::kLapCapacity) - 1;
    if (points < 1) return;  // a lap of one sample or none has no trace to draw
    s.deltaTracePlot = platform::plotXY(panel, ui::PANEL_GRAPH, x, s.deltaPlot.data(), points,
                                        platform::PlotStyle::FatLine, platform::LineStyle::Solid, colour);
    const double zero = stripLevel(0.0);
    s.deltaZeroPlot = platform::plotLine(panel, ui::PANEL_GRAPH, 0.0, zero, x[points], zero, kZeroLineGrey);
}

void redrawLapDelta() {
    const graph::GraphState& g = graph::graphState;
    const bool twoRuns = core::compare.twoRunCompare == 1;
    const auto samples = [](const core::Run& run, int lap) {
        if (lap < 1 || lap >= static_cast<int>(run.lapBound.size())) return 0;
        return std::clamp(run.lapBound[lap] - run.lapBound[lap - 1], 0, graph::kLapCapacity);
    };
    drawLapDelta(samples(core::run1, g.refLap), samples(twoRuns ? core::run2 : core::run1, g.curLap2),
                 twoRuns ? g.lapX2.data() : g.lapXRef.data());
}

}  // namespace laps
