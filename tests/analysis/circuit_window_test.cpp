// The circuit coloured by a channel: the track's drawing pieces, the colour ramp and its tables, the gears
// found from the engine-to-road speed ratio, and the window opened on a run.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "analysis/channel_map.h"
#include "analysis/circuit_window.h"
#include "analysis/gear_detection.h"
#include "analysis/track_drawing.h"
#include "circuit/channel_map_view.h"
#include "circuit/circuit_map.h"
#include "circuit/track_geometry.h"
#include "circuit/map_compute.h"
#include "circuit/track_view.h"
#include "core/data_browser.h"
#include "laps/same_run_compare.h"
#include "support/screenshot.h"
#include "ui/panels/circuit_map.h"

namespace analysistest {
namespace {

using analysis::kNoRatio;
using platform::detail::Dot;

class CircuitWindow : public AnalysisTest {
  protected:
    std::vector<Dot> dots() {
        std::vector<Dot> out;
        model(PANEL_CRC).forEachDot([&](const Dot& d) { out.push_back(d); });
        return out;
    }
    // A loaded circuit of the given points, its header's extents filled.
    static void loadMap(const std::vector<std::pair<double, double>>& points, double length) {
        auto& m = circuit::mapState;
        m.circuitMap[0][0] = static_cast<double>(points.size());
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (std::size_t i = 0; i < points.size(); ++i) {
            m.mapX[i] = points[i].first;
            m.mapY[i] = points[i].second;
            x0 = std::min(x0, points[i].first), x1 = std::max(x1, points[i].first);
            y0 = std::min(y0, points[i].second), y1 = std::max(y1, points[i].second);
        }
        m.circuitMap[0][1] = x1, m.circuitMap[0][2] = x0, m.circuitMap[0][3] = y1, m.circuitMap[0][4] = y0;
        m.circuitLength = length;
        m.circuitLoaded = 1;
    }
};

TEST_F(CircuitWindow, SideDotsStandBesideTheSegment) {
    openRun(4, 2);
    struct Case {
        const char* what;
        double x2, y2, o1, o2;
        std::vector<std::pair<double, double>> centres;
    };
    for (const Case& c : {Case{"going +x, right", 20, 10, 3, -1, {{10, 7}}},
                          Case{"left and right", 20, 10, -3, 3, {{10, 13}, {10, 7}}},
                          Case{"on the point only", 20, 10, 0, 0, {{10, 10}}},
                          Case{"going +y", 10, 30, -3, 3, {{7, 10}, {13, 10}}},
                          Case{"no length", 10, 10, -3, 3, {{10, 13}, {10, 7}}}}) {
        SCOPED_TRACE(c.what);
        platform::deleteGraphPlot(panel(), PANEL_CRC, -1);
        analysis::plotSideDots(panel(), PANEL_CRC, 10, 10, c.x2, c.y2, c.o1, c.o2, 2, 0xFF0000, 0x00FF00);
        const auto d = dots();
        ASSERT_EQ(d.size(), c.centres.size());
        for (std::size_t i = 0; i < d.size(); ++i) {
            EXPECT_NEAR(d[i].cx, c.centres[i].first, 1e-12);
            EXPECT_NEAR(d[i].cy, c.centres[i].second, 1e-12);
            EXPECT_EQ(d[i].rx, 1.0f);
        }
    }
}

TEST_F(CircuitWindow, MarkerVerticesAndBarsAtTheMapsEnd) {
    openRun(4, 2);
    const int h = analysis::plotTrackMarker(panel(), PANEL_CRC, 0, 0, 10, 0, 4, 0, 0xFF0000);
    const auto polys = plotsOf(PANEL_CRC, PlotKind::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0]->handle, h);
    const double wantX[] = {0, 0, 10, 10}, wantY[] = {-2, 2, 2, -2};  // right of start, left, left of end, right
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(polys[0]->xs()[i], wantX[i], 1e-12) << i;
        EXPECT_NEAR(polys[0]->ys()[i], wantY[i], 1e-12) << i;
    }

    // Bars along the map: a start near the end stops at the last point; none when no point follows.
    loadMap({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}, 6);
    platform::deleteGraphPlot(panel(), PANEL_CRC, -1);
    EXPECT_GT(analysis::plotTrackBar(panel(), PANEL_CRC, 4, 14, 0, 0xFFFF00), 0);
    const auto bar = plotsOf(PANEL_CRC, PlotKind::Polygon);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0]->xs()[2], 6.0);
    EXPECT_EQ(analysis::plotTrackBar(panel(), PANEL_CRC, 6, 14, 0, 0xFFFF00), 0);
    EXPECT_EQ(analysis::plotTrackBar(panel(), PANEL_CRC, 9, 14, 0, 0xFFFF00), 0);
}

TEST_F(CircuitWindow, RoadOfSmallMaps) {
    openRun(4, 2);
    for (auto [points, want] : {std::pair{0, 0u}, {1, 0u}, {2, 1u}, {3, 2u + 2u}}) {
        SCOPED_TRACE(points);
        std::vector<std::pair<double, double>> map;
        for (int i = 0; i < points; ++i) map.push_back({10.0 * i, 0.0});
        circuit::mapState = {};
        if (points > 0) loadMap(map, 10);
        platform::deleteGraphPlot(panel(), PANEL_CRC, -1);
        analysis::drawTrackBase(panel(), PANEL_CRC, 10, 0xA2A2A2, 0);
        EXPECT_EQ(dots().size(), want);
    }
}

TEST(ColourRamp, ComponentsAlongTheRamp) {
    struct Case {
        double v;
        int rgb;
    };
    for (Case c : {Case{0, 0x1C1CFF}, {12.5, 0x1C8DFF}, {25, 0x1CFFFF}, {50, 0x1CFF1C}, {75, 0xFFFF1C},
                   {100, 0xFF1C1C}, {-5, 0x1C1CFF}, {140, 0xFF1C1C}, {NAN, 0x1C1CFF}})
        EXPECT_EQ(analysis::rampColour(c.v), c.rgb) << c.v;
}

TEST(ColourRamp, TableSlotsStayInsideAndUnreachedOnesFollowBelow) {
    std::array<int, analysis::kColourSlots> table;
    table.fill(0x123456);
    // Five samples over a lap of 100 m; one before the start, one past its end.
    const double x[] = {0, 50, 100, 100, 0}, p[] = {-3, 10, 120, 50, 100};
    analysis::fillColourTable(table, x, p, 5, 0, 100);
    EXPECT_EQ(table[0], 0x1C1CFF);   // the one before the start
    EXPECT_EQ(table[100], 0x1CFF1C);
    EXPECT_EQ(table[99], 0x1C1CFF);  // unreached: the slot below's colour, not an earlier build's
    EXPECT_EQ(table[1000], 0x1C1CFF);  // the last sample; the one past the end went there before it
    EXPECT_EQ(table[500], 0xFF1C1C);
    EXPECT_EQ(table[700], 0xFF1C1C);

    // A flat channel colours every slot at the ramp's start; a lap ending at 0 builds nothing.
    analysis::fillColourTable(table, x, p, 5, 7, 7);
    EXPECT_EQ(table[500], 0x1C1CFF);
    table.fill(0x123456);
    const double still[] = {0, 0, 0};
    analysis::fillColourTable(table, x, still, 3, 0, 100);
    EXPECT_EQ(table[0], 0x123456);
    analysis::fillColourTable(table, x, p, 0, 0, 100);
    EXPECT_EQ(table[0], 0x123456);
}

// Ratios straight as the laps give them: speed in km/h, so ratio = rpm / (kmh / 3.6).
struct GearLap {
    std::vector<double> rpm, kmh;
    void hold(double ratio, int samples, double kmh0 = 100) {
        for (int i = 0; i < samples; ++i) {
            kmh.push_back(kmh0);
            rpm.push_back(ratio * kmh0 / 3.6);
        }
    }
    analysis::GearCentres centres() {
        std::vector<double> ratio(rpm.size());
        analysis::GearClusters clusters;
        analysis::GearCentres c;
        analysis::findLapGears(rpm.data(), kmh.data(), static_cast<int>(rpm.size()), ratio.data(), clusters, c);
        last = ratio;
        return c;
    }
    std::vector<double> last;
};

TEST(Gears, ClustersCentresAndPlausibility) {
    // Seeds only move down and stand more than 70 apart: top gear first, then down the box.
    GearLap five;
    for (double r : {90, 170, 250, 330, 410}) five.hold(r, 20);
    auto c = five.centres();
    EXPECT_NEAR(c[0], 90, 1e-9);
    EXPECT_NEAR(c[4], 410, 1e-9);
    EXPECT_EQ(c[5], kNoRatio);
    EXPECT_TRUE(analysis::plausibleGears(c, false));

    GearLap three;
    for (double r : {90, 170, 250}) three.hold(r, 20);
    c = three.centres();
    EXPECT_FALSE(analysis::plausibleGears(c, false));
    EXPECT_FALSE(analysis::plausibleGears(c, true));  // the count is never waived

    // Seeds 71 apart whose members pull the centres to about 35 apart.
    GearLap close;
    for (double r : {100, 171, 300, 400}) close.hold(r, 1);
    close.hold(119, 40);
    close.hold(152, 40);
    c = close.centres();
    EXPECT_LT(c[1] - c[0], 40);
    EXPECT_FALSE(analysis::plausibleGears(c, false));
    EXPECT_TRUE(analysis::plausibleGears(c, true));  // the last two entries of the list

    // A ratio near 2000 outside every window founds the first unseeded cluster.
    GearLap high;
    for (double r : {90, 170, 250}) high.hold(r, 10);
    high.hold(1990, 3);
    c = high.centres();
    EXPECT_NEAR(c[3], 1990, 1e-9);
    EXPECT_TRUE(analysis::plausibleGears(c, false));

    // A full cluster (seed and 59 members) passes further ratios on to the next whose window holds them.
    GearLap full;
    full.hold(1990, 70);
    c = full.centres();
    EXPECT_NEAR(c[0], 1990, 1e-9);
    EXPECT_NEAR(c[1], 1990, 1e-9);
    EXPECT_EQ(c[2], kNoRatio);
}

TEST(Gears, StandstillRepeatsTheRatioAndAStillStartStoresZero) {
    GearLap lap;
    lap.hold(150, 1, 0);  // standing at the start
    lap.hold(150, 3);
    lap.hold(150, 2, 0);
    lap.centres();
    EXPECT_EQ(lap.last[0], 0.0);
    EXPECT_NEAR(lap.last[3], 150, 1e-9);
    EXPECT_NEAR(lap.last[4], 150, 1e-9);
    EXPECT_NEAR(lap.last[5], 150, 1e-9);

    // A lap of no sample or one sample reads nothing past its end.
    GearLap none;
    EXPECT_EQ(none.centres()[0], kNoRatio);
    GearLap one;
    one.hold(120, 1);
    EXPECT_NEAR(one.centres()[0], 120, 1e-9);
}

TEST_F(CircuitWindow, PlottedLapAloneClearsTheComparedLapsGears) {
    openRun(4, 2);
    auto& s = analysis::gears;
    s.gearCentre2.fill(150);
    for (auto& c : s.gearCluster2) c.fill(150);
    analysis::detectGears(2, 1, 0, 0);
    for (int g = 0; g < analysis::kGears; ++g) {
        EXPECT_EQ(s.gearCentre2[g], kNoRatio) << g;
        EXPECT_EQ(s.gearCluster2[g][0], kNoRatio) << g;
    }
}

TEST_F(CircuitWindow, OpensBesideTheHalfGraphAndDrawsTheLap) {
    openRun(4, 2);
    std::vector<std::pair<double, double>> map;
    for (int i = 0; i < 40; ++i) map.push_back({400.0 * i / 39, 100.0 * (i % 2)});
    loadMap(map, 12345);
    const analysis::Rect before = rectOf(PANEL_GRAPH);
    analysis::viewSettings.circuitWinChannel = {"SPEED", "nosuch"};
    ASSERT_EQ(platform::testing::fireCtrlEvent(panel(), PANEL_CRCW, platform::EVENT_LEFT_CLICK), 0);
    EXPECT_EQ(analysis::viewState.analysisMode, analysis::kCircuitView);
    EXPECT_EQ(rectOf(PANEL_GRAPH).width, before.width / 2);
    EXPECT_EQ(rectOf(PANEL_CRSPLIT).left, before.left + before.width / 2);

    // Ring 1 found its remembered channel ignoring case; the map shows a road and one lane of dots.
    std::string chosen;
    platform::getCtrlVal(panel(), PANEL_CHNC, chosen);
    EXPECT_EQ(chosen, core::run1.chanName[2]);
    EXPECT_EQ(analysis::mapView.mapChannelSlot, 2);
    EXPECT_EQ(analysis::mapView.mapChannelIsGear, 0);
    EXPECT_EQ(dots().size(), 39u + 2 * 38u + 38u);
    EXPECT_GT(analysis::mapView.trackPlot, 0);
    double lo = 0, hi = 0;
    platform::ScaleMode mode{};
    platform::getAxisScalingMode(panel(), PANEL_CRC, platform::Axis::LeftY, mode, lo, hi);
    EXPECT_DOUBLE_EQ(lo, -160);  // 400 wide, 100 tall: y widened by 150 and the margin
    EXPECT_DOUBLE_EQ(hi, 260);
    std::string message;
    platform::getCtrlVal(panel(), PANEL_DISTMSG, message);
    EXPECT_EQ(message, "Distance Error");  // the lap is far shorter than 12345 m

    // The second lane: ring 2 falls back to entry 0, dots stand either side.
    platform::setCtrlVal(panel(), PANEL_DBCH, 1);
    platform::testing::fireCtrlEvent(panel(), PANEL_DBCH, platform::EVENT_COMMIT);
    EXPECT_EQ(analysis::viewState.mapTwoChannels, 1);
    platform::getCtrlVal(panel(), PANEL_CHNC_2, chosen);
    EXPECT_EQ(chosen, core::run1.chanName[0]);
    EXPECT_EQ(dots().size(), 39u + 2 * 38u + 2 * 38u);
    platform::getCtrlVal(panel(), PANEL_CHNC, chosen);
    EXPECT_EQ(analysis::mapView.mapChannelName, chosen);

    // Leaving for the main menu keeps both rings' choices.
    analysis::closeAnalysisView();
    EXPECT_EQ(analysis::viewSettings.circuitWinChannel[0], core::run1.chanName[2]);
    EXPECT_EQ(analysis::viewSettings.circuitWinChannel[1], core::run1.chanName[0]);
}

// A map of 40 points across a track 400 wide and 100 tall, far longer than the test laps.
void zigzagMap(std::vector<std::pair<double, double>>& map) {
    for (int i = 0; i < 40; ++i) map.push_back({400.0 * i / 39, 100.0 * (i % 2)});
}

// Whatever view shaped the lap graph, the view gives it the left half of its whole rectangle and the
// map the right half; the video view is closed on the way.
TEST_F(CircuitWindow, EveryPreviousViewGivesTheRightHalfToTheMap) {
    constexpr int kVideo = 300;
    const analysis::Rect full{10, 40, 1000, 600};
    struct From {
        int mode;
        analysis::Rect graph;  // the lap graph as that view left it
    };
    const From froms[] = {
        {analysis::kNoView, full},
        {analysis::kHistogramView, {10, 40, 500, 600}},
        {analysis::kSlipView, {10, 40, 1000, 300}},
        {analysis::kVideoView, {10 + kVideo, 40, 1000 - kVideo, 300}},
        {analysis::kGpsView, {510, 40, 500, 600}},
    };
    auto edges = [](const analysis::Rect& r) { return std::tuple(r.left, r.top, r.width, r.height); };
    for (const From& f : froms) {
        SCOPED_TRACE(f.mode);
        resetAnalysis();
        openRun(4, 2);
        std::vector<std::pair<double, double>> map;
        zigzagMap(map);
        loadMap(map, 12345);
        setRect(PANEL_GRAPH, f.graph);
        setRect(PANEL_SLIP, {10, 40, 500, 600});  // the GPS track view's map at the left
        analysis::viewState.analysisMode = f.mode;
        const bool video = f.mode == analysis::kVideoView;
        analysis::viewState.videoSize = {video ? kVideo : 0, video ? 200 : 0};
        platform::setCtrlAttr(panel(), PANEL_RPM, CtrlAttr::Visible, video);

        ASSERT_EQ(platform::testing::fireCtrlEvent(panel(), PANEL_CRCW, platform::EVENT_LEFT_CLICK), 0);
        EXPECT_EQ(edges(rectOf(PANEL_GRAPH)), edges({10, 40, 500, 600}));
        EXPECT_EQ(edges(rectOf(PANEL_CRSPLIT)), edges({510, 40, 500, 600}));
        EXPECT_EQ(analysis::viewState.videoSize, (std::array<int, 2>{0, 0}));
        EXPECT_FALSE(visible(PANEL_RPM));
    }
}

// The window draws the circuit itself: the floating map and its graph step aside, whichever view was
// open before, also those whose closing puts the map back.
TEST_F(CircuitWindow, TheFloatingMapStepsAsideFromEveryPreviousView) {
    struct From {
        const char* name;
        int button;  // 0: no view open
    };
    for (const From& f : {From{"no view", 0}, From{"histogram", PANEL_Histo}, From{"slip", PANEL_BRKSLIP},
                          From{"torque", PANEL_PWR}, From{"GPS track", PANEL_GPSCFG}}) {
        SCOPED_TRACE(f.name);
        openOnScreen(1366, 768);
        GpsRecords gps;
        gps.add(1, 40);
        gps.install();
        std::vector<std::pair<double, double>> map;
        zigzagMap(map);
        loadMap(map, 12345);
        if (f.button == PANEL_GPSCFG) popups.expectPrompt("0", "Enter Plot Mode");
        if (f.button != 0) user.click(panel(), f.button);
        user.click(panel(), PANEL_CRCW);
        ASSERT_EQ(analysis::viewState.analysisMode, analysis::kCircuitView);
        const int cmap = circuit::mapState.cmapPanel;
        int shown = -1, graphShown = -1;
        platform::getPanelAttr(cmap, platform::PanelAttr::Visible, shown);
        platform::getCtrlAttr(cmap, CMAP_GCIRC, CtrlAttr::Visible, graphShown);
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(graphShown, 0);
    }
    platform::testing::setScreenArea(0, 0);
}

// The window open on lap 2 of 4 over the zigzag map.
class OpenMap : public CircuitWindow {
  protected:
    void SetUp() override {
        CircuitWindow::SetUp();
        openRun(4, 2);
        std::vector<std::pair<double, double>> map;
        zigzagMap(map);
        loadMap(map, 12345);
        ASSERT_EQ(platform::testing::fireCtrlEvent(panel(), PANEL_CRCW, platform::EVENT_LEFT_CLICK), 0);
    }
    static std::vector<std::string> labels() {
        std::vector<std::string> out;
        for (int c : {PANEL_NUM0, PANEL_NUM1, PANEL_NUM2, PANEL_NUM3, PANEL_NUM4}) out.push_back(text(c));
        return out;
    }
    std::vector<int> colours() {
        std::vector<int> out;
        for (const Dot& d : dots()) out.push_back(d.colour);
        return out;
    }
    static int bars() { return static_cast<int>(plotsOf(PANEL_CRC, PlotKind::Polygon).size()); }
};

// The captions the window makes are the ones the map cursor fills: a click on the track shows the value
// of each lane's channel beside it.
TEST_F(OpenMap, AClickOnTheTrackShowsEachLanesValue) {
    const auto& labels = circuit::channelMap;
    auto caption = [](int id) -> const platform::detail::Annotation& {
        auto* w = static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(panel(), PANEL_CRC));
        return w->model().annotations().at(static_cast<std::size_t>(id - 1));
    };
    auto click = [] {
        const auto& m = circuit::mapState;
        platform::setGraphCursor(panel(), PANEL_CRC, 1, m.mapX[10], m.mapY[10]);
        platform::testing::fireCtrlEvent(panel(), PANEL_CRC, platform::EVENT_COMMIT);
    };
    auto shows = [&](int id, const std::string& name) {
        return caption(id).visible && caption(id).caption.rfind(name + "= ", 0) == 0;
    };
    ASSERT_EQ(std::pair(labels.mapValueLabel, labels.mapValueLabel2), std::pair(1, 0));
    click();
    EXPECT_TRUE(shows(labels.mapValueLabel, analysis::mapView.mapChannelName)) << caption(1).caption;

    platform::setCtrlVal(panel(), PANEL_DBCH, 1);
    platform::testing::fireCtrlEvent(panel(), PANEL_DBCH, platform::EVENT_COMMIT);
    ASSERT_EQ(labels.mapValueLabel2, 2);
    EXPECT_TRUE(shows(labels.mapValueLabel2, analysis::mapView.mapChannelName2))
        << "written at once, as the cursor stands: " << caption(2).caption;
    EXPECT_LT(std::hypot(caption(2).x - caption(1).x, caption(2).y - caption(1).y), 6.0)
        << "across the track from the first, not at the origin";
    click();
    EXPECT_TRUE(shows(labels.mapValueLabel2, analysis::mapView.mapChannelName2)) << caption(2).caption;

    platform::setCtrlVal(panel(), PANEL_DBCH, 0);
    platform::testing::fireCtrlEvent(panel(), PANEL_DBCH, platform::EVENT_COMMIT);
    int count = 0;
    platform::getAnnotationCount(panel(), PANEL_CRC, count);
    EXPECT_EQ(std::pair(labels.mapValueLabel2, count), std::pair(0, 1));
    EXPECT_EQ(caption(1).xOffset, -30);
}

TEST_F(OpenMap, GearLabelsAndColoursStayThroughARedrawWithoutTheGearFlag) {
    // The lap's gear ratio rising along it, the lap as long as the map, and ring 1 offering and
    // showing "Gear".
    const int n = core::run1.lapBound[2] - core::run1.lapBound[1];
    auto& gs = analysis::gears;
    gs.gearRatio.assign(graph::kLapCapacity, 0.0);
    for (int i = 0; i < n; ++i) {
        gs.gearRatio[i] = i;
        graph::graphState.chanVal[0][i] = 4000.0 * i / (n - 1);
    }
    gs.gearRatioMin = 0;
    gs.gearRatioMax = n - 1;
    analysis::gearDetectResult = 0;
    analysis::fillChannelRings(1);
    platform::setCtrlIndex(panel(), PANEL_CHNC, 0);
    platform::testing::fireCtrlEvent(panel(), PANEL_CHNC, platform::EVENT_COMMIT);
    ASSERT_EQ(analysis::mapView.mapChannelIsGear, 1);
    const std::vector<std::string> gearsShown = {"5", "4", "3", "2", "1"};
    EXPECT_EQ(labels(), gearsShown);
    const std::vector<int> byGear = colours();
    EXPECT_NE(std::set<int>(byGear.begin(), byGear.end()).size(), 3u) << "more than road, sides and one colour";

    analysis::drawChannelMap(0);
    EXPECT_EQ(labels(), gearsShown);
    EXPECT_EQ(colours(), byGear);
}

// "Gear" is shorter than a channel name: chosen in ring 1, with a channel in ring 2, it is saved so that
// the next start reads both rings, the histogram switch, bins, limits and thresholds back.
TEST_F(OpenMap, GearChosenInTheRingSurvivesARestartWithEveryOtherSetting) {
    auto& v = analysis::viewSettings;
    v.histManual = 1;
    v.histDivisions = 25;
    v.histMin = -5.0;
    v.histMax = 150.0;
    v.brakeThreshold = -14.0, v.brakeThreshold2 = -21.0, v.accelThreshold = 11.0, v.accelThreshold2 = 24.0;
    v.latAccThreshold = 0.5;
    platform::setCtrlVal(panel(), PANEL_DBCH, 1);
    platform::testing::fireCtrlEvent(panel(), PANEL_DBCH, platform::EVENT_COMMIT);
    platform::setCtrlIndex(panel(), PANEL_CHNC_2, 2);
    platform::testing::fireCtrlEvent(panel(), PANEL_CHNC_2, platform::EVENT_COMMIT);
    std::string ring2;
    platform::getCtrlVal(panel(), PANEL_CHNC_2, ring2);
    ASSERT_EQ(ring2.size(), 5u);
    analysis::gearDetectResult = 0;
    analysis::fillChannelRings(1);
    platform::setCtrlIndex(panel(), PANEL_CHNC, 0);
    platform::testing::fireCtrlEvent(panel(), PANEL_CHNC, platform::EVENT_COMMIT);
    ASSERT_EQ(analysis::mapView.mapChannelIsGear, 1);

    const analysis::ViewSettings saved = v;
    analysis::resetViewSettings();
    analysis::loadHxySettings();
    EXPECT_EQ(v.circuitWinChannel[0], "Gear ");
    EXPECT_EQ(v.circuitWinChannel[1], ring2);
    EXPECT_EQ(std::tuple(v.histManual, v.histDivisions, v.histMin, v.histMax),
              std::tuple(1, 25, -5.0, 150.0));
    EXPECT_EQ(v.thresholds().brake, -14.0);
    EXPECT_EQ(v.thresholds().brake2, -21.0);
    EXPECT_EQ(v.thresholds().accel, 11.0);
    EXPECT_EQ(v.thresholds().accel2, 24.0);
    EXPECT_EQ(v.thresholds().latAcc, 0.5);
    EXPECT_EQ(v.histChannelName, saved.histChannelName);
}

TEST_F(OpenMap, BarsFollowTheLapAndTheCompareStage) {
    graph::graphState.splitFraction = {25, 50, 75};
    struct Case {
        int lap, stage, bars;
    };
    // The finish bar always; split bars from the out-lap to the last lap before the in-lap; none of
    // either while the reference lap is being kept.
    for (const Case& c : {Case{1, 0, 4}, Case{2, 0, 4}, Case{3, 0, 4}, Case{4, 0, 1}, Case{2, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "lap " << c.lap << " stage " << c.stage);
        graph::graphState.curLap = c.lap;
        core::compare.compareStage = c.stage;
        analysis::drawChannelMap(0);
        EXPECT_EQ(bars(), c.bars);
    }
    core::compare.compareStage = 0;
}

TEST_F(OpenMap, TheReferenceLapKeptLeavesTheSecondLaneTransparent) {
    platform::setCtrlVal(panel(), PANEL_DBCH, 1);
    platform::testing::fireCtrlEvent(panel(), PANEL_DBCH, platform::EVENT_COMMIT);
    auto transparent = [&] {
        const std::vector<int> c = colours();
        return std::count(c.begin(), c.end(), platform::TRANSPARENT);
    };
    EXPECT_EQ(transparent(), 0);
    core::compare.compareStage = 1;
    analysis::drawChannelMap(0);
    EXPECT_EQ(transparent(), 38) << "one per segment but the last";
    core::compare.compareStage = 0;
}

TEST_F(OpenMap, DistanceErrorBeyondFiveMetresOnEitherBase) {
    auto& g = graph::graphState;
    const int n = core::run1.lapBound[2] - core::run1.lapBound[1];
    g.chanVal[0][n - 1] = 1000.0;  // the lap's length with time X
    g.lapX[n - 1] = 1000.0;        // and with distance X
    struct Case {
        double circuit;
        const char* message;
    };
    for (int distanceX : {0, 1}) {
        g.xAxisDistance = distanceX;
        for (const Case& c : {Case{1005.0, ""}, Case{1005.01, "Distance Error"}, Case{995.0, ""},
                              Case{994.99, "Distance Error"}}) {
            SCOPED_TRACE(testing::Message() << "distance X " << distanceX << ", circuit " << c.circuit);
            circuit::mapState.circuitLength = c.circuit;
            analysis::drawChannelMap(0);
            EXPECT_EQ(text(PANEL_DISTMSG), c.message);
        }
    }
    // Another view open: no message.
    analysis::viewState.analysisMode = analysis::kHistogramView;
    analysis::drawChannelMap(0);
    EXPECT_EQ(text(PANEL_DISTMSG), "");
}

TEST_F(CircuitWindow, OpenedDuringACompareRedrawsTheDeltaAndASecondClickLeavesTheCompare) {
    openRun(12, 4);
    std::vector<std::pair<double, double>> map;
    zigzagMap(map);
    loadMap(map, 12345);
    // The shown lap compared with itself: every difference is 0.
    user.click(panel(), PANEL_COMP);
    user.click(panel(), PANEL_COMP);
    const auto& s = laps::sameRun;
    const int oldTrace = s.deltaTracePlot, oldZero = s.deltaZeroPlot;
    ASSERT_GT(oldTrace, 0);

    ASSERT_EQ(platform::testing::fireCtrlEvent(panel(), PANEL_CRCW, platform::EVENT_LEFT_CLICK), 0);
    EXPECT_EQ(core::compare.compareStage, 2);
    EXPECT_NE(s.deltaTracePlot, oldTrace);
    EXPECT_NE(s.deltaZeroPlot, oldZero);
    int traces = 0;
    for (const Plot& p : model(PANEL_GRAPH).plots()) {
        EXPECT_NE(p.handle, oldTrace);
        EXPECT_NE(p.handle, oldZero);
        if (p.handle == s.deltaZeroPlot) {
            EXPECT_DOUBLE_EQ(p.ys()[0], -3.6);  // mid-band, not a division by 0
        }
        traces += p.handle == s.deltaTracePlot;
    }
    EXPECT_EQ(traces, 1);
    EXPECT_FALSE(visible(PANEL_DBCH));  // no second lane beside a compared lap

    ASSERT_EQ(platform::testing::fireCtrlEvent(panel(), PANEL_CRCW, platform::EVENT_LEFT_CLICK), 0);
    EXPECT_EQ(core::compare.compareStage, 0);
    EXPECT_EQ(core::compare.overlayActive, 0);
    EXPECT_EQ(analysis::viewState.analysisMode, analysis::kCircuitView);
    EXPECT_EQ(text(PANEL_LAP), "3/12");
    EXPECT_TRUE(visible(PANEL_DBCH));
}

// Two laps of different lengths overlaid on the distance base: at one distance they stand at different
// shares of their laps, and each lap's caption stands beside its own point of the track.
TEST_F(CircuitWindow, ComparedLapsCaptionStandsAtItsOwnPointOnTheDistanceBase) {
    openRun(12, 4);
    std::vector<std::pair<double, double>> map;
    zigzagMap(map);
    double length = 0;
    for (std::size_t i = 1; i < map.size(); ++i)
        length += std::hypot(map[i].first - map[i - 1].first, map[i].second - map[i - 1].second);
    loadMap(map, length);
    user.click(panel(), PANEL_TLABELS_2);  // to the distance base
    ASSERT_EQ(graph::graphState.xAxisDistance, 1);
    user.click(panel(), PANEL_COMP);
    user.click(panel(), PANEL_LAPPLUS);
    user.click(panel(), PANEL_LAPPLUS);
    user.click(panel(), PANEL_COMP);
    ASSERT_EQ(core::compare.compareStage, 2);
    ASSERT_EQ(platform::testing::fireCtrlEvent(panel(), PANEL_CRCW, platform::EVENT_LEFT_CLICK), 0);
    lapstest::dragGraphCursor(panel(), 40.0);
    const int a = circuit::mapCalc.mapCursorA, b = circuit::mapCalc.mapCursorB;
    ASSERT_NE(a, b) << "the laps' shares at 40 m differ";
    const auto& labels = circuit::channelMap;
    ASSERT_GT(labels.mapValueLabel2, 0);
    const auto& captions = graphWidget(PANEL_CRC).model().annotations();
    auto besidePoint = [&](int label, int point, double side) {
        const auto& m = circuit::mapState;
        const auto& caption = captions.at(static_cast<std::size_t>(label - 1));
        EXPECT_DOUBLE_EQ(caption.x, circuit::markerOffsetX(m.mapX[point], m.mapY[point], m.mapX[point + 1],
                                                            m.mapY[point + 1], side));
        EXPECT_DOUBLE_EQ(caption.y, circuit::markerOffsetY(m.mapX[point], m.mapY[point], m.mapX[point + 1],
                                                            m.mapY[point + 1], side));
        EXPECT_TRUE(caption.visible);
    };
    besidePoint(labels.mapValueLabel, a, -2.5);
    besidePoint(labels.mapValueLabel2, b, 2.5);
}

TEST_F(CircuitWindow, LeavingATwoRunCompareRestoresRunOne) {
    constexpr int kGrey = platform::makeColor(192, 192, 192), kNavy = platform::makeColor(0, 0, 102);
    struct Case {
        int count, position;
        const char* label;
        std::size_t entries;
        int lines, scrollBar;
    };
    for (const Case& c : {Case{2, 2, "In/2", 2, 2, 0}, Case{12, 4, "3/12", 15, 15, 0},
                          Case{30, 1, "Out/30", 33, 33, 1}}) {
        SCOPED_TRACE(c.count);
        resetAnalysis();
        core::compare = {};
        openRun(c.count, c.position);
        std::vector<std::pair<double, double>> map;
        zigzagMap(map);
        loadMap(map, 12345);
        platform::testing::fireCtrlEvent(panel(), PANEL_CRCW, platform::EVENT_LEFT_CLICK);
        openRun2(9, 3);
        platform::clearListCtrl(panel(), PANEL_LAPLIST);
        for (int control : {PANEL_TEXTMSG_6, PANEL_LAPPLUS, PANEL_LAPMIN})
            platform::setCtrlAttr(panel(), control, CtrlAttr::ButtonColour, 0xFF0000);
        for (int control : {PANEL_LAPMIN2, PANEL_LAPPLUS2, PANEL_LAP_2, PANEL_FILENAME_2, PANEL_LAPTIME1C})
            platform::setCtrlAttr(panel(), control, CtrlAttr::Visible, 1);
        core::browser.run1Row = 3, core::browser.run1Column = 2, core::browser.run2Row = 5;

        ASSERT_EQ(platform::testing::fireCtrlEvent(panel(), PANEL_CRCW, platform::EVENT_LEFT_CLICK), 0);
        const auto& k = core::compare;
        EXPECT_EQ(k.compareStage + k.twoRunCompare + k.overlayActive + k.browserRequester, 0);
        EXPECT_EQ(text(PANEL_LAP), c.label);
        EXPECT_EQ(attr(PANEL_LAP, CtrlAttr::TextColour), kNavy);
        EXPECT_EQ(entries(PANEL_LAPLIST).size(), c.entries);
        EXPECT_EQ(attr(PANEL_LAPLIST, CtrlAttr::VisibleLines), c.lines);
        EXPECT_EQ(attr(PANEL_LAPLIST, CtrlAttr::VertScrollBar), c.scrollBar);
        EXPECT_EQ(current(PANEL_LAPLIST), c.position - 1);
        for (int control : {PANEL_TEXTMSG_6, PANEL_LAPPLUS, PANEL_LAPMIN})
            EXPECT_EQ(attr(control, CtrlAttr::ButtonColour), kGrey);
        for (int control : {PANEL_LAPMIN2, PANEL_LAPPLUS2, PANEL_LAP_2, PANEL_FILENAME_2, PANEL_LAPTIME1C})
            EXPECT_FALSE(visible(control)) << control;
        EXPECT_TRUE(visible(PANEL_LAP));
        EXPECT_TRUE(visible(PANEL_DELTA));
        EXPECT_EQ(core::browser.selectedRow, 3);
        EXPECT_EQ(core::browser.selectedColumn, 2);
        EXPECT_EQ(core::browser.run1Row + core::browser.run2Row, 0);
        EXPECT_FALSE(mainTime().empty());
        EXPECT_EQ(analysis::viewState.analysisMode, analysis::kCircuitView);
    }
}

// A real circuit's shape, in fewer points than a recorded map.
std::vector<std::pair<double, double>> realCircuit() {
    constexpr int kPoints = 2000;
    const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath("circuits/monza.geojson"));
    std::vector<std::pair<double, double>> map(kPoints);
    for (int i = 0; i < kPoints; ++i) trackgeometry::pointAt(line, line.length * i / kPoints, map[i].first, map[i].second);
    return map;
}

TEST_F(CircuitWindow, FitsTheScreenWithOneLaneAndTwo) {
    for (const auto& [w, h] : {std::pair{1366, 768}, {1920, 1080}}) {
        SCOPED_TRACE(w);
        platform::testing::setScreenArea(w, h);
        resetAnalysis();
        openRun(4, 2);
        loadMap(realCircuit(), 12345);
        platform::testing::fireCtrlEvent(panel(), PANEL_CRCW, platform::EVENT_LEFT_CLICK);
        int panelWidth = 0;
        platform::getPanelAttr(panel(), platform::PanelAttr::Width, panelWidth);
        const analysis::Rect split = rectOf(PANEL_CRSPLIT);
        EXPECT_LE(split.left + split.width, panelWidth);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        testsupport::saveScreenshot(panel(), "circuit_window_one_lane_" + size);
        platform::setCtrlVal(panel(), PANEL_DBCH, 1);
        platform::testing::fireCtrlEvent(panel(), PANEL_DBCH, platform::EVENT_COMMIT);
        testsupport::saveScreenshot(panel(), "circuit_window_two_lanes_" + size);
    }
    platform::testing::setScreenArea(0, 0);
}

TEST_F(CircuitWindow, NoCircuitNoWindow) {
    openRun(4, 2);
    platform::testing::fireCtrlEvent(panel(), PANEL_CRCW, platform::EVENT_LEFT_CLICK);
    EXPECT_EQ(analysis::viewState.analysisMode, analysis::kNoView);
}

}  // namespace
}  // namespace analysistest
