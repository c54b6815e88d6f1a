/*
 * Steps run 1's or run 2's shown lap by one, taking the current position from the lap label on the
 * graph panel. Each button's commit first runs lapChangePreamble, then keeps the new position
 * within the run's laps. It then hands the position to showRun1Lap or showRun2Lap, which set the
 * graph state's lap and redraw the display or the two-run comparison.
 */
#include "laps/lap_buttons.h"

#include <algorithm>
#include <string>

#include "core/compare_state.h"
#include "core/run.h"
#include "graph/cursor_line.h"
#include "graph/graph_state.h"
#include "laps/compare_entries.h"
#include "laps/delta_tool.h"
#include "laps/lap_display.h"
#include "laps/lap_label.h"
#include "laps/lap_state.h"
#include "laps/two_run_compare.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace laps {

namespace {

int graphPanel() { return graph::graphState.graphPanel; }

// The label text is turned into a position by readLapLabel under the given rules, so the panel,
// not curLap, decides where a step starts.
int readLabel(int control, int count, LabelRules rules) {
    std::string label;
    platform::getCtrlVal(graphPanel(), control, label);
    return readLapLabel(label, count, rules);
}

void stepRun1(int step) {
    lapChangePreamble(true);
    const int n = core::run1.lapCount;
    // A label naming a lap beyond the run reads as the in lap.
    int p = std::clamp(readLabel(ui::PANEL_LAP, n, kRun1LabelRules), 1, std::max(n, 1));
    // Steps stop at lap 1 and at the last lap n: with n = 5, a forward step from p = 5 leaves it
    // at 5 and a back step makes it 4.
    if (step < 0 && p > 1) --p;
    if (step > 0 && p < n) ++p;
    graph::graphState.curLap = p;
    // The list index is zero-based, one below the position.
    platform::setCtrlIndex(graphPanel(), ui::PANEL_LAPLIST, p - 1);
    // With no laps, p is clamped to 1, which is above n = 0, so the list is set but no lap is
    // drawn.
    if (p <= n) showRun1Lap(p);
}

}  // namespace

void lapChangePreamble(bool resetMaxMin) {
    if (resetMaxMin) graph::graphState.mmaState = 0;
    if (graph::graphState.zoomed == 0)
        platform::setCtrlAttr(graphPanel(), ui::PANEL_MMA, platform::CtrlAttr::Visible,
                              core::compare.overlayActive == 0 ? 1 : 0);
    graph::hideAuxCursors();
    // Ending the tool deletes its band and line, so a reference taken on the old lap does not
    // carry over to the new one.
    if (deltaToolOn()) endDeltaTool();
}

void showRun1Lap(int position) {
    graph::graphState.curLap = position;
    if (core::compare.twoRunCompare == 0) {
        updateLapDisplay(0);
    } else {
        // Set so that updateLapDisplay writes run 1's label rather than run 2's.
        core::compare.browserRequester = 1;
        updateLapDisplay(1);
        compareRunsPlot(2);
    }
}

void showRun2Lap(int position) {
    auto& g = graph::graphState;
    g.curLap2 = position;
    platform::setCtrlVal(graphPanel(), ui::PANEL_LAP_2, writeLapLabel(g.curLap2, core::run2.lapCount));
    compareRunsPlot(3);
}

int lapm(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) stepRun1(-1);
    return 0;
}

int lapp(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) stepRun1(1);
    return 0;
}

int lapm2(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    lapChangePreamble(false);
    const int n = core::run2.lapCount;
    const int p = readLabel(ui::PANEL_LAP_2, n, kRun2BackRules);
    // Nothing happens at or before the out lap. Otherwise the step back is capped at the last lap,
    // or at 1 when the run has no laps.
    if (p <= 1) return 0;
    showRun2Lap(std::min(p - 1, std::max(n, 1)));
    return 0;
}

int lapp2(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    lapChangePreamble(false);
    const int n = core::run2.lapCount;
    const int p = readLabel(ui::PANEL_LAP_2, n, kRun2ForwardRules);  // the in lap reads as 1
    // At or past the in lap there is no later lap; otherwise, with n = 6 and p = 3, lap 4 is
    // shown.
    if (p > n) return 0;
    showRun2Lap(std::min(p + 1, n));
    return 0;
}

}  // namespace laps
