/*
 * Draws a scatter of two channels for one lap: the X and Y channels named in viewSettings, on run
 * 1's graph and, during a comparison, on run 2's. plotXyGraphs works out both axes' display
 * conversions, stores them in xyState, and picks the lap and colour. drawGraph finds each channel
 * by name in its run, labels and scales the axes, records the channel's name and display row in
 * xyState, and plots the samples that xySpan selects. The cursor readouts later read those names,
 * rows and conversions back from xyState.
 */
#include "analysis/xy_plot.h"

#include <algorithm>
#include <array>

#include "analysis/display_units.h"
#include "analysis/view_settings.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/channel_table.h"
#include "graph/graph_state.h"
#include "graph/palettes.h"
#include "platform/graph.h"
#include "ui/panels/graph_panel.h"

namespace analysis {

XyState xyState;

namespace {

using platform::Axis;
using platform::AxisAttr;

constexpr int kYellow = 0xFFFF00;
constexpr int kDarkGreen = 0x008000;
constexpr int kRed = 0xFF0000;

int panel() { return graph::graphState.graphPanel; }

// Gives the number of samples in `lap` as the difference of consecutive lap bounds, clamped to
// 0..kLapCapacity. A lap outside 1..lapCount, or at or past kMaxLaps, gives 0 and so draws
// nothing.
int lapLength(const core::Run& run, int lap) {
    if (lap < 1 || lap >= core::kMaxLaps || lap > run.lapCount) return 0;
    const int n = run.lapBound[static_cast<std::size_t>(lap)] - run.lapBound[static_cast<std::size_t>(lap - 1)];
    return std::clamp(n, 0, graph::kLapCapacity);
}

// One axis of one XY graph: the channel searched by name among the run's traces, the axis named after it
// and scaled to display units. Returns the trace found, -1 when none.
int setUpAxis(int graphControl, Axis axis, const std::string& wanted, const core::Run& run,
              const DisplayConversion& conv, std::string& nameOut, int& rowOut) {
    const int k = findTrace(wanted, run.chanName, run.linTable);
    // A missing channel leaves nameOut and rowOut as they were; a found one stores row k + 1.
    if (k < 0) {
        platform::setAxisName(panel(), graphControl, axis, axis == Axis::X ? "undefined X" : "undefined Y");
        return -1;
    }
    nameOut = run.chanName[static_cast<std::size_t>(k)];
    rowOut = k + 1;
    platform::setAxisName(panel(), graphControl, axis, nameOut);
    platform::setAxisAttr(panel(), graphControl, axis, AxisAttr::Gain, conv.gain);
    platform::setAxisAttr(panel(), graphControl, axis, AxisAttr::Offset, conv.offset);
    return k;
}

using TraceValues = std::array<graph::LapArray, graph::kTraces>;

// Holds one graph's inputs; `second` selects run 2's name and row fields in xyState.
struct XyGraph {
    int control;
    const core::Run& run;
    const TraceValues& values;
    const graph::LapArray& lapX;
    int n;
    int colour;
    bool second;
};

void drawGraph(const XyGraph& gr, const DisplayConversion& cx, const DisplayConversion& cy) {
    XyState& xy = xyState;
    auto& g = graph::graphState;
    const ViewSettings& s = viewSettings;
    // Old plots are removed first, so a graph whose channel is missing is left empty. Both axes
    // are set up before the check, so each axis shows either its own name or "undefined".
    platform::deleteGraphPlot(panel(), gr.control, -1);
    const int kx = setUpAxis(gr.control, Axis::X, s.xyXChannelName, gr.run, cx,
                             gr.second ? xy.xyXName2 : xy.xyXName, gr.second ? xy.xyXRow2 : xy.xyXRow);
    const int ky = setUpAxis(gr.control, Axis::LeftY, s.xyYChannelName, gr.run, cy,
                             gr.second ? xy.xyYName2 : xy.xyYName, gr.second ? xy.xyYRow2 : xy.xyYRow);
    if (kx < 0 || ky < 0) return;
    const auto& xs = gr.values[static_cast<std::size_t>(kx)];
    const auto& ys = gr.values[static_cast<std::size_t>(ky)];
    // Bounding n by every array's size keeps a long lap from indexing past the stored arrays.
    const int n = std::min({gr.n, static_cast<int>(xs.size()), static_cast<int>(ys.size()),
                            static_cast<int>(gr.lapX.size())});
    const SampleSpan span = xySpan(gr.lapX.data(), n, g.zoomed == 1, g.zoomXmin, g.zoomXmax);
    if (span.count > 0)
        platform::plotXY(panel(), gr.control, xs.data() + span.first, ys.data() + span.first, span.count,
                         platform::PlotStyle::Asterisks, platform::LineStyle::Solid, graph::readableOnPaper(gr.colour));
    // This is set even when no sample fell in the zoom range, and the XY cursor callbacks do
    // nothing until it is set.
    g.lapPlotted = 1;
}

}  // namespace

SampleSpan xySpan(const double* x, int n, bool zoomed, double xMin, double xMax) {
    // Example: unzoomed with n = 5, samples 0..3 are plotted. Zoomed with x = {0, 10, 20, 30, 40},
    // xMin 15 and xMax 30, first stops at 2 and end at 4, so samples 2 and 3 are plotted. Only one
    // contiguous run of samples is taken.
    const int last = n - 1;  // the lap's last sample is not plotted
    if (last <= 0) return {};
    if (!zoomed) return {0, last};
    int first = 0;
    while (first < last && x[first] < xMin) ++first;
    int end = first;
    while (end < last && x[end] <= xMax) ++end;
    return {first, end - first};
}

void plotXyGraphs(int compareMode) {
    XyState& xy = xyState;
    const ViewSettings& s = viewSettings;
    const auto& g = graph::graphState;
    const auto& c = core::compare;
    const DisplayConversion cx = displayConversion(s.xyXChannelName);
    const DisplayConversion cy = displayConversion(s.xyYChannelName);
    xy.unitGain = cx.gain;
    xy.unitOffset = cx.offset;
    xy.unitGain2 = cy.gain;
    xy.unitOffset2 = cy.offset;

    const int lap = compareMode == 0 ? g.curLap : g.refLap;
    const int colour = compareMode != 0 ? kRed : graph::lightScheme() ? kDarkGreen : kYellow;
    drawGraph({ui::PANEL_GXY, core::run1, g.chanVal, g.lapX, lapLength(core::run1, lap), colour, false}, cx, cy);

    // Run 2 gets the same conversions, found by the same channel names, but its own values, its
    // own lap X array and its compared lap curLap2.
    if (compareMode == 1 && (c.compareStage == 2 || c.browserRequester == 1)) {
        drawGraph({ui::PANEL_GXY2, core::run2, graph::compareValues.cmpChanVal, g.lapX2,
                   lapLength(core::run2, g.curLap2), core::compareColour(), true},
                  cx, cy);
    }
}

}  // namespace analysis
