#include "circuit/map_drawing.h"

#include "circuit/circuit_map.h"
#include "core/settings.h"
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

int segmentColour(double sector) {
    if (sector > 0) return kRed;
    if (sector < 0) return kBlack;
    return core::settings.outdoorColours ? kBlack : kOpenStretch;
}

}  // namespace

int mapBackgroundColour() { return core::settings.outdoorColours ? kLightGrey : kBlack; }

void drawComputedMap(int panel, int graph, int count) {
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
        mapState.mapX[i] = mapState.circuitMap[i + 2][0];
        mapState.mapY[i] = mapState.circuitMap[i + 2][1];
    }
    return n;
}

void drawStoredMap(int panel, int graph) {
    platform::deleteGraphPlot(panel, graph, -1);
    const int n = copyStoredPoints();
    if (n == 0) return;
    const double* x = mapState.mapX.data();
    const double* y = mapState.mapY.data();
    // Consecutive segments of one colour go out as one thick line.
    int start = 0;
    for (int i = 1; i < n; ++i) {
        const int colour = segmentColour(segmentSector(i));
        if (i + 1 < n && segmentColour(segmentSector(i + 1)) == colour) continue;
        platform::plotXY(panel, graph, x + start, y + start, i - start + 1, platform::PlotStyle::FatLine,
                         platform::LineStyle::Solid, colour);
        start = i;
    }
    mapState.mapTrackPlot = platform::plotXY(panel, graph, x, y, n, platform::PlotStyle::ThinLine,
                                             platform::LineStyle::Solid, platform::TRANSPARENT);
    finishMap(panel, graph);
    fitMapAxes(panel, graph, headerExtents());
    mapState.storedMapDrawn = true;
}

void drawSectorTrack(int panel, int graph, int n) {
    if (n < 1) return;
    const int colour = core::settings.outdoorColours ? kTrackGreen : kTrackGrey;
    mapState.mapTrackPlot =
        platform::plotXY(panel, graph, mapState.mapX.data(), mapState.mapY.data(), n,
                         platform::PlotStyle::FatLine, platform::LineStyle::Solid, colour);
    platform::plotPoint(panel, graph, mapState.mapX[0], mapState.mapY[0], kBlue);
}

}  // namespace circuit
