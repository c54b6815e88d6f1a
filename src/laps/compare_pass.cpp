// One drawing click of the same-run compare: the lap's traces through the lap plot's pipeline into the
// compare's arrays, the difference trace at the compared lap, and both drawn in the compare's colour.
#include <algorithm>

#include "channels/channel_state.h"
#include "circuit/circuit_map.h"
#include "core/channel_names.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "graph/channel_table.h"
#include "graph/graph_state.h"
#include "graph/lap_x_axis.h"
#include "graph/trace_values.h"
#include "laps/same_run_compare.h"
#include "platform/analysis.h"
#include "platform/graph.h"
#include "platform/text.h"
#include "ui/panels/graph_panel.h"

namespace laps {

namespace {

constexpr int kXTolerance = 80;  // metres within which a lap is fitted to the circuit's length
constexpr int kLeanTrace = 13;

// The trace's values exist to be drawn: a lean angle needs the yaw channel.
bool drawable(int k) {
    if (!graph::traceShown(k) || !graph::tracePresent(k)) return false;
    return k != kLeanTrace || !platform::equalsNoCase(core::run1.chanName[k], "Lean ") || graph::leanHasYaw();
}

void drawTraces(int stage, int n) {
    graph::GraphState& g = graph::graphState;
    graph::TraceInts& handles = stage == 1 ? g.tracePlot : sameRun.compareTracePlot;
    handles.fill(0);
    // Hidden rows are drawn as well: the compare shows every lap whole.
    for (int k = 0; k < graph::kTraces; ++k) {
        if (!drawable(k)) continue;
        const auto style = g.plotStyle[k] == 5 ? platform::PlotStyle::FatLine : platform::PlotStyle::ThinLine;
        handles[k] = platform::plotXY(g.graphPanel, ui::PANEL_GRAPH, g.lapXRef.data(), g.plotY[k].data(), n,
                                      style, platform::LineStyle::Solid, sameRun.compareTraceColour);
    }
}

}  // namespace

void sameRunLapPass() {
    SameRunCompare& s = sameRun;
    graph::GraphState& g = graph::graphState;
    graph::allocateGraphState();
    graph::compareValues.allocate();
    s.allocate();
    const int stage = core::compare.compareStage == 2 ? 2 : 1;
    const core::Run& run = core::run1;
    const graph::LapWindow window = graph::lapWindow(run.lapBound.data(), run.lapCount, g.curLap);
    const graph::LapSpan lap{window.start, window.n};
    const int n = lap.n;

    for (auto& y : g.plotY) std::fill(y.begin(), y.begin() + g.plotYExtent, 0.0);
    g.plotYExtent = n;
    graph::gatherLapColumns(lap);
    graph::computeLapDistance(lap);
    graph::buildLapXAxis(kXTolerance, stage, 0);
    platform::MaxMin1D(g.lapXRef.data(), n, &s.cmpXMax, nullptr, &s.cmpXMin, nullptr);

    // The other axis quantity before any smoothing: the reference's pairs, or the compared lap's
    // difference from them.
    auto& x = s.refPairX[stage - 1];
    if (stage == 1) {
        std::fill(x.begin() + n, x.end(), 0.0);
        std::fill(g.deltaRaw.begin(), g.deltaRaw.end(), 0.0);
    }
    const double* time = graph::lapColumn(0);
    for (int j = 0; j < n; ++j) x[j] = g.xAxisDistance == 0 ? g.lapDist[j] : time[j] / 1000.0;
    const int nR = graph::lapWindow(run.lapBound.data(), run.lapCount, g.refLap).n;
    if (stage == 2) computeLapDelta(nR, n);

    graph::TraceTarget target;
    target.compareStage = stage;
    for (int k = 0; k < graph::kTraces; ++k) target.physical[k] = graph::compareValues.refTrace[k].data();
    graph::computeTrace0(lap, target);
    graph::computeTraces(lap, target);
    // A trace the run did not record reads 0 for this lap.
    for (int k = 3; k < graph::kTraces; ++k)
        if (!graph::tracePresent(k))
            std::fill(graph::compareValues.refTrace[k].begin(), graph::compareValues.refTrace[k].end(), 0.0);
    if (stage == 1)
        for (int k = 0; k < graph::kTraces; ++k)
            std::copy(graph::compareValues.refTrace[k].begin(), graph::compareValues.refTrace[k].end(),
                      s.refPair[k].begin());
    else
        scaleLapDelta(nR, n);
    core::applyLegacyTyreRenames(core::run1);

    // Both laps stay on the scale of the bands (-7 to 105): fitted to the data, the axes would end on
    // the difference trace's lowest point and lose their round ticks.
    drawTraces(stage, n);
    if (stage == 2) drawLapDelta(nR, n);
}

}  // namespace laps
