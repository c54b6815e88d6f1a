// A run of a circuit with a map: the map is read with the run, shown on the floating map, and the circuit
// button opens the Circuit Mapping panel on it; leaving the panel shows the floating map again.
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <fstream>
#include <string>
#include <utility>

#include "channels/channel_state.h"
#include "circuit/circuit_file.h"
#include "circuit/circuit_map.h"
#include "circuit/circuit_panel.h"
#include "circuit/map_compute.h"
#include "core/browser_fixture.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "graph/run_loading.h"
#include "map_clicks.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/graph_model.h"
#include "platform/graph_widget.h"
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
    // A 40-point square of 100 m sides, 400 m long, without sectors.
    static std::string writeSquareMap(const std::string& circuit) {
        platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
        const std::string path = "c:\\MORVEX\\QUORVIST\\Circuit\\" + circuit + ".map";
        std::ofstream file(platform::hostPath(path), std::ios::binary);
        file << "40\t100\t0\t100\t0\r\n400\t0\t0\t0\t0\r\n";
        for (int i = 0; i < 40; ++i) {
            const int side = i / 10, step = i % 10;
            const double x = side == 0 ? step * 10 : side == 1 ? 100 : side == 2 ? 100 - step * 10 : 0;
            const double y = side == 0 ? 0 : side == 1 ? step * 10 : side == 2 ? 100 : 100 - step * 10;
            file << x << "\t" << y << "\t0\t0\t0\r\n";
        }
        return path;
    }
    // The points of the map line drawn on a map graph (its thick line).
    static std::pair<std::vector<double>, std::vector<double>> drawnLine(int panel, int control) {
        auto* widget = static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(panel, control));
        for (const auto& plot : widget->model().plots())
            if (plot.kind == platform::detail::PlotKind::XY && plot.plotStyle == platform::PlotStyle::FatLine)
                return {std::vector<double>(plot.xs(), plot.xs() + plot.count()),
                        std::vector<double>(plot.ys(), plot.ys() + plot.count())};
        return {};
    }
    static int plotCount(int panel, int control) {
        auto* widget = static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(panel, control));
        return static_cast<int>(widget->model().plots().size());
    }
    // A run at 100 km/h of the circuit SQUARE (writeSquareMap), loaded, and the Circuit Mapping panel
    // opened on its map with the graph panel's circuit button: the panel, 0 when something failed.
    static testsupport::RunOptions squareRun() {
        testsupport::RunOptions run;
        run.entrySamples = {100, 600, 600, 100};
        run.rpmSpeed = {0x5064};  // 8000 rpm, 100 km/h
        return run;
    }
    int openOnSquare(const testsupport::RunOptions& run) {
        writeSquareMap("SQUARE");
        loadRun("SQUARE", run);
        if (mapState.circuitLoaded != 1) return 0;
        user.click(graph::graphState.graphPanel, ui::PANEL_CIRCUIT);
        return panelState.circuitPanel;
    }
    void backToBrowser() {
        user.click(graph::graphState.graphPanel, ui::PANEL_EXITDATA);
        if (platform::panelExists(core::browser.dataPanel)) user.click(core::browser.dataPanel, ui::DATA_SKIPINFO);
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
    auto expectWhole = [&](const char* opener) {
        SCOPED_TRACE(opener);
        const int map = mapState.cmapPanel;
        EXPECT_TRUE(panelShown(map));
        const QRect graphRect = globalRect(graph::graphState.graphPanel);
        const QRect mapRect = globalRect(map);
        EXPECT_TRUE(graphRect.contains(mapRect)) << mapRect.top() << " " << mapRect.bottom() << " in "
                                                 << graphRect.top() << " " << graphRect.bottom();
    };
    auto place = [] {
        std::array<int, 2> at{};
        platform::getPanelAttr(mapState.cmapPanel, platform::PanelAttr::Left, at[0]);
        platform::getPanelAttr(mapState.cmapPanel, platform::PanelAttr::Top, at[1]);
        return at;
    };

    loadRun("TRACKA");
    expectWhole("run loaded");
    EXPECT_EQ(place(), (std::array<int, 2>{5, ui::kCircuitMapTop}));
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

// After a run of a circuit with a map, a run of a circuit without one shows no map: not at loading, not
// when an analysis view places the floating map, and nothing of the last track stays on its graph.
TEST_F(RunCircuit, ARunWithoutAMapShowsNoMap) {
    writeTrackAMap();
    loadRun("TRACKA");
    ASSERT_TRUE(panelShown(mapState.cmapPanel));
    ASSERT_GT(plotCount(mapState.cmapPanel, ui::CMAP_GCIRC), 0);
    backToBrowser();
    platform::deleteFile("c:\\MORVEX\\QUORVIST\\Circuit\\TRACKA.map");
    loadRun("TRACKA");
    EXPECT_EQ(mapState.circuitLoaded, 0);
    EXPECT_FALSE(panelShown(mapState.cmapPanel));
    EXPECT_EQ(plotCount(mapState.cmapPanel, ui::CMAP_GCIRC), 0);
    for (int viewButton : {ui::PANEL_PWR, ui::PANEL_Histo}) {
        SCOPED_TRACE(viewButton);
        user.click(graph::graphState.graphPanel, viewButton);
        EXPECT_FALSE(panelShown(mapState.cmapPanel));
    }
}

// A map computed on the Circuit Mapping panel while the run's own circuit is loaded: a lap step redraws
// the floating map's split marks from the stored circuit, and Save still writes, point for point, the
// computed map the panel shows.
TEST_F(RunCircuit, SaveWritesTheComputedMapShownAfterALapStep) {
    testsupport::RunOptions run = squareRun();
    run.entrySamples = {100, 600, 600, 600, 100};
    const int p = openOnSquare(run);
    ASSERT_GT(p, 0);
    const int graphPanel = graph::graphState.graphPanel;
    user.click(p, ui::PANEL_8_APP);
    const auto [x, y] = drawnLine(p, ui::PANEL_8_GRAPH_CRC);
    ASSERT_GT(x.size(), 100u);

    const int lap = graph::graphState.curLap;
    user.click(graphPanel, lap + 1 < core::run1.lapCount ? ui::PANEL_LAPPLUS : ui::PANEL_LAPMIN);
    ASSERT_NE(graph::graphState.curLap, lap);
    EXPECT_EQ(drawnLine(p, ui::PANEL_8_GRAPH_CRC).first, x) << "the panel still shows the computed map";

    const std::string saved = "c:\\MORVEX\\QUORVIST\\Circuit\\Computed.map";
    popups.expectFile(saved, "Name of File to Save");
    user.click(p, ui::PANEL_8_SAVEC);
    ASSERT_EQ(readCircuitFile(saved), 0);
    ASSERT_EQ(storedPointCount(), static_cast<int>(x.size()));
    for (std::size_t i = 0; i < x.size(); ++i) {
        ASSERT_NEAR(mapState.circuitMap[i + 2][0], x[i], 1e-6) << i;
        ASSERT_NEAR(mapState.circuitMap[i + 2][1], y[i], 1e-6) << i;
    }
    user.click(p, ui::PANEL_8_EXIT_C_1);
}

// The GPS track view's SAVE writes its .gpc and leaves the open Circuit Mapping panel its own file: the
// sectors marked afterwards go to the run's circuit, and the .gpc keeps the track.
TEST_F(RunCircuit, AGpsTrackSavedWhileCircuitMappingIsOpenLeavesThePanelItsFile) {
    testsupport::RunOptions run = squareRun();
    run.firmware = 150;  // a logger with GPS
    for (int lap = 0; lap < 4; ++lap)
        for (int k = 0; k < 20; ++k)  // 20 fixes a lap on a small ring
            run.gpsFixes.insert(run.gpsFixes.end(), {double(lap), 45.0 + 0.001 * std::sin(k * 0.314),
                                                     9.0 + 0.001 * std::cos(k * 0.314), 100, 90, 7});
    const int p = openOnSquare(run);
    ASSERT_GT(p, 0);
    const int graphPanel = graph::graphState.graphPanel;
    const std::string square = "c:\\MORVEX\\QUORVIST\\Circuit\\SQUARE.map";

    popups.expectPrompt("0", "Enter Plot Mode");
    user.click(graphPanel, ui::PANEL_GPSCFG);
    const std::string gpc = "c:\\MORVEX\\QUORVIST\\Circuit\\SQUARE.gpc";
    popups.expectFile(gpc, "Name of File to Save");
    user.click(graphPanel, ui::PANEL_SAVEGPSCIRC);

    user.click(p, ui::PANEL_8_SDEF);
    circuittest::markAt(p, 5);
    circuittest::markAt(p, 10);
    popups.expectConfirm(1, "VUOI SALVARE I SETTORI ?").expectMessage("SETTORI SALVATI");
    user.click(p, ui::PANEL_8_EXIT_C_1);

    ASSERT_EQ(readCircuitFile(gpc), 0);
    EXPECT_EQ(storedPointCount(), 19);
    for (int i = 0; i < 19; ++i) {
        EXPECT_NEAR(mapState.circuitMap[i + 2][0], 9.0, 0.002) << i;
        EXPECT_NEAR(mapState.circuitMap[i + 2][1], 45.0, 0.002) << i;
        EXPECT_EQ(pointMark(i), 0) << i;
    }
    ASSERT_EQ(readCircuitFile(square), 0);
    EXPECT_EQ(storedPointCount(), 40);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(pointMark(i), i >= 5 && i <= 10 ? 1 : 0) << i;
}

}  // namespace
