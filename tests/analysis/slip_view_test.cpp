#include "analysis/slip_view.h"

#include <gtest/gtest.h>

#include <QLineF>
#include <QPointF>
#include <set>

#include "analysis/analysis_fixture.h"
#include "analysis/brake_events.h"
#include "analysis/views_on_a_loaded_run.h"
#include "circuit/circuit_file.h"
#include "circuit/circuit_map.h"
#include "circuit/circuit_panel.h"
#include "circuit/map_clicks.h"
#include "circuit/track_captions.h"
#include "circuit/track_geometry.h"
#include "core/app_state.h"
#include "core/compare_state.h"
#include "core/settings.h"
#include "graph/cursor_follow.h"
#include "graph/lap_plot.h"
#include "replay/driven_run.h"
#include "support/caption_layout.h"
#include "support/drives.h"
#include "support/pdf.h"
#include "support/popups.h"
#include "support/screenshot.h"
#include "ui/panels/circuit_mapping.h"

namespace analysistest {
namespace {

using analysis::DotTable;
using analysis::DotWalk;
using analysis::EventTable;
using analysis::MapPoint;
using analysis::viewSettings;

// A straight circuit of 1000 m walked in 1 m points: point i is reached at share i / 10 %.
struct Walk {
    EventTable lockups = {}, slips = {};
    DotTable lockupDot = {}, slipDot = {};
    double length = 1000.0;
    int points = 1000;
    void run() {
        DotWalk w;
        for (int i = 1; i < points; ++i)
            w.step({double(i), 1.0}, i / 10.0, length, lockups, slips, lockupDot, slipDot);
    }
    static int placed(const DotTable& t) {
        return static_cast<int>(std::count_if(t.begin(), t.end(), [](const MapPoint& p) { return p.x != 0; }));
    }
};

analysis::SlipEventRecord at(double metres) { return {metres, metres, 0.0}; }

TEST(EventDots, DotsKeepTheirSpacingAlongTheLap) {
    struct Case {
        const char* name;
        std::vector<double> lockups, slips;
        int lockupDots, slipDots;
    } cases[] = {
        {"lockups 2 % apart share one dot", {300, 320}, {}, 1, 0},
        {"lockups 3 % apart get two", {300, 330}, {}, 2, 0},
        {"a slip 1 % before a lockup is withdrawn", {310}, {300}, 1, 0},
        {"a slip within 2.4 % after a lockup gets none", {300}, {320}, 1, 0},
        {"a slip 3 % after a lockup gets one", {300}, {330}, 1, 1},
        {"no slip in the first 2.4 % of the lap", {}, {10}, 0, 0},
        {"an event beyond the lap's reach", {1200}, {}, 0, 0},
    };
    for (auto& c : cases) {
        Walk w;
        for (std::size_t k = 0; k < c.lockups.size(); ++k) w.lockups[k] = at(c.lockups[k]);
        for (std::size_t k = 0; k < c.slips.size(); ++k) w.slips[k] = at(c.slips[k]);
        w.run();
        EXPECT_EQ(Walk::placed(w.lockupDot), c.lockupDots) << c.name;
        EXPECT_EQ(Walk::placed(w.slipDot), c.slipDots) << c.name;
    }
    Walk w;
    w.lockups[0] = at(300);
    w.run();
    EXPECT_DOUBLE_EQ(w.lockupDot[0].x, 300.0) << "the first point that reaches the event";
}

TEST(EventDots, TheFiftiethEntryIsPlacedOnceAndAZeroLengthPlacesNothing) {
    Walk w;
    w.length = 10000.0;  // shares still i / 10: events at 100 m are at 1 %
    for (int k = 0; k < analysis::kEventSlots; ++k) w.lockups[k] = at(300.0 + 300.0 * k);
    w.points = 10000;
    DotWalk walk;
    for (int i = 1; i < w.points; ++i)
        walk.step({double(i), 1.0}, i / 10.0, w.length, w.lockups, w.slips, w.lockupDot, w.slipDot);
    EXPECT_EQ(Walk::placed(w.lockupDot), analysis::kEventSlots);
    EXPECT_DOUBLE_EQ(w.lockupDot[49].x, 30.0 * 50) << "not moved on by later points";

    Walk none;
    none.lockups[0] = at(300);
    none.length = 0.0;
    none.run();
    EXPECT_EQ(Walk::placed(none.lockupDot), 0);
}

TEST(SlipLayout, EveryPreviousViewGivesTheUpperHalfAndASquareMap) {
    const auto first = analysis::slipLayout(0, {0, 0, 1001, 601}, 0, 0);
    EXPECT_EQ(first.graph.width, 1001);
    EXPECT_EQ(first.graph.height, 300);
    EXPECT_EQ(first.slip.left, 1000 - 300);
    EXPECT_EQ(first.slip.top, 300);
    EXPECT_EQ(first.slip.width, 300);
    EXPECT_EQ(first.slip.height, 300);
    EXPECT_EQ(first.legend.width, 700);
    EXPECT_EQ(first.slides[2].left, 50);
    EXPECT_EQ(first.slides[2].top, 300 + 180);

    const auto fromTorque = analysis::slipLayout(4, {10, 40, 1000, 300}, 0, 0);
    EXPECT_EQ(fromTorque.graph.height, 300);
    EXPECT_EQ(fromTorque.slip.left, 10 + 1000 - 300);
    EXPECT_EQ(fromTorque.slides[0].top, 40 + 300 + 60);
    const auto fromGps = analysis::slipLayout(6, {510, 40, 500, 600}, 0, 10);
    EXPECT_EQ(fromGps.graph.left, 10);
    EXPECT_EQ(fromGps.graph.width, 1000);
    EXPECT_EQ(fromGps.graph.height, 300);
}

class SlipView : public AnalysisTest {
  protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        openRun(5, 2);
        circuit::mapState.cmapPanel = platform::loadPanel(panel(), ui::CMAP);
    }
    void TearDown() override {
        circuit::mapState.circuitLoaded = 0;
        core::settings.outdoorColours = 0;
        core::compare.compareStage = 0;
        AnalysisTest::TearDown();
    }
    // The distance of the lap in view as the graph shows it.
    static double lapDistance() {
        const auto& g = graph::graphState;
        const int n = graph::lapLength(g.curLap);
        return n < 1 ? 0.0 : g.xAxisDistance == 0 ? g.chanVal[0][n - 1] : g.lapX[n - 1];
    }
    // A straight circuit `length` long in 100 steps, loaded as the run's own, as its file stores it.
    static void storeStraightCircuit(double length) {
        auto& m = circuit::mapState;
        m.mapX.fill(0.0);
        m.mapY.fill(0.0);
        const int points = 101;
        m.circuitMap[0] = {double(points), length, 0.0, 0.0, 0.0};
        for (int i = 0; i < points; ++i) m.circuitMap[i + 2] = {i * length / 100, 0.0, 0.0, 0.0, 0.0};
        m.circuitLength = length;
        m.circuitLoaded = 1;
    }
    static std::size_t eventDots() { return plotsOf(PANEL_SLIP, PlotKind::Marker).size(); }
};

TEST_F(SlipView, OpensBelowTheHalvedGraphAndEachSlideStepIsSaved) {
    setRect(PANEL_GRAPH, {10, 40, 1001, 601});
    user.click(panel(), PANEL_BRKSLIP);
    EXPECT_EQ(analysis::viewState.analysisMode, analysis::kSlipView);
    EXPECT_EQ(rectOf(PANEL_GRAPH).height, 300);
    EXPECT_EQ(rectOf(PANEL_SLIP).width, 300);
    EXPECT_EQ(rectOf(PANEL_SLIP).left, 10 + 1000 - 300);
    for (int c : {PANEL_SLIP, PANEL_LEG, PANEL_BRK, PANEL_ACC, PANEL_ALAT}) EXPECT_TRUE(visible(c)) << c;
    EXPECT_FALSE(visible(PANEL_BRKSLIP));
    const auto texts = plotsOf(PANEL_LEG, PlotKind::Text);
    const auto marks = plotsOf(PANEL_LEG, PlotKind::Oval);
    ASSERT_EQ(texts.size(), 4u);
    ASSERT_EQ(marks.size(), 4u);
    for (int row = 0; row < 4; ++row) {  // each text at the height of its oval's lower edge
        EXPECT_EQ(texts[row]->ys()[0], 78.0 - 20 * row) << texts[row]->text;
        EXPECT_EQ(marks[row]->ys()[0], 78.0 - 20 * row) << texts[row]->text;
    }
    testsupport::saveScreenshot(panel(), "analysis_slip");

    user.enterNumber(panel(), PANEL_BRK, -15.0);
    EXPECT_DOUBLE_EQ(viewSettings.brakeThreshold, -15.0);
    EXPECT_DOUBLE_EQ(viewSettings.brakeThreshold2, -22.0);
    EXPECT_NE(hxyFile().find("-15.0 -22.0"), std::string::npos) << hxyFile();
    user.enterNumber(panel(), PANEL_ACC, 10.0);
    EXPECT_DOUBLE_EQ(viewSettings.accelThreshold2, 20.0);
    EXPECT_NE(hxyFile().find("10.0 20.0"), std::string::npos) << hxyFile();

    // Opening again does not pile a second legend on the first.
    user.click(panel(), PANEL_Histo);
    user.click(panel(), PANEL_BRKSLIP);
    EXPECT_EQ(plotsOf(PANEL_LEG, PlotKind::Text).size(), 4u);
}

TEST_F(SlipView, EventsGetDotsOnTheStoredCircuit) {
    const double distance = lapDistance();
    ASSERT_GT(distance, 0);
    storeStraightCircuit(distance);

    analysis::events.lockupEvents = {};
    analysis::events.slipEvents = {};
    analysis::events.lockupEvents[0] = {1.0, 0.5 * distance, 0.0};
    analysis::events.slipEvents[0] = {2.0, 0.8 * distance, 1.0};
    analysis::drawEventMap(0, 0.0);
    EXPECT_NEAR(analysis::slipView.lockupDot[0].x, 0.5 * distance, 1e-6);
    EXPECT_NEAR(analysis::slipView.slipDot[0].x, 0.8 * distance, 1e-6);
    int blue = 0, cyan = 0;
    for (const Plot* p : plotsOf(PANEL_SLIP, PlotKind::Marker)) {
        blue += p->fillColour == 0x0000FF;
        cyan += p->fillColour == 0x00FFFF;
    }
    EXPECT_EQ(blue, 1);
    EXPECT_EQ(cyan, 1) << "lateral 1.0: a snap slip";

    // A circuit without a length: the road is drawn, no event is placed on it.
    circuit::mapState.circuitLength = 0.0;
    analysis::drawEventMap(0, 0.0);
    EXPECT_EQ(eventDots(), 0u);
    EXPECT_GT(model(PANEL_SLIP).dotCount(), 0);
    EXPECT_EQ(analysis::slipView.lockupDot[0].x, 0.0);
}

TEST_F(SlipView, FinishAndSplitBarsFollowTheLapAndTheCompareStage) {
    struct Case {
        const char* name;
        int lap, stage;
        std::size_t bars;
    } cases[] = {
        {"a timed lap: finish and three splits", 2, 0, 4},
        {"a timed lap beside a compared one", 2, 2, 4},
        {"the in lap: the finish only", 5, 0, 1},
        {"a reference lap waiting: none", 2, 1, 0},
    };
    for (const Case& c : cases) {
        auto& g = graph::graphState;
        g.curLap = c.lap;
        graph::plotLapTraces(0);
        g.splitFraction = {25.0, 50.0, 75.0};
        core::compare.compareStage = c.stage;
        ASSERT_GT(lapDistance(), 0) << c.name;
        storeStraightCircuit(lapDistance());
        analysis::drawEventMap(0, 0.0);
        for (int k = 0; k < 3; ++k) EXPECT_GT(circuit::mapState.sectorPoint[k], 0) << c.name << k;
        EXPECT_EQ(plotsOf(PANEL_SLIP, PlotKind::Polygon).size(), c.bars) << c.name;
    }
}

TEST_F(SlipView, OutdoorColoursLightenTheGraphsAndDarkenTheTexts) {
    using platform::makeColor;
    struct Case {
        int outdoor;
        int background, text, snapLockup, cursor;
    } cases[] = {
        {0, 0x000000, 0xFFFFFF, makeColor(255, 255, 0), makeColor(35, 35, 35)},
        {1, makeColor(224, 224, 224), 0x000000, makeColor(191, 191, 0), makeColor(51, 102, 255)},
    };
    for (const Case& c : cases) {
        core::settings.outdoorColours = c.outdoor;
        analysis::viewState.analysisMode = analysis::kNoView;
        user.click(panel(), PANEL_BRKSLIP);
        for (int control : {PANEL_SLIP, PANEL_LEG}) {
            int bg = -1;
            platform::getGraphAttr(panel(), control, platform::GraphAttr::PlotBgColour, bg);
            EXPECT_EQ(bg, c.background) << c.outdoor << " " << control;
        }
        for (const Plot* t : plotsOf(PANEL_LEG, PlotKind::Text)) EXPECT_EQ(t->colour, c.text) << c.outdoor;
        for (int slide : {PANEL_BRK, PANEL_ACC, PANEL_ALAT})
            EXPECT_EQ(attr(slide, CtrlAttr::LabelColour), c.text) << c.outdoor << " " << slide;
        const auto legendOvals = plotsOf(PANEL_LEG, PlotKind::Oval);
        ASSERT_EQ(legendOvals.size(), 4u);
        EXPECT_EQ(legendOvals[1]->fillColour, c.snapLockup) << c.outdoor;
        int cursor = -1;
        platform::getCursorAttr(panel(), PANEL_SLIP, 1, platform::CursorAttr::Colour, cursor);
        EXPECT_EQ(cursor, c.cursor) << c.outdoor;
    }
}

// A lap step with the view open finds the new lap's events: the tables, the marks on the lap graph and
// the dots on the circuit are those a detection of that lap gives.
TEST_F(SlipView, ALapStepShowsTheNewLapsEvents) {
    const Stretch plain{}, slip{true, false}, lockup{false, true}, both{true, true};
    openRunWith(eventRun(10, {{both, lockup}, {slip, plain, slip}}), 2);
    circuit::mapState.cmapPanel = platform::loadPanel(panel(), ui::CMAP);
    storeStraightCircuit(lapDistance());
    user.click(panel(), PANEL_BRKSLIP);
    const auto& e = analysis::events;
    ASSERT_EQ(std::pair(eventCount(e.lockupEvents), eventCount(e.slipEvents)), std::pair(2, 1));

    user.commit(panel(), PANEL_LAPPLUS);
    ASSERT_EQ(graph::graphState.curLap, 3);
    const analysis::EventTable lockups = e.lockupEvents, slips = e.slipEvents;
    const DotTable lockupDots = analysis::slipView.lockupDot, slipDots = analysis::slipView.slipDot;
    EXPECT_EQ(std::pair(eventCount(lockups), eventCount(slips)), std::pair(0, 2));
    const auto marks = analysis::eventMarks(lockups, slips, graph::graphState.lapX[graph::lapLength(3) - 1], 0.0,
                                            false);
    std::size_t drawn = 0;
    for (const Plot* p : plotsOf(PANEL_GRAPH, PlotKind::Rectangle))
        drawn += std::any_of(marks.begin(), marks.end(), [&](const analysis::EventMark& m) {
            return p->colour == m.colour && p->xs()[0] == m.x1;
        });
    EXPECT_EQ(drawn, marks.size()) << "the marks of the new lap on the lap graph";
    EXPECT_FALSE(marks.empty());

    const analysis::Thresholds t = viewSettings.thresholds();
    analysis::detectBrakeAccelZones(t.brake, t.brake2, t.accel, t.accel2, t.latAcc);
    analysis::drawEventMap(0, 0.0);
    auto same = [](const analysis::EventTable& a, const analysis::EventTable& b) {
        return std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
            return x.x == y.x && x.distance == y.distance && x.lateral == y.lateral;
        });
    };
    auto sameDots = [](const DotTable& a, const DotTable& b) {
        return std::equal(a.begin(), a.end(), b.begin(),
                          [](const MapPoint& x, const MapPoint& y) { return x.x == y.x && x.y == y.y; });
    };
    EXPECT_TRUE(same(lockups, e.lockupEvents));
    EXPECT_TRUE(same(slips, e.slipEvents));
    EXPECT_TRUE(sameDots(lockupDots, analysis::slipView.lockupDot));
    EXPECT_TRUE(sameDots(slipDots, analysis::slipView.slipDot));
    EXPECT_EQ(Walk::placed(slipDots), 2);
}

// A square track stays square on the view's square graph (a metre as many pixels across as up in its plot
// area), also after the video view shaped that graph.
TEST_F(SlipView, TheCircuitKeepsItsShapeAfterTheVideoView) {
    auto& m = circuit::mapState;
    const std::vector<std::pair<double, double>> corners = {{0, 0}, {400, 0}, {400, 400}, {0, 400}, {0, 0}};
    int points = 0;
    for (std::size_t c = 0; c + 1 < corners.size(); ++c)
        for (int i = 0; i < 25; ++i, ++points) {
            const auto [x0, y0] = corners[c];
            const auto [x1, y1] = corners[c + 1];
            m.circuitMap[points + 2] = {x0 + (x1 - x0) * i / 25, y0 + (y1 - y0) * i / 25, 0.0, 0.0, 0.0};
        }
    m.circuitMap[0] = {double(points), 400.0, 0.0, 400.0, 0.0};
    m.circuitLength = 1600.0;
    m.circuitLoaded = 1;
    for (bool afterVideo : {false, true}) {
        SCOPED_TRACE(afterVideo ? "after the video view" : "from no view");
        analysis::viewState.analysisMode = analysis::kNoView;
        setRect(PANEL_GRAPH, {10, 40, 1001, 601});
        if (afterVideo) user.click(panel(), PANEL_VIDEO);
        user.click(panel(), PANEL_BRKSLIP);
        const analysis::Rect slip = rectOf(PANEL_SLIP);
        EXPECT_EQ(slip.width, slip.height);
        const auto t =
            static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(panel(), PANEL_SLIP))
                ->transform();
        EXPECT_NEAR(t.xScale() / t.yScale(), 1.0, 1.0 / std::min(t.width, t.height))
            << t.xScale() << " pixels a metre across, " << t.yScale() << " up";
        if (afterVideo) testsupport::saveScreenshot(panel(), "slip_after_video");
        user.click(panel(), PANEL_PLOT);
    }
}

// On a real circuit the sector captions stand beside the track, which shows all round them: a caption box
// set on the track hid a few hundred metres of it.
TEST_F(SlipView, SectorCaptionsLeaveTheTrackInSight) {
    const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath("circuits/monza.geojson"));
    auto& m = circuit::mapState;
    constexpr int kPoints = 2000;
    trackgeometry::storeCentreLine(m.circuitMap, line, kPoints, 0, 0, 600, 1300);
    m.circuitLength = line.length;
    m.circuitLoaded = 1;
    user.click(panel(), PANEL_BRKSLIP);
    ASSERT_EQ(analysis::viewState.analysisMode, analysis::kSlipView);
    ASSERT_GE(graphWidget(PANEL_SLIP).captionBoxes().size(), 3u);
    const auto around = trackgeometry::trackUnderCaptions(graphWidget(PANEL_SLIP), m.mapX.data(), m.mapY.data(), kPoints);
    ASSERT_GE(around.size(), 3u);
    // The road's grey, its kerbs white beside plain stretches and red beside the sector.
    const int seen = testsupport::paintedAround(panel(), PANEL_SLIP, {0xA2A2A2, 0xFFFFFF, 0xFF0000}, around);
    EXPECT_GE(seen, 0.9 * around.size()) << seen << " of " << around.size();
    testsupport::saveScreenshot(panel(), "slip_sector_captions");
}

}  // namespace
}  // namespace analysistest

namespace browsertest {
namespace {

// A run loaded through the data browser with its circuit file.
class SlipViewOnALoadedRun : public ViewsOnALoadedRun {
  protected:
    // The stored run opened from the browser with its circuit, and the slip view opened with its button.
    void openSlipViewOnTheRun() {
        openRun();
        user.click(graphPanel(), PANEL_BRKSLIP);
        ASSERT_EQ(analysis::viewState.analysisMode, analysis::kSlipView);
    }
    // The graph panel printed with its print button to the file `name`.pdf, read back at 150 dpi.
    testsupport::PdfPicture printedPage(const std::string& name) {
        const std::string pdf = testsupport::scratchPath(name + ".pdf");
        std::remove(pdf.c_str());
        popups.expectPrint(pdf);
        user.click(graph::graphState.graphPanel, PANEL_PRINTGRAPH);
        return testsupport::pdfPicture(pdf, 150);
    }
    static int redKerbs() {
        auto* w = static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(graph::graphState.graphPanel, PANEL_SLIP));
        int red = 0;
        w->model().forEachDot([&](const platform::detail::Dot& d) { red += d.colour == 0xFF0000; });
        return red;
    }
};

// Leaving Circuit Mapping reads the run's circuit file again; the slip view's circuit then shows it, with
// the last detection's events.
TEST_F(SlipViewOnALoadedRun, LeavingCircuitMappingRedrawsTheCircuit) {
    const analysistest::Stretch both{true, true};
    storeRun(2014, "RING", "07-OCT", "DRIVER1", 1, analysistest::eventRun(10, {{both}}));
    analysistest::writeRingMap("RING", 356.0);
    ASSERT_NO_FATAL_FAILURE(openSlipViewOnTheRun());
    const int gp = graph::graphState.graphPanel;
    EXPECT_EQ(redKerbs(), 0);
    const auto lockupDots = analysis::slipView.lockupDot;
    ASSERT_TRUE(lockupDots[0].x != 0 || lockupDots[0].y != 0) << "the lockup on the circuit";

    user.click(gp, PANEL_CIRCUIT);
    const int mapping = circuit::panelState.circuitPanel;
    ASSERT_GT(mapping, 0);
    analysistest::writeRingMap("RING", 356.0, 20, 35);  // sectors saved meanwhile
    user.click(mapping, PANEL_8_EXIT_C_1);
    EXPECT_GT(redKerbs(), 0) << "the new sector's kerbs";
    EXPECT_EQ(analysis::slipView.lockupDot[0].x, lockupDots[0].x);
    EXPECT_EQ(analysis::slipView.lockupDot[0].y, lockupDots[0].y);
}

// The slip view lays its slides where the floating map stands: a circuit read again (leaving Circuit
// Mapping) or another run loaded while the view is open leaves the map aside until the view closes.
TEST_F(SlipViewOnALoadedRun, TheFloatingMapStaysAsideUntilTheViewCloses) {
    storeRun(2014, "RING", "07-OCT", "DRIVER1", 1, analysistest::eventRun(10, {{analysistest::Stretch{true, true}}}));
    storeRun(2014, "RING", "07-OCT", "DRIVER1", 2, analysistest::eventRun(10, {{analysistest::Stretch{true, true}}}));
    analysistest::writeRingMap("RING", 356.0);
    ASSERT_NO_FATAL_FAILURE(openSlipViewOnTheRun());
    const int gp = graph::graphState.graphPanel;
    const int map = circuit::mapState.cmapPanel;
    EXPECT_FALSE(panelShown(map));

    user.click(gp, PANEL_CIRCUIT);
    ASSERT_GT(circuit::panelState.circuitPanel, 0);
    user.click(circuit::panelState.circuitPanel, PANEL_8_EXIT_C_1);
    EXPECT_FALSE(panelShown(map)) << "after Circuit Mapping";

    user.click(gp, PANEL_CHDIR);
    chooseCell(1, 2);
    user.doubleClick(panel(), DATA_DRIVERS);
    ASSERT_TRUE(panelShown(gp));
    ASSERT_EQ(analysis::viewState.analysisMode, analysis::kSlipView);
    EXPECT_FALSE(panelShown(map)) << "after another run was loaded";

    user.click(gp, PANEL_PLOT);
    EXPECT_TRUE(panelShown(map)) << "back with the view closed";
}

bool sameEvents(const analysis::EventTable& a, const analysis::EventTable& b) {
    return std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
        return x.x == y.x && x.distance == y.distance && x.lateral == y.lateral;
    });
}

// The box of the patch of `colour` (each channel within 60) on the page nearest to (x, y), looked for up to
// `reach` pixels away; empty when there is none.
testsupport::PageBox printedBlob(const testsupport::PdfPicture& page, int colour, int x, int y, int reach) {
    auto near = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= page.width || py >= page.height) return false;
        const int c = page.at(px, py);
        for (int shift : {16, 8, 0})
            if (std::abs(((c >> shift) & 0xFF) - ((colour >> shift) & 0xFF)) > 60) return false;
        return true;
    };
    // A pixel inside the dot, not on a thin line of its colour through it (the map's cursor on paper): its
    // colour also two pixels away each way.
    const auto inside = [&](int px, int py) {
        return near(px, py) && near(px - 2, py) && near(px + 2, py) && near(px, py - 2) && near(px, py + 2);
    };
    int sx = -1, sy = -1;
    for (int r = 0; r <= reach && sx < 0; ++r)
        for (int py = y - r; py <= y + r && sx < 0; ++py)
            for (int px = x - r; px <= x + r; ++px)
                if ((std::abs(px - x) == r || std::abs(py - y) == r) && inside(px, py)) {
                    sx = px, sy = py;
                    break;
                }
    if (sx < 0) return {};
    std::vector<std::pair<int, int>> todo = {{sx, sy}};
    std::set<std::pair<int, int>> seen = {{sx, sy}};
    int left = sx, right = sx, top = sy, bottom = sy;
    while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        left = std::min(left, px), right = std::max(right, px), top = std::min(top, py), bottom = std::max(bottom, py);
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            if (inside(px + dx, py + dy) && seen.insert({px + dx, py + dy}).second) todo.push_back({px + dx, py + dy});
    }
    return {left - 2, top - 2, right - left + 5, bottom - top + 5};
}

// A lap of the real circuit driven at 10 Hz as a car does: within the grip of each corner, braking at 1.3 g
// and accelerating at 0.9 g at most, less as the power allows at speed, in the lowest gear that keeps the engine under 12000 rpm; out and in
// laps of 3 s at the start line's speed. Ay is logged on the lateral channel.
testsupport::RunOptions drivenRun(const trackgeometry::CentreLine& line) {
    constexpr int kRate = 10;
    constexpr double kBrake = 1.3 * trackgeometry::kG, kAccel = 0.9 * trackgeometry::kG;
    constexpr double kPower = 150;  // W/kg
    // The speed the corners allow, on a fine grid of distance, then the braking and acceleration limits.
    const trackgeometry::DrivenLap fine = trackgeometry::driveLap(line, 200, 250);
    const std::size_t m = fine.distance.size();
    std::vector<double> v(m), curvature(m);
    for (std::size_t k = 0; k < m; ++k) {
        v[k] = fine.speed[k] / 3.6;
        curvature[k] = fine.ay[k] * trackgeometry::kG / (v[k] * v[k]);
    }
    for (std::size_t k = 1; k < m; ++k) {
        const double accel = std::min(kAccel, kPower / v[k - 1]);  // the engine's power limits it at speed
        v[k] = std::min(v[k], std::sqrt(v[k - 1] * v[k - 1] + 2 * accel * (fine.distance[k] - fine.distance[k - 1])));
    }
    for (std::size_t k = m - 1; k-- > 0;)
        v[k] = std::min(v[k], std::sqrt(v[k + 1] * v[k + 1] + 2 * kBrake * (fine.distance[k + 1] - fine.distance[k])));
    const auto word = trackgeometry::gearedSpeedWord;
    testsupport::RunOptions o;
    o.ayZero = 2048;
    o.entrySamples = {3 * kRate, 0, 3 * kRate};
    o.rpmSpeed.assign(3 * kRate, word(v[0] * 3.6));
    auto& ay = o.channels[10];
    ay.assign(3 * kRate, 2048);
    std::size_t k = 0;
    for (double s = 0; s < line.length; ++o.entrySamples[1]) {
        while (k + 1 < m && fine.distance[k + 1] <= s) ++k;
        o.rpmSpeed.push_back(word(v[k] * 3.6));
        ay.push_back(static_cast<std::uint16_t>(std::lround(2048 + curvature[k] * v[k] * v[k] / trackgeometry::kG * 470 / 12.94)));
        s += v[k] / kRate;
    }
    o.rpmSpeed.insert(o.rpmSpeed.end(), 3 * kRate, o.rpmSpeed.back());
    ay.insert(ay.end(), 3 * kRate, 2048);
    return o;
}

// The circuit's centre line in 2000 points stored as the circuit `name`, its header's extents and length
// filled as a saved map holds them; the map's origin lies outside the circuit. Each point of `captionAt`
// is the middle of a marked stretch of 80 points, where its sector caption stands.
void storeCircuit(const std::string& name, const trackgeometry::CentreLine& line,
                  const std::vector<int>& captionAt = {}) {
    auto& m = circuit::mapState;
    m.circuitMap = {};
    trackgeometry::storeCentreLine(m.circuitMap, line, 2000, 4000, 3000);  // off the origin, where the map's cursor waits
    // Record j carries the mark of the segment that ends at point j.
    for (int at : captionAt)
        for (int j = at - 40; j < at + 40; ++j) m.circuitMap[j][2] = 1;
    platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
    ASSERT_EQ(circuit::writeCircuitImage("c:\\MORVEX\\QUORVIST\\Circuit\\" + name + ".map"), 0);
    m = {};
}

// On a first start (no settings file) the view opens at the default levels, with the events those levels
// find; on a real circuit of several kilometres every event's dot is seen, on the screen at either size
// and on paper.
TEST_F(SlipViewOnALoadedRun, AFirstStartOnARealCircuitShowsTheDefaultEventsInDotsThatCanBeSeen) {
    const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath("circuits/monza.geojson"));
    ASSERT_GT(line.length, 5000);
    storeRun(2014, "MONZA", "07-OCT", "DRIVER1", 1, drivenRun(line));
    storeCircuit("MONZA", line);
    platform::deleteFile(analysis::hxyPath());
    for (const auto& [w, h] : {std::pair{1366, 768}, {1920, 1080}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        platform::testing::setScreenArea(w, h);
        ASSERT_NO_FATAL_FAILURE(openSlipViewOnTheRun());
        const int gp = graph::graphState.graphPanel;
        double brake = 1, accel = 1, lateral = 1;
        platform::getCtrlVal(gp, PANEL_BRK, brake);
        platform::getCtrlVal(gp, PANEL_ACC, accel);
        platform::getCtrlVal(gp, PANEL_ALAT, lateral);
        EXPECT_EQ(std::vector<double>({brake, accel, lateral}), std::vector<double>({-13, 12, 0}));
        // The events of the default levels, which zero levels would outnumber.
        const auto& e = analysis::events;
        const auto lockups = e.lockupEvents, slips = e.slipEvents;
        analysis::detectBrakeAccelZones(-13, -20, 12, 25, 0);
        EXPECT_TRUE(sameEvents(lockups, e.lockupEvents) && sameEvents(slips, e.slipEvents));
        const int events = analysistest::eventCount(lockups) + analysistest::eventCount(slips);
        analysis::detectBrakeAccelZones(0, 0, 0, 0, 0);
        EXPECT_GT(analysistest::eventCount(e.lockupEvents) + analysistest::eventCount(e.slipEvents), events);
        analysis::events.lockupEvents = lockups;
        analysis::events.slipEvents = slips;

        // Each dot as painted: its fill at least 8 pixels each way around its place on the map.
        auto& map = *static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(gp, PANEL_SLIP));
        const platform::detail::Transform t = map.transform();
        struct Dot {
            double x, y;  // pixels of the map
            int fill;
            platform::Rect painted;
            testsupport::PageBox printed;
        };
        std::vector<Dot> dots;
        for (const auto& p : map.model().plots())
            if (p.kind == platform::detail::PlotKind::Marker) dots.push_back({t.px(p.xs()[0]), t.py(p.ys()[0]), p.fillColour, {}, {}});
        ASSERT_GE(dots.size(), 3u);
        for (Dot& dot : dots) {
            const int cx = static_cast<int>(std::lround(dot.x)), cy = static_cast<int>(std::lround(dot.y));
            dot.painted = testsupport::paintedBounds(gp, PANEL_SLIP, dot.fill, {cx - 8, cy - 8, 17, 17});
            EXPECT_GE(dot.painted.width, 8) << std::hex << dot.fill;
            EXPECT_GE(dot.painted.height, 8) << std::hex << dot.fill;
        }
        testsupport::saveScreenshot(gp, "slip_real_circuit_" + size);

        // On paper each dot in its paper colour, as large against the map as on the screen: its size scales
        // as the distances between the dots do.
        const auto page = printedPage("slip_real_circuit_" + size);
        ASSERT_GT(page.width, 0);
        for (Dot& dot : dots) {
            const int paper = dot.fill == 0xFFFF00 ? platform::makeColor(191, 191, 0) : dot.fill;
            const auto at = testsupport::pagePoint(page, gp, PANEL_SLIP, dot.x / map.width(), dot.y / map.height());
            dot.printed = printedBlob(page, paper, at.x, at.y, static_cast<int>(30 * at.scale));
            ASSERT_GT(dot.printed.width, 0) << std::hex << paper;
        }
        auto centre = [](const testsupport::PageBox& b) { return QPointF(b.left + b.width / 2.0, b.top + b.height / 2.0); };
        const Dot* far = &dots[1];
        for (const Dot& dot : dots)
            if (std::hypot(dot.x - dots[0].x, dot.y - dots[0].y) > std::hypot(far->x - dots[0].x, far->y - dots[0].y)) far = &dot;
        const double scale = QLineF(centre(dots[0].printed), centre(far->printed)).length() /
                             std::hypot(far->x - dots[0].x, far->y - dots[0].y);
        // The page's picture softens the dots' edges by a pixel or two.
        for (const Dot& dot : dots)
            for (auto [printed, painted] : {std::pair{dot.printed.width, dot.painted.width}, {dot.printed.height, dot.painted.height}}) {
                EXPECT_GE(printed, 0.7 * painted * scale) << std::hex << dot.fill << " at scale " << scale;
                EXPECT_LE(printed, 1.3 * painted * scale + 2) << std::hex << dot.fill << " at scale " << scale;
            }
        user.click(gp, PANEL_EXITDATA);
    }
    platform::testing::setScreenArea(0, 0);
}

// The pixels of `colour` that the graph shows inside `within`.
int paintedCount(platform::detail::GraphWidget& graph, int colour, QRect within) {
    const QImage image = graph.grab().toImage();
    int n = 0;
    within = within.intersected(image.rect());
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            n += static_cast<int>(image.pixel(x, y) & 0xFFFFFF) == colour;
    return n;
}

// How far the track turns at point p of the map, in degrees, over `reach` points each way.
double turnAt(int p, int reach) {
    const auto& x = circuit::mapState.mapX;
    const auto& y = circuit::mapState.mapY;
    const double a = std::atan2(y[p] - y[p - reach], x[p] - x[p - reach]);
    const double b = std::atan2(y[p + reach] - y[p], x[p + reach] - x[p]);
    return std::fabs(std::remainder(b - a, 2 * M_PI)) * 180 / M_PI;
}

// Sector captions whose stretches have their middles on the event dots before the corners and where the
// track turns just after such a dot; and the captions of sectors the user marked by double clicks in Circuit
// Mapping where they crowd (at the map's four outermost points, a corner between event dots and three marks
// close together). At either size each caption stands off the track and off the dots, every pixel of which
// the screen shows as it does with no caption at all, and names its own stretch.
TEST_F(SlipViewOnALoadedRun, SectorCaptionsLeaveTheDotsInSightAndNameTheirStretches) {
    const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath("circuits/monza.geojson"));
    storeRun(2014, "MONZA", "07-OCT", "DRIVER1", 1, drivenRun(line));
    storeCircuit("MONZA", line);
    platform::deleteFile(analysis::hxyPath());
    platform::testing::setScreenArea(1366, 768);
    ASSERT_NO_FATAL_FAILURE(openSlipViewOnTheRun());
    auto widget = [] {
        return static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(graph::graphState.graphPanel, PANEL_SLIP));
    };
    // The event dots the detection placed (braking before the corners), and near each the point within
    // 30 points (about 90 m) where the track turns most: the captions stand on every other dot and at the
    // turns beside the others.
    const int n = circuit::storedPointCount();
    const auto& m = circuit::mapState;
    std::vector<int> dots;
    for (const auto& p : widget()->model().plots()) {
        if (p.kind != platform::detail::PlotKind::Marker) continue;
        for (int i = 0; i < n; ++i)
            if (m.mapX[i] == p.xs()[0] && m.mapY[i] == p.ys()[0]) dots.push_back(i);
    }
    std::sort(dots.begin(), dots.end());
    std::vector<int> anchors;
    double sharpest = 0;
    for (int i : dots) {
        int turn = -1;
        for (int j = std::max(i - 30, 50); j <= std::min(i + 30, n - 50); ++j)
            if (turn < 0 || turnAt(j, 6) > turnAt(turn, 6)) turn = j;
        const int at = anchors.size() % 2 == 0 ? i : turn;
        if (turn < 0 || at < 50 || at > n - 50 || (!anchors.empty() && at <= anchors.back() + 80)) continue;
        anchors.push_back(at);
        if (at == turn) sharpest = std::max(sharpest, turnAt(turn, 6));
    }
    ASSERT_GE(anchors.size(), 3u);
    ASSERT_GT(sharpest, 30) << "a corner";
    // The user's marks: the corner one among the event dots, within 80 points (about 230 m) of one.
    const std::vector<int> clicks = trackgeometry::crowdedMarks(m.mapX.data(), m.mapY.data(), n, [&](int j) {
        return std::any_of(dots.begin(), dots.end(), [&](int d) { return std::abs(j - d) <= 80; });
    });
    ASSERT_EQ(clicks.size(), 8u);
    user.click(graph::graphState.graphPanel, PANEL_EXITDATA);

    for (bool byHand : {false, true}) {
        if (byHand)
            storeCircuit("MONZA", line);
        else
            storeCircuit("MONZA", line, anchors);
        for (const auto& [w, h] : {std::pair{1366, 768}, {1920, 1080}}) {
            const std::string name = std::string(byHand ? "by_hand_" : "at_dots_and_turns_") +
                                     std::to_string(w) + "x" + std::to_string(h);
            SCOPED_TRACE(name);
            platform::testing::setScreenArea(w, h);
            ASSERT_NO_FATAL_FAILURE(openSlipViewOnTheRun());
            const int gp = graph::graphState.graphPanel;
            if (byHand && w == 1366) {
                ASSERT_NO_FATAL_FAILURE(circuittest::markSectors(gp, popups, clicks));
            }
            auto& map = *widget();
            const auto& annotations = map.model().annotations();
            if (byHand) {
                EXPECT_EQ(annotations.size(), 9u);
            }
            for (int at : byHand ? std::vector<int>{} : anchors)
                EXPECT_TRUE(
                    std::any_of(annotations.begin(), annotations.end(),
                                [&](const auto& a) { return a.x == m.mapX[at] && a.y == m.mapY[at]; }))
                    << "a caption at point " << at;
            const platform::detail::Transform t = map.transform();
            const std::vector<QRectF> boxes = map.captionBoxes();
            ASSERT_EQ(boxes.size(), annotations.size());

            // Every dot as painted with the captions and without them.
            int markers = 0;
            for (const auto& p : map.model().plots()) {
                if (p.kind != platform::detail::PlotKind::Marker) continue;
                ++markers;
                const QRect box(static_cast<int>(std::lround(t.px(p.xs()[0]))) - p.pixels,
                                static_cast<int>(std::lround(t.py(p.ys()[0]))) - p.pixels, 2 * p.pixels + 1,
                                2 * p.pixels + 1);
                const int shown = paintedCount(map, p.fillColour, box);
                for (int id = 1; id <= static_cast<int>(annotations.size()); ++id)
                    platform::setAnnotationAttr(gp, PANEL_SLIP, id, platform::AnnotationAttr::Visible, 0);
                const int whole = paintedCount(map, p.fillColour, box);
                for (int id = 1; id <= static_cast<int>(annotations.size()); ++id)
                    platform::setAnnotationAttr(gp, PANEL_SLIP, id, platform::AnnotationAttr::Visible, 1);
                EXPECT_GT(whole, 20) << std::hex << p.fillColour;
                EXPECT_EQ(shown, whole)
                    << "dot " << std::hex << p.fillColour << std::dec << " at " << box.center().x() << ","
                    << box.center().y() << ": " << shown << " of its " << whole << " pixels seen";
            }
            EXPECT_GE(markers, 3);
            // No point of the track lies under a caption, and the track shows all round them.
            for (const QRectF& caption : boxes)
                for (int i = 0; i < n; ++i)
                    EXPECT_FALSE(caption.contains(t.px(m.mapX[i]), t.py(m.mapY[i])))
                        << "point " << i << " under a caption";
            // The road's grey, its kerbs, or the dot on it.
            const auto around = trackgeometry::trackUnderCaptions(map, m.mapX.data(), m.mapY.data(), n);
            const int seen = testsupport::paintedAround(
                gp, PANEL_SLIP, {0xA2A2A2, 0xFFFFFF, 0xFF0000, 0x0000FF, 0xFFFF00, 0x00FFFF}, around);
            EXPECT_GE(seen, 0.9 * around.size()) << seen << " of " << around.size();
            trackgeometry::expectCaptionsWhole(map);
            testsupport::expectCaptionsNameTheirMarks(map);
            testsupport::saveScreenshot(gp, "slip_captions_" + name);

            // On paper, where the map is drawn again in its paper colours, each dot whole as well.
            const auto page = printedPage("slip_captions_" + name);
            ASSERT_GT(page.width, 0);
            for (const auto& p : map.model().plots()) {
                if (p.kind != platform::detail::PlotKind::Marker) continue;
                const int paper = p.fillColour == 0xFFFF00 ? platform::makeColor(191, 191, 0) : p.fillColour;
                const auto on = testsupport::pagePoint(page, gp, PANEL_SLIP, t.px(p.xs()[0]) / map.width(),
                                                       t.py(p.ys()[0]) / map.height());
                const testsupport::PageBox printed =
                    printedBlob(page, paper, on.x, on.y, static_cast<int>(30 * on.scale));
                EXPECT_GE(printed.width, 0.7 * p.pixels * on.scale) << std::hex << paper;
                EXPECT_GE(printed.height, 0.7 * p.pixels * on.scale) << std::hex << paper;
            }
            user.click(gp, PANEL_EXITDATA);
        }
    }
    platform::testing::setScreenArea(0, 0);
}

// `count` short sectors spread over the lap of the circuit `name`: the k-th from 2 % + k p to 2 % + (k + 5 / 12) p
// of the lap, p = 96 % / count.
void storeSpreadSectors(const std::string& name, const trackgeometry::CentreLine& line, int count) {
    auto& m = circuit::mapState;
    m.circuitMap = {};
    trackgeometry::storeCentreLine(m.circuitMap, line, 2000, 4000, 3000);
    const double p = 0.96 / count;
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < 2000; ++i)
            if (const double at = i / 2000.0; at >= 0.02 + p * k && at <= 0.02 + p * (k + 5.0 / 12))
                m.circuitMap[i + 2][2] = 1;
    platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
    ASSERT_EQ(circuit::writeCircuitImage("c:\\MORVEX\\QUORVIST\\Circuit\\" + name + ".map"), 0);
    m = {};
}

bool lineMeets(const QLineF& l, const QRectF& box) {
    if (l.isNull()) return false;
    if (box.contains(l.p1()) || box.contains(l.p2())) return true;
    const QPointF c[4] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
    for (int e = 0; e < 4; ++e)
        if (l.intersects(QLineF(c[e], c[(e + 1) % 4]), nullptr) == QLineF::BoundedIntersection) return true;
    return false;
}

// Stepping through the laps with the lap buttons, from the lap the view opens on to the last timed lap and
// back, over laps whose event dots are all the same and over laps each 1 % slower than the one before (dots
// elsewhere from lap to lap). A sector caption shown stays shown, where it is, unless a dot of the new lap
// lies under its box, or lies under its line where no dot of the lap before lay: a dot moved by a pixel or
// so where it already was is no cause, nor is a caption moved for another. A caption left out comes in only
// where it moves no shown caption. Every caption shown stays whole inside the map, over no dot and no other
// caption.
TEST_F(SlipViewOnALoadedRun, ALapStepMovesOnlyTheCaptionsTheNewDotsMove) {
    const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath("circuits/monza.geojson"));
    struct Case {
        const char* name;
        double slower;  // each lap than the one before: 0.01 for 1 %
        int sectors, width, height;
        long leastShown;
    };
    const Case cases[] = {
        {"equal laps, 30 sectors at 1366 x 768", 0.0, 30, 1366, 768, 36},
        {"slowing laps, 18 sectors at 1920 x 1080", 0.01, 18, 1920, 1080, 36},
        {"slowing laps, 30 sectors at 1366 x 768", 0.01, 30, 1366, 768, 36},
    };
    const auto widget = [] {
        return static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(graph::graphState.graphPanel, PANEL_SLIP));
    };
    // The event dots, at their centres in pixels, and each as a square of pixels round it with the room a
    // caption keeps from it (a pixel, and the dot's edge rounded out to whole pixels).
    struct Dot {
        QPointF at;
        QRectF reach;
    };
    const auto dotsOf = [](const platform::detail::GraphWidget& map) {
        const platform::detail::Transform t = map.transform();
        std::vector<Dot> dots;
        for (const auto& p : map.model().plots())
            if (p.kind == platform::detail::PlotKind::Marker) {
                const QPointF at(t.px(p.xs()[0]), t.py(p.ys()[0]));
                const double r = p.pixels / 2.0 + 3;
                dots.push_back({at, QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r)});
            }
        return dots;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeRun(2014, "MONZA", "07-OCT", "DRIVER1", 1, slowingRun(line, 10, 5, c.slower));
        ASSERT_NO_FATAL_FAILURE(storeSpreadSectors("MONZA", line, c.sectors));
        platform::deleteFile(analysis::hxyPath());
        platform::testing::setScreenArea(c.width, c.height);
        ASSERT_NO_FATAL_FAILURE(openSlipViewOnTheRun());
        const int gp = graph::graphState.graphPanel;
        const auto& map = *widget();
        std::vector<testsupport::CaptionShown> before = testsupport::captionsPlaced(map);
        std::vector<Dot> dotsBefore = dotsOf(map);
        ASSERT_EQ(before.size(), static_cast<std::size_t>(2 * c.sectors + 1)) << "a caption for each stretch";
        const auto shownOf = [](const std::vector<testsupport::CaptionShown>& all) {
            return std::count_if(all.begin(), all.end(), [](const auto& x) { return !x.box.isNull(); });
        };
        // On a map this crowded the placement may leave a caption out where every place of its own would
        // hide another's mark.
        EXPECT_GE(shownOf(before), c.leastShown);
        const int last = core::run1.lapCount - 1;
        int changedDots = 0, sameSteps = 0, stayed = 0;
        bool forward = true;
        for (;;) {
            const int from = graph::graphState.curLap;
            if (from >= last) forward = false;
            if (!forward && from <= 2) break;
            user.click(gp, forward ? PANEL_LAPPLUS : PANEL_LAPMIN);
            ASSERT_EQ(graph::graphState.curLap, forward ? from + 1 : from - 1);
            SCOPED_TRACE("lap " + std::to_string(from) + " to " + std::to_string(graph::graphState.curLap));
            const std::vector<Dot> dotsNow = dotsOf(map);
            const auto wasThere = [&](const Dot& d) {
                return std::any_of(dotsBefore.begin(), dotsBefore.end(),
                                   [&](const Dot& b) { return std::hypot(b.at.x() - d.at.x(), b.at.y() - d.at.y()) <= 1.5; });
            };
            const int newDots = static_cast<int>(std::count_if(dotsNow.begin(), dotsNow.end(), [&](const Dot& d) { return !wasThere(d); }));
            const bool sameDots = newDots == 0 && dotsNow.size() == dotsBefore.size();
            changedDots += newDots;
            sameSteps += sameDots;
            const std::vector<testsupport::CaptionShown> now = testsupport::captionsPlaced(map);
            ASSERT_EQ(now.size(), before.size());
            for (std::size_t k = 0; k < now.size(); ++k) {
                if (sameDots) {
                    EXPECT_EQ(now[k].box, before[k].box) << now[k].text << " changed over the same dots";
                }
                if (before[k].box.isNull()) continue;
                const bool cause = std::any_of(dotsNow.begin(), dotsNow.end(), [&](const Dot& d) {
                    return d.reach.intersects(before[k].box) || (!wasThere(d) && lineMeets(before[k].leader, d.reach));
                });
                if (now[k].box == before[k].box) {
                    ++stayed;
                    continue;
                }
                EXPECT_TRUE(cause) << now[k].text << (now[k].box.isNull() ? " left out" : " moved")
                                   << " with no new dot under it or its line";
            }
            testsupport::expectCaptionsNameTheirMarks(map, testsupport::CaptionRules::CoverNothing, false);
            before = now;
            dotsBefore = dotsNow;
        }
        if (c.slower > 0) {
            EXPECT_GT(changedDots, 0) << "the laps' dots differ";
        } else {
            EXPECT_GE(sameSteps, 4) << "the timed laps' dots are the same";
        }
        EXPECT_GT(stayed, 0);
        testsupport::saveScreenshot(gp, std::string("slip_lap_steps_") + (c.slower > 0 ? "slowing_" : "equal_") +
                                            std::to_string(c.width) + "x" + std::to_string(c.height));
        user.click(gp, PANEL_EXITDATA);
    }
}

}  // namespace
}  // namespace browsertest
