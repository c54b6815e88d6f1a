// The two-run compare engine: run 1's lap kept as the red reference, run 2's lap converted on the lap
// plot's pipeline with run 2's samples, channel table and rows, placed in the bands of run 1's channels of
// the same names, and the difference between the two laps in the strip under the bands.
#include "laps/two_run_compare.h"

#include <algorithm>
#include <tuple>

#include "analysis/analysis_state.h"
#include "analysis/analysis_views.h"
#include "analysis/view_frame.h"
#include "analysis/max_min_cursors.h"
#include "circuit/circuit_map.h"
#include "circuit/sector_bands.h"
#include "core/channel_names.h"
#include "core/compare_state.h"
#include "core/data_browser.h"
#include "core/run.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "graph/channel_table.h"
#include "graph/cursor_follow.h"
#include "graph/cursor_line.h"
#include "graph/graph_opening.h"
#include "graph/lap_x_axis.h"
#include "graph/overlay_panels.h"
#include "graph/zero_lines.h"
#include "laps/delta_tool.h"
#include "laps/lap_display.h"
#include "laps/lap_label.h"
#include "laps/lap_state.h"
#include "laps/lap_time_text.h"
#include "laps/run_pairing.h"
#include "laps/same_run_compare.h"
#include "laps/single_run_view.h"
#include "platform/analysis.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/graph_panel.h"

namespace laps {

TwoRunCompare twoRun;

void TwoRunCompare::allocate() {
    for (auto& a : cmpTrace)
        if (a.size() != graph::kLapCapacity) a.assign(graph::kLapCapacity, 0.0);
}

namespace {

using platform::CtrlAttr;

constexpr int kRed = 0xFF0000;
constexpr int kXTolerance = 80;
constexpr int kSplitFrame = platform::makeColor(255, 102, 0);
constexpr int kSplitFill = platform::makeColor(102, 0, 204);
constexpr int kCircuitView = 2;

int graphPanel() { return graph::graphState.graphPanel; }

void setVisible(int control, bool visible) {
    platform::setCtrlAttr(graphPanel(), control, CtrlAttr::Visible, visible ? 1 : 0);
}

bool labelIsInLap() {
    std::string label;
    platform::getCtrlVal(graphPanel(), ui::PANEL_LAP, label);
    return label.rfind("In", 0) == 0;
}

int lapFromLabel() {
    std::string label;
    platform::getCtrlVal(graphPanel(), ui::PANEL_LAP, label);
    return std::clamp(readLapLabel(label, core::run1.lapCount), 1, std::max(core::run1.lapCount, 1));
}

graph::LapSpan lapOf(const core::Run& run, int lap) {
    const graph::LapWindow w = graph::lapWindow(run.lapBound.data(), run.lapCount, lap);
    return {w.start, w.n};
}
int referenceSamples() { return lapOf(core::run1, graph::graphState.refLap).n; }
int comparedSamples() { return lapOf(core::run2, graph::graphState.curLap2).n; }

// The views that share the graph with the compare: the histogram and XY view in quarters with run 2's
// graphs beside run 1's, the circuit view where it is open, the tools of a single lap gone. The histogram
// graphs stay away from the circuit view, whose map they would cover.
void layOutPanel() {
    const int view = analysis::viewState.analysisMode;
    const auto& c = core::compare;
    const bool secondRun = c.twoRunCompare > 0 || c.browserRequester == 1;  // as the compare finds it
    const bool histograms = view == analysis::kHistogramView;
    if (histograms) analysis::placeCompareQuarters();
    for (int control : {ui::PANEL_HST, ui::PANEL_GXY}) setVisible(control, histograms);
    for (int control : {ui::PANEL_HST2, ui::PANEL_GXY2}) setVisible(control, histograms && secondRun);
    for (int control : {ui::PANEL_CRC, ui::PANEL_DISTMSG, ui::PANEL_CRSPLIT, ui::PANEL_NUM0, ui::PANEL_NUM1,
                        ui::PANEL_NUM2, ui::PANEL_NUM3, ui::PANEL_NUM4, ui::PANEL_SCALE, ui::PANEL_CHNC})
        setVisible(control, view == kCircuitView);
    setVisible(ui::PANEL_Histo, secondRun && !histograms);
    setVisible(ui::PANEL_CRCW, circuit::circuitLoaded());
    setVisible(ui::PANEL_LOADCFG, true);
    // The circuit view's second lane goes with its switch: the lanes show the two laps.
    analysis::viewState.mapTwoChannels = 0;
    platform::setCtrlVal(graphPanel(), ui::PANEL_DBCH, 0);
    for (int control : {ui::PANEL_DBCH, ui::PANEL_CHNC_2, ui::PANEL_SCALE_2, ui::PANEL_NUM0_2, ui::PANEL_NUM1_2,
                        ui::PANEL_NUM2_2, ui::PANEL_NUM3_2, ui::PANEL_NUM4_2, ui::PANEL_MMA, ui::PANEL_PRINTGRAPH,
                        ui::PANEL_DELTA, ui::PANEL_PWR, ui::PANEL_BRKSLIP, ui::PANEL_VIDEO, ui::PANEL_GPSCFG,
                        ui::PANEL_EXCEL, ui::PANEL_LAPLIVE, ui::PANEL_COMP})
        setVisible(control, false);
}

void setLapButtons(int colour, bool run2) {
    const int panel = graphPanel();
    const auto controls = run2 ? std::array{ui::PANEL_LAPMIN2, ui::PANEL_LAPPLUS2, ui::PANEL_TEXTMSG_7}
                               : std::array{ui::PANEL_LAPMIN, ui::PANEL_LAPPLUS, ui::PANEL_TEXTMSG_6};
    for (int control : controls) {
        platform::setCtrlAttr(panel, control, CtrlAttr::ButtonColour, colour);
        if (run2) setVisible(control, true);
    }
}


// Run 1's lap as it was last plotted, again in red: the reference.
void redrawReference() {
    auto& g = graph::graphState;
    const int panel = graphPanel();
    const int n = referenceSamples();
    g.tracePlot.fill(0);
    platform::deleteGraphPlot(panel, ui::PANEL_GRAPH, -1);
    for (int k = 0; k < graph::kTraces; ++k) {
        if (!graph::traceShown(k) || !graph::tracePresent(k)) continue;
        const auto style = g.plotStyle[k] == 5 ? platform::PlotStyle::FatLine : platform::PlotStyle::ThinLine;
        g.tracePlot[k] = platform::plotXY(panel, ui::PANEL_GRAPH, g.lapX.data(), g.plotY[k].data(), n, style,
                                          platform::LineStyle::Solid, kRed);
    }
    if (graph::tracePresent(16))
        for (std::size_t m = 0; m < g.splitMarkX.size(); ++m)
            if (g.splitMarkX[m][1] > 0.0)
                g.splitMarkPlot[m] = platform::plotPolygon(panel, ui::PANEL_GRAPH, g.splitMarkX[m].data(),
                                                           g.splitMarkY[m].data(), 3, kSplitFrame, kSplitFill);
}

// The browser opened for the pick of run 2, on the folder last used.
void openBrowserForRun2() {
    auto& b = core::browser;
    platform::hidePanel(graphPanel());
    b.browsePath = b.dataDrive + core::kDataFolder + "\\data";
    if (const std::string last = core::readLastRunDir(); !last.empty()) b.browsePath = last;
    if (core::buildBrowser(0) != 0) {
        // No store to pick from (its message said why): back to run 1 alone.
        restoreSingleRunView();
        platform::displayPanel(graphPanel());
        return;
    }
    core::selectRunCell(0);
}

void captureReference(int mode) {
    auto& g = graph::graphState;
    auto& c = core::compare;
    const int panel = graphPanel();
    c.twoRunDrawn = 0;
    setLapButtons(kRed, false);
    setVisible(ui::PANEL_CMP1, true);
    platform::setCtrlAttr(panel, ui::PANEL_LAP, CtrlAttr::TextColour, kRed);
    if (const std::string name = graph::runFileTitleOf(core::selection.dataFilePath); !name.empty()) {
        sameRun.runFileName = name;
        platform::setCtrlVal(panel, ui::PANEL_FILENAME_1, name);
    }
    setVisible(ui::PANEL_FILENAME_1, true);
    sameRun.allocate();
    std::fill(sameRun.refPairX[0].begin(), sameRun.refPairX[0].end(), 0.0);
    std::fill(g.deltaRaw.begin(), g.deltaRaw.end(), 0.0);
    g.refLap = g.curLap;
    nav.lapLabelText = writeLapLabel(g.refLap, core::run1.lapCount);
    formatLapTime();
    showLapTimes(kMainLapTimes, kRed);
    if (mode == 0) redrawReference();
    g.lapPlotted = 1;
    platform::setCtrlVal(panel, ui::PANEL_LAP, nav.lapLabelText);
    setVisible(ui::PANEL_LAP, true);
    const int n = referenceSamples();
    for (int k = 0; k < graph::kTraces; ++k)
        std::copy(g.chanVal[k].begin(), g.chanVal[k].begin() + n, sameRun.refPair[k].begin());
    std::copy(g.chanVal[0].begin(), g.chanVal[0].begin() + n, sameRun.refPairX[0].begin());
}

// Run 2's trace k is drawn: enabled for run 2, named as one of run 1's channels and recorded by run 2.
bool run2TraceDrawn(int k) {
    if (pairing.rowEnable2[k] != 1) return false;
    if (k == 0) return true;
    const core::Run& r2 = core::run2;
    const bool recorded = k < 3 || r2.linTable[25 + k] == k - 2;
    return twoRun.chanHasName2[k] == 1 && r2.chanPresent[k + 1] == 1 && recorded;
}

void drawRun2Traces(int n) {
    auto& t = twoRun;
    const auto& g = graph::graphState;
    const int panel = graphPanel();
    for (int& handle : t.cmpTracePlot) {
        if (handle > 0) platform::deleteGraphPlot(panel, ui::PANEL_GRAPH, handle);
        handle = 0;
    }
    for (int k = 0; k < graph::kTraces; ++k) {
        if (!run2TraceDrawn(k)) continue;
        const auto style = g.plotStyle[k] == 5 ? platform::PlotStyle::FatLine : platform::PlotStyle::ThinLine;
        t.cmpTracePlot[k] = platform::plotXY(panel, ui::PANEL_GRAPH, g.lapX2.data(), t.cmpTrace[k].data(), n,
                                             style, platform::LineStyle::Solid, core::compareColour());
    }
}

void drawComparedRun(int mode) {
    auto& g = graph::graphState;
    auto& c = core::compare;
    const int panel = graphPanel();
    const int colour = core::compareColour();
    c.compareStage = 2;
    if (mode != 3 && labelIsInLap()) g.curLap2 = core::run2.lapCount;
    if (mode == 0) platform::setCtrlVal(panel, ui::PANEL_FILENAME_2, twoRun.runFileName2);
    setVisible(ui::PANEL_FILENAME_2, true);
    platform::setCtrlAttr(panel, ui::PANEL_CMP2, CtrlAttr::OnColour, colour);
    setVisible(ui::PANEL_CMP2, true);
    platform::setCtrlAttr(panel, ui::PANEL_LAP_2, CtrlAttr::TextColour, colour);
    setVisible(ui::PANEL_LAP_2, true);
    setLapButtons(colour, true);
    formatLapTime2();
    showLapTimes(kCompareLapTimes, colour);

    twoRunLapPass();
    const int nR = referenceSamples(), nC = comparedSamples();
    if (mode != 2) drawRun2Traces(nC);
    drawLapDelta(nR, nC, g.lapX2.data());

    graph::hideAuxCursors();
    platform::setAxisScalingMode(panel, ui::PANEL_GRAPH, platform::Axis::X, platform::ScaleMode::Auto, 0.0, 0.0);
    platform::setAxisScalingMode(panel, ui::PANEL_GRAPH, platform::Axis::LeftY, platform::ScaleMode::Manual,
                                 graph::kAxisMin, graph::kAxisMax);
    g.zoomed = 0;
    setVisible(ui::PANEL_MMA, true);
    g.lapXmax = std::max(g.plotXmax, twoRun.lapX2Max);
    g.lapXmin = std::max(g.plotXmin, twoRun.lapX2Min);
    g.lapPlotted = 1;
    c.twoRunDrawn = 1;
    setVisible(ui::PANEL_PRINTGRAPH, true);
    setVisible(ui::PANEL_DELTA, true);
    if (circuit::circuitLoaded()) setVisible(ui::PANEL_LAPLIVE, g.xAxisDistance == 0);
}

void close(int mode) {
    auto& g = graph::graphState;
    const int stage = core::compare.compareStage;
    if (circuit::circuitLoaded()) {
        const int map = circuit::mapState.cmapPanel;
        platform::setCursorAttr(map, ui::CMAP_GCIRC, 2, platform::CursorAttr::Enabled, 1);
        platform::setCursorAttr(map, ui::CMAP_GCIRC, 2, platform::CursorAttr::Colour,
                                g.xAxisDistance == 0 ? core::compareColour() : platform::TRANSPARENT);
        platform::setCursorAttr(map, ui::CMAP_GCIRC, 1, platform::CursorAttr::Colour, kRed);
        if (stage == 1 && mode == 0) circuit::plotSectorBands();
    }
    graph::findCursorSamples();
    graph::updateChannelTable(stage, 1, 0);
    graph::plotStripZeroLine(g.steerChannel);
    graph::plotAuxZeroLine1();
    graph::plotAuxZeroLine2();
    analysis::redrawCompareView(true);
}

}  // namespace

void twoRunLapPass() {
    TwoRunCompare& t = twoRun;
    graph::GraphState& g = graph::graphState;
    auto& values = graph::compareValues;
    graph::allocateGraphState();
    values.allocate();
    sameRun.allocate();
    t.allocate();
    core::Run& run = core::run2;
    const graph::LapSpan lap = lapOf(run, g.curLap2);
    const int n = lap.n, nR = referenceSamples();

    // Compared X.
    std::fill(g.lapX2.begin(), g.lapX2.end(), 0.0);
    for (auto& a : t.cmpTrace) std::fill(a.begin(), a.end(), 0.0);
    std::fill(g.lapDist2.begin(), g.lapDist2.end(), 0.0);
    graph::gatherLapColumns(lap, run);
    graph::computeLapDistance(lap, g.lapDist2.data());
    graph::buildLapXAxis(kXTolerance, 1, 1);
    t.lapX2Max = t.lapX2Min = 0.0;
    if (n > 1) platform::MaxMin1D(g.lapX2.data(), n - 1, &t.lapX2Max, nullptr, &t.lapX2Min, nullptr);

    // The difference, from the other axis quantity before any smoothing.
    auto& x = sameRun.refPairX[1];
    std::fill(x.begin(), x.end(), 0.0);
    const double* time = graph::lapColumn(0);
    for (int j = 0; j < n; ++j) x[j] = g.xAxisDistance == 0 ? g.lapDist2[j] : time[j] / 1000.0;
    // Runs at one rate pair sample by sample, as the same run's laps do; at two rates by the graph's X.
    if (core::run1.baseRate == run.baseRate)
        computeLapDelta(nR, n, g.lapX2.data());
    else
        computeLapDeltaByX(nR, n, g.lapX2.data());

    // Run 2's rows, and each trace on the range of run 1's trace of the same name: run 1's ranges and
    // extremes, which the pass overwrites, are kept for run 1.
    graph::TraceSource& source = t.source;
    source.run = &run;
    source.distance = g.lapDist2.data();
    for (int k = 0; k < graph::kTraces; ++k) {
        source.filterOrder[k] = pairing.rowFilterOrder2[k];
        source.filterFreq[k] = pairing.rowFilterFreq2[k];
        source.band[k] = channels::channelState.stripBand2[k];
        const MatchedScale scale = matchCompareChannelScale(run.chanName[k]);
        source.scaleMax[k] = scale.max;
        source.scaleMin[k] = pairing.rowScaleMin2[k];
    }
    const auto kept = std::make_tuple(g.chanMax, g.chanMin, g.chanMaxIndex, g.chanMinIndex, g.traceScaleMax,
                                      g.traceScaleMin, g.traceGain, g.traceOffset);
    // Run 1's band positions stay for its reference; run 2's are placed in cmpTrace, all zero here.
    std::swap(g.plotY, t.cmpTrace);
    graph::TraceTarget target;
    target.compareStage = 2;
    target.source = &source;
    for (int k = 0; k < graph::kTraces; ++k) target.physical[k] = values.cmpChanVal[k].data();
    graph::computeTrace0(lap, target);
    graph::computeTraces(lap, target);
    for (int k = 0; k < graph::kTraces; ++k) {
        const bool converted = k < 3 || run.linTable[25 + k] == k - 2;
        if (!converted) {
            // A channel run 2 did not record: nothing of another lap or run is drawn for it.
            std::fill(values.cmpChanVal[k].begin(), values.cmpChanVal[k].end(), 0.0);
            continue;
        }
        t.cmpChanMax[k] = g.chanMax[k];
        t.cmpChanMin[k] = g.chanMin[k];
        values.cmpMaxIndex[k] = g.chanMaxIndex[k];
        values.cmpMinIndex[k] = g.chanMinIndex[k];
        t.cmpScaleMax[k] = k == 0 ? g.chanMax[0] : source.scaleMax[k];
        t.cmpScaleMin[k] = k == 0 ? g.chanMin[0] : source.scaleMin[k];
        // The compared lap's side of the pairs; the reference's side keeps run 1's lap.
        std::copy(values.cmpChanVal[k].begin(), values.cmpChanVal[k].begin() + n, values.refTrace[k].begin());
    }
    std::tie(g.chanMax, g.chanMin, g.chanMaxIndex, g.chanMinIndex, g.traceScaleMax, g.traceScaleMin, g.traceGain,
             g.traceOffset) = kept;
    std::swap(g.plotY, t.cmpTrace);
    core::applyLegacyTyreRenames(run);
    scaleLapDelta(nR, n);
}

void compareRunsPlot(int mode) {
    auto& c = core::compare;
    auto& g = graph::graphState;
    if (mode != 0 && mode != 2 && mode != 3) return;
    graph::reloadSteeringOverlay();
    analysis::endMaxMinMarkers(false);  // the readout is refilled once the compare is drawn
    if (deltaToolOn()) endDeltaTool();
    g.zoomed = 0;
    layOutPanel();
    c.overlayActive = 1;
    c.twoRunCompare = 1;
    if (c.compareStage == 0) {
        g.refLap = g.curLap = labelIsInLap() ? core::run1.lapCount : lapFromLabel();
        if (mode == 0) {
            // A new compare: whatever run 2 an earlier one read waits for the pick of this one.
            twoRun.run2Ready = false;
            for (int control : {ui::PANEL_CMP1, ui::PANEL_CMP2, ui::PANEL_LAP_2, ui::PANEL_LAPTIME1C,
                                ui::PANEL_LAPTIME2C, ui::PANEL_LAPTIME3C, ui::PANEL_FILENAME_1, ui::PANEL_FILENAME_2})
                setVisible(control, false);
        }
    }
    setVisible(ui::PANEL_DATAFILE, false);
    setVisible(ui::PANEL_DATAF, false);
    ++c.compareStage;
    if (c.compareStage != 2) {
        if (mode == 0) platform::deleteGraphPlot(graphPanel(), ui::PANEL_GRAPH, -1);
        c.compareStage = mode == 3 ? 2 : 1;
        for (auto axis : {platform::Axis::LeftY, platform::Axis::RightY})
            platform::setAxisScalingMode(graphPanel(), ui::PANEL_GRAPH, axis, platform::ScaleMode::Manual,
                                         graph::kAxisMin, graph::kAxisMax);
    }
    // Before run 2 is read for this compare there is no compared lap: the reference waits alone.
    if (c.compareStage == 2 && mode != 0 && !twoRun.run2Ready) c.compareStage = 1;
    if (c.compareStage == 1) {
        captureReference(mode);
        if (mode == 0) {
            openBrowserForRun2();
        } else if (twoRun.run2Ready) {
            drawComparedRun(mode);
        }
    } else {
        drawComparedRun(mode);
    }
    close(mode);
}

void redrawTwoRunCompare() {
    const int panel = graphPanel();
    for (int* handle : {&graph::graphState.zeroLinePlot, &graph::graphState.auxZeroLinePlot1,
                        &graph::graphState.auxZeroLinePlot2}) {
        platform::deleteGraphPlot(panel, ui::PANEL_GRAPH, *handle);
        *handle = 0;
    }
    updateLapDisplay(1);
    compareRunsPlot(3);
    setLapButtons(kRed, false);
}

double comparedTrace0(int index) {
    const auto& trace = twoRun.cmpTrace[0];
    if (index < 0 || static_cast<std::size_t>(index) >= trace.size()) return 0.0;
    return trace[static_cast<std::size_t>(index)];
}

void resetCompareArrays() {
    auto& g = graph::graphState;
    sameRun.allocate();
    graph::allocateGraphState();
    const int n = referenceSamples();
    std::fill(sameRun.refPairX[0].begin(), sameRun.refPairX[0].end(), 0.0);
    std::copy(g.chanVal[0].begin(), g.chanVal[0].begin() + n, sameRun.refPairX[0].begin());
    std::fill(g.deltaRaw.begin(), g.deltaRaw.end(), 0.0);
}

}  // namespace laps
