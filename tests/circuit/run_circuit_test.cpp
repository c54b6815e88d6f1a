// A run of a circuit with a map: the map is read with the run, shown on the floating map, and the circuit
// button opens the Circuit Mapping panel on it; leaving the panel shows the floating map again.
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <fstream>
#include <string>
#include <utility>

#include "channels/channel_state.h"
#include "circuit/circuit_map.h"
#include "circuit/circuit_panel.h"
#include "circuit/map_compute.h"
#include "core/browser_fixture.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "graph/run_loading.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/testing.h"
#include "support/screenshot.h"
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
    static QRect globalRect(int panel) {
        auto* w = static_cast<QWidget*>(platform::testing::panelWidget(panel));
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
    void moveCursor(double x) {
        const int panel = graph::graphState.graphPanel;
        platform::setGraphCursor(panel, ui::PANEL_GRAPH, 1, x, 50.0);
        platform::testing::fireCtrlEvent(panel, ui::PANEL_GRAPH, platform::EVENT_VAL_CHANGED);
    }
    void loadRun(const std::string& circuitName, testsupport::RunOptions options = {}) {
        storeRun(2014, circuitName, "07-OCT", "DRIVER1", 1, options);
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

// At 1920 x 1080 the floating map comes whole inside the graph panel from every road that shows it, and
// comes back where the user moved it.
TEST_F(RunCircuit, TheFloatingMapOpensWholeFromEveryOpenerAndKeepsTheUsersPlace) {
    platform::testing::setScreenArea(1920, 1080);
    writeTrackAMap();
    auto expectWhole = [&](const char* opener) -> int {
        SCOPED_TRACE(opener);
        const int map = mapState.cmapPanel;
        EXPECT_TRUE(panelShown(map));
        const QRect graphRect = globalRect(graph::graphState.graphPanel);
        const QRect mapRect = globalRect(map);
        EXPECT_TRUE(graphRect.contains(mapRect)) << mapRect.top() << " " << mapRect.bottom() << " in "
                                                 << graphRect.top() << " " << graphRect.bottom();
        int panelHeight = 0;
        platform::getPanelAttr(graph::graphState.graphPanel, platform::PanelAttr::Height, panelHeight);
        return panelHeight;
    };
    auto place = [] {
        std::array<int, 2> at{};
        platform::getPanelAttr(mapState.cmapPanel, platform::PanelAttr::Left, at[0]);
        platform::getPanelAttr(mapState.cmapPanel, platform::PanelAttr::Top, at[1]);
        return at;
    };

    loadRun("TRACKA");
    const int height = expectWhole("run loaded");
    EXPECT_EQ(place(), (std::array<int, 2>{5, height - 250}));
    testsupport::saveScreenshot(graph::graphState.graphPanel, "cmap_1920x1080");

    user.click(graph::graphState.graphPanel, ui::PANEL_CIRCUIT);
    user.click(panelState.circuitPanel, ui::PANEL_8_EXIT_C_1);
    expectWhole("Circuit Mapping closed");

    // The user drags the map; the panel's move event keeps the new place.
    platform::setPanelAttr(mapState.cmapPanel, platform::PanelAttr::Left, 300);
    platform::setPanelAttr(mapState.cmapPanel, platform::PanelAttr::Top, 120);
    platform::testing::firePanelEvent(mapState.cmapPanel, platform::EVENT_PANEL_MOVED);
    EXPECT_EQ(mapState.cmapGeometry[0], 300);
    EXPECT_EQ(mapState.cmapGeometry[1], 120);

    user.click(graph::graphState.graphPanel, ui::PANEL_Histo);
    expectWhole("analysis view opened");
    EXPECT_EQ(place(), (std::array<int, 2>{300, 120}));

    user.click(graph::graphState.graphPanel, ui::PANEL_EXITDATA);
    if (platform::panelExists(core::browser.dataPanel)) user.click(core::browser.dataPanel, ui::DATA_SKIPINFO);
    loadRun("TRACKA");
    expectWhole("next run");
    EXPECT_EQ(place(), (std::array<int, 2>{300, 120}));
}

// A run at 100 km/h on a ring as long as its lap, with two sectors: the floating map with its sectors and
// cursor over the graph with its bands, and the Circuit Mapping panel on the same map, at both screen
// sizes. Pictures for a person to look at when QUORVIST_SHOT_DIR is set.
TEST_F(RunCircuit, TheFloatingMapAndTheBandsFitTheScreenWithSectors) {
    testsupport::RunOptions run;
    run.entrySamples = {100, 600, 600, 100};
    run.rpmSpeed = {0x5064};  // 8000 rpm, 100 km/h
    for (auto [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        platform::testing::setScreenArea(w, h);
        loadRun("RING", run);
        const auto& g = graph::graphState;
        ASSERT_GT(g.lapSamples, 100);
        const double lap = g.lapDist[g.lapSamples - 1];
        ASSERT_GT(lap, 0);
        // 120 points on a ring of the lap's length; points 20-35 and 70-90 in sectors 1 and 2.
        platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
        std::ofstream file(platform::hostPath("c:\\MORVEX\\QUORVIST\\Circuit\\RING.map"), std::ios::binary);
        const double r = lap / (2 * M_PI);
        file << "120\t" << r << "\t" << -r << "\t" << r << "\t" << -r << "\r\n" << lap << "\t0\t0\t0\t0\r\n";
        for (int i = 0; i < 120; ++i) {
            const int mark = i >= 20 && i <= 35 ? 1 : i >= 70 && i <= 90 ? 2 : 0;
            file << r * std::cos(2 * M_PI * i / 120) << "\t" << r * std::sin(2 * M_PI * i / 120) << "\t" << mark
                 << "\t0\t0\r\n";
        }
        file.close();
        user.click(g.graphPanel, ui::PANEL_EXITDATA);
        if (platform::panelExists(core::browser.dataPanel)) user.click(core::browser.dataPanel, ui::DATA_SKIPINFO);
        loadRun("RING", run);
        ASSERT_EQ(mapState.circuitLoaded, 1);
        EXPECT_FALSE(mapState.sectorBandShapes.empty());
        moveCursor(g.lapX[g.lapSamples * 2 / 5]);
        EXPECT_GT(circuit::mapCalc.mapCursorA, 40);
        EXPECT_LT(circuit::mapCalc.mapCursorA, 55);
        EXPECT_TRUE(globalRect(g.graphPanel).contains(globalRect(mapState.cmapPanel)));
        testsupport::saveScreenshot(g.graphPanel, "cmap_sectors_" + size);
        user.click(g.graphPanel, ui::PANEL_CIRCUIT);
        ASSERT_GT(panelState.circuitPanel, 0);
        testsupport::saveScreenshot(panelState.circuitPanel, "circuit_mapping_sectors_" + size);
        user.click(panelState.circuitPanel, ui::PANEL_8_EXIT_C_1);
        user.click(g.graphPanel, ui::PANEL_EXITDATA);
        if (platform::panelExists(core::browser.dataPanel)) user.click(core::browser.dataPanel, ui::DATA_SKIPINFO);
        mapState.cmapGeometry = {};
    }
}

TEST_F(RunCircuit, ARunWithoutAMapHasNoCircuit) {
    mapState.circuitLoaded = 1;
    loadRun("TRACKB");
    EXPECT_EQ(mapState.circuitLoaded, 0);
}

}  // namespace
