#include "laps/delta_tool.h"

#include "core/compare_state.h"
#include "core/help.h"
#include "graph/channel_table.h"
#include "graph/graph_state.h"
#include "laps/lap_state.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace laps {

namespace {

constexpr int kLineColour = 0x0000FF;
constexpr double kLineBottom = 0.0;  // the channel bands, clear of the difference trace below 0
constexpr double kLineTop = 105.0;

int graphPanel() { return graph::graphState.graphPanel; }

// Entry i of a per-lap array, 0 where the array has none (not allocated yet, or i outside it).
double at(const graph::LapArray& a, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < a.size() ? a[static_cast<std::size_t>(i)] : 0.0;
}

void deletePlot(int& plot) {
    if (plot > 0) platform::deleteGraphPlot(graphPanel(), ui::PANEL_GRAPH, plot);
    plot = 0;
    platform::repaintCtrl(graphPanel(), ui::PANEL_GRAPH);
}

// The compared lap's X at the cursor: run 1's compared lap, or run 2's.
double comparedX(int twoRun) {
    const auto& g = graph::graphState;
    return at(twoRun == 1 ? g.lapX2 : g.lapXRef, g.cursorIndex2);
}

// The 17 values of the shown lap at the cursor.
void mainValues(DeltaValues& out) {
    const auto& g = graph::graphState;
    for (int k = 0; k < graph::kTraces; ++k) out[k] = at(g.chanVal[k], g.cursorIndex);
}

// The 17 values of the compared lap at the cursor. In a two-run compare traces 0..2 pair directly; any
// other trace takes run 2's traces that carry its name (their sum), 0 when run 2 has none.
void comparedValues(int twoRun, DeltaValues& out) {
    const auto& g = graph::graphState;
    const auto& cmp = graph::compareValues;
    const int i = g.cursorIndex2;
    for (int k = 0; k < graph::kTraces; ++k) {
        if (twoRun == 0) {
            out[k] = at(cmp.refTrace[k], i);
        } else if (k <= 2) {
            out[k] = at(cmp.cmpChanVal[k], i);
        } else {
            double sum = 0.0;
            for (int j = 3; j < graph::kTraces; ++j)
                if (cmp.run2ChannelSlot[j] == k - 1) sum += at(cmp.cmpChanVal[j], i);
            out[k] = sum;
        }
    }
}

}  // namespace

void Get_Delta_Ref(int overlay, int twoRun) {
    const auto& g = graph::graphState;
    delta.deltaRefX = at(g.lapX, g.cursorIndex);
    if (overlay == 1) delta.deltaRefXCmp = comparedX(twoRun);
    mainValues(delta.deltaRefVal);
    if (overlay == 1) comparedValues(twoRun, delta.deltaRefValCmp);
}

void Get_Delta(int overlay, int twoRun) {
    const auto& g = graph::graphState;
    delta.deltaCurX = overlay == 1 ? comparedX(twoRun) : at(g.lapX, g.cursorIndex);
    mainValues(delta.deltaCurVal);
    if (overlay == 1) comparedValues(twoRun, delta.deltaCurValCmp);
    for (int k = 0; k < graph::kTraces; ++k) {
        delta.deltaDiff[k] = delta.deltaCurVal[k] - delta.deltaRefVal[k];
        delta.deltaDiffCmp[k] = delta.deltaCurValCmp[k] - delta.deltaRefValCmp[k];
    }
}

bool deltaToolOn() { return delta.deltaActive == 1; }

void endDeltaTool() {
    delta.deltaActive = 0;
    deletePlot(delta.deltaBandPlot);
    deletePlot(delta.deltaLinePlot);
}

int deltam(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_RIGHT_CLICK) {
        core::helpPicture("DELTA");
        return 0;
    }
    // A click's commit, which the keyboard raises as well.
    if (event != platform::EVENT_COMMIT) return 0;
    const auto& g = graph::graphState;
    const auto& c = core::compare;
    // The readouts are left as they are: the band and the differences come with the next cursor move.
    deletePlot(delta.deltaBandPlot);
    Get_Delta_Ref(c.overlayActive, c.twoRunCompare);
    delta.deltaRefRaw = at(g.deltaRaw, g.readoutIndex2);
    delta.deltaRefCursorX = g.cursorX;
    if (delta.deltaActive == 1) deletePlot(delta.deltaLinePlot);
    delta.deltaLinePlot = platform::plotLine(graphPanel(), ui::PANEL_GRAPH, delta.deltaRefCursorX,
                                             kLineBottom, delta.deltaRefCursorX, kLineTop, kLineColour);
    delta.deltaActive = 1;
    return 0;
}

}  // namespace laps
