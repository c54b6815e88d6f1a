#include "analysis/analysis_state.h"
#include "circuit/track_view.h"

#include <functional>

#include <algorithm>
#include <cmath>
#include <vector>

#include "circuit/channel_map_view.h"
#include "circuit/circuit_map.h"
#include "circuit/map_compute.h"
#include "circuit/map_drawing.h"
#include "circuit/map_callbacks.h"
#include "circuit/map_cursors.h"
#include "circuit/map_link.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "core/run_summary.h"
#include "core/settings.h"
#include "graph/cursor_follow.h"
#include "graph/graph_state.h"
#include "graph/palettes.h"
#include "laps/split_marks.h"
#include "platform/graph.h"
#include "platform/media.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "replay/video_replay.h"
#include "ui/panels/graph_panel.h"

namespace circuit {

namespace {

using platform::makeColor;

constexpr double kDotSize = 8.0;
constexpr double kMarkerWidth = 14.0;
constexpr int kMarkerReach = 4;  // points along the track that a finish or split line covers
constexpr double kMphPerKmh = 0.62137;

int graphPanel() { return graph::graphState.graphPanel; }

// A bar across the track, kMarkerWidth wide, covering the stretch from point a to point b.
int plotTrackMarker(int a, int b, int fillColour) {
    const auto& x = mapState.mapX;
    const auto& y = mapState.mapY;
    const double h = kMarkerWidth / 2;
    const double px[4] = {offsetPointX(x[a], y[a], x[b], y[b], -h), offsetPointX(x[a], y[a], x[b], y[b], h),
                          offsetPointX(x[b], y[b], x[a], y[a], -h), offsetPointX(x[b], y[b], x[a], y[a], h)};
    const double py[4] = {offsetPointY(x[a], y[a], x[b], y[b], -h), offsetPointY(x[a], y[a], x[b], y[b], h),
                          offsetPointY(x[b], y[b], x[a], y[a], -h), offsetPointY(x[b], y[b], x[a], y[a], h)};
    return platform::plotPolygon(graphPanel(), ui::PANEL_SLIP, px, py, 4, 0x000000, fillColour);
}

// The point `reach` points on from p, held at the map's last point.
int pointAhead(int p, int n) { return std::min(p + kMarkerReach, n - 1); }

// Both axes to the map's square range with its margin, the range then widened across or up so that the
// whole shown range takes the proportions of the graph's plot area: a metre is as many pixels across as
// up. The plot area follows the axis labels, which follow the ranges, so the fit is made again until the
// area stays as it was.
void fitToGraph(int n) {
    const int p = graphPanel(), c = ui::PANEL_SLIP;
    const auto square = squareRange(headerExtents());
    auto r = square;
    int w = 0, h = 0;
    for (int pass = 0; pass < 4; ++pass) {
        int left = 0, top = 0, aw = 0, ah = 0;
        platform::getGraphPlotArea(p, c, left, top, aw, ah);
        if (pass > 0 && aw == w && ah == h) break;
        w = aw, h = ah;
        r = square;
        if (w > 1 && h > 1 && n > 0) {
            // The axes map their range onto the pixels from the first to the last of the area.
            const double across = r[1] - r[0] + 2 * kAxisMargin, up = r[3] - r[2] + 2 * kAxisMargin;
            const double perPixel = std::max(across / (w - 1), up / (h - 1));
            const double widenX = (perPixel * (w - 1) - across) / 2, widenY = (perPixel * (h - 1) - up) / 2;
            r = {r[0] - widenX, r[1] + widenX, r[2] - widenY, r[3] + widenY};
        }
        platform::setAxisScalingMode(p, c, platform::Axis::X, platform::ScaleMode::Manual, r[0] - kAxisMargin,
                                     r[1] + kAxisMargin);
        platform::setAxisScalingMode(p, c, platform::Axis::LeftY, platform::ScaleMode::Manual,
                                     r[2] - kAxisMargin, r[3] + kAxisMargin);
    }
    mapState.mapAxisRange = r;
}

// The lap's distance as the graph shows it.
double shownLapDistance() {
    const graph::GraphState& g = graph::graphState;
    const int len = graph::lapLength(g.curLap);
    if (len < 1) return 0.0;
    return g.xAxisDistance == 0 ? g.chanVal[0][len - 1] : g.lapX[len - 1];
}

std::string speedText(int index) {
    const auto& speed = graph::graphState.chanVal[2];
    const double kmh = index >= 0 && index < static_cast<int>(speed.size()) ? speed[index] : 0.0;
    return platform::format("%.1f %s", shownSpeed(kmh), speedUnit());
}

// The speed caption, new, on the cursor's point of the circuit (at (0, 0) without one); near an edge of the
// map it goes to the side where it stays whole.
void speedCaption() {
    using platform::AnnotationAttr;
    const int p = graphPanel(), c = ui::PANEL_SLIP;
    const bool light = graph::lightScheme();  // the outdoor scheme, or the map being printed
    platform::deleteGraphAnnotation(p, c, mapState.videoSpeedAnnotation);
    const int id = platform::addGraphAnnotation(p, c, 0.0, 0.0, speedText(graph::graphState.cursorIndex), -30, -30);
    mapState.videoSpeedAnnotation = id;
    const int text = light ? makeColor(51, 102, 255) : makeColor(255, 204, 0);
    platform::setAnnotationAttr(p, c, id, AnnotationAttr::CaptionBgColour, light ? makeColor(224, 224, 224) : 0);
    platform::setAnnotationAttr(p, c, id, AnnotationAttr::CaptionColour, text);
    platform::setAnnotationAttr(p, c, id, AnnotationAttr::LeaderColour, text);
    platform::setAnnotationAttr(p, c, id, AnnotationAttr::GlyphStyle, 1);
    platform::setAnnotationAttr(p, c, id, AnnotationAttr::GlyphColour, light ? 0x000000 : 0xFF0000);
    platform::setAnnotationAttr(p, c, id, AnnotationAttr::KeepInside, 1);
    if (videoCircuitKnown())
        if (const int a = cursorMapPoint(); a >= 0) markVideoPosition(a, graph::graphState.cursorIndex);
}

}  // namespace

namespace {

// The ovals of plotTrackDot for point i of a map of n points, appended to `out`.
void trackDotOvals(int i, int n, double x, double y, double d, int colour, int kerbColour,
                   std::vector<platform::SolidOval>& out) {
    out.push_back({x - d / 2, y - d / 2, x + d / 2, y + d / 2, colour});
    if (i >= n - 1) return;
    const auto& mx = mapState.mapX;
    const auto& my = mapState.mapY;
    const double kerb = d / 3;
    // The kerbs sit square to the heading towards the next point (along x for a point on top of the next).
    const double dx = mx[i + 1] - mx[i], dy = my[i + 1] - my[i];
    const double step = std::sqrt(dx * dx + dy * dy);
    const double sine = step > 0 ? dy / step : 0.0, cosine = step > 0 ? dx / step : 1.0;
    for (double side : {-(d / 2 + 0.5), d / 2 + 0.5}) {
        const double kx = mx[i] + side * sine, ky = my[i] - side * cosine;
        out.push_back({kx - kerb / 2, ky - kerb / 2, kx + kerb / 2, ky + kerb / 2, kerbColour});
    }
}

}  // namespace

void walkTrack(bool dots, const std::function<void(int, double)>& atPoint) {
    const int n = storedPointCount();
    const auto& x = mapState.mapX;
    const auto& y = mapState.mapY;
    const double lapDistance = shownLapDistance();
    const double length = mapState.circuitLength;
    const int plain = graph::lightScheme() ? 0x000000 : 0xFFFFFF;  // outdoors and on paper: dark
    const auto& fraction = graph::graphState.splitFraction;
    double walked = 0;
    // The road's dots go to the graph in one batch, in the order of the points.
    static std::vector<platform::SolidOval> road;
    road.clear();
    for (int i = 1; i < n; ++i) {
        {
            const double dx = x[i] - x[i - 1], dy = y[i] - y[i - 1];
            walked += std::sqrt(dx * dx + dy * dy);
        }
        if (dots)
            trackDotOvals(i, n, x[i], y[i], kDotSize, makeColor(162, 162, 162),
                          segmentSector(i) > 0 ? 0xFF0000 : plain, road);
        laps::annotateMapSplit(graphPanel(), ui::PANEL_SLIP, i, 12, 0, 0);
        if (!(length > 0)) continue;
        const double reached = (walked * 100.0 / length) * lapDistance / length;
        if (atPoint) atPoint(i, reached);
        const double share = std::min(100.0, reached);
        for (int k = 0; k < 3; ++k)
            if (mapState.sectorPoint[k] == 0 && fraction[k] > 0 && share >= fraction[k]) {
                mapState.sectorPoint[k] = i;
                break;
            }
    }
    platform::plotSolidOvals(graphPanel(), ui::PANEL_SLIP, road.data(), static_cast<int>(road.size()));
    fitToGraph(n);
    for (int& plot : mapState.trackMarkerPlots)
        if (plot > 0) platform::deleteGraphPlot(graphPanel(), ui::PANEL_SLIP, plot);
    mapState.trackMarkerPlots = {};
    const int stage = core::compare.compareStage;
    if (n > 1 && (stage == 0 || stage == 2)) {
        mapState.trackMarkerPlots[0] = plotTrackMarker(0, pointAhead(0, n), 0xFF0000);
        const int lap = graph::graphState.curLap;
        for (int k = 0; k < 3; ++k) {
            const int p = mapState.sectorPoint[k];
            if (p > 0 && lap > 0 && lap < core::run1.lapCount && p + 1 < n)
                mapState.trackMarkerPlots[k + 1] = plotTrackMarker(p, pointAhead(p, n), makeColor(255, 255, 0));
        }
    }
    if (mapState.mapTrackPlot > 0) platform::deleteGraphPlot(graphPanel(), ui::PANEL_SLIP, mapState.mapTrackPlot);
    mapState.mapTrackPlot = platform::plotXY(graphPanel(), ui::PANEL_SLIP, x.data(), y.data(), n,
                                             platform::PlotStyle::ThinLine, platform::LineStyle::Solid,
                                             platform::TRANSPARENT);
}

double markerOffsetX(double x1, double y1, double x2, double y2, double d) {
    return offsetPointX(x1, y1, x2, y2, d);
}

double markerOffsetY(double x1, double y1, double x2, double y2, double d) {
    using platform::AnnotationAttr;
    const double a = std::atan2(y2 - y1, x2 - x1);
    const int p = graphPanel(), c = ui::PANEL_CRC;
    const auto& v = channelMap;
    const int sx = static_cast<int>(30 * std::sin(a)), cy = static_cast<int>(30 * std::cos(a));
    if (v.mapValueLabel > 0) {
        platform::setAnnotationAttr(p, c, v.mapValueLabel, AnnotationAttr::XOffset, -sx);
        platform::setAnnotationAttr(p, c, v.mapValueLabel, AnnotationAttr::YOffset, -cy);
    }
    if (v.mapValueLabel2 > 0) {
        platform::setAnnotationAttr(p, c, v.mapValueLabel2, AnnotationAttr::XOffset, sx);
        platform::setAnnotationAttr(p, c, v.mapValueLabel2, AnnotationAttr::YOffset, cy);
    }
    return offsetPointY(x1, y1, x2, y2, d);
}

void plotTrackDot(int panel, int control, int i, double x, double y, double d, int colour, int kerbColour) {
    static std::vector<platform::SolidOval> ovals;
    ovals.clear();
    trackDotOvals(i, storedPointCount(), x, y, d, colour, kerbColour, ovals);
    platform::plotSolidOvals(panel, control, ovals.data(), static_cast<int>(ovals.size()));
}

void plotCircuitWithSectors() {
    const int p = graphPanel(), c = ui::PANEL_SLIP;
    platform::setCtrlAttr(p, c, platform::CtrlAttr::Visible, 0);
    platform::setCtrlAttr(p, ui::PANEL_SAVEGPSCIRC, platform::CtrlAttr::Visible, 0);
    mapState.sectorPoint = {};
    laps::resetSplitMarks();
    platform::deleteGraphAnnotation(p, c, -1);
    platform::deleteGraphPlot(p, c, -1);
    mapState.videoSpeedAnnotation = 0;
    mapState.mapTrackPlot = 0;
    mapState.trackMarkerPlots = {};
    if (videoCircuitKnown()) {
        copyStoredPoints();
        walkTrack(true, {});
    }
    showVideoCircuit();
    speedCaption();
}

bool videoCircuitKnown() {
    return (mapState.circuitMapShown == 1 || circuitLoaded()) && storedPointCount() > 0;
}

void markVideoPosition(int a, int index) {
    const int p = graphPanel(), c = ui::PANEL_SLIP;
    if (a < 0 || a >= storedPointCount()) return;
    setMapCursorPoint(p, c, 1, mapState.mapTrackPlot, a);
    platform::setAnnotationPosition(p, c, mapState.videoSpeedAnnotation, mapState.mapX[a], mapState.mapY[a]);
    platform::setAnnotationCaption(p, c, mapState.videoSpeedAnnotation, speedText(index));
}

void showVideoCircuit() {
    const int p = graphPanel();
    const bool known = videoCircuitKnown();
    // The layout beside the picture may have changed the map's width since it was drawn.
    if (known) fitToGraph(storedPointCount());
    platform::setCtrlAttr(p, ui::PANEL_SLIP, platform::CtrlAttr::Visible, known ? 1 : 0);
    const int m = ui::PANEL_VIDEOCIRCMSG;
    if (!known) {
        int left = 0, top = 0, width = 0, height = 0, textHeight = 0;
        platform::getCtrlAttr(p, ui::PANEL_SLIP, platform::CtrlAttr::Left, left);
        platform::getCtrlAttr(p, ui::PANEL_SLIP, platform::CtrlAttr::Top, top);
        platform::getCtrlAttr(p, ui::PANEL_SLIP, platform::CtrlAttr::Width, width);
        platform::getCtrlAttr(p, ui::PANEL_SLIP, platform::CtrlAttr::Height, height);
        platform::getCtrlAttr(p, m, platform::CtrlAttr::Height, textHeight);
        platform::setCtrlVal(p, m, std::string_view(core::tr("CIRCUIT NOT AVAILABLE", "CIRCUITO NON DISPONIBILE")));
        platform::setCtrlAttr(p, m, platform::CtrlAttr::Left, left);
        platform::setCtrlAttr(p, m, platform::CtrlAttr::Top, top + std::max(0, (height - textHeight) / 2));
        platform::setCtrlAttr(p, m, platform::CtrlAttr::Width, width);
    }
    platform::setCtrlAttr(p, m, platform::CtrlAttr::Visible, known ? 0 : 1);
}

const char* speedUnit() { return core::imperial() ? "mph" : "kph"; }

double shownSpeed(double kmh) { return core::imperial() ? kmh * kMphPerKmh : kmh; }

int UpdateCircsMarker(int panel, int control, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    const graph::GraphState& g = graph::graphState;
    const int k = mapCursorSample(panel, control, mapState.mapTrackPlot, g.lapDist.data(), graph::lapLength(g.curLap));
    if (k < 0) return 0;
    // The slip view's dot, or the video's mark, picture and readouts, follow with every other map cursor.
    followGraphCursorTo(k, "STOPPED");
    return 0;
}

}  // namespace circuit
