/*
 * Draws the stored circuit's sectors as grey bands under the lap graph and marks the lap's split
 * fractions as points on the floating map. plotSectorBands walks the map's running lengths, and
 * where the point mark switches on or off it finds the lap sample at the same share and closes the
 * previous band there. Boundaries are searched forward only, so bands follow the lap in order.
 * Every handle is kept in mapState so that deleteSectorPlots, or markSplitPoints for its markers,
 * can remove it before the next plot.
 */
#include "analysis/analysis_state.h"
#include "circuit/sector_bands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "circuit/circuit_map.h"
#include "circuit/map_drawing.h"
#include "circuit/map_link.h"
#include "core/settings.h"
#include "graph/graph_state.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/graph_panel.h"

namespace circuit {

namespace {

constexpr double kBandBottom = -7.0;
constexpr double kBandTop = -0.2;
constexpr double kNumberY = -3.6;
constexpr double kNumberYLow = -6.3;  // in the views that share the graph panel's lower strip
constexpr double kNumberShift = 0.15;
constexpr double kBoundaryTolerance = 0.1;  // % of the lap
constexpr double kMinLapShare = 0.8;

// Holds the state of one walk: u starts the current unmarked stretch and s the marked one, open
// tells which is running, band counts numbered bands, and startSlot/endSlot count stored boundary
// lines.
struct BandWalk {
    const double* d = nullptr;  // lap distance by sample
    const double* x = nullptr;  // X by sample
    int len = 0;
    bool distanceBase = false;
    bool light = false;
    int bandColourFrame = platform::makeColor(32, 32, 32);
    double yMax = 0;
    int band = 0;
    int startSlot = 0, endSlot = 0;
    bool open = false;
    int s = 0, u = 0;
    int searchFrom = 0;  // boundaries only move forward along the lap
};

int panel() { return graph::graphState.graphPanel; }

// Marked stretches are lighter grey than unmarked ones on the dark scheme and darker on the light
// one; the dark unmarked fill equals the frame colour.
int fill(bool marked, bool light) {
    if (marked) return light ? platform::makeColor(134, 134, 134) : platform::makeColor(81, 81, 81);
    return light ? platform::makeColor(167, 167, 167) : platform::makeColor(32, 32, 32);
}

// The first sample whose lap share reaches the track share, less a tenth of a per cent; the last sample
// always does.
int boundarySample(BandWalk& w, double trackShare) {
    // With a lap total of 2000 and a track share of 30, the first sample with d[k] ≥ 598 is taken;
    // searchFrom keeps it, so the next boundary starts there.
    const double total = w.d[w.len - 1];
    for (int k = w.searchFrom; k < w.len; ++k)
        if (100.0 * w.d[k] / total >= trackShare - kBoundaryTolerance) return w.searchFrom = k;
    return w.searchFrom = w.len - 1;
}

void drawBand(const BandWalk& w, double left, double right, double numberA, double numberB, bool marked,
              int number) {
    const int colour = fill(marked, w.light);
    auto& shapes = mapState.sectorBandShapes;
    shapes.push_back(platform::plotRectangle(panel(), ui::PANEL_GRAPH, left, kBandBottom, right, kBandTop,
                                             w.bandColourFrame, colour));
    if (number <= 0) return;
    const int mode = analysis::viewState.analysisMode;
    const double y = mode >= 3 && mode <= 5 ? kNumberYLow : kNumberY;
    const int text = platform::plotText(panel(), ui::PANEL_GRAPH, (numberA + numberB) / 2 - kNumberShift, y,
                                        std::to_string(number), w.light ? 0x000000 : platform::makeColor(255, 102, 0),
                                        colour);
    // A number that does not fit its band at the graph's size and zoom is left out: cut by the next band
    // or by the graph's edge it would read as another number. Low in a short strip it rises to lie whole
    // inside the band.
    platform::setTextPlotRoom(panel(), ui::PANEL_GRAPH, text, left, kBandBottom, right, kBandTop);
    shapes.push_back(text);
}

int boundaryLine(const BandWalk& w, int j) {
    // Draws a vertical line from 0 up to the left axis's top at the boundary sample, on the lap's
    // distance or X as the axis in use.
    const double at = w.distanceBase ? w.d[j] : w.x[j];
    const int colour = core::settings.outdoorColours == 1 ? platform::makeColor(40, 40, 40)
                                                          : platform::makeColor(80, 80, 80);
    return platform::plotLine(panel(), ui::PANEL_GRAPH, at, 0.0, at, w.yMax, colour);
}

// Edges of a band from sample a to b: distances on the distance base, X on the time base.
double edge(const BandWalk& w, int k) { return w.distanceBase ? w.d[k] : w.x[k]; }

}  // namespace

void deleteSectorPlots() {
    auto& m = mapState;
    for (int k = 0; k < kBandLineSlots; ++k) {
        // Only positive handles were plotted; the slots are zeroed afterwards, so a second call
        // deletes nothing twice.
        if (m.sectorBandPlots[k] > 0) platform::deleteGraphPlot(panel(), ui::PANEL_GRAPH, m.sectorBandPlots[k]);
        if (m.sectorLabelPlots[k] > 0) platform::deleteGraphPlot(panel(), ui::PANEL_GRAPH, m.sectorLabelPlots[k]);
    }
    m.sectorBandPlots = {};
    m.sectorLabelPlots = {};
    for (int h : m.sectorBandShapes) platform::deleteGraphPlot(panel(), ui::PANEL_GRAPH, h);
    m.sectorBandShapes.clear();
}

void plotSectorBands() {
    graph::GraphState& g = graph::graphState;
    deleteSectorPlots();
    BandWalk w;
    w.len = std::min(g.lapSamples, graph::kLapCapacity);
    w.d = g.lapDist.data();
    w.x = g.lapX.data();
    w.distanceBase = g.xAxisDistance == 1;
    w.light = core::settings.outdoorColours == 1 || g.printColours == 1;
    platform::ScaleMode mode{};
    double yMin = 0;
    platform::getAxisScalingMode(panel(), ui::PANEL_GRAPH, platform::Axis::LeftY, mode, yMin, w.yMax);
    const double length = mapState.circuitMap[1][0];
    const int n = storedPointCount();
    // Nothing is drawn without lap samples, map points or both lengths, or when the lap's distance
    // from first to last sample is no more than 0.8 of the header's length: with 2000, it must
    // exceed 1600.
    if (w.len < 1 || n < 1 || !(length > 0) || !(mapState.circuitLength > 0) ||
        !(w.d[w.len - 1] > w.d[0] + kMinLapShare * length))
        return;
    const auto& walked = runningTrackLengths(n);
    for (int i = 1; i < n; ++i) {
        const double share = std::min(100.0, walked[i] * 100.0 / mapState.circuitLength);
        // The mark of a segment's first point decides. A change from unmarked to marked closes the
        // unmarked band at the lap sample with the same share, and the reverse closes a marked
        // band.
        const double mark = pointMark(i - 1);
        if (!w.open && mark > 0) {
            const int j = boundarySample(w, share);
            drawBand(w, edge(w, w.u), edge(w, j), w.x[w.u], w.x[j], false, ++w.band);
            // Slots are pre-incremented, so slot 0 stays unused; lines beyond the last slot are
            // not drawn, while their bands still are.
            if (w.startSlot + 1 < kBandLineSlots) mapState.sectorBandPlots[++w.startSlot] = boundaryLine(w, j);
            w.open = true;
            w.s = j;
        } else if (w.open && mark == 0) {
            const int j = boundarySample(w, share);
            drawBand(w, edge(w, w.s), edge(w, j), edge(w, w.s), edge(w, j), true, ++w.band);
            if (w.endSlot + 1 < kBandLineSlots) mapState.sectorLabelPlots[++w.endSlot] = boundaryLine(w, j);
            w.open = false;
            w.u = j;
        }
    }
    const int last = w.len - 1;
    // The band open at the end runs to the last sample; a circuit whose mark never turns on and
    // ends unmarked gets one unnumbered band over the whole lap.
    if (w.band > 0 && w.open)
        drawBand(w, edge(w, w.s), w.x[last], edge(w, w.s), w.x[last], true, ++w.band);
    else if (w.band > 0)
        drawBand(w, edge(w, w.u), w.x[last], w.x[w.u], w.x[last], false, ++w.band);
    else if (pointMark(n - 1) == 0)
        drawBand(w, edge(w, w.u), edge(w, last), 0, 0, false, 0);
}

void markSplitPoints(int show) {
    auto& m = mapState;
    const auto& fraction = graph::graphState.splitFraction;
    // Old markers are deleted first and their handles zeroed, so a call with show 0 leaves none on
    // the map.
    for (int& h : m.splitMarkerPlots)
        if (h > 0) platform::deleteGraphPlot(m.cmapPanel, ui::CMAP_GCIRC, h), h = 0;
    m.sectorPoint = {};
    const int n = copyStoredPoints();
    if (!(m.circuitLength > 0)) return;
    double walked = 0;
    for (int i = 1; i < n; ++i) {
        walked += segmentLength(i);
        const double share = std::min(100.0, walked * 100.0 / m.circuitLength);
        // Each point takes at most one split: the first unset one with a positive fraction that
        // the share has reached. If one segment passes both 30 and 60, the 60 split goes to the
        // next point.
        for (int k = 0; k < 3; ++k)
            if (m.sectorPoint[k] == 0 && fraction[k] > 0 && share >= fraction[k]) {
                m.sectorPoint[k] = i;
                break;
            }
    }
    if (show <= 0) return;
    for (int k = 0; k < 3; ++k)
        if (m.sectorPoint[k] > 0)
            m.splitMarkerPlots[k] = platform::plotPoint(m.cmapPanel, ui::CMAP_GCIRC, m.mapX[m.sectorPoint[k]],
                                                        m.mapY[m.sectorPoint[k]], platform::makeColor(255, 0, 255));
}

}  // namespace circuit
