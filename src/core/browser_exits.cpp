/*
 * Handles leaving the run browser and the data analysis: callbacks for changing the run folder,
 * ending the analysis and closing the browser, each acting only on a commit event. endDataAnalysis
 * closes the circuit panel, the analysis view, the compare state and the graph panel before
 * returning to the main menu. leaveBrowser goes back to the graph panel when a run or a two-run
 * comparison is still there, and otherwise to the main menu. The callbacks are registered by name.
 */
#include "core/browser_exits.h"

#include "circuit/circuit_panel.h"
#include "circuit/map_loading.h"
#include "core/compare_state.h"
#include "core/data_browser.h"
#include "core/main_menu.h"
#include "core/run_loading.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "graph/graph_state.h"
#include "graph/lap_display.h"
#include "platform/ui.h"

namespace core {

namespace {

constexpr const char* kStoreFolder = "\\data";

// Optional services are called only when set; an empty hook does nothing.
template <typename Hook>
void callService(const Hook& hook) {
    if (hook) hook();
}

bool graphPanelShown() {
    int shown = 0;
    // True only when the attribute query succeeds and the panel is visible.
    return platform::getPanelAttr(graph::graphState.graphPanel, platform::PanelAttr::Visible, shown) >= 0 &&
           shown == 1;
}

void clearCompareCells() { browser.run1Row = browser.run1Column = browser.run2Row = browser.run2Column = 0; }

}  // namespace

void endDataAnalysis() {
    graph::GraphState& g = graph::graphState;
    circuit::closeCircuitPanel();
    if (g.analysisMode > 0) {
        callService(runLoadingServices.closeAnalysisView);
        g.analysisMode = 0;
    }
    clearCompareCells();
    compare.twoRunCompare = 0;
    compare.browserRequester = 0;
    platform::discardPanel(g.graphPanel);  // the map panel goes with it
    g.graphPanel = 0;
    circuit::mapState.cmapPanel = 0;
    circuit::mapState.circuitLoaded = 0;
    runLoad.runLoaded = 0;
    returnToMainMenu(true);
}

int chdir(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    callService(runLoadingServices.settleStripEdits);
    circuit::closeCircuitPanel();
    platform::hidePanel(graph::graphState.graphPanel);
    // The browse path defaults to the data folder's store folder, and is replaced by the last run
    // directory when one is read back.
    browser.browsePath = browser.dataDrive + kDataFolder + kStoreFolder;
    if (const std::string last = readLastRunDir(); !last.empty()) browser.browsePath = last;
    if (buildBrowser(0) == 0) {
        selectRunCell(0);
        deriveRunFiles();
    } else {
        // No browser to show (its message said why): back to the run, still loaded.
        platform::displayPanel(graph::graphState.graphPanel);
    }
    return 0;
}

int exitdata(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    callService(runLoadingServices.settleStripEdits);
    endDataAnalysis();
    return 0;
}

int leaveBrowser(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    platform::discardPanel(browser.dataPanel);
    browser.dataPanel = 0;
    const bool graphThere = platform::panelExists(graph::graphState.graphPanel);
    // With two runs compared, the view goes back to run 1 alone, through the service when it is
    // set, and the graph panel is shown again if it is hidden.
    if (compare.twoRunCompare == 1 && graphThere) {
        if (runLoadingServices.restoreSingleRunView)
            runLoadingServices.restoreSingleRunView();
        else {
            compare.browserRequester = 0;
            graph::showLap(0);  // run 1 alone
        }
        if (!graphPanelShown()) platform::displayPanel(graph::graphState.graphPanel);
        return 0;
    }
    if (runLoad.runLoaded == 1 && graphThere) {
        platform::displayPanel(graph::graphState.graphPanel);
        return 0;
    }
    // With no run to return to, the selection goes back to run 1's cell before the compare cells
    // are cleared.
    browser.selectedRow = browser.run1Row;
    browser.selectedColumn = browser.run1Column;
    clearCompareCells();
    compare.browserRequester = 0;
    circuit::mapState.circuitLoaded = 0;
    returnToMainMenu(true);
    return 0;
}

void registerBrowserExitCallbacks() {
    platform::registerCallback("chdir", chdir);
    platform::registerCallback("exitdata", exitdata);
    platform::registerCallback("Skipinfo", leaveBrowser);
}

}  // namespace core
