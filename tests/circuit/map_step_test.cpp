// The graph cursor's move followed on the circuit view: the map points of the shown and the compared lap,
// and the value labels beside the track, on their sides and in their colours.
#include <gtest/gtest.h>

#include <string>

#include "analysis/channel_map.h"
#include "circuit/channel_map_view.h"
#include "circuit/circuit_map.h"
#include "circuit/map_cursors.h"
#include "graph/channel_table.h"
#include "graph/lap_fixture.h"
#include "laps/same_run_compare.h"
#include "platform/graph.h"
#include "platform/graph_widget.h"
#include "platform/testing.h"

namespace {

using platform::detail::Annotation;

class MapStep : public graphtest::LapTest {
  protected:
    void SetUp() override {
        LapTest::SetUp();
        panel = openGraphPanel();
        // A straight circuit east along x: 11 points 10 m apart, 100 m long.
        auto& m = circuit::mapState;
        m.circuitMap[0][0] = 11;
        m.circuitMap[1][0] = 100;
        for (int i = 0; i < 11; ++i) m.mapX[i] = m.circuitMap[i + 2][0] = 10.0 * i;
        m.circuitLength = 100;
        m.circuitLoaded = 1;
        // Two laps of run 1, 101 samples each, one metre apart.
        core::run1.lapCount = 2;
        core::run1.lapBound = {};
        core::run1.lapBound[1] = 101;
        core::run1.lapBound[2] = 202;
        auto& g = graph::graphState;
        g.curLap = 1;
        for (int k = 0; k <= 100; ++k) g.chanVal[0][k] = g.lapX[k] = k;
        analysis::viewState.analysisMode = 2;
        analysis::mapView = {};
        analysis::mapView.mapChannelName = "Rpm";
        analysis::mapView.mapChannelSlot = 1;
        auto& v = circuit::channelMap;
        v = {};
        v.mapValueLabel = platform::addGraphAnnotation(panel, ui::PANEL_CRC, 0, 0, "", 0, 0);
        v.mapValueLabel2 = platform::addGraphAnnotation(panel, ui::PANEL_CRC, 0, 0, "", 0, 0);
    }
    void TearDown() override {
        circuit::channelMap = {};
        analysis::mapView = {};
        LapTest::TearDown();
    }
    const Annotation& label(int id) const {
        auto* w = static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(panel, ui::PANEL_CRC));
        return w->model().annotations().at(id - 1);
    }
    // A same-run comparison: reference lap 1 in the comparison's own pairs, compared lap 2 `stretch`
    // times as long in the compared lap's traces.
    void sameRunCompare(double stretch) {
        laps::sameRun.allocate();
        graph::compareValues.allocate();
        auto& g = graph::graphState;
        core::compare.overlayActive = 1;
        core::compare.compareStage = 2;
        core::compare.twoRunCompare = 0;
        g.refLap = 1;
        g.curLap2 = 2;
        for (int k = 0; k <= 100; ++k) {
            laps::sameRun.refPair[0][k] = k;
            graph::compareValues.refTrace[0][k] = stretch * k;
            graph::compareValues.refTrace[1][k] = 5000 + k;
            g.chanVal[0][k] = 0;  // what the pass left of the lap drawn last: not the reference
            g.chanVal[1][k] = 3000 + k;
            // The distance base's X of both laps, at the same shares as their distances.
            g.lapX[k] = k;
            g.lapXRef[k] = stretch * k;
        }
    }
    int panel = 0;
};

TEST_F(MapStep, CursorsAtTheLapStartAndBeyondTheCircuitStayOnItsFirstPoints) {
    auto& g = graph::graphState;
    struct Case {
        int sample;
        double length;
        int point;
    } cases[] = {{0, 100, 1}, {1, 100, 1}, {35, 100, 4}, {100, 100, 10}, {100, 200, 0}};
    for (const Case& c : cases) {
        circuit::mapState.circuitLength = c.length;
        g.cursorIndex = c.sample;
        circuit::moveMapCursors();
        EXPECT_EQ(circuit::mapCalc.mapCursorA, c.point) << c.sample << " of a " << c.length << " m circuit";
    }
    // A lap without distance or a circuit without length moves nothing.
    circuit::mapCalc.mapCursorA = 7;
    for (int k = 0; k <= 100; ++k) g.chanVal[0][k] = 0;
    circuit::moveMapCursors();
    EXPECT_EQ(circuit::mapCalc.mapCursorA, 7);
}

TEST_F(MapStep, LabelsStandOnTheirSidesInTheirColours) {
    struct Case {
        const char* what;
        bool compare, twoChannels, distanceBase;
        int outdoor, tone;
        double y1, y2;  // the labels' Y beside the eastbound track: left +2.5, right -2.5
        int colour1, colour2;
    } cases[] = {
        {"one channel: on the point", false, false, false, 0, 0, 0, 0, 0xFFFFFF, -1},
        {"two channels, light scheme", false, true, false, 1, 0, 2.5, -2.5, 0x000000, 0x000000},
        {"compare, dark", true, false, false, 0, 0, 2.5, -2.5, 0xFF0000, platform::makeColor(0, 255, 0)},
        {"compare, light", true, false, true, 1, 0, 2.5, -2.5, 0xFF0000, platform::makeColor(0, 128, 0)},
        {"compare, blue tone", true, false, false, 0, 1, 2.5, -2.5, 0xFF0000, platform::makeColor(0, 102, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::compare = {};
        core::settings.outdoorColours = c.outdoor;
        core::settings.toneFlag = c.tone;
        analysis::viewState.mapTwoChannels = c.twoChannels ? 1 : 0;
        analysis::mapView.mapChannelSlot2 = 1;
        graph::graphState.xAxisDistance = c.distanceBase ? 1 : 0;
        if (c.compare) sameRunCompare(1.0);
        graph::graphState.cursorIndex = graph::graphState.cursorIndex2 = 35;
        circuit::moveMapCursors();
        const Annotation& a = label(circuit::channelMap.mapValueLabel);
        EXPECT_DOUBLE_EQ(a.x, 40);
        EXPECT_NEAR(a.y, c.y1, 1e-9);
        EXPECT_EQ(a.captionColour, c.colour1);
        EXPECT_TRUE(a.visible);
        if (c.colour2 < 0) continue;
        const Annotation& b = label(circuit::channelMap.mapValueLabel2);
        EXPECT_NEAR(b.x, 40, 1e-9);
        EXPECT_NEAR(b.y, c.y2, 1e-9);
        EXPECT_EQ(b.captionColour, c.colour2);
    }
}

TEST_F(MapStep, ASameRunComparisonOnTheTimeBaseReadsBothLapsOwnDistances) {
    graph::graphState.xAxisDistance = 0;
    sameRunCompare(2.0);  // the compared lap is twice as long: its samples stand at the same shares
    auto& g = graph::graphState;
    g.cursorIndex = 35;   // 35 % of the reference
    g.cursorIndex2 = 62;  // 62 % of the compared lap
    circuit::moveMapCursors();
    EXPECT_EQ(circuit::mapCalc.mapCursorA, 4);
    EXPECT_EQ(circuit::mapCalc.mapCursorB, 7);
    // The second label reads the compared lap's own trace at its own sample, beside its own point.
    EXPECT_EQ(circuit::channelMap.mapLabelText, "Rpm= 3035");
    EXPECT_EQ(circuit::channelMap.mapLabelText2, "Rpm= 5062");
    EXPECT_DOUBLE_EQ(label(circuit::channelMap.mapValueLabel2).x, 70);
}

}  // namespace
