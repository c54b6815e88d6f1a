// The difference trace of a same-run compare: how far apart the compared lap and the reference are along
// the lap (metres at the same moment on the time base, seconds at the same share of the lap's distance on
// the distance base), placed in the strip under the bands with a grey line at a difference of zero.
#include <algorithm>

#include "core/settings.h"
#include "graph/graph_state.h"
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

// Whether the last computation left a difference to draw.
bool deltaValid = false;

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
        double top = 100.0 * g.lapX[0] / lastR;
        for (int k = 0; k < nR; ++k) shareMax[k] = top = std::max(top, 100.0 * g.lapX[k] / lastR);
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

void scaleLapDelta(int nR, int nC) {
    if (!deltaValid) return;
    SameRunCompare& s = sameRun;
    const double* d = graph::graphState.deltaRaw.data();
    const int span = spanOf(nR, nC);
    for (int j = 0; j <= span - 2; ++j) s.deltaPlot[j] = stripLevel(d[std::min(j, nC - 1)]);
}

void drawLapDelta(int nR, int nC, const double* comparedX) {
    SameRunCompare& s = sameRun;
    const graph::GraphState& g = graph::graphState;
    const int panel = g.graphPanel;
    platform::deleteGraphPlot(panel, ui::PANEL_GRAPH, s.deltaTracePlot);
    platform::deleteGraphPlot(panel, ui::PANEL_GRAPH, s.deltaZeroPlot);
    s.deltaTracePlot = s.deltaZeroPlot = 0;
    if (!deltaValid) return;
    const bool againstReference = nC < nR;
    const double* x = againstReference ? g.lapX.data() : comparedX ? comparedX : g.lapXRef.data();
    const int points = std::min(againstReference ? nR : nC, graph::kLapCapacity) - 1;
    if (points < 1) return;  // a lap of one sample or none has no trace to draw
    const int colour = core::settings.outdoorColours == 1 ? 0x000000 : 0xFFFFFF;
    s.deltaTracePlot = platform::plotXY(panel, ui::PANEL_GRAPH, x, s.deltaPlot.data(), points,
                                        platform::PlotStyle::FatLine, platform::LineStyle::Solid, colour);
    const double zero = stripLevel(0.0);
    s.deltaZeroPlot = platform::plotLine(panel, ui::PANEL_GRAPH, 0.0, zero, x[points], zero, kZeroLineGrey);
}

}  // namespace laps
