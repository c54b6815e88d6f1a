/*
 * Builds the live lap replay dashboard when the graph panel's replay control is left-clicked.
 * openDashboard resets the replay's indices and checkpoints and loads the panel into
 * liveReplay.livePanel. It then styles the instruments, lays out the steering wheels, fills the
 * gauge lists, sets the compare readouts, creates the car dots and writes captions and gauge
 * ranges. It draws the circuit or a not-available message before it shows the panel and hides the
 * graph panel. drawTrack copies the circuit's stored points into mapX and mapY, sums segment
 * lengths as it walks them and records where each split is reached for the finish and split bars.
 * Car dots are graph annotations placed on those points, with the start point as their parking
 * place.
 */
#include "replay/live_dashboard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/track_drawing.h"
#include "channels/channel_state.h"
#include "circuit/circuit_map.h"
#include "circuit/track_view.h"
#include "core/compare_state.h"
#include "core/help.h"
#include "core/run.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "graph/cursor_follow.h"
#include "graph/graph_state.h"
#include "laps/split_marks.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "replay/channel_lookup.h"
#include "replay/replay_controls.h"
#include "replay/replay_state.h"
#include "ui/ids.h"
#include "ui/panels/graph_panel.h"
#include "ui/panels/live_replay.h"

namespace replay {

namespace {

using platform::CtrlAttr;

constexpr int kTrackGrey = 0xA2A2A2;
// The car of a lap replayed alone, apart from both backgrounds, the grey road, its kerbs and the
// finish bar; in a compare lap 1 is red and lap 2 in the compare colour.
constexpr int kSoloCarColour = 0xFF00FF;
constexpr double kTrackDot = 8.0;
constexpr double kMarkerWidth = 14.0;
constexpr int kMarkerSteps = 4;  // a finish or split bar runs along this many point steps

int P() { return liveReplay.livePanel; }

void setVisible(int control, bool on) { platform::setCtrlAttr(P(), control, CtrlAttr::Visible, on ? 1 : 0); }

void layoutSteering() {
    const bool overlay = core::compare.overlayActive == 1;
    // With no steering channel both wheels and both lights are hidden, and the wheel's position is
    // left as it was.
    if (graph::graphState.steerChannel <= 0) {
        for (int c :
             {ui::PANEL_20_STEER, ui::PANEL_20_LEDSTEER, ui::PANEL_20_STEER_2, ui::PANEL_20_LEDSTEER_2})
            setVisible(c, false);
        return;
    }
    platform::setCtrlAttr(P(), ui::PANEL_20_STEER, CtrlAttr::Left,
                          overlay ? ui::kSteerLeftPaired : ui::kSteerLeftAlone);
    // In an overlay the second light shows the compare colour whether it is on or off.
    if (overlay) {
        platform::setCtrlAttr(P(), ui::PANEL_20_LEDSTEER_2, CtrlAttr::OnColour, core::compareColour());
        platform::setCtrlAttr(P(), ui::PANEL_20_LEDSTEER_2, CtrlAttr::OffColour, core::compareColour());
    }
    setVisible(ui::PANEL_20_STEER, true);
    // The second wheel and both lights appear only in an overlay; the first wheel is shown
    // whenever a steering channel exists.
    for (int c : {ui::PANEL_20_LEDSTEER, ui::PANEL_20_STEER_2, ui::PANEL_20_LEDSTEER_2})
        setVisible(c, overlay);
}

// Shift lights from green through yellow to red; big figures for what is read at a glance.
void styleInstruments() {
    constexpr int lights[5] = {ui::PANEL_20_AL1, ui::PANEL_20_RVL6, ui::PANEL_20_RVL7, ui::PANEL_20_RVL8,
                               ui::PANEL_20_AL2};
    // In the order of kLights the colours are two green, two yellow and one red, so the lights
    // that need more engine speed turn yellow and then red.
    constexpr int colours[5] = {0x00C800, 0x00C800, 0xFFD200, 0xFFD200, 0xFF0000};
    for (int k = 0; k < 5; ++k) platform::setCtrlAttr(P(), lights[k], CtrlAttr::OnColour, colours[k]);
    const auto font = [](int control, int points) {
        platform::setCtrlAttr(P(), control, CtrlAttr::TextPointSize, points);
        platform::setCtrlAttr(P(), control, CtrlAttr::TextBold, 1);
    };
    for (int c : {ui::PANEL_20_Rpm, ui::PANEL_20_Rpm2}) font(c, 28);
    for (int c : {ui::PANEL_20_GA2S, ui::PANEL_20_CHRONO, ui::PANEL_20_ST}) font(c, 22);
    for (int c : {ui::PANEL_20_CHRONO_2, ui::PANEL_20_CHRONO_3, ui::PANEL_20_TEXTMSG_3}) font(c, 14);
    for (int c : {ui::PANEL_20_LAP, ui::PANEL_20_LAP2, ui::PANEL_20_GM1, ui::PANEL_20_GM2, ui::PANEL_20_MESSAGE})
        font(c, 11);
}

void fillChannelLists() {
    const core::Run& r = core::run1;
    for (int list : {ui::PANEL_20_G1, ui::PANEL_20_G2}) {
        platform::clearListCtrl(P(), list);
        // The lists offer slots 3..16 only, each when the presence flag one index higher is 1.
        // Label and value are both the channel name, which chosenSlot later matches by name.
        for (int k = 3; k <= 16; ++k)
            if (r.chanPresent[k + 1] == 1)
                platform::insertListItem(P(), list, -1, r.chanName[k], r.chanName[k]);
    }
}

void showCompareReadouts() {
    // The time difference, its label, the lap switch and both decorations appear only from compare
    // stage 2 on.
    const bool compare = core::compare.compareStage > 1;
    for (int c :
         {ui::PANEL_20_TEXTMSG_3, ui::PANEL_20_ST, ui::PANEL_20_SELDRV, ui::PANEL_20_DEC1, ui::PANEL_20_DEC2})
        setVisible(c, compare);
    // The switch names the lap the readouts follow, in that lap's colour: lap 1 while off, lap 2 while on.
    platform::setCtrlAttr(P(), ui::PANEL_20_SELDRV, CtrlAttr::OffColour, kLap1Colour);
    platform::setCtrlAttr(P(), ui::PANEL_20_SELDRV, CtrlAttr::OnColour, core::compareColour());
    platform::setCtrlAttr(P(), ui::PANEL_20_SELDRV, CtrlAttr::OffText,
                          std::string_view(core::tr("Lap 1", "Giro 1")));
    platform::setCtrlAttr(P(), ui::PANEL_20_SELDRV, CtrlAttr::OnText,
                          std::string_view(core::tr("Lap 2", "Giro 2")));
    platform::setCtrlAttr(P(), ui::PANEL_20_SELDRV, CtrlAttr::TextPointSize, 12);
    platform::setCtrlAttr(P(), ui::PANEL_20_SELDRV, CtrlAttr::TextBold, 1);
    platform::setCtrlAttr(P(), ui::PANEL_20_DEC2, CtrlAttr::FrameColour, core::compareColour());
}

int addCarDot(int colour) {
    // An annotation with an empty caption at 0,0; the transparent leader and caption background
    // leave only the glyph, the car, visible.
    const int dot = platform::addGraphAnnotation(P(), ui::PANEL_20_CIRC, 0.0, 0.0, "", 0, 0);
    using platform::AnnotationAttr;
    platform::setAnnotationAttr(P(), ui::PANEL_20_CIRC, dot, AnnotationAttr::GlyphStyle, 1);
    platform::setAnnotationAttr(P(), ui::PANEL_20_CIRC, dot, AnnotationAttr::GlyphColour, colour);
    platform::setAnnotationAttr(P(), ui::PANEL_20_CIRC, dot, AnnotationAttr::LeaderColour,
                                platform::TRANSPARENT);
    platform::setAnnotationAttr(P(), ui::PANEL_20_CIRC, dot, AnnotationAttr::CaptionBgColour,
                                platform::TRANSPARENT);
    return dot;
}

void parkCarDots() {
    parkCarDot(liveReplay.carDot1);
    // The second dot is parked only in an overlay, matching openDashboard, which creates it only
    // then.
    if (core::compare.overlayActive == 1) parkCarDot(liveReplay.carDot2);
}

// A caption in the largest of its usual size and a few smaller ones that holds its text whole.
void fitCaption(int control) {
    constexpr int kUsual = 11, kSmallest = 7;
    std::string text;
    platform::getCtrlVal(P(), control, text);
    int room = 0;
    platform::getCtrlAttr(P(), control, CtrlAttr::Width, room);
    // Sizes from 11 down to 7 are tried; if none fits, the caption stays at 7 points.
    for (int points = kUsual; points >= kSmallest; --points) {
        platform::setCtrlAttr(P(), control, CtrlAttr::TextPointSize, points);
        int width = 0, height = 0;
        platform::getTextDisplaySize(P(), control, text, width, height);
        if (width <= room) return;
    }
}

void writeLapCaptions() {
    const auto& g = graph::graphState;
    // Without a compare one caption names the current lap and the data file's path, shrunk to fit.
    // In a compare the reference lap and the compared lap get one caption each.
    if (core::compare.compareStage == 0) {
        platform::setCtrlVal(P(), ui::PANEL_20_LAP,
                             "LAP " + std::to_string(g.curLap) + " " + core::selection.dataFilePath);
        fitCaption(ui::PANEL_20_LAP);
        return;
    }
    // Each time the dashboard opens in a compare, the readouts follow lap 1 again.
    liveReplay.followedLap = 0;
    platform::setCtrlVal(P(), ui::PANEL_20_LAP, "LAP " + std::to_string(g.refLap));
    platform::setCtrlVal(P(), ui::PANEL_20_LAP2, "LAP " + std::to_string(g.curLap2));
}

// The lap's distance: the last distance value of the plotted lap.
double shownLapDistance() {
    const auto& g = graph::graphState;
    const int n = graph::lapLength(g.curLap);
    if (n < 1) return 0.0;
    const auto& values = g.xAxisDistance == 0 ? g.chanVal[0] : g.lapX;
    // The index is capped at the lap arrays' capacity, so a longer lap reads the last stored
    // value.
    return values[static_cast<std::size_t>(std::min(n, graph::kLapCapacity) - 1)];
}

// The finish bar across the start, where the cars wait: white on the dark circuit, black on the light
// one, so that neither a red car nor the compare colour is lost on it.
int finishBarColour() { return core::settings.outdoorColours == 1 ? 0x000000 : 0xFFFFFF; }

int kerbColour(double mark) {
    // A positive sector mark draws the kerb in lap 1's colour; mark 0 is white on the dark
    // circuit; every other case is black.
    if (mark > 0) return kLap1Colour;
    if (mark == 0 && core::settings.outdoorColours == 0) return 0xFFFFFF;
    return 0x000000;
}

// Draws the circuit, walking its points: track dots, split captions and the split points reached.
void drawTrack() {
    ReplayState& r = liveReplay;
    auto& m = circuit::mapState;
    const int graph = ui::PANEL_20_CIRC;
    platform::deleteGraphPlot(P(), graph, -1);
    platform::setGraphAttr(P(), graph, platform::GraphAttr::PlotBgColour,
                           core::settings.outdoorColours == 1 ? 0xE0E0E0 : 0x000000);
    // Split points start at 0, which the bar drawing treats as not found.
    m.sectorPoint = {};
    bool found[3] = {false, false, false};
    r.trackLen = 0.0;

    const int n = circuit::storedPointCount();
    for (int i = 0; i < n; ++i) {
        // Map point i is circuitMap row i + 2, so parkCarDot's row 2 is map point 0.
        m.mapX[i] = m.circuitMap[i + 2][0];
        m.mapY[i] = m.circuitMap[i + 2][1];
    }
    const double lapDistance = shownLapDistance();
    const auto& split = graph::graphState.splitFraction;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            // trackLen accumulates from point 1 on, so at point i it is the path length from point
            // 0 to point i.
            r.trackLen += segmentLength(i);
            // A circuit of no length gives no share, and no split is found on it.
            const double share = m.circuitLength > 0
                                     ? (100 * r.trackLen / m.circuitLength) * lapDistance / m.circuitLength
                                     : 0.0;
            // Worked share: a circuit length of 4000, a trackLen of 2000 and a lap distance of
            // 4000 give 50 * 4000 / 4000 = 50. The result is capped at 100, and a non-finite one
            // becomes 0.
            r.trackShare[0] = std::isfinite(share) ? std::min(share, 100.0) : 0.0;
            circuit::plotTrackDot(P(), graph, i, m.mapX[i], m.mapY[i], kTrackDot, kTrackGrey,
                                  kerbColour(circuit::segmentSector(i)));
            // A split counts as reached at the first point whose share meets it. The break lets
            // one point record at most one split, so the next split falls to a later point.
            for (int k = 0; k < 3; ++k)
                if (split[k] > 0 && split[k] <= r.trackShare[0] && !found[k]) {
                    found[k] = true;
                    m.sectorPoint[k] = i;
                    break;
                }
        }
        // Every point, point 0 included, is passed to annotateMapSplit.
        laps::annotateMapSplit(P(), graph, i, 12, 0, 0);
    }
    platform::plotXY(P(), graph, m.mapX.data(), m.mapY.data(), n, platform::PlotStyle::ThinLine,
                     platform::LineStyle::Solid, platform::TRANSPARENT);

    const int stage = core::compare.compareStage;
    // Bars need at least two points and appear only alone or at compare stage 2.
    if ((stage == 0 || stage == 2) && n > 1) {
        const auto bar = [&](int from, int fill) {
            // A bar spans from its point to four steps on, stopping at the last point: with n = 3
            // the finish bar runs from point 0 to point 2.
            const int to = std::min(from + kMarkerSteps, n - 1);
            analysis::plotTrackMarker(P(), graph, m.mapX[from], m.mapY[from], m.mapX[to], m.mapY[to],
                                      kMarkerWidth, 0x000000, fill);
        };
        bar(0, finishBarColour());
        const int lap = graph::graphState.curLap;
        for (int k = 0; k < 3; ++k)
            if (m.sectorPoint[k] > 0 && lap > 0 && lap < core::run1.lapCount) bar(m.sectorPoint[k], 0xFFFF00);
    }
    r.liveMapShown = 1;

    // Square around the circuit with a margin, from the header's extents.
    const auto range = circuit::squareRange(circuit::headerExtents());
    // Both axes take the square range widened by kAxisMargin on each side.
    platform::setAxisScalingMode(P(), graph, platform::Axis::X, platform::ScaleMode::Manual,
                                 range[0] - circuit::kAxisMargin, range[1] + circuit::kAxisMargin);
    platform::setAxisScalingMode(P(), graph, platform::Axis::LeftY, platform::ScaleMode::Manual,
                                 range[2] - circuit::kAxisMargin, range[3] + circuit::kAxisMargin);
}

void setSliderRange() {
    const auto& g = graph::graphState;
    int n = graph::lapLength(g.curLap);
    // In an overlay the slider covers the longer of the reference lap and the compared lap.
    if (core::compare.overlayActive == 1)
        n = std::max(graph::lapLength(g.refLap),
                     graph::lapLength(g.curLap2, core::compare.twoRunCompare == 1));
    // The slider's top is the last sample offset, or 0 for an empty lap.
    platform::setCtrlAttr(P(), ui::PANEL_20_PLAY, CtrlAttr::MaxValue, std::max(n - 1, 0));
}

void openDashboard() {
    ReplayState& r = liveReplay;
    // State is reset before the panel is loaded; the panel handle, and so every P() call, is valid
    // only after loadPanel.
    r.replayIndex1 = r.replayIndex2 = 0;
    r.checkpointTime1 = r.checkpointTime2 = 0.0;
    resetCarsAndCheckpoints();
    laps::resetSplitMarks();

    r.livePanel = platform::loadPanel(0, ui::PANEL_20);
    platform::deleteGraphAnnotation(P(), ui::PANEL_20_CIRC, -1);
    const int graphPanel = graph::graphState.graphPanel;
    platform::setCtrlAttr(graphPanel, ui::PANEL_CRSPLIT, CtrlAttr::Visible, 0);

    styleInstruments();
    paintSpeedButtonsNormal();
    layoutSteering();
    fillChannelLists();
    showCompareReadouts();
    const bool overlay = core::compare.overlayActive == 1;
    r.carDot1 = addCarDot(overlay ? kLap1Colour : kSoloCarColour);
    if (overlay) r.carDot2 = addCarDot(core::compareColour());
    parkCarDots();
    writeLapCaptions();
    takeGaugeChannels();
    // Gauge ranges and the engine speed maximum are set only without a compare; an rpm top of 0 or
    // less leaves the gauge's maximum as it was.
    if (core::compare.compareStage == 0) {
        applyGaugeRange(ui::PANEL_20_G1);
        applyGaugeRange(ui::PANEL_20_G2);
        const int rpmTop = channels::channelState.rowScaleMax[1];
        if (rpmTop > 0) platform::setCtrlAttr(P(), ui::PANEL_20_Rpm, CtrlAttr::MaxValue, rpmTop);
    }
    if (circuit::circuitLoaded()) {
        drawTrack();
    } else {
        // The message alone where the circuit would be, not an empty grid.
        setVisible(ui::PANEL_20_CIRC, false);
        platform::setCtrlVal(P(), ui::PANEL_20_MESSAGE,
                             std::string_view(core::tr("CIRCUIT NOT AVAILABLE", "CIRCUITO NON DISPONIBILE")));
        setVisible(ui::PANEL_20_MESSAGE, true);
    }
    setSliderRange();
    parkCarDots();
    platform::displayPanel(P());
    setLaplivePanelTooltips();
    // The graph panel is hidden last, after the dashboard is displayed and its tooltips are set.
    platform::hidePanel(graphPanel);
}

}  // namespace

double segmentLength(int i) {
    const auto& m = circuit::mapState;
    // Needs i >= 1, since point 0 has no segment; drawTrack keeps to this by summing only from i =
    // 1.
    return std::hypot(m.mapX[i] - m.mapX[i - 1], m.mapY[i] - m.mapY[i - 1]);
}

void parkCarDot(int dot) {
    const auto& start = circuit::mapState.circuitMap[2];
    platform::setAnnotationPosition(P(), ui::PANEL_20_CIRC, dot, start[0], start[1]);
}

void placeCarDot(int dot, int p) {
    const auto& m = circuit::mapState;
    // Any p from the stored count up, not only one past the last point, parks the dot on the
    // start.
    if (p >= circuit::storedPointCount()) {
        parkCarDot(dot);
        return;
    }
    platform::setAnnotationPosition(P(), ui::PANEL_20_CIRC, dot, m.mapX[p], m.mapY[p]);
}

// Returns 0 for every event; events other than left and right clicks do nothing.
int Laplive(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_LEFT_CLICK)
        openDashboard();
    else if (event == platform::EVENT_RIGHT_CLICK)
        core::helpPicture("LAPLIVE");
    return 0;
}

}  // namespace replay
