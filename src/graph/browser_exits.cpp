/*
 * Each exit reads the shared browser, compare and runLoad state to choose the next window. chdir
 * hides the graph and builds the browser over the last run folder. exitdata tears down the graph,
 * map and analysis view through endDataAnalysis and shows the main menu. leaveBrowser discards the
 * browser and returns to the compare, to the loaded run or to the main menu.
 * registerBrowserExitCallbacks binds them by name.
 */
#include "graph/browser_exits.h"

#include "analysis/analysis_state.h"
#include "analysis/analysis_views.h"
#include "circuit/circuit_panel.h"
#include "circuit/map_loading.h"
#include "core/compare_state.h"
#include "core/data_browser.h"
#include "core/main_menu.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "graph/graph_state.h"
#include "graph/run_loading.h"
#include "laps/single_run_view.h"
#include "laps/strip_edits.h"
#include "platform/ui.h"

namespace graph {

using core::browser;
using core::compare;

namespace {

constexpr const char* kStoreFolder = "\\data";

bool graphPanelShown() {
    int shown = 0;
    // A failed attribute read counts as not shown.
    return platform::getPanelAttr(graphState.graphPanel, platform::PanelAttr::Visible, shown) >= 0 &&
           shown == 1;
}

void clearCompareCells() { browser.run1Row = browser.run1Column = browser.run2Row = browser.run2Column = 0; }

}  // namespace

void endDataAnalysis() {
    GraphState& g = graphState;
    circuit::closeCircuitPanel();
    if (analysis::viewState.analysisMode > 0) {
        analysis::closeAnalysisView();
        analysis::viewState.analysisMode = 0;
    }
    clearCompareCells();
    compare.twoRunCompare = 0;
    compare.browserRequester = 0;
    platform::discardPanel(g.graphPanel);  // the map panel goes with it
    g.graphPanel = 0;
    // Zeroed because the map panel went with the graph panel's discard.
    circuit::mapState.cmapPanel = 0;
    circuit::mapState.circuitLoaded = 0;
    // Cleared, so a later browser exit does not treat the run as still loaded.
    runLoad.runLoaded = 0;
    core::returnToMainMenu(true);
}

int chdir(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    // Pending strip edits are settled before the graph is left.
    laps::settleStripEdits();
    circuit::closeCircuitPanel();
    // Hidden, not discarded, so the run stays loaded for the way back.
    platform::hidePanel(graphState.graphPanel);
    // The store folder on the data drive is the start unless a last run folder was remembered.
    browser.browsePath = browser.dataDrive + core::kDataFolder + kStoreFolder;
    if (const std::string last = core::readLastRunDir(); !last.empty()) browser.browsePath = last;
    if (core::buildBrowser(0) == 0) {
        core::selectRunCell(0);
        core::deriveRunFiles();
    } else {
        // No browser to show (its message said why): back to the run, still loaded.
        platform::displayPanel(graphState.graphPanel);
    }
    return 0;
}

int exitdata(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    laps::settleStripEdits();
    endDataAnalysis();
    return 0;
}

int leaveBrowser(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    platform::discardPanel(browser.dataPanel);
    browser.dataPanel = 0;
    const bool graphThere = platform::panelExists(graphState.graphPanel);
    // The compare is tested first: with two runs shown the graph goes back to the single-run view.
    if (compare.twoRunCompare == 1 && graphThere) {
        laps::restoreSingleRunView();
        if (!graphPanelShown()) platform::displayPanel(graphState.graphPanel);
        return 0;
    }
    if (runLoad.runLoaded == 1 && graphThere) {
        platform::displayPanel(graphState.graphPanel);
        return 0;
    }
    // On the way to the main menu, the selection returns to the first run's cell before the
    // compare cells are cleared.
    browser.selectedRow = browser.run1Row;
    browser.selectedColumn = browser.run1Column;
    clearCompareCells();
    compare.browserRequester = 0;
    circuit::mapState.circuitLoaded = 0;
    core::returnToMainMenu(true);
    return 0;
}

void registerBrowserExitCallbacks() {
    platform::registerCallback("chdir", chdir);
    platform::registerCallback("exitdata", exitdata);
    // The browser's EXIT button is bound under this name.
    platform::registerCallback("Skipinfo", leaveBrowser);
}

}  // namespace graph
