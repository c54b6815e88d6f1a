/*
 * Draws the GPS track of the lap in view beside the lap graph. openGpsView lays out the graph and
 * the track's control from whichever view was open, replots the lap graph and, for any lap but the
 * first and last, calls plotGpsTrack. That copies the lap's fix records from run 1 into lapFixes,
 * asks for the plot mode unless a KeepGpsPlotMode is alive, builds the track into
 * circuit::gpsLapTrack with buildTrack and draws it on square axes. The fix count and mode stored
 * there later decide whether SAVE shows and which mode a kept-mode redraw uses.
 */
#include "analysis/gps_track_view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "analysis/view_frame.h"
#include "circuit/circuit_map.h"
#include "core/compare_state.h"
#include "core/help.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/channel_table.h"
#include "graph/graph_state.h"
#include "platform/analysis.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/graph_panel.h"

namespace analysis {

// Filled by plotGpsTrack; buildTrack and finiteFixes read positions from it rather than from their
// arguments.
LapFixes lapFixes;

using namespace frame;

namespace {

using platform::CtrlAttr;

// Each GPS record holds six values: lap field, latitude, longitude, speed, heading, and one more
// that is skipped.
constexpr int kRecordValues = 6;
constexpr double kDegree = M_PI / 180.0;
// The larger extent plus 10%, so the track keeps a 5% margin on each side.
constexpr double kSpanMargin = 1.1;

bool finiteFixes(int n) {
    const LapFixes& f = lapFixes;
    // Checks only the first n entries; with n 0 the lap passes.
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(f.lapFixLat[i]) || !std::isfinite(f.lapFixLong[i]) || !std::isfinite(f.lapFixSpeed[i]) ||
            !std::isfinite(f.lapFixHeading[i]))
            return false;
    return true;
}

// A count rather than a flag, so nested KeepGpsPlotMode objects keep the mode until the last one
// is destroyed.
int modeKeepers = 0;

int askPlotMode() {
    if (modeKeepers > 0) return circuit::gpsLapTrack.gpsTrackMode;
    std::string reply;
    // A cancelled prompt gives mode 0, the same as an unreadable reply.
    if (platform::promptPopup(" ", "Enter Plot Mode (0=gps 1=head-speed 2=lat long derived) ", reply, 2) < 0)
        return 0;
    return plotModeFromReply(reply);
}

// SAVE sits under the track, in the plot area's lower left corner: 10 px in from its left edge and
// 30 px up from its bottom, so that it covers none of the axis labels around the area, whose room
// follows the labels of the track drawn.
void placeSaveButton() {
    const int p = panel();
    Rect slip, area;
    platform::getCtrlAttr(p, ui::PANEL_SLIP, CtrlAttr::Left, slip.left);
    platform::getCtrlAttr(p, ui::PANEL_SLIP, CtrlAttr::Top, slip.top);
    platform::getGraphPlotArea(p, ui::PANEL_SLIP, area.left, area.top, area.width, area.height);
    platform::setCtrlAttr(p, ui::PANEL_SAVEGPSCIRC, CtrlAttr::Left, slip.left + area.left + 10);
    platform::setCtrlAttr(p, ui::PANEL_SAVEGPSCIRC, CtrlAttr::Top, slip.top + area.top + area.height - 30);
}

// The graph shows the track alone: the captions another view left on it (the sector captions of the slip
// and video maps, the video's speed caption) go, and the video view, drawn again when it opens, adds its
// speed caption afresh.
void clearCaptions() {
    platform::deleteGraphAnnotation(panel(), ui::PANEL_SLIP, -1);
    circuit::mapState.videoSpeedAnnotation = 0;
}

}  // namespace

KeepGpsPlotMode::KeepGpsPlotMode() { ++modeKeepers; }
KeepGpsPlotMode::~KeepGpsPlotMode() { --modeKeepers; }

int extractLapGpsFixes(int lap, double* longitude, double* latitude, double* speed, double* heading,
                       int valueCount) {
    if (graph::graphState.gpsFile < 0) return 0;
    const std::vector<double>& t = core::run1.gpsTrack;
    // Only whole records that lie inside all three limits are read; a trailing partial record is
    // ignored.
    const int end = std::min({valueCount, core::kMaxGpsDoubles, static_cast<int>(t.size())});
    int c = 0;
    for (int r = 0; r + kRecordValues <= end && c < circuit::kMaxLapFixes; r += kRecordValues) {
        // The lap field counts from 0. With lap fields 0,0,1,1,1,2 and lap 2, the first two
        // records are skipped, three are taken and the loop stops at the 2, so a later return to
        // lap 2 is never read.
        if (t[r] != lap - 1) {
            if (c > 0) break;
            continue;
        }
        latitude[c] = t[r + 1];
        longitude[c] = t[r + 2];
        speed[c] = t[r + 3];
        heading[c] = t[r + 4];
        ++c;
    }
    return c;
}

void buildTrack(const double* heading, const double* speed, double* x, double* y, int n, int mode, int close) {
    circuit::GpsLapTrack& track = circuit::gpsLapTrack;
    track.gpsLapTrackLength = 0;
    // With too few fixes the arrays are left untouched and the length stays 0.
    if (n < circuit::kMinTrackFixes) return;
    const LapFixes& f = lapFixes;
    x[0] = mode == 1 ? 0.0 : f.lapFixLong[0];
    y[0] = mode == 1 ? 0.0 : f.lapFixLat[0];
    for (int i = 1; i < n; ++i) {
        // Any mode other than 1 or 2 copies the positions, and the length stays 0.
        if (mode != 1 && mode != 2) {
            x[i] = f.lapFixLong[i];
            y[i] = f.lapFixLat[i];
            continue;
        }
        // Each step uses the previous fix's speed and heading: 100 km/h gives about 277.8 cm per
        // 0.1 s.
        const double s = speed[i - 1] * kStepPerKmh;
        track.gpsLapTrackLength += s;
        const double theta = heading[i - 1] * kDegree;
        // Heading is clockwise from north, so sin moves x east and cos moves y north.
        if (mode == 1) {
            x[i] = x[i - 1] + s * std::sin(theta);
            y[i] = y[i - 1] + s * std::cos(theta);
        } else {
            // The 1e-05 turns cm into km; dividing by the radius gives the angle in radians for
            // the great-circle destination formula.
            const double d = s * 1e-05 / kEarthRadiusKm;
            const double phi1 = y[i - 1] * kDegree, lambda1 = x[i - 1] * kDegree;
            const double phi2 = std::asin(std::sin(phi1) * std::cos(d) + std::cos(phi1) * std::sin(d) * std::cos(theta));
            const double lambda2 =
                lambda1 + std::atan2(std::sin(theta) * std::sin(d) * std::cos(phi1), std::cos(d) - std::sin(phi1) * std::sin(phi2));
            y[i] = phi2 / kDegree;
            x[i] = lambda2 / kDegree;
        }
    }
    if (close != 1) return;
    // Point i moves by i/n of the end-to-start gap, and x[0] stays put. With n 20 and a 40 cm gap,
    // point 10 moves 20 cm and the last point 38 cm.
    const double gx = (x[0] - x[n - 1]) / n, gy = (y[0] - y[n - 1]) / n;
    for (int i = 1; i < n; ++i) {
        x[i] += i * gx;
        y[i] += i * gy;
    }
}

int plotModeFromReply(std::string_view reply) {
    const auto first = reply.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0;
    reply.remove_prefix(first);
    int mode = 0;
    // Digits are read up to the first other character, so "1x" gives 1; "-1" and "5" fall outside
    // 0..2 and give 0.
    const auto [ptr, ec] = std::from_chars(reply.data(), reply.data() + reply.size(), mode);
    if (ec != std::errc() || mode < 0 || mode > 2) return 0;
    return mode;
}

// The result is {graph, slip}. From kNoView, cur {100, 50, 400, 300} gives graph {300, 50, 200,
// 300} and slip {100, 50, 200, 300}. From the slip or torque view, heights double and widths
// halve. From the video view, both halves of (videoWidth + w) start at the player's left edge.
GpsLayout gpsLayout(int previous, Rect cur, int v, int wmpLeft) {
    const int w = cur.width, h = cur.height, l = cur.left, t = cur.top;
    switch (previous) {
        case kNoView:
            return {{l + w / 2, t, w / 2, h}, {l, t, w / 2, h}};
        case kHistogramView:
        case kCircuitView:
            return {{l + w, t, w, h}, {l, t, w, h}};
        case kSlipView:
        case kTorqueView:
            return {{l + w / 2, t, w / 2, 2 * h}, {l, t, w / 2, 2 * h}};
        case kVideoView: {
            const int half = (v + w) / 2;
            return {{wmpLeft + half, t, half, 2 * h}, {wmpLeft, t, half, 2 * h}};
        }
        default:
            // An unknown previous mode leaves the graph as it is and gives the slip an empty rect.
            return {cur, {}};
    }
}

void plotGpsTrack(int lap) {
    const int p = panel(), c = ui::PANEL_SLIP;
    circuit::GpsLapTrack& track = circuit::gpsLapTrack;
    LapFixes& f = lapFixes;
    // Both controls stay hidden while the track is rebuilt; only the slip is shown again at the
    // end, whatever the outcome.
    setVisible({ui::PANEL_SLIP, ui::PANEL_SAVEGPSCIRC}, false);
    int n = extractLapGpsFixes(lap, f.lapFixLong.data(), f.lapFixLat.data(), f.lapFixSpeed.data(),
                               f.lapFixHeading.data(), core::run1.gpsCount);
    const int mode = askPlotMode();
    // A damaged fix would draw nowhere and save a useless circuit: the lap counts as having no track.
    if (!finiteFixes(n)) n = 0;
    // Count and mode are stored before drawing; showGpsViewControls and a later kept-mode redraw
    // read them.
    track.gpsLapTrackCount = n;
    track.gpsTrackMode = mode;
    buildTrack(f.lapFixHeading.data(), f.lapFixSpeed.data(), track.gpsLapTrackX.data(), track.gpsLapTrackY.data(),
               n, mode, 1);
    // All earlier plots are removed, so a lap with no drawable track shows an empty graph.
    platform::deleteGraphPlot(p, c, -1);
    clearCaptions();
    const bool drawn = n >= circuit::kMinTrackFixes;
    if (drawn) {
        double maxX = 0, minX = 0, maxY = 0, minY = 0;
        int at = 0;
        // at receives both indices and is never read afterwards.
        platform::MaxMin1D(track.gpsLapTrackX.data(), n, &maxX, &at, &minX, &at);
        platform::MaxMin1D(track.gpsLapTrackY.data(), n, &maxY, &at, &minY, &at);
        // Both axes take the same span around the centre, so the shape is not stretched. With x
        // 0..100 and y 0..40, span is 110: x runs -5..105 and y -35..75.
        const double span = std::max(maxX - minX, maxY - minY) * kSpanMargin;
        const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
        platform::setAxisScalingMode(p, c, platform::Axis::X, platform::ScaleMode::Manual, cx - span / 2, cx + span / 2);
        platform::setAxisScalingMode(p, c, platform::Axis::LeftY, platform::ScaleMode::Manual, cy - span / 2,
                                     cy + span / 2);
        // Each neighbouring pair of points is drawn as its own two-point fat red segment.
        for (int i = 1; i < n; ++i)
            platform::plotXY(p, c, &track.gpsLapTrackX[i - 1], &track.gpsLapTrackY[i - 1], 2,
                             platform::PlotStyle::FatLine, platform::LineStyle::Solid, platform::makeColor(255, 0, 0));
    }
    setVisible(ui::PANEL_SLIP, true);
    placeSaveButton();
    // Only a drawn track can be saved.
    setVisible(ui::PANEL_SAVEGPSCIRC, drawn);
}

void showGpsViewControls() {
    const int lap = graph::graphState.curLap;
    // The first and last laps never get a track view, the same test openGpsView uses.
    const bool trackLap = lap > 1 && lap < core::run1.lapCount;
    setVisible({ui::PANEL_SLIP, ui::PANEL_CRCW, ui::PANEL_Histo, ui::PANEL_PWR, ui::PANEL_BRKSLIP}, true);
    setVisible(ui::PANEL_SAVEGPSCIRC, trackLap && circuit::gpsLapTrack.gpsLapTrackCount >= circuit::kMinTrackFixes);
    setVisible({ui::PANEL_GPSCFG, ui::PANEL_PRINTGRAPH, ui::PANEL_PWR1, ui::PANEL_PWR2, ui::PANEL_HST, ui::PANEL_HST2,
                ui::PANEL_GXY, ui::PANEL_GXY2, ui::PANEL_LEG, ui::PANEL_WMP, ui::PANEL_ACC, ui::PANEL_ALAT,
                ui::PANEL_BRK, ui::PANEL_PLAYERCOMM, ui::PANEL_PLAY, ui::PANEL_STOP, ui::PANEL_PMSG, ui::PANEL_CRC,
                ui::PANEL_DISTMSG, ui::PANEL_NUM0, ui::PANEL_NUM1, ui::PANEL_NUM2, ui::PANEL_NUM3, ui::PANEL_NUM4,
                ui::PANEL_COMP, ui::PANEL_COMPFILE, ui::PANEL_SCALE, ui::PANEL_CHNC, ui::PANEL_CHNC_2,
                ui::PANEL_CRSPLIT},
               false);
    applyButtonRules(kGpsView);
    // Shown again after applyButtonRules, so it is visible whatever the rules set.
    setVisible(ui::PANEL_CRCW, true);
}

void openGpsView() {
    ViewState& vs = viewState;
    const int previous = beginViewOpening(false);
    // Reopening the GPS view keeps the current rects; the layout is taken only when coming from
    // another view.
    if (previous != kGpsView) {
        const Rect cur = readGraphRect();
        int wmpLeft = 0;
        platform::getCtrlAttr(panel(), ui::PANEL_WMP, CtrlAttr::Left, wmpLeft);
        const GpsLayout layout = gpsLayout(previous, cur, vs.videoSize[0], wmpLeft);
        setRect(ui::PANEL_GRAPH, layout.graph);
        setRect(ui::PANEL_SLIP, layout.slip);
        // The video view is left only after its rects are read and the new ones set, since the
        // layout uses the player's left edge.
        if (previous == kVideoView) leaveVideoView();
    }
    enterMode(kGpsView);
    replotMainGraph();
    const int lap = graph::graphState.curLap;
    const bool trackLap = lap > 1 && lap < core::run1.lapCount;
    // The main graph is replotted first, so the track is drawn over the new layout.
    if (trackLap)
        plotGpsTrack(lap);
    else
        clearCaptions();
    platform::setGraphAttr(panel(), ui::PANEL_GRAPH, platform::GraphAttr::BorderVisible, 1);
    platform::setGraphAttr(panel(), ui::PANEL_GRAPH, platform::GraphAttr::EdgeStyle, 1);
    const int cmap = circuit::mapState.cmapPanel;
    platform::setCtrlAttr(cmap, ui::CMAP_GCIRC, CtrlAttr::Visible, 0);
    platform::hidePanel(cmap);
    colourGraph(ui::PANEL_SLIP, core::settings.outdoorColours == 1 ? 0x000000 : 0xFFFFFF, -1);
    showGpsViewControls();
    const auto& cmp = core::compare;
    graph::updateChannelTable(cmp.compareStage, cmp.twoRunCompare, 0);
}

int gpsw(int, int, int event, void*, int, int) {
    // Other events are ignored; the callback always returns 0.
    if (event == platform::EVENT_LEFT_CLICK)
        openGpsView();
    else if (event == platform::EVENT_RIGHT_CLICK)
        core::helpPicture("VIDEOW");
    return 0;
}

}  // namespace analysis
