/*
 * Holds the frame shared by the analysis views: panel and control helpers, the geometry that
 * undoes or applies a previous view's halving of the lap graph, and the opening and closing of the
 * histogram and XY view. A view opens by reading the mode it leaves, working out rectangles from
 * the lap graph as that view left it, and removing the old view's extras. It then sets the new
 * mode before drawing, since applyButtonRules and placeCircuitMapPanel read the mode.
 * closeAnalysisWindow restores the graph and sets the mode back to kNoView.
 */
#include "analysis/view_frame.h"

#include <cstdlib>
#include <string>

#include "analysis/histogram.h"
#include "analysis/max_min_cursors.h"
#include "analysis/view_settings.h"
#include "analysis/xy_plot.h"
#include "circuit/circuit_map.h"
#include "circuit/sector_bands.h"
#include "core/compare_state.h"
#include "core/help.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "graph/channel_table.h"
#include "graph/cursor_line.h"
#include "graph/graph_opening.h"
#include "graph/graph_state.h"
#include "graph/lap_plot.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "replay/video_replay.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/graph_panel.h"

namespace analysis {

namespace {

using platform::CtrlAttr;
using platform::GraphAttr;

// Colours as 0xRRGGBB; kSunken and kFlat are the edge-style values set on the lap graph.
constexpr int kLightGrey = 0xE0E0E0;
constexpr int kBlack = 0x000000;
constexpr int kBlue = 0x0000FF;
constexpr int kOrange = 0xFF8000;
constexpr int kDarkGreen = 0x008000;
constexpr int kGrey = 0x808080;
constexpr int kSunken = 1;
constexpr int kFlat = 2;

}  // namespace

namespace frame {

int panel() { return graph::graphState.graphPanel; }

void setVisible(int control, bool visible) {
    platform::setCtrlAttr(panel(), control, CtrlAttr::Visible, visible ? 1 : 0);
}

void setVisible(std::initializer_list<int> controls, bool visible) {
    for (int control : controls) setVisible(control, visible);
}

void setRect(int control, const Rect& r) {
    platform::setCtrlAttr(panel(), control, CtrlAttr::Left, r.left);
    platform::setCtrlAttr(panel(), control, CtrlAttr::Top, r.top);
    platform::setCtrlAttr(panel(), control, CtrlAttr::Width, r.width);
    platform::setCtrlAttr(panel(), control, CtrlAttr::Height, r.height);
}

// Left of the GPS track view's graph control, used as the lap graph's left when leaving that view.
int slipLeft() {
    int left = 0;
    platform::getCtrlAttr(panel(), ui::PANEL_SLIP, CtrlAttr::Left, left);
    return left;
}

// The lap graph emptied and the lap drawn again at its present size.
void replotMainGraph() {
    platform::deleteGraphPlot(panel(), ui::PANEL_GRAPH, -1);
    graph::plotLapTraces(0);
}

// What leaving the video view undoes besides the lap graph's rectangle: its readouts hidden, the player
// closed (it has nothing to close while no video view opens it), its timer stopped.
void leaveVideoView() {
    setVisible({ui::PANEL_RPM, ui::PANEL_MRPM, ui::PANEL_AXY}, false);
    replay::closeVideo();
    // Zeroed so that later layouts add no video width; the emptied entry rectangle sends
    // fullGraphRect to its fallback.
    viewState.videoSize = {0, 0};
    viewState.videoEntryRect = {};
    // The circuit graph is measured afresh by the next view that draws on it.
    graph::graphState.slipGraphSize = {};
    replay::video.videoState = -1;
}

}  // namespace frame

using namespace frame;

namespace {

// Every control of every view hidden, as a close does.
void hideViewControls() {
    setVisible(
        {ui::PANEL_HST, ui::PANEL_HST2, ui::PANEL_GXY, ui::PANEL_GXY2, ui::PANEL_CRC, ui::PANEL_DISTMSG,
         ui::PANEL_CRSPLIT, ui::PANEL_CHNC, ui::PANEL_CHNC_2, ui::PANEL_LEG, ui::PANEL_BRK},
        false);
    setVisible(
        {ui::PANEL_WMP, ui::PANEL_PLAYERCOMM, ui::PANEL_PLAY, ui::PANEL_STOP, ui::PANEL_PMSG, ui::PANEL_ACC,
         ui::PANEL_ALAT, ui::PANEL_SLIP, ui::PANEL_SAVEGPSCIRC, ui::PANEL_NUM0, ui::PANEL_NUM1,
         ui::PANEL_NUM2, ui::PANEL_NUM3, ui::PANEL_NUM4, ui::PANEL_SCALE, ui::PANEL_PWR1, ui::PANEL_PWR2},
        false);
}

}  // namespace

namespace frame {

void plainFrame() {
    platform::setGraphAttr(panel(), ui::PANEL_GRAPH, GraphAttr::BorderVisible, 0);
    platform::setGraphAttr(panel(), ui::PANEL_GRAPH, GraphAttr::EdgeStyle, kFlat);
}

void colourGraph(int control, int axisColour, int gridColour) {
    // Light grey background in outdoor colours and black otherwise, for both the plot and the
    // graph areas.
    const int bg = core::settings.outdoorColours == 1 ? kLightGrey : kBlack;
    platform::setGraphAttr(panel(), control, GraphAttr::PlotBgColour, bg);
    platform::setGraphAttr(panel(), control, GraphAttr::GraphBgColour, bg);
    platform::setGraphAttr(panel(), control, GraphAttr::AxisNameColour, axisColour);
    platform::setGraphAttr(panel(), control, GraphAttr::AxisLabelColour, axisColour);
    // A negative grid colour leaves the grid as it is.
    if (gridColour >= 0) platform::setGraphAttr(panel(), control, GraphAttr::GridColour, gridColour);
}

int beginViewOpening(bool slides) {
    // The mode is only read here; the caller sets the new one with enterMode.
    const int previous = viewState.analysisMode;
    // Leaving the circuit view first stores its channel choices, before its controls are hidden.
    if (previous == kCircuitView) leaveCircuitWindow();
    saveOnSwitch(previous);
    // The three slides get the thresholds in force once the settings are loaded.
    if (slides) {
        loadHxySettings();
        const Thresholds t = viewSettings.thresholds();
        platform::setCtrlVal(panel(), ui::PANEL_BRK, t.brake);
        platform::setCtrlVal(panel(), ui::PANEL_ACC, t.accel);
        platform::setCtrlVal(panel(), ui::PANEL_ALAT, t.latAcc);
    }
    hideMarkerCursors();
    return previous;
}

}  // namespace frame


bool comparisonFlag() {
    const auto& c = core::compare;
    // True for any two-run comparison stage, or when the browser requested the view.
    return c.twoRunCompare >= 1 || c.browserRequester == 1;
}

// Undoes the previous view's halving: histogram or circuit doubles the width, slip or torque
// doubles the height, and GPS doubles the width from the GPS graph's left. Example: after the
// histogram view, {10, 20, 400, 600} becomes {10, 20, 800, 600}.
Rect fullGraphRect(int previousMode, Rect cur, int videoWidth, int slip, Rect videoEntry) {
    switch (previousMode) {
        case kHistogramView:
        case kCircuitView:
            return {cur.left, cur.top, 2 * cur.width, cur.height};
        case kSlipView:
        case kTorqueView:
            return {cur.left, cur.top, cur.width, 2 * cur.height};
        case kVideoView:
            // The rectangle the view found on entry; derived from the video's width only without one.
            if (videoEntry.width > 0) return videoEntry;
            // Example: left 500 and a video width of 300 give left 200 and width cur.width + 300,
            // with the height doubled.
            return {std::abs(cur.left - videoWidth), cur.top, cur.width + videoWidth, 2 * cur.height};
        case kGpsView:
            return {slip, cur.top, 2 * cur.width, cur.height};
        default:
            return cur;
    }
}

HistoXyLayout histoXyLayout(int previousMode, Rect cur, int videoWidth, int slip, Rect videoEntry,
                            bool compare) {
    const Rect full = fullGraphRect(previousMode, cur, videoWidth, slip, videoEntry);
    const bool stored = previousMode == kVideoView && videoEntry.width > 0;
    // A dimension the previous view had halved is taken as the half; it is not halved again.
    int hw = cur.width / 2;
    if (previousMode == kHistogramView || previousMode == kCircuitView || previousMode == kGpsView)
        hw = cur.width;
    if (previousMode == kVideoView) hw = (cur.width + videoWidth) / 2;
    int hh = cur.height / 2;
    if (previousMode == kSlipView || previousMode == kTorqueView || previousMode == kVideoView)
        hh = cur.height;
    if (stored) {
        hw = full.width / 2;
        hh = full.height / 2;
    }
    // From no view with cur {0, 0, 800, 600}: full is cur, hw 400, hh 300 and qw 200. The lap
    // graph takes {0, 0, 400, 600}, the histogram {400, 0, 400, 300} and the XY graph {400, 300,
    // 400, 300}. When comparing, each of these splits into two 200-wide quarters; hst2 and gxy2
    // stay empty otherwise.
    const int qw = hw / 2;
    const int L = full.left, T = full.top;
    HistoXyLayout out;
    out.graph = {L, T, hw, full.height};
    if (!compare) {
        out.hst = {L + hw, T, hw, hh};
        out.gxy = {L + hw, T + hh, hw, hh};
    } else {
        out.hst = {L + hw, T, qw, hh};
        out.hst2 = {L + hw + qw, T, qw, hh};
        out.gxy = {L + hw, T + hh, qw, hh};
        out.gxy2 = {L + hw + qw, T + hh, qw, hh};
    }
    return out;
}

void leaveCircuitWindow() {
    ViewSettings& s = viewSettings;
    // The chosen channels are read back into the settings before the controls are hidden, and the
    // two-channel mode and the PANEL_DBCH switch are set off.
    platform::getCtrlVal(panel(), ui::PANEL_CHNC, s.circuitWinChannel[0]);
    platform::getCtrlVal(panel(), ui::PANEL_CHNC_2, s.circuitWinChannel[1]);
    viewState.mapTwoChannels = 0;
    platform::setCtrlVal(panel(), ui::PANEL_DBCH, 0);
    setVisible({ui::PANEL_DBCH, ui::PANEL_CHNC_2, ui::PANEL_SCALE_2, ui::PANEL_NUM0_2, ui::PANEL_NUM1_2,
                ui::PANEL_NUM2_2, ui::PANEL_NUM3_2, ui::PANEL_NUM4_2, ui::PANEL_DISTMSG},
               false);
}

void saveOnSwitch(int previousMode) {
    // Only modes above kNoView have settings to save.
    if (previousMode > kNoView) saveViewSettings();
}

void hideMarkerCursors() { endMaxMinMarkers(true); }

Rect readGraphRect() {
    Rect r;
    platform::getCtrlAttr(panel(), ui::PANEL_GRAPH, CtrlAttr::Left, r.left);
    platform::getCtrlAttr(panel(), ui::PANEL_GRAPH, CtrlAttr::Top, r.top);
    platform::getCtrlAttr(panel(), ui::PANEL_GRAPH, CtrlAttr::Width, r.width);
    platform::getCtrlAttr(panel(), ui::PANEL_GRAPH, CtrlAttr::Height, r.height);
    // Stored as width, height, left, top, not in Rect's order; index 0 is the width that
    // closeAnalysisWindow overwrites.
    viewState.graphGeometry = {r.width, r.height, r.left, r.top};
    return r;
}

void enterMode(int mode) { viewState.analysisMode = mode; }

void frameMainGraph() {
    platform::setGraphAttr(panel(), ui::PANEL_GRAPH, GraphAttr::BorderVisible, 1);
    platform::setGraphAttr(panel(), ui::PANEL_GRAPH, GraphAttr::EdgeStyle, kSunken);
}

void markMainGraph() {
    // Sector bands are drawn only when a circuit is loaded.
    if (circuit::circuitLoaded()) circuit::plotSectorBands();
    frameMainGraph();
    // The value table moves beside the view.
    const auto& c = core::compare;
    graph::updateChannelTable(c.compareStage, c.twoRunCompare, 0);
}

void colourHistoXyView() {
    const bool light = core::settings.outdoorColours == 1;
    // Histograms get blue axes in outdoor colours and orange otherwise, with the grid unchanged.
    // XY graphs get dark green or orange axes with a black or grey grid.
    for (int control : {ui::PANEL_HST, ui::PANEL_HST2}) colourGraph(control, light ? kBlue : kOrange, -1);
    for (int control : {ui::PANEL_GXY, ui::PANEL_GXY2})
        colourGraph(control, light ? kDarkGreen : kOrange, light ? kBlack : kGrey);
}

void applyButtonRules(int mode) {
    const auto& g = graph::graphState;
    // The video button needs a video file, another view and no overlay; the GPS button needs a GPS
    // file outside the GPS view; the circuit window button needs only a loaded circuit.
    setVisible(ui::PANEL_VIDEO, g.videoFile >= 0 && mode != kVideoView && core::compare.overlayActive == 0);
    setVisible(ui::PANEL_GPSCFG, g.gpsFile >= 0 && mode != kGpsView);
    setVisible(ui::PANEL_CRCW, circuit::circuitLoaded());
}

void showHistoXyControls() {
    const auto& c = core::compare;
    const bool cmp = comparisonFlag();
    setVisible({ui::PANEL_HST, ui::PANEL_GXY, ui::PANEL_PRINTGRAPH}, true);
    // The second histogram and XY graph show only when comparing, and the torque and brake-slip
    // buttons only without any comparison.
    setVisible({ui::PANEL_HST2, ui::PANEL_GXY2}, cmp);
    setVisible({ui::PANEL_PWR, ui::PANEL_BRKSLIP}, c.twoRunCompare == 0 && c.browserRequester == 0);
    // applyButtonRules reads analysisMode, so the mode must already be set.
    applyButtonRules(viewState.analysisMode);
    setVisible(
        {ui::PANEL_Histo, ui::PANEL_CRC,    ui::PANEL_DISTMSG, ui::PANEL_NUM0,       ui::PANEL_NUM1,
         ui::PANEL_NUM2,  ui::PANEL_NUM3,   ui::PANEL_NUM4,    ui::PANEL_SLIP,       ui::PANEL_SAVEGPSCIRC,
         ui::PANEL_PWR1,  ui::PANEL_PWR2,   ui::PANEL_WMP,     ui::PANEL_PLAYERCOMM, ui::PANEL_PLAY,
         ui::PANEL_STOP,  ui::PANEL_PMSG,   ui::PANEL_COMP,    ui::PANEL_COMPFILE,   ui::PANEL_SCALE,
         ui::PANEL_CHNC,  ui::PANEL_CRSPLIT},
        false);
}

void placeCircuitMapPanel() {
    const int map = circuit::mapState.cmapPanel;
    const int mode = viewState.analysisMode;
    // A run whose circuit has no map shows none (the graph still holds the last circuit drawn).
    const bool shown = mode != kVideoView && circuit::circuitLoaded();
    platform::setCtrlAttr(map, ui::CMAP_GCIRC, CtrlAttr::Visible, shown ? 1 : 0);
    if (!shown) {
        platform::hidePanel(map);
        return;
    }
    graph::placeMapPanel();
    const std::string& name = core::selection.circuitMapName;
    // The title is the map name up to its first dot, so track.map gives track; a name without a
    // dot is used whole.
    platform::setPanelAttr(map, platform::PanelAttr::Title, name.substr(0, name.find('.')));
    platform::displayPanel(map);
}

void drawHistoXyView() {
    const int c = comparisonFlag() ? 1 : 0;
    plotHistograms(c);
    plotXyGraphs(c);
}

// partial 0 is a full close; any other value only doubles the graph's width, leaving its height
// and plots.
void closeAnalysisWindow(int partial) {
    const int mode = viewState.analysisMode;
    hideViewControls();
    if (partial == 0) {
        setVisible({ui::PANEL_PWR, ui::PANEL_Histo, ui::PANEL_BRKSLIP}, true);
        applyButtonRules(mode);
    } else {
        setVisible(ui::PANEL_Histo, true);
        setVisible(ui::PANEL_CRCW, circuit::circuitLoaded());
        setVisible({ui::PANEL_PWR, ui::PANEL_BRKSLIP, ui::PANEL_VIDEO, ui::PANEL_GPSCFG}, false);
    }
    placeCircuitMapPanel();
    plainFrame();
    if (partial == 0) {
        // With a mode of kNoView or below, the graph is left as it is.
        if (mode > kNoView) {
            const Rect cur = readGraphRect();
            // Computed before leaveVideoView, which clears the video size and entry rectangle this
            // needs.
            const Rect full =
                fullGraphRect(mode, cur, viewState.videoSize[0], slipLeft(), viewState.videoEntryRect);
            if (mode == kVideoView) leaveVideoView();
            setRect(ui::PANEL_GRAPH, full);
            // After the GPS view the stored width is the full one, not the halved width
            // readGraphRect just saved.
            if (mode == kGpsView) viewState.graphGeometry[0] = full.width;
            platform::deleteGraphPlot(panel(), ui::PANEL_GRAPH, -1);
        }
    } else {
        const Rect cur = readGraphRect();
        platform::setCtrlAttr(panel(), ui::PANEL_GRAPH, CtrlAttr::Width, 2 * cur.width);
        viewState.graphGeometry[0] = 2 * cur.width;
    }
    // Both paths end with no view in force and the plot button shown.
    viewState.analysisMode = kNoView;
    setVisible(ui::PANEL_PLOT, true);
}

int exitmulti(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) closeAnalysisWindow(0);
    return 0;
}

void openHistoXyView() {
    const int previous = viewState.analysisMode;
    // The same leaving steps as beginViewOpening, without loading the slides.
    if (previous == kCircuitView) leaveCircuitWindow();
    saveOnSwitch(previous);
    hideMarkerCursors();
    // Reopened from itself, the view keeps its layout and only the drawing is redone.
    if (previous != kHistogramView) {
        if (previous == kVideoView) setVisible({ui::PANEL_RPM, ui::PANEL_MRPM, ui::PANEL_AXY}, false);
        // For modes numbered from kSlipView up, the lap graph is emptied and drawn again before
        // its rectangle is read.
        if (previous >= kSlipView) replotMainGraph();
        const Rect cur = readGraphRect();
        const HistoXyLayout layout = histoXyLayout(previous, cur, viewState.videoSize[0], slipLeft(),
                                                   viewState.videoEntryRect, comparisonFlag());
        setRect(ui::PANEL_GRAPH, layout.graph);
        setRect(ui::PANEL_HST, layout.hst);
        setRect(ui::PANEL_GXY, layout.gxy);
        if (comparisonFlag()) {
            setRect(ui::PANEL_HST2, layout.hst2);
            setRect(ui::PANEL_GXY2, layout.gxy2);
        }
        if (previous == kNoView) loadHxySettings();
        if (previous == kSlipView)
            setVisible({ui::PANEL_LEG, ui::PANEL_BRK, ui::PANEL_ACC, ui::PANEL_SLIP, ui::PANEL_SAVEGPSCIRC,
                        ui::PANEL_ALAT},
                       false);
        if (previous == kTorqueView) setVisible({ui::PANEL_PWR1, ui::PANEL_PWR2}, false);
        // Comes after the layout, because the layout reads the video width and entry rectangle
        // that this clears.
        if (previous == kVideoView) leaveVideoView();
    }
    // The mode is set before the steps below, which read it.
    enterMode(kHistogramView);
    markMainGraph();
    colourHistoXyView();
    showHistoXyControls();
    placeCircuitMapPanel();
    drawHistoXyView();
}

void placeCompareQuarters() {
    // Passing kHistogramView treats the present graph as the already halved half. So {0, 0, 400,
    // 600} gives histograms {400, 0, 200, 300} and {600, 0, 200, 300}, and the lap graph is left
    // unchanged.
    const HistoXyLayout q = histoXyLayout(kHistogramView, readGraphRect(), 0, 0, {}, true);
    setRect(ui::PANEL_HST, q.hst);
    setRect(ui::PANEL_HST2, q.hst2);
    setRect(ui::PANEL_GXY, q.gxy);
    setRect(ui::PANEL_GXY2, q.gxy2);
}

int histo(int, int, int event, void*, int, int) {
    // Left click opens the view and right click shows its help picture.
    if (event == platform::EVENT_LEFT_CLICK)
        openHistoXyView();
    else if (event == platform::EVENT_RIGHT_CLICK)
        core::helpPicture("ISTO");
    return 0;
}

}  // namespace analysis
