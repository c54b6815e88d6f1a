// A run of a circuit with a map: the map is read with the run, shown on the floating map, and the circuit
// button opens the Circuit Mapping panel on it; leaving the panel shows the floating map again.
#include <gtest/gtest.h>

#include <fstream>

#include "channels/channel_state.h"
#include "circuit/circuit_map.h"
#include "circuit/circuit_panel.h"
#include "core/browser_fixture.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "graph/run_loading.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/testing.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/circuit_mapping.h"
#include "ui/panels/graph_panel.h"

namespace {

using namespace circuit;

class RunCircuit : public browsertest::BrowserTest {
  protected:
    void SetUp() override {
        BrowserTest::SetUp();
        reset();
    }
    void TearDown() override {
        BrowserTest::TearDown();
        reset();
    }
    static void reset() {
        graph::resetGraphState();
        channels::resetChannelState();
        mapState = {};
        panelState = {};
        graph::runLoad = {};
    }
    static void writeTrackAMap() {
        platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
        std::ofstream(platform::hostPath("c:\\MORVEX\\QUORVIST\\Circuit\\TRACKA.map"), std::ios::binary)
            << "3\t50\t0\t40\t0\r\n1234\t0\t1\t0\t0\r\n0\t0\t1\t0\t0\r\n50\t0\t0\t0\t0\r\n50\t40\t0\t0\t0\r\n";
    }
    void moveCursor(double x) {
        const int panel = graph::graphState.graphPanel;
        platform::setGraphCursor(panel, ui::PANEL_GRAPH, 1, x, 50.0);
        platform::testing::fireCtrlEvent(panel, ui::PANEL_GRAPH, platform::EVENT_VAL_CHANGED);
    }
    void loadRun(const std::string& circuitName) {
        storeRun(2014, circuitName, "07-OCT", "DRIVER1", 1);
        openBrowser();
        chooseCell(1, 1);
        user.doubleClick(panel(), ui::DATA_DRIVERS);
    }
};

TEST_F(RunCircuit, TheRunsMapIsLoadedShownAndOpenedOnThePanel) {
    writeTrackAMap();
    loadRun("TRACKA");
    ASSERT_EQ(mapState.circuitLoaded, 1);
    EXPECT_EQ(mapState.circuitLength, 1234);
    EXPECT_TRUE(panelShown(mapState.cmapPanel));
    const auto& g = graph::graphState;
    ASSERT_GT(g.lapSamples, 10);
    const double cursorX = g.lapX[g.lapSamples / 2];
    moveCursor(cursorX);
    const int cursorIndex = g.cursorIndex;
    ASSERT_GT(cursorIndex, 0);

    user.click(graph::graphState.graphPanel, ui::PANEL_CIRCUIT);
    const int p = panelState.circuitPanel;
    ASSERT_GT(p, 0);
    EXPECT_EQ(mapState.circuitMapShown, 1);
    EXPECT_EQ(mapState.mapCount, 3);
    EXPECT_FALSE(panelShown(mapState.cmapPanel));  // the floating map gives way
    int dimmedAdjust = 0;
    platform::getCtrlAttr(p, ui::PANEL_8_APP_2, platform::CtrlAttr::Dimmed, dimmedAdjust);
    EXPECT_EQ(dimmedAdjust, 1);

    user.click(p, ui::PANEL_8_EXIT_C_1);
    EXPECT_FALSE(platform::panelExists(p));
    EXPECT_EQ(mapState.circuitLoaded, 1);
    EXPECT_TRUE(panelShown(mapState.cmapPanel));
    double x = 0, y = 0;
    platform::getGraphCursor(g.graphPanel, ui::PANEL_GRAPH, 1, x, y);
    EXPECT_DOUBLE_EQ(x, cursorX) << "the lap is not shown again from its start";
    EXPECT_EQ(g.cursorIndex, cursorIndex);
}

TEST_F(RunCircuit, LeavingTheGraphPanelClosesTheCircuitMappingPanel) {
    for (int exitControl : {ui::PANEL_EXITDATA, ui::PANEL_CHDIR}) {
        SCOPED_TRACE(exitControl);
        writeTrackAMap();
        loadRun("TRACKA");
        user.click(graph::graphState.graphPanel, ui::PANEL_CIRCUIT);
        const int p = panelState.circuitPanel;
        ASSERT_GT(p, 0);
        user.click(graph::graphState.graphPanel, exitControl);
        EXPECT_FALSE(platform::panelExists(p));
        EXPECT_EQ(panelState.circuitPanel, 0);
        EXPECT_EQ(mapState.circuitMapShown, 0);
        if (platform::panelExists(core::browser.dataPanel)) user.click(core::browser.dataPanel, ui::DATA_SKIPINFO);
    }
}

TEST_F(RunCircuit, ARunWithoutAMapHasNoCircuit) {
    mapState.circuitLoaded = 1;
    loadRun("TRACKB");
    EXPECT_EQ(mapState.circuitLoaded, 0);
}

}  // namespace
