#include "circuit/sector_marking.h"

#include <algorithm>
#include <cctype>

#include "circuit/circuit_file.h"
#include "circuit/circuit_map.h"
#include "circuit/circuit_panel.h"
#include "circuit/map_drawing.h"
#include "circuit/panel_controls.h"
#include "circuit/sector_bands.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "graph/graph_opening.h"
#include "platform/graph.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/panels/circuit_mapping.h"

namespace circuit {

namespace {

constexpr int kRed = 0xFF0000;
constexpr int kLabelOffset = -30;  // pixels left of and above the stretch's middle

int schemeColour() { return core::settings.outdoorColours == 1 ? 0x000000 : 0xFFFFFF; }

int mapPanel() { return panelState.circuitPanel; }

// Points from..to (inclusive) get `mark`; record r carries the mark of point r - 1.
void setMarks(int from, int to, double mark) {
    for (int i = from; i <= to && i + 1 < kMaxRecords; ++i) mapState.circuitMap[i + 1][2] = mark;
}

// A stretch drawn thick over the map and labelled "Split n. k" at its middle point.
void drawStretch(int from, int to, int label, int colour) {
    const int n = storedPointCount();
    to = std::min(to, n - 1);
    if (from > to) return;
    const int panel = mapPanel(), graph = ui::PANEL_8_GRAPH_CRC;
    platform::plotXY(panel, graph, mapState.mapX.data() + from, mapState.mapY.data() + from, to - from + 1,
                     platform::PlotStyle::FatLine, platform::LineStyle::Solid, colour);
    const int mid = from + (to - from) / 2;
    const int id = platform::addGraphAnnotation(panel, graph, mapState.mapX[mid], mapState.mapY[mid],
                                                platform::format("%s %d ", "Split n.", label), kLabelOffset,
                                                kLabelOffset);
    using platform::AnnotationAttr;
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::CaptionColour, colour);
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::LeaderColour, colour);
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::GlyphStyle, 0);
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::CaptionBgColour, mapBackgroundColour());
    // Whole inside the map, off the track and the start, near its preferred place when there is room.
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::KeepClear, 1);
}

void deleteLabel(int id) {
    int count = 0;
    platform::getAnnotationCount(mapPanel(), ui::PANEL_8_GRAPH_CRC, count);
    if (id >= 1 && id <= count) platform::deleteGraphAnnotation(mapPanel(), ui::PANEL_8_GRAPH_CRC, id);
}

// The transparent track on top again, so the cursor snaps to the map's points, and the finish line.
void replotTrack() {
    const int n = storedPointCount();
    const int panel = mapPanel(), graph = ui::PANEL_8_GRAPH_CRC;
    platform::deleteGraphPlot(panel, graph, mapState.mapTrackPlot);
    mapState.mapTrackPlot = platform::plotXY(panel, graph, mapState.mapX.data(), mapState.mapY.data(), n,
                                             platform::PlotStyle::ThinLine, platform::LineStyle::Solid,
                                             platform::TRANSPARENT);
    platform::plotPoint(panel, graph, mapState.mapX[0], mapState.mapY[0], platform::makeColor(0, 0, 255));
}

// The Circuit Mapping map drawn again from the image: three thin lines a segment, sectors red.
void redrawPanelMap() {
    const int panel = mapPanel(), graph = ui::PANEL_8_GRAPH_CRC;
    if (!platform::panelExists(panel)) return;
    setMapGraphVisible(false);
    platform::deleteGraphPlot(panel, graph, -1);
    platform::deleteGraphAnnotation(panel, graph, -1);
    mapState.circuitLength = mapState.circuitMap[1][0];
    const int n = copyStoredPoints();
    const auto& x = mapState.mapX;
    const auto& y = mapState.mapY;
    for (int i = 1; i < n; ++i) {
        const int colour = segmentSector(i) > 0 ? kRed : schemeColour();
        for (double shift : {0.0, 0.3, 0.6})
            platform::plotLine(panel, graph, x[i - 1] + shift, y[i - 1] + shift, x[i] + shift, y[i] + shift, colour);
    }
    replotTrack();
    fitMapAxes(panel, graph, headerExtents());
    platform::setGraphAttr(panel, graph, platform::GraphAttr::PlotBgColour, mapBackgroundColour());
    setMapGraphVisible(true);
    showDistance(mapState.circuitMap[1][0]);
}

// Logical paths name the same file whatever the case of their letters.
bool sameFile(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string runCircuitPath() { return core::dataFolderPath("Circuit\\" + core::selection.circuitMapName); }

void markSectorClick(int a) {
    CircuitPanelState& p = panelState;
    const int n = storedPointCount();
    if (n < 1) return;
    const int s = static_cast<int>(mapState.sectorCount);
    p.sectorExpectEnd = 1 - p.sectorExpectEnd;
    if (p.sectorExpectEnd == 1 && a > p.sectorEndPoint) {
        if (s > 0) deleteLabel(2 * s + 1);
        p.sectorStartPoint = a;
        setMarks(p.sectorEndPoint, a, 0);
        drawStretch(p.sectorEndPoint, a, 2 * s + 1, schemeColour());
        setMarks(a + 1, n, s + 1);
        drawStretch(a, n - 1, 2 * s + 2, kRed);
    } else if (p.sectorExpectEnd == 0 && a > p.sectorStartPoint) {
        deleteLabel(2 * s + 2);
        const int s1 = s + 1;
        mapState.sectorCount = s1;
        p.sectorEndPoint = a;
        setMarks(p.sectorStartPoint, a, s1);
        drawStretch(p.sectorStartPoint, a, 2 * s1, kRed);
        setMarks(a + 1, n, 0);
        drawStretch(a, n - 1, 2 * s1 + 1, schemeColour());
    } else {
        // Before the last mark, on it, or a first start on the finish line: the marks stay as they are.
        circuitMessage("ERROR", "Invert Direction", "ERRORE", "Invertire Direzione");
        p.sectorExpectEnd = 1 - p.sectorExpectEnd;
        return;
    }
    replotTrack();
}

int rotatedImage(int a) {
    const int n = storedPointCount();
    if (n == 0) return 0;
    a = ((a % n) + n) % n;
    const auto& old = mapState.circuitMap;
    auto& out = mapState.circuitSaveBuffer;
    // Old point p carries its mark in record p + 1; new point j is old point (j + a) mod n, so the track
    // closes on itself: after the last point comes point 0 again.
    auto oldMark = [&](int p) { return old[p % n + 1][2]; };
    out[0] = old[0];
    out[1] = old[1];
    // Sectors are counted from the new finish; one that the finish lies in is the first.
    double previous = oldMark(a);
    int c = previous > 0 ? 1 : 0;
    out[1][2] = previous > 0 ? c : previous;
    for (int i = 0; i < n; ++i) {
        out[i + 2] = old[2 + (i + a) % n];
        if (i == n - 1) {  // the record after the last point repeats point 0's mark
            out[i + 2][2] = out[1][2];
            break;
        }
        const double mark = oldMark(i + a + 1);
        if (mark > 0 && !(previous > 0)) ++c;
        out[i + 2][2] = mark > 0 ? c : mark;
        previous = mark;
    }
    return n + 2;
}

void moveFinishLine(const std::string& path, bool floatingMap) {
    if (!circuitConfirm("MESSAGE", "CHANGE FINISH LINE ?", "MESSAGGIO", "CAMBIARE LINEA TRAGUARDO ?")) return;
    const int records = rotatedImage(mapCalc.mapCursorA);
    // The map in memory changes only once its file holds the new finish line.
    if (records == 0 || writeSaveBuffer(path, records) != 0 || readCircuitFile(path) != 0) {
        circuitMessage("ERROR MESSAGE", "SPLIT SAVING ERROR......", "ERRORE", "ERRORE SALVATAGGIO SETTORI......");
        return;
    }
    mapState.circuitFilePath = path;
    mapState.sectorCount = 0;
    const bool runsOwn = floatingMap || sameFile(path, runCircuitPath());
    if (!floatingMap) redrawPanelMap();
    if (runsOwn) {
        mapState.circuitLoaded = 1;
        graph::reloadFloatingMap();
    }
    plotSectorBands();
}

}  // namespace circuit
