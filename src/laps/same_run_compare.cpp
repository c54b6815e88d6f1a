/*
 * Runs the same-run lap compare from the Compare button. Each left click goes through
 * compareClick. The panel is trimmed first. stepStage then advances core::compare.compareStage,
 * which alternates 1 (the reference alone) and 2 (the compared lap over it). prepareStage sets
 * labels, times and X for that stage, sameRunLapPass computes and draws, and finishStage sets the
 * X range, map cursors and channel table. The steps share graph::graphState (refLap, curLap,
 * curLap2, lapX), core::compare and sameRun. endSameRunCompare sets the stage back to 0 and
 * returns to run 1's single-lap view.
 */
#include "laps/same_run_compare.h"

#include <algorithm>

#include "analysis/analysis_state.h"
#include "analysis/analysis_views.h"
#include "analysis/max_min_cursors.h"
#include "circuit/circuit_map.h"
#include "circuit/sector_bands.h"
#include "core/compare_state.h"
#include "core/data_browser.h"
#include "core/help.h"
#include "core/run.h"
#include "core/run_selection.h"
#include "graph/channel_table.h"
#include "graph/cursor_follow.h"
#include "graph/cursor_line.h"
#include "graph/graph_opening.h"
#include "graph/graph_state.h"
#include "graph/lap_x_axis.h"
#include "graph/overlay_panels.h"
#include "laps/delta_tool.h"
#include "laps/lap_display.h"
#include "laps/lap_label.h"
#include "laps/lap_lists.h"
#include "laps/lap_state.h"
#include "laps/lap_time_text.h"
#include "laps/single_run_view.h"
#include "laps/two_run_compare.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/graph_panel.h"

namespace laps {

SameRunCompare sameRun;

// Only arrays whose size differs from kLapCapacity are reassigned, and those are zero-filled.
// Arrays already at that size keep their contents across calls.
void SameRunCompare::allocate() {
    auto size = [](graph::LapArray& a) {
        if (a.size() != graph::kLapCapacity) a.assign(graph::kLapCapacity, 0.0);
    };
    for (auto& a : refPair) size(a);
    for (auto& a : refPairX) size(a);
    size(deltaPlot);
    size(deltaPlotX);
    size(refShareMax);
}

namespace {

using platform::CtrlAttr;

constexpr int kRed = 0xFF0000;
constexpr int kCircuitView = 2;

int graphPanel() { return graph::graphState.graphPanel; }
int mapPanel() { return circuit::mapState.cmapPanel; }

void setVisible(int control, bool visible) {
    platform::setCtrlAttr(graphPanel(), control, CtrlAttr::Visible, visible ? 1 : 0);
}

// The lap a label names, always one of run 1's laps.
int lapOfLabel(int control) {
    std::string label;
    platform::getCtrlVal(graphPanel(), control, label);
    const int count = core::run1.lapCount;
    return std::clamp(readLapLabel(label, count), 1, std::max(count, 1));
}

// The views that share the graph with the lap: only the circuit window stays, and only while it is open.
void layOutPanel() {
    // These four controls are hidden on every click.
    for (int control : {ui::PANEL_HST, ui::PANEL_HST2, ui::PANEL_GXY, ui::PANEL_GXY2}) setVisible(control, false);
    // These are shown only while the analysis view is the circuit view.
    for (int control : {ui::PANEL_CRC, ui::PANEL_DISTMSG, ui::PANEL_CRSPLIT, ui::PANEL_NUM0, ui::PANEL_NUM1,
                        ui::PANEL_NUM2, ui::PANEL_NUM3, ui::PANEL_NUM4, ui::PANEL_SCALE})
        setVisible(control, analysis::viewState.analysisMode == kCircuitView);
    // The circuit view's second lane goes with its switch: the lanes show the two laps.
    analysis::viewState.mapTwoChannels = 0;
    platform::setCtrlVal(graphPanel(), ui::PANEL_DBCH, 0);
    for (int control : {ui::PANEL_DBCH, ui::PANEL_CHNC_2, ui::PANEL_SCALE_2, ui::PANEL_NUM0_2, ui::PANEL_NUM1_2,
                        ui::PANEL_NUM2_2, ui::PANEL_NUM3_2, ui::PANEL_NUM4_2})
        setVisible(control, false);
    // These tools stay hidden during the compare; finishStage shows DELTA and PRINTGRAPH again at
    // stage 2.
    for (int control : {ui::PANEL_Histo, ui::PANEL_MMA, ui::PANEL_EXCEL, ui::PANEL_DELTA, ui::PANEL_PRINTGRAPH,
                        ui::PANEL_PWR, ui::PANEL_BRKSLIP, ui::PANEL_VIDEO, ui::PANEL_GPSCFG})
        setVisible(control, false);
    setVisible(ui::PANEL_CRCW, circuit::circuitLoaded());
}

void setMapCursor(int cursor, platform::CursorAttr attr, int value) {
    platform::setCursorAttr(mapPanel(), ui::CMAP_GCIRC, cursor, attr, value);
}


// The compare's bookkeeping of one click, up to the stage it leaves.
void stepStage() {
    auto& c = core::compare;
    auto& g = graph::graphState;
    const int panel = graphPanel();
    // On the first click the lap on show becomes the reference. Map cursor 2 is disabled and made
    // transparent until finishStage enables it.
    if (c.compareStage == 0) {
        endLapMarking();
        for (int control :
             {ui::PANEL_FILENAME_1, ui::PANEL_FILENAME_2, ui::PANEL_CMP1, ui::PANEL_CMP2, ui::PANEL_LAP_2})
            setVisible(control, false);
        setMapCursor(2, platform::CursorAttr::Enabled, 0);
        setMapCursor(2, platform::CursorAttr::Colour, platform::TRANSPARENT);
        setMapCursor(1, platform::CursorAttr::Colour, kRed);
        setVisible(ui::PANEL_LAPLIVE, false);
        g.refLap = g.curLap = lapOfLabel(ui::PANEL_LAP);
    }
    // twoRunCompare 0 marks the overlay as a same-run compare.
    c.overlayActive = 1;
    c.twoRunCompare = 0;
    ++c.compareStage;
    const int count = core::run1.lapCount;
    // Stage 2: the lap now named by the lap label is the compared lap. Its label, the run's file
    // name and the compare button are shown in the compare colour.
    if (c.compareStage == 2) {
        g.curLap = g.curLap2 = lapOfLabel(ui::PANEL_LAP);
        nav.lapLabelText = writeLapLabel(g.curLap2, count);
        platform::setCtrlVal(panel, ui::PANEL_LAP_2, nav.lapLabelText);
        platform::setCtrlAttr(panel, ui::PANEL_CMP2, CtrlAttr::OnColour, core::compareColour());
        setVisible(ui::PANEL_CMP2, true);
        platform::setCtrlAttr(panel, ui::PANEL_LAP_2, CtrlAttr::TextColour, core::compareColour());
        setVisible(ui::PANEL_LAP_2, true);
        platform::setCtrlVal(panel, ui::PANEL_FILENAME_2, sameRun.runFileName);
        setVisible(ui::PANEL_FILENAME_2, true);
    } else if (c.compareStage == 3) {
        nav.lapLabelText = writeLapLabel(g.refLap, count);
        platform::setCtrlVal(panel, ui::PANEL_LAP, nav.lapLabelText);
        g.curLap = g.curLap2 = g.refLap;
    }
    // Every stage but 2 clears the graph and fixes both Y axes to kAxisMin..kAxisMax, so clicks
    // alternate 1, 2, 1, 2 with the reference redrawn alone.
    if (c.compareStage != 2) {
        platform::deleteGraphPlot(panel, ui::PANEL_GRAPH, -1);
        for (auto axis : {platform::Axis::LeftY, platform::Axis::RightY})
            platform::setAxisScalingMode(panel, ui::PANEL_GRAPH, axis, platform::ScaleMode::Manual, graph::kAxisMin,
                                         graph::kAxisMax);
        c.compareStage = 1;
    }
    setVisible(ui::PANEL_COMPFILE, false);
}

// Labels, times and the X of the reference ready for the stage's pass.
void prepareStage() {
    auto& g = graph::graphState;
    const int panel = graphPanel();
    if (core::compare.compareStage == 1) {
        sameRun.compareTraceColour = kRed;
        // The label of the reference, also at the first click where it is the lap on show.
        nav.lapLabelText = writeLapLabel(g.refLap, core::run1.lapCount);
        // The "Lap " prefix and red text are set only here; endSameRunCompare puts run 1's plain
        // label back.
        platform::setCtrlVal(panel, ui::PANEL_LAP, "Lap " + nav.lapLabelText);
        platform::setCtrlAttr(panel, ui::PANEL_LAP, CtrlAttr::TextColour, kRed);
        setVisible(ui::PANEL_CMP1, true);
        platform::setCtrlVal(panel, ui::PANEL_FILENAME_1, sameRun.runFileName);
        setVisible(ui::PANEL_FILENAME_1, true);
        g.curLap = g.refLap;
        formatLapTime();
        showLapTimes(kMainLapTimes, kRed);
        showLapTimes(kCompareLapTimes, core::compareColour());
        return;
    }
    sameRun.compareTraceColour = core::compareColour();
    platform::setCtrlVal(panel, ui::PANEL_FILENAME_2, sameRun.runFileName);
    g.curLap2 = g.curLap;
    formatLapTime();
    showLapTimes(kCompareLapTimes, sameRun.compareTraceColour);
    // nR is the sample count of the reference lap's window. The first nR X values of lapXRef are
    // copied into lapX, where computeLapDelta reads the reference's X.
    const int nR = graph::lapWindow(core::run1.lapBound.data(), core::run1.lapCount, g.refLap).n;
    std::copy(g.lapXRef.begin(), g.lapXRef.begin() + nR, g.lapX.begin());
}

void finishStage() {
    auto& g = graph::graphState;
    const int stage = core::compare.compareStage;
    // The lap X range is the union of the last pass's lap range and the plot's range.
    g.lapXmax = std::max(sameRun.cmpXMax, g.plotXmax);
    g.lapXmin = std::min(sameRun.cmpXMin, g.plotXmin);
    g.lapPlotted = 1;
    // xAxisDistance 0 is the time base. On the distance base, map cursor 2 is enabled but
    // transparent and the live-lap control stays hidden.
    const bool timeBase = g.xAxisDistance == 0;
    if (stage == 2) {
        setVisible(ui::PANEL_DELTA, true);
        setVisible(ui::PANEL_PRINTGRAPH, true);
        if (circuit::circuitLoaded()) setVisible(ui::PANEL_LAPLIVE, timeBase);
    }
    if (circuit::circuitLoaded()) {
        setMapCursor(2, platform::CursorAttr::Enabled, 1);
        setMapCursor(2, platform::CursorAttr::Colour, timeBase ? core::compareColour() : platform::TRANSPARENT);
        setMapCursor(1, platform::CursorAttr::Colour, kRed);
        // Sector bands are drawn only under the reference alone, at stage 1.
        if (stage == 1) circuit::plotSectorBands();
    }
    graph::findCursorSamples();
    graph::updateChannelTable(stage, 0, 0);
}

void compareClick() {
    auto& g = graph::graphState;
    graph::reloadSteeringOverlay();
    analysis::endMaxMinMarkers(false);  // the readout is refilled once the compare is drawn
    if (deltaToolOn()) endDeltaTool();
    g.zoomed = 0;
    layOutPanel();
    sameRun.runFileName = graph::runFileTitleOf(core::selection.dataFilePath);
    // The order matters: prepareStage reads the stage stepStage sets, the pass uses prepareStage's
    // labels and X, and finishStage reads the cmpXMax and cmpXMin the pass leaves.
    stepStage();
    prepareStage();
    sameRunLapPass();
    finishStage();
    analysis::redrawCompareView(false);
}

// Run 1's place in the browser is kept while run 2 is picked.
void compareFilesClick() {
    auto& b = core::browser;
    // Run 1's browser index and cell are saved here; keepRun1BrowserCell and restoreSingleRunView
    // restore them when the view returns to run 1.
    core::compare.run1BrowserIndex = core::selection.browserIndex;
    b.run1Row = b.selectedRow;
    b.run1Column = b.selectedColumn;
    endLapMarking();
    compareRunsPlot(0);
    setVisible(ui::PANEL_CHDIR, false);
    setVisible(ui::PANEL_COMPFILE, false);
}

}  // namespace

// Returns 0 for every event; only left and right clicks act.
int Compare(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_LEFT_CLICK)
        compareClick();
    else if (event == platform::EVENT_RIGHT_CLICK)
        core::helpPicture("COMPLAP");
    return 0;
}

int Compf(int, int, int event, void*, int, int) {
    // A left click acts only while no same-run compare is in progress (stage 0).
    if (event == platform::EVENT_LEFT_CLICK && core::compare.compareStage == 0)
        compareFilesClick();
    else if (event == platform::EVENT_RIGHT_CLICK)
        core::helpPicture("COMPFILE");
    return 0;
}

// The stage is zeroed before restoreSingleRunView, which then skips its own relabelling, so run
// 1's label is rewritten here.
void endSameRunCompare() {
    core::compare.overlayActive = 0;
    core::compare.compareStage = 0;
    // The reference's "Lap " label in red would otherwise outlive the compare.
    relabelRun1Lap();
    restoreSingleRunView();
}

}  // namespace laps
