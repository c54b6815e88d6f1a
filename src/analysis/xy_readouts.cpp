/*
 * Turns XY graph cursors into axis readouts. Moving an XY graph's own cursor calls UpdateMarker_1
 * or UpdateMarker_2, which relabels that graph's axes with each channel name and converted value
 * and saves the conversions in xyState. When the main cursor moves, moveXyAndTorqueCursors reads
 * each channel at the cursor's sample through the rows plotXyGraphs stored, relabels the axes and
 * puts the XY cursor on that point. In the torque view it moves the two torque graphs' cursors
 * instead.
 */
#include "analysis/xy_readouts.h"

#include <cmath>
#include <cstdio>

#include "analysis/analysis_state.h"
#include "analysis/display_units.h"
#include "analysis/xy_plot.h"
#include "core/compare_state.h"
#include "graph/channel_table.h"
#include "graph/graph_state.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace analysis {

namespace {

using platform::Axis;

constexpr double kTorqueCursorY = 1.1;

int panel() { return graph::graphState.graphPanel; }

// The cursor readout of one XY graph from its own cursor: each axis's conversion found again by the
// channel's name and kept for the main cursor's readouts.
int updateMarker(int control, const std::string& xName, const std::string& yName, int event) {
    // Does nothing until a lap has been drawn, and always returns 0.
    if (event != platform::EVENT_VAL_CHANGED || graph::graphState.lapPlotted != 1) return 0;
    double x = 0.0, y = 0.0;
    platform::getGraphCursor(panel(), control, 1, x, y);
    XyState& xy = xyState;
    // Conversions recomputed from this graph's names overwrite xyState's, so later main-cursor
    // readouts use them.
    const DisplayConversion cx = displayConversion(xName), cy = displayConversion(yName);
    xy.unitGain = cx.gain;
    xy.unitOffset = cx.offset;
    xy.unitGain2 = cy.gain;
    xy.unitOffset2 = cy.offset;
    platform::setAxisName(panel(), control, Axis::X, readoutLabel(xName, x, cx.gain, cx.offset, true));
    platform::setAxisName(panel(), control, Axis::LeftY, readoutLabel(yName, y, cy.gain, cy.offset, true));
    return 0;
}

double valueAt(const std::array<graph::LapArray, graph::kTraces>& values, int row, int index) {
    // The row is 1-based, as stored by setUpAxis. Row 0, which is xyState's start value, or an
    // index outside the trace reads as 0.0.
    if (row < 1 || row > graph::kTraces) return 0.0;
    const auto& trace = values[static_cast<std::size_t>(row - 1)];
    if (index < 0 || index >= static_cast<int>(trace.size())) return 0.0;
    return trace[static_cast<std::size_t>(index)];
}

void followOnXyGraph(int control, const std::array<graph::LapArray, graph::kTraces>& values, int xRow,
                     int yRow, const std::string& xName, const std::string& yName) {
    const XyState& xy = xyState;
    const int index = graph::graphState.cursorIndex;
    const double u = valueAt(values, xRow, index), w = valueAt(values, yRow, index);
    platform::setAxisName(panel(), control, Axis::X,
                          readoutLabel(xName, u, xy.unitGain, xy.unitOffset, false));
    platform::setAxisName(panel(), control, Axis::LeftY,
                          readoutLabel(yName, w, xy.unitGain2, xy.unitOffset2, false));
    // The graphs hold stored values, so the cursor lands on the plotted point of this sample.
    platform::setGraphCursor(panel(), control, 1, u, w);
}

}  // namespace

std::string readoutValue(double shown, double decides) {
    // The decimals depend on `decides`: an integral value, or one above 999.9, prints with none.
    // Example: with gain 0.1 and stored value 123, the shown value is 12.3; deciding by the stored
    // value prints "12", while deciding by the shown value prints "12.3".
    const bool whole = decides == std::trunc(decides) || decides > 999.9;
    char text[400];
    std::snprintf(text, sizeof text, whole ? "%.0f" : "%.1f", shown);
    return text;
}

std::string readoutLabel(std::string_view name, double v, double gain, double offset, bool byStored) {
    const double shown = gain * v + offset;
    return std::string(name) + " " + readoutValue(shown, byStored ? v : shown);
}

// This is the callback for run 1's XY graph; UpdateMarker_2 serves run 2's graph with run 2's
// names.
int UpdateMarker_1(int, int control, int event, void*, int, int) {
    return updateMarker(control, xyState.xyXName, xyState.xyYName, event);
}

int UpdateMarker_2(int, int control, int event, void*, int, int) {
    return updateMarker(control, xyState.xyXName2, xyState.xyYName2, event);
}

void moveXyAndTorqueCursors() {
    const auto& g = graph::graphState;
    if (viewState.analysisMode == kHistogramView) {
        const XyState& xy = xyState;
        followOnXyGraph(ui::PANEL_GXY, g.chanVal, xy.xyXRow, xy.xyYRow, xy.xyXName, xy.xyYName);
        const auto& c = core::compare;
        // The second graph follows only during a two-run compare or while browserRequester is 1.
        if (c.twoRunCompare > 0 || c.browserRequester == 1)
            followOnXyGraph(ui::PANEL_GXY2, graph::compareValues.cmpChanVal, xy.xyXRow2, xy.xyYRow2,
                            xy.xyXName2, xy.xyYName2);
    } else if (viewState.analysisMode == kTorqueView) {
        // The value of row 2 at the cursor sample sets both torque cursors' X, and Y is the fixed
        // kTorqueCursorY.
        const double rpm = valueAt(g.chanVal, 2, g.cursorIndex);
        platform::setGraphCursor(panel(), ui::PANEL_PWR1, 1, rpm, kTorqueCursorY);
        platform::setGraphCursor(panel(), ui::PANEL_PWR2, 1, rpm, kTorqueCursorY);
    }
}

}  // namespace analysis
