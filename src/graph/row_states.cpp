#include "graph/row_states.h"

#include <utility>

#include "analysis/analysis_state.h"
#include "analysis/analysis_views.h"
#include "core/compare_state.h"
#include "core/help.h"
#include "graph/cursor_follow.h"
#include "graph/cursor_line.h"
#include "graph/graph_state.h"
#include "graph/lap_plot.h"
#include "graph/trace_values.h"
#include "laps/delta_tool.h"
#include "platform/graph.h"
#include "platform/table.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace graph {

namespace {

int shown(int k) { return traceShown(k) ? 1 : 0; }

// The first trace whose row number is `row`, -1 when none.
int traceOfRow(int row) {
    for (int k = 0; k < kTraces; ++k)
        if (traceRowNumber(k) == row) return k;
    return -1;
}

void clearFlags(int k) {
    if (k < 0) return;
    graphState.fatFlag[k] = 0;
    graphState.hiddenFlag[k] = 0;
}

void redrawSlipView() {
    if (analysis::viewState.analysisMode == 3) analysis::redrawSlipView();
}

// The release that ends a drag of cursor 1 over the lap's last two samples lands here too: ignore it.
// A release whose press was on the table is the user's click and is always taken.
bool releaseAfterDrag() {
    GraphState& g = graphState;
    const int n = lapLength(g.curLap);
    const bool clicked = std::exchange(g.tablePressed, 0) == 1;
    if (!clicked && g.tableClickGuard == 1 && n >= 2 && g.cursorX >= g.lapX[n - 2]) {
        g.tableClickGuard = 2;
        return true;
    }
    g.tableClickGuard = 0;
    return false;
}

// The clicked row, counted as the channel rows are: without the MAX/MIN header row when it is shown.
int clickedRow() {
    platform::Cell cell;
    platform::getActiveTableCell(graphState.graphPanel, ui::PANEL_TLABELS, cell);
    return graphState.mmaState > 0 ? cell.row - 1 : cell.row;
}

// The replot removed every plot of the graph: the cursor line is drawn again where cursor 1 stands.
void keepCursorLine() {
    GraphState& g = graphState;
    double x = 0.0, y = 0.0;
    platform::getGraphCursor(g.graphPanel, ui::PANEL_GRAPH, 1, x, y);
    g.cursorLinePlot = drawCursorLine(g.graphPanel, ui::PANEL_GRAPH, x, g.cursorLinePlot);
}

void tableClick() {
    GraphState& g = graphState;
    if (releaseAfterDrag()) return;
    if (laps::deltaToolOn()) laps::endDeltaTool();
    const int r = clickedRow();
    if (r < 0 || r >= kTableRows) return;
    int& state = g.tableRowState[r];
    state = state + 1 > 2 ? 0 : state + 1;
    for (int i = 0; i < kScannedRows && state == 1; ++i) {
        if (i == r) continue;
        if (g.tableRowState[i] == 1) {
            g.tableRowState[i] = 0;
            clearFlags(traceOfRow(i));
        } else if (g.tableRowState[i] == 3) {
            state = 0;
        }
    }
    if (core::compare.compareStage != 0) return;
    const int k = traceOfRow(r);
    if (k >= 0) {
        if (state == 0) {
            clearFlags(k);
        } else if (state == 1) {
            g.fatFlag[k] = g.fatFlag[k] == 0 ? 1 : 0;
        } else {
            g.hiddenFlag[k] = (k + 1) - g.hiddenFlag[k];
            g.fatFlag[k] = 0;
        }
    }
    plotLapTraces(0);
    keepCursorLine();
    redrawSlipView();
    if (state == 1)
        for (int j = 1; j < kTraces; ++j)
            if (g.fatFlag[j] > 0) g.stripDragMode = 1;
}

}  // namespace

int traceRowNumber(int k) {
    int before = 0;
    for (int j = 0; j < k; ++j) before += shown(j);
    return 2 * before + shown(k);
}

void resetTraceHighlight(int row) {
    for (int k = 0; k < kTraces; ++k)
        if (traceRowNumber(k) == row) clearFlags(k);
    redrawSlipView();
}

void clearTraceMarks() {
    GraphState& g = graphState;
    g.stripDragMode = 0;
    for (int i = 0; i < kScannedRows; ++i) {
        g.tableRowState[i] = 0;
        resetTraceHighlight(i);
    }
}

void advanceTableClickGuard() {
    GraphState& g = graphState;
    if (g.tableClickGuard == 0 && g.stripDragMode == 0)
        g.tableClickGuard = 1;
    else if (g.tableClickGuard == 2)
        g.tableClickGuard = 0;
}

int mxx(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_LEFT_CLICK)
        graphState.tablePressed = 1;
    else if (event == platform::EVENT_LEFT_CLICK_UP)
        tableClick();
    else if (event == platform::EVENT_RIGHT_CLICK)
        core::showHelpPicture("Help\\UK\\LISTAVAL-UK.jpg", "Help\\ITA\\LISTAVAL-ITA.jpg");
    return 0;
}

}  // namespace graph
