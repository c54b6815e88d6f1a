// The analysis views during a compare started with the Compare commands: the circuit window and the
// histogram and XY view follow each Compare click and each lap step of the compared run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "analysis/channel_map.h"
#include "analysis/gear_detection.h"
#include "analysis/views_on_a_loaded_run.h"
#include "platform/graph_widget.h"
#include "support/screenshot.h"
#include "ui/panels/circuit_map.h"

namespace browsertest {
namespace {

using analysistest::LapStretches;
using analysistest::Stretch;
using platform::detail::Dot;
using platform::detail::GraphWidget;

class CompareViews : public ViewsOnALoadedRun {
  protected:
    static int gp() { return graph::graphState.graphPanel; }
    static bool shown(int control) {
        int v = 0;
        platform::getCtrlAttr(gp(), control, CtrlAttr::Visible, v);
        return v == 1;
    }
    static analysis::Rect rectOf(int control) {
        analysis::Rect r;
        platform::getCtrlAttr(gp(), control, CtrlAttr::Left, r.left);
        platform::getCtrlAttr(gp(), control, CtrlAttr::Top, r.top);
        platform::getCtrlAttr(gp(), control, CtrlAttr::Width, r.width);
        platform::getCtrlAttr(gp(), control, CtrlAttr::Height, r.height);
        return r;
    }
    static const platform::detail::GraphModel& model(int control) {
        return static_cast<GraphWidget*>(platform::testing::controlWidget(gp(), control))->model();
    }
    static int plotCount(int control) { return static_cast<int>(model(control).plots().size()); }
    // What the circuit window's map shows: every dot's place, size and colour.
    static std::vector<std::tuple<double, double, float, int>> mapDots() {
        std::vector<std::tuple<double, double, float, int>> out;
        model(PANEL_CRC).forEachDot([&](const Dot& d) { out.emplace_back(d.cx, d.cy, d.rx, d.colour); });
        return out;
    }
    // Lane dots standing off the track line: a second lane beside the first.
    static int offTrackLaneDots() {
        const auto& m = circuit::mapState;
        const int n = circuit::storedPointCount();
        int off = 0;
        model(PANEL_CRC).forEachDot([&](const Dot& d) {
            if (std::fabs(d.rx - 2.25f) > 0.01f) return;  // the road or its kerbs, not a lane dot
            double nearest = 1e9;
            for (int i = 0; i < n; ++i) nearest = std::min(nearest, std::hypot(d.cx - m.mapX[i], d.cy - m.mapY[i]));
            off += nearest > 1.0;
        });
        return off;
    }
    // The map drawn afresh for the compare as it stands, with the gears of both laps found again.
    static void redrawMapAfresh() {
        const auto& g = graph::graphState;
        const auto& c = core::compare;
        analysis::detectGears(g.refLap, g.curLap2, c.overlayActive, c.twoRunCompare);
        analysis::drawChannelMap(analysis::mapView.mapChannelIsGear);
    }
    void loadRun1() {
        openBrowser();
        chooseCell(1, 1);
        user.doubleClick(panel(), DATA_DRIVERS);
        ASSERT_TRUE(panelShown(gp()));
    }
    void pickRun2(int row) {
        chooseCell(1, row);
        user.doubleClick(panel(), DATA_DRIVERS);
        ASSERT_TRUE(panelShown(gp()));
    }
    void chooseMapChannel(const std::string& name) {
        int count = 0;
        platform::getNumListItems(gp(), PANEL_CHNC, count);
        for (int k = 0; k < count; ++k) {
            std::string label;
            platform::getLabelFromIndex(gp(), PANEL_CHNC, k, label);
            if (label.rfind(name, 0) == 0) user.selectRingIndex(gp(), PANEL_CHNC, k);
        }
    }
};

// Run 2's laps turn the engine at other ratios, so each of its laps colours the map by engine speed
// differently and shows other gears.
TEST_F(CompareViews, TheViewsFollowTheComparedRunsLapSteps) {
    const Stretch run1Stretch{}, slow{false, false, 45.0}, middle{false, false, 65.0}, fast{false, false, 85.0};
    storeRun(2014, "RING", "07-OCT", "DRIVER1", 1, analysistest::eventRun(10, {{run1Stretch}, {run1Stretch}}));
    storeRun(2014, "RING", "07-OCT", "DRIVER1", 2,
             analysistest::eventRun(10, {{slow}, {middle, middle}, {fast, fast, fast}}));
    analysistest::writeRingMap("RING", 356.0);
    // The histogram and XY channels chosen in an earlier session, remembered in the settings file.
    auto& settings = analysis::viewSettings;
    settings.histChannelName = settings.xyXChannelName = "Speed";
    settings.xyYChannelName = "Rpm  ";
    ASSERT_GE(analysis::saveViewSettings(), 0);
    loadRun1();
    ASSERT_EQ(circuit::mapState.circuitLoaded, 1);

    // The circuit window by engine speed with its second lane on.
    user.click(gp(), PANEL_CRCW);
    ASSERT_EQ(analysis::viewState.analysisMode, analysis::kCircuitView);
    chooseMapChannel("Rpm");
    user.setChecked(gp(), PANEL_DBCH, true);
    ASSERT_EQ(analysis::viewState.mapTwoChannels, 1);

    user.click(gp(), PANEL_COMPFILE);
    pickRun2(2);
    ASSERT_EQ(core::compare.compareStage, 2);
    ASSERT_EQ(core::compare.twoRunCompare, 1);
    EXPECT_EQ(analysis::viewState.mapTwoChannels, 0) << "the second lane goes with its switch";
    int dbch = -1;
    platform::getCtrlVal(gp(), PANEL_DBCH, dbch);
    EXPECT_EQ(dbch, 0);

    const auto before = mapDots();
    const int lap2 = graph::graphState.curLap2;
    user.commit(gp(), PANEL_LAPPLUS2);
    ASSERT_EQ(graph::graphState.curLap2, lap2 + 1);
    const auto afterStep = mapDots();
    const auto gearsAfterStep = analysis::gears.gearCentre2;
    EXPECT_NE(afterStep, before) << "the compared lap turns the engine faster";
    redrawMapAfresh();
    EXPECT_EQ(mapDots(), afterStep) << "the map shows the compared lap the step chose";
    EXPECT_EQ(analysis::gears.gearCentre2, gearsAfterStep);

    // The histogram and XY view, offered during the two-run compare, in quarters beside the lap graph.
    ASSERT_TRUE(shown(PANEL_Histo));
    user.click(gp(), PANEL_Histo);
    ASSERT_EQ(analysis::viewState.analysisMode, analysis::kHistogramView);
    user.commit(gp(), PANEL_LAPPLUS2);
    ASSERT_EQ(graph::graphState.curLap2, lap2 + 2);
    const analysis::Rect g = rectOf(PANEL_GRAPH);
    const int quarterWidth = g.width / 2, halfHeight = g.height / 2;
    struct Graph {
        int control, left, top;
    } graphs[] = {
        {PANEL_HST, g.left + g.width, g.top},
        {PANEL_HST2, g.left + g.width + g.width / 2, g.top},
        {PANEL_GXY, g.left + g.width, g.top + g.height / 2},
        {PANEL_GXY2, g.left + g.width + g.width / 2, g.top + g.height / 2},
    };
    for (const Graph& h : graphs) {
        SCOPED_TRACE(h.control);
        EXPECT_TRUE(shown(h.control));
        const analysis::Rect r = rectOf(h.control);
        EXPECT_EQ(std::tuple(r.left, r.top, r.width, r.height), std::tuple(h.left, h.top, quarterWidth, halfHeight));
        EXPECT_GT(plotCount(h.control), 0) << "drawn";
    }
    EXPECT_FALSE(shown(PANEL_Histo)) << "the open view's button";
    testsupport::saveScreenshot(gp(), "compare_histogram_xy_quarters");

    // Back to the circuit window, then out of the compare: one lane again, as its switch says.
    user.click(gp(), PANEL_CRCW);
    ASSERT_EQ(analysis::viewState.analysisMode, analysis::kCircuitView);
    EXPECT_FALSE(shown(PANEL_HST));
    user.click(gp(), PANEL_CRCW);
    ASSERT_EQ(core::compare.compareStage, 0);
    EXPECT_EQ(offTrackLaneDots(), 0);

    // A same-run compare's clicks redraw the map with both laps.
    user.click(gp(), PANEL_COMP);
    user.commit(gp(), PANEL_LAPMIN);
    user.click(gp(), PANEL_COMP);
    ASSERT_EQ(core::compare.compareStage, 2);
    const auto compared = mapDots();
    EXPECT_GT(offTrackLaneDots(), 0) << "a lane for each lap";
    redrawMapAfresh();
    EXPECT_EQ(mapDots(), compared);
}

}  // namespace
}  // namespace browsertest
