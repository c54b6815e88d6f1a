/*
 * Computes the lap in view from run 1 and draws it on the graph panel's graph, all through
 * graphState. gatherCurrentLap takes the lap's sample window from run 1's lap bounds and gathers
 * its columns. computeAxes clears the arrays and builds palette, distance, X axis and trace 0, and
 * computeTraces fills the other traces. plotLapTraces then deletes the previous plots, fixes both
 * Y axes, and draws traces, split markers, colours, sector bands, the channel table, zero lines
 * and buttons, while computeLapValues stops after computing. Each step reads what the one before
 * wrote, so the order cannot change.
 */
#include "graph/lap_plot.h"

#include <algorithm>

#include "analysis/analysis_state.h"
#include "channels/channel_state.h"
#include "channels/settings_unpack.h"
#include "circuit/circuit_map.h"
#include "circuit/sector_bands.h"
#include "core/channel_names.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/channel_table.h"
#include "graph/graph_state.h"
#include "graph/lap_x_axis.h"
#include "graph/palettes.h"
#include "graph/trace_values.h"
#include "graph/zero_lines.h"
#include "platform/analysis.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace graph {

namespace {

constexpr int kXTolerance = 80;       // metres within which a lap is fitted to the circuit's length
constexpr int kRed = platform::makeColor(255, 0, 0);
constexpr int kSplitFrame = platform::makeColor(255, 102, 0);
constexpr int kSplitFill = platform::makeColor(102, 0, 204);

// Steps up to trace 0: arrays cleared, palette, distance, X axis, X range, trace 0.
void computeAxes(const LapSpan& lap) {
    GraphState& g = graphState;
    std::fill(g.lapX.begin(), g.lapX.end(), 0.0);
    // Every trace is cleared; a trace about to be computed is written over the lap's samples anyway.
    for (int k = 0; k < kTraces; ++k) {
        auto& y = g.plotY[k];
        // Clearing starts past the samples about to be rewritten only for trace 0 and present
        // traces; an absent trace is cleared from 0. With a previous extent of 500 and a
        // 300-sample lap, a present trace clears 300..499 and an absent one 0..499; with a
        // 600-sample lap the present trace's range is 500..500, so nothing is cleared.
        const int from = k == 0 || tracePresent(k) ? std::min(lap.n, g.plotYExtent) : 0;
        std::fill(y.begin() + from, y.begin() + g.plotYExtent, 0.0);
    }
    // The extent bounds the next call's clearing, so only samples this lap may have written are
    // cleared again.
    g.plotYExtent = lap.n;
    for (int k = 0; k < kTraces; ++k) g.plotStyle[k] = g.fatFlag[k] == 1 ? 5 : 0;
    initTracePalette();
    computeLapDistance(lap);
    buildLapXAxis(kXTolerance, 0, 0);
    // The X range over the lap's n samples goes to plotXmax and plotXmin; the null arguments leave
    // out where the extremes lie.
    platform::MaxMin1D(g.lapX.data(), lap.n, &g.plotXmax, nullptr, &g.plotXmin, nullptr);
    computeTrace0(lap);
}

// A last distance under 1 m means the lap carries no usable distance; an empty lap never counts as
// one, so it never forces the time base.
bool lapHasNoDistance(const LapSpan& lap) { return lap.n > 0 && graphState.lapDist[lap.n - 1] < 1.0; }

void deletePlots(int mode) {
    GraphState& g = graphState;
    const int panel = g.graphPanel;
    // Mode 0 deletes every plot on the graph at once (handle -1); mode 1 deletes only the handles
    // this file stored; any other mode deletes nothing.
    if (mode == 0) {
        platform::deleteGraphPlot(panel, ui::PANEL_GRAPH, -1);
        return;
    }
    if (mode != 1) return;
    for (int handle : g.tracePlot)
        if (handle > 0) platform::deleteGraphPlot(panel, ui::PANEL_GRAPH, handle);
    circuit::deleteSectorPlots();
    for (int handle : g.splitMarkPlot)
        if (handle > 0) platform::deleteGraphPlot(panel, ui::PANEL_GRAPH, handle);
}

void drawTraces(int mode) {
    GraphState& g = graphState;
    const auto& rows = channels::channelState;
    // Handles are reset first so a trace not drawn now keeps 0 and a later deletePlots skips it.
    g.tracePlot.fill(0);
    for (int k = 0; k < kTraces; ++k) {
        if (!traceShown(k)) continue;
        int colour = kRed;
        if (mode == 0)
            colour = g.hiddenFlag[k] == k + 1 ? platform::TRANSPARENT : traceColour(rows.rowColourCode[k]);
        const auto style = g.plotStyle[k] == 5 ? platform::PlotStyle::FatLine : platform::PlotStyle::ThinLine;
        g.tracePlot[k] = platform::plotXY(g.graphPanel, ui::PANEL_GRAPH, g.lapX.data(), g.plotY[k].data(),
                                          g.lapSamples, style, platform::LineStyle::Solid, colour);
    }
}

void drawSplitMarkers() {
    GraphState& g = graphState;
    // Split markers appear only while trace 16 is present; each slot with a positive splitX
    // becomes a three-point polygon.
    if (!tracePresent(16)) return;
    for (int m = 0; m < kSplitSlots; ++m)
        if (g.splitX[m] > 0.0)
            g.splitMarkPlot[m] = platform::plotPolygon(g.graphPanel, ui::PANEL_GRAPH, g.splitMarkX[m].data(),
                                                       g.splitMarkY[m].data(), 3, kSplitFrame, kSplitFill);
}

void setVisible(int control, bool visible) {
    platform::setCtrlAttr(graphState.graphPanel, control, platform::CtrlAttr::Visible, visible ? 1 : 0);
}

// The panel's buttons in their single-lap state.
void showSingleLapButtons() {
    const GraphState& g = graphState;
    for (int control : {ui::PANEL_MMA, ui::PANEL_CFG, ui::PANEL_XY, ui::PANEL_EXCEL, ui::PANEL_ADDSTRIP,
                        ui::PANEL_LOADCFG, ui::PANEL_PRINTGRAPH, ui::PANEL_DELTA, ui::PANEL_PWR,
                        ui::PANEL_BRKSLIP, ui::PANEL_DATAFILE, ui::PANEL_DATAF, ui::PANEL_CONFIGFILE,
                        ui::PANEL_CONFIGF, ui::PANEL_RESTORE, ui::PANEL_ZOOMIN, ui::PANEL_ZOOMOUT})
        setVisible(control, true);
    setVisible(ui::PANEL_VIDEO,
               g.videoFile >= 0 && analysis::viewState.analysisMode != 5 && core::compare.overlayActive == 0);
    setVisible(ui::PANEL_GPSCFG, g.gpsFile >= 0 && analysis::viewState.analysisMode != 6);
    setVisible(ui::PANEL_CIRCUIT, g.xAxisDistance == 0);
    setVisible(ui::PANEL_CRCW, circuit::circuitLoaded());
    setVisible(ui::PANEL_LAPLIVE, g.xAxisDistance == 0);
}

void showDistanceMessage() {
    platform::messagePopup(core::tr("ERROR", "ERRORE"),
                           core::tr("DISTANCE VALUE NOT AVAILABLE FORCING TIME BASED",
                                    "VALORE DISTANZA NON DISPONIBILE CAMBIO CON BASE TEMPO"));
}

// The lap in view, its columns gathered.
LapSpan gatherCurrentLap() {
    allocateGraphState();
    GraphState& g = graphState;
    // A lap outside run 1's table gives an empty window, so every later step runs over 0 samples.
    const LapWindow window = lapWindow(core::run1.lapBound.data(), core::run1.lapCount, g.curLap);
    const LapSpan lap{window.start, window.n};
    g.lapSamples = lap.n;
    gatherLapColumns(lap);
    return lap;
}

}  // namespace

// Unlike plotLapTraces, a distance base without distance is not switched to time here and no
// message is shown.
int computeLapValues() {
    const LapSpan lap = gatherCurrentLap();
    computeAxes(lap);
    computeTraces(lap);
    return lap.n;
}

void colourLapGraph() {
    const GraphState& g = graphState;
    const int panel = g.graphPanel;
    platform::setGraphAttr(panel, ui::PANEL_GRAPH, platform::GraphAttr::GridColour, g.gridColour);
    platform::setGraphAttr(panel, ui::PANEL_GRAPH, platform::GraphAttr::GraphBgColour, g.plotAreaColour);
    platform::setGraphAttr(panel, ui::PANEL_GRAPH, platform::GraphAttr::PlotBgColour, g.plotAreaColour);
    // Axis labels readable on the frame's colour.
    const int labels = lightScheme() ? 0 : platform::makeColor(192, 192, 192);
    platform::setGraphAttr(panel, ui::PANEL_GRAPH, platform::GraphAttr::AxisLabelColour, labels);
    platform::setGraphAttr(panel, ui::PANEL_GRAPH, platform::GraphAttr::AxisNameColour, labels);
}

void plotLapTraces(int mode) {
    const LapSpan lap = gatherCurrentLap();
    GraphState& g = graphState;
    computeAxes(lap);
    // Checked after the first computeAxes because lapDist is only filled there; xAxisDistance then
    // stays 0 for later laps too, and the axes are rebuilt so lapX holds times.
    if (g.xAxisDistance == 1 && lapHasNoDistance(lap)) {
        showDistanceMessage();
        g.xAxisDistance = 0;
        computeAxes(lap);
    }
    computeTraces(lap);
    core::applyLegacyTyreRenames(core::run1);
    channels::unpackChannelEnable();

    // Deletion must come before drawTraces, which overwrites the stored handles of the previous
    // drawing.
    deletePlots(mode);
    const int panel = g.graphPanel;
    platform::setAxisScalingMode(panel, ui::PANEL_GRAPH, platform::Axis::LeftY, platform::ScaleMode::Manual,
                                 kAxisMin, kAxisMax);
    platform::setAxisScalingMode(panel, ui::PANEL_GRAPH, platform::Axis::RightY, platform::ScaleMode::Manual,
                                 kAxisMin, kAxisMax);
    drawTraces(mode);
    drawSplitMarkers();
    colourLapGraph();
    // While zoomed, the remembered X range is kept, so a replot does not undo the zoom.
    if (g.zoomed == 0) {
        g.lapXmax = g.plotXmax;
        g.lapXmin = g.plotXmin;
    }
    g.lapPlotted = 1;
    if (circuit::circuitLoaded()) circuit::plotSectorBands();
    setVisible(ui::PANEL_GRAPH, true);
    updateChannelTable(core::compare.compareStage, core::compare.twoRunCompare, 0);
    plotStripZeroLine(g.steerChannel);
    plotAuxZeroLine1();
    plotAuxZeroLine2();
    showSingleLapButtons();
}

}  // namespace graph
