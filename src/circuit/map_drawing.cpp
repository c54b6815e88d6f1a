/*
 * Draws the circuit maps on the platform's graphs. A computed map is drawn as one red thick line.
 * A stored map is taken from rows 2 onward of circuitMap and drawn as runs of one colour, with a
 * transparent thin line over all its points. The handle of that line is kept in mapTrackPlot or
 * cmapTrackPlot, and the map cursors are set on that plot. Colours follow the outdoorColours
 * setting for the Circuit Mapping graph and the graph's light scheme for the floating map.
 */
#include "circuit/map_drawing.h"

#include "circuit/circuit_map.h"
#include "core/settings.h"
#include "graph/palettes.h"
#include "laps/split_marks.h"
#include "platform/graph.h"
#include "platform/ui.h"

namespace circuit {

namespace {

constexpr int kRed = platform::makeColor(255, 0, 0);
constexpr int kBlue = platform::makeColor(0, 0, 255);
constexpr int kBlack = 0;
constexpr int kLightGrey = platform::makeColor(224, 224, 224);
constexpr int kOpenStretch = platform::makeColor(160, 160, 160);  // no sector, dark scheme
constexpr int kTrackGrey = platform::makeColor(162, 162, 162);
constexpr int kTrackGreen = platform::makeColor(0, 128, 0);

void finishMap(int panel, int graph) {
    const auto& x = mapState.mapX;
    const auto& y = mapState.mapY;
    platform::plotPoint(panel, graph, x[0], y[0], kBlue);
    const int background = mapBackgroundColour();
    platform::setGraphAttr(panel, graph, platform::GraphAttr::GraphBgColour, background);
    platform::setGraphAttr(panel, graph, platform::GraphAttr::PlotBgColour, background);
}

// Segments on the Circuit Mapping graph: sectors red, marks below 0 black.
int segmentColour(double sector) {
    // Example: sector 2 is red, -1 is black, and 0 is black on the outdoor scheme and grey on the
    // dark one.
    if (sector > 0) return kRed;
    if (sector < 0) return kBlack;
    return core::settings.outdoorColours ? kBlack : kOpenStretch;
}

// Segments on the floating map: dark on the light scheme, also while the graph is printed.
int runMapColour(double sector) {
    if (sector > 0) return kRed;
    return ::graph::lightScheme() ? platform::makeColor(32, 32, 32) : platform::makeColor(192, 192, 192);
}

// The stored map's points copied from the image and drawn: consecutive segments of one colour as one
// thick line, the transparent track, the start, the header's extents.
void drawStored(int panel, int graph, int (*colourOf)(double), int& trackPlot) {
    // Every plot is deleted first so a redraw replaces the map instead of stacking on it. An empty
    // map leaves the graph cleared.
    platform::deleteGraphPlot(panel, graph, -1);
    const int n = copyStoredPoints();
    if (n == 0) return;
    const double* x = mapState.mapX.data();
    const double* y = mapState.mapY.data();
    int start = 0;
    for (int i = 1; i < n; ++i) {
        const int colour = colourOf(segmentSector(i));
        // A run is plotted when the next point's colour differs, or at the last point. Example:
        // sectors 0,0,1,1 for points 1 to 4 plot points 0..2 grey, then 2..4 red. The runs share
        // point 2, so the line has no gap.
        if (i + 1 < n && colourOf(segmentSector(i + 1)) == colour) continue;
        const int plot = platform::plotXY(panel, graph, x + start, y + start, i - start + 1,
                                          platform::PlotStyle::FatLine, platform::LineStyle::Solid, colour);
        // A marked sector is what the map shows: the S captions keep off it where they can.
        if (segmentSector(i) > 0) platform::setPlotKeptClear(panel, graph, plot, 1);
        start = i;
    }
    // The invisible line spans every point, so a cursor can sit on any point whatever the colour
    // runs.
    trackPlot = platform::plotXY(panel, graph, x, y, n, platform::PlotStyle::ThinLine, platform::LineStyle::Solid,
                                 platform::TRANSPARENT);
    platform::plotPoint(panel, graph, x[0], y[0], kBlue);
    // The axes fit the header's extents, not the drawn points.
    fitMapAxes(panel, graph, headerExtents());
}

}  // namespace

int mapBackgroundColour() { return core::settings.outdoorColours ? kLightGrey : kBlack; }

void drawComputedMap(int panel, int graph, int count) {
    // With no points nothing changes, and earlier plots stay.
    if (count < 1) return;
    fitMapAxes(panel, graph, pointExtents(count));
    platform::deleteGraphPlot(panel, graph, -1);
    mapState.mapTrackPlot = platform::plotXY(panel, graph, mapState.mapX.data(), mapState.mapY.data(), count,
                                             platform::PlotStyle::FatLine, platform::LineStyle::Solid, kRed);
    finishMap(panel, graph);
}

int copyStoredPoints() {
    const int n = storedPointCount();
    for (int i = 0; i < n; ++i) {
        // Row i + 2 of the image holds point i; rows 0 and 1 are not points.
        mapState.mapX[i] = mapState.circuitMap[i + 2][0];
        mapState.mapY[i] = mapState.circuitMap[i + 2][1];
    }
    return n;
}

void drawStoredMap(int panel, int graph) {
    drawStored(panel, graph, segmentColour, mapState.mapTrackPlot);
    const int background = mapBackgroundColour();
    platform::setGraphAttr(panel, graph, platform::GraphAttr::GraphBgColour, background);
    platform::setGraphAttr(panel, graph, platform::GraphAttr::PlotBgColour, background);
    mapState.storedMapDrawn = true;
}

void drawRunMap(int panel, int graph) {
    // Annotations are deleted and the split marks reset before the map is drawn and labelled
    // again, so old S captions do not stay.
    platform::deleteGraphAnnotation(panel, graph, -1);
    drawStored(panel, graph, runMapColour, mapState.cmapTrackPlot);
    platform::setGraphAttr(panel, graph, platform::GraphAttr::PlotBgColour, ::graph::lightScheme() ? kLightGrey : kBlack);
    // The stretches between sector boundaries labelled S1, S2, ...
    laps::resetSplitMarks();
    for (int i = 0; i < storedPointCount(); ++i) laps::annotateMapSplit(panel, graph, i, 8, 0, 10);
}

void drawSectorTrack(int panel, int graph, int n) {
    // Earlier plots are not deleted; this track is drawn over whatever the graph already shows.
    if (n < 1) return;
    const int colour = core::settings.outdoorColours ? kTrackGreen : kTrackGrey;
    mapState.mapTrackPlot =
        platform::plotXY(panel, graph, mapState.mapX.data(), mapState.mapY.data(), n,
                         platform::PlotStyle::FatLine, platform::LineStyle::Solid, colour);
    platform::plotPoint(panel, graph, mapState.mapX[0], mapState.mapY[0], kBlue);
}

}  // namespace circuit
