/*
 * Returns the graph panel to run 1 alone, after a compare or on leaving the split-lap panel.
 * restoreSingleRunView is the main path. It closes an open analysis view, ends the delta tool,
 * restores run 1's label and browser cell, and clears the compare flags. Then it refills the lap
 * list and controls and replots run 1's lap. endSameRunCompare calls relabelRun1Lap itself.
 * exitlapsplit hides the split-lap controls and restores the view unless a two-run compare or a
 * browser request is pending.
 */
#include "laps/single_run_view.h"

#include "analysis/view_frame.h"
#include "analysis/view_settings.h"
#include "circuit/map_loading.h"
#include "core/compare_state.h"
#include "core/data_browser.h"
#include "core/lap_table.h"
#include "core/run.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "graph/graph_opening.h"
#include "graph/graph_state.h"
#include "graph/lap_plot.h"
#include "graph/overlay_panels.h"
#include "laps/compare_entries.h"
#include "laps/delta_tool.h"
#include "laps/floating_map.h"
#include "laps/lap_buttons.h"
#include "laps/lap_display.h"
#include "laps/lap_label.h"
#include "laps/lap_state.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"
#include "ui/panels/split_lap.h"

namespace laps {

namespace {

using platform::CtrlAttr;

constexpr int kGrey = platform::makeColor(192, 192, 192);
constexpr int kNavy = platform::makeColor(0, 0, 102);
// Values of analysis::viewState.analysisMode.
constexpr int kHistogramView = 1;
constexpr int kCircuitView = 2;

int graphPanel() { return graph::graphState.graphPanel; }

void setVisible(int control, bool visible) {
    platform::setCtrlAttr(graphPanel(), control, CtrlAttr::Visible, visible ? 1 : 0);
}

// An analysis view still open when the single-run view returns is closed and its settings kept, the
// circuit window's rings and the thresholds as they stand.
void closeOpenAnalysisView() {
    // The circuit window is left before the settings are saved and the window closed.
    if (analysis::viewState.analysisMode == kCircuitView) analysis::leaveCircuitWindow();
    analysis::saveViewSettings();
    analysis::closeAnalysisWindow(0);
}

}  // namespace

void relabelRun1Lap() {
    const int n = core::run1.lapCount;
    nav.lapCountText = std::to_string(n);
    // Lap 3 of 12 gives the word run1LapLabelWord returns for lap 3, then "/12".
    nav.lapLabelText = run1LapLabelWord(graph::graphState.curLap) + "/" + nav.lapCountText;
    platform::setCtrlVal(graphPanel(), ui::PANEL_LAP, nav.lapLabelText);
    setVisible(ui::PANEL_LAP_2, false);
    setVisible(ui::PANEL_CHDIR, true);
    // Navy replaces the red the reference label had during a compare.
    platform::setCtrlAttr(graphPanel(), ui::PANEL_LAP, CtrlAttr::TextColour, kNavy);
    copyLabelToLivePanel(nav.lapLabelText.c_str());
}

void keepRun1BrowserCell() {
    auto& b = core::browser;
    // Saved row and column are restored only when set (above 0). All four saved places are then
    // cleared, so the next compare starts afresh.
    if (b.run1Row > 0) b.selectedRow = b.run1Row;
    if (b.run1Column > 0) b.selectedColumn = b.run1Column;
    b.run1Row = b.run1Column = b.run2Row = b.run2Column = 0;
}

namespace {

void showSingleRunTools(int overlayAtEntry) {
    setVisible(ui::PANEL_LAP, true);
    for (int control :
         {ui::PANEL_FILENAME_1, ui::PANEL_FILENAME_2, ui::PANEL_CMP1, ui::PANEL_CMP2, ui::PANEL_LAP_2})
        setVisible(control, false);
    for (int control : {ui::PANEL_DELTA, ui::PANEL_Histo, ui::PANEL_BRKSLIP, ui::PANEL_PWR})
        setVisible(control, true);
    setVisible(ui::PANEL_CRCW, circuit::circuitLoaded());
    setVisible(ui::PANEL_CIRCUIT, graph::graphState.xAxisDistance == 0);
    // The video button shows only when no overlay was active on entry; overlayAtEntry is read
    // before the flags are cleared.
    setVisible(ui::PANEL_VIDEO, core::selection.videoFile >= 0 && overlayAtEntry == 0);
    setVisible(ui::PANEL_GPSCFG, core::selection.gpsFile >= 0);
}

}  // namespace

void fillRun1LapList() {
    const int panel = graphPanel();
    platform::clearListCtrl(panel, ui::PANEL_LAPLIST);
    const core::LapList list = core::lapListItems(core::run1, {.english = core::english()});
    for (const auto& item : list.items)
        platform::insertListItem(panel, ui::PANEL_LAPLIST, -1, item.text, item.value);
    // The scroll bar setting is reduced to 0 or 1.
    const core::LapListSize size = core::lapListSize(core::run1.lapCount, 0, 0);
    platform::setCtrlAttr(panel, ui::PANEL_LAPLIST, CtrlAttr::VisibleLines, size.lines);
    platform::setCtrlAttr(panel, ui::PANEL_LAPLIST, CtrlAttr::VertScrollBar, size.scrollBar > 0 ? 1 : 0);
    // The list index is zero-based while curLap counts from 1.
    platform::setCtrlIndex(panel, ui::PANEL_LAPLIST, graph::graphState.curLap - 1);
}

void restoreSingleRunView() {
    auto& c = core::compare;
    const int panel = graphPanel();
    // Captured before the flags are cleared below.
    const int overlayAtEntry = c.overlayActive;

    // A histogram or circuit view opened during a comparison closes alone: the comparison stays.
    if ((analysis::viewState.analysisMode == kHistogramView ||
         analysis::viewState.analysisMode == kCircuitView) &&
        c.compareStage > 0) {
        analysis::closeAnalysisWindow(1);
        platform::displayPanel(panel);
        return;
    }
    if (analysis::viewState.analysisMode > 0) closeOpenAnalysisView();
    endDeltaTool();
    // Relabelled only while a compare stage is set; endSameRunCompare zeroes the stage first and
    // relabels itself.
    if (c.compareStage != 0) relabelRun1Lap();
    keepRun1BrowserCell();

    c.twoRunDrawn = c.compareStage = c.twoRunCompare = c.browserRequester = 0;
    // The browser index goes back to run 1's, saved when the compare began.
    core::selection.browserIndex = c.run1BrowserIndex;

    fillRun1LapList();
    for (int control : {ui::PANEL_TEXTMSG_6, ui::PANEL_LAPPLUS, ui::PANEL_LAPMIN})
        platform::setCtrlAttr(panel, control, CtrlAttr::ButtonColour, kGrey);
    setVisible(ui::PANEL_COMP, false);
    setVisible(ui::PANEL_COMPFILE, false);
    setVisible(ui::PANEL_PRINTGRAPH, true);
    graph::setMapCursors();

    for (int control : {ui::PANEL_LAPTIME1C, ui::PANEL_LAPTIME2C, ui::PANEL_LAPTIME3C})
        setVisible(control, false);
    formatLapTime();
    showMainLapTime();
    showSingleRunTools(overlayAtEntry);
    restoreFloatingMap();

    c.overlayActive = c.twoRunCompare = c.compareStage = 0;
    for (int control : {ui::PANEL_LAPMIN2, ui::PANEL_LAPPLUS2, ui::PANEL_TEXTMSG_7})
        setVisible(control, false);

    graph::reloadSteeringOverlay();  // sized again for one lap at the replot's refill
    graph::plotLapTraces(0);
    // Lap times are formatted and shown again after the replot.
    formatLapTime();
    showMainLapTime();
    platform::displayPanel(panel);
}

int exitlapsplit(int panel, int, int event, void*, int, int) {
    // Only a commit acts; other events return 0 at once.
    if (event != platform::EVENT_COMMIT) return 0;
    for (int control : {ui::PANEL_9_GRAPHCOMP, ui::PANEL_9_REFLAP1, ui::PANEL_9_COLAP1, ui::PANEL_9_REFLAP2,
                        ui::PANEL_9_COLAP2})
        platform::setCtrlAttr(panel, control, CtrlAttr::Visible, 0);
    // The view is restored only when neither a two-run compare nor a browser request is pending.
    if (core::compare.twoRunCompare == 0 && core::compare.browserRequester == 0) restoreSingleRunView();
    platform::discardPanel(panel);
    // nav.splitLapPanel is cleared only when it names the panel just discarded.
    if (nav.splitLapPanel == panel) nav.splitLapPanel = 0;
    return 0;
}

}  // namespace laps
