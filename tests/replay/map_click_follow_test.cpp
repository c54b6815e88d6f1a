// A click with the real mouse on the track of Circuit Mapping's map, on runs driven at Monza and Mugello and
// loaded from the browser, with no view, the slip view or the video view open: the lap graph's cursor and
// everything that follows it stand on the clicked sample, as after a click on the graph, while Circuit
// Mapping is open and after its Exit. That is every shown map cursor on the sample's circuit point, the video's
// frame, speed caption, engine speed and g-g dot, the value table, and one cursor line on the lap graph.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "circuit/circuit_panel.h"
#include "core/run_files.h"
#include "graph/cursor_follow.h"
#include "laps/laps_fixture.h"
#include "laps/loaded_run_fixture.h"
#include "platform/graph.h"
#include "platform/graph_widget.h"
#include "platform/media.h"
#include "platform/table.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "replay/driven_run.h"
#include "replay/video_replay.h"
#include "support/screenshot.h"
#include "support/video_clip.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/circuit_mapping.h"
#include "ui/panels/graph_panel.h"

namespace browsertest {
namespace {

using graph::graphState;
using platform::detail::GraphWidget;

constexpr double kCameraDelay = 2.5;
constexpr testsupport::ClipSpec kClip = {.seconds = 30, .width = 320, .height = 240, .timeColours = true};
// Where the clicks on the map fall, in seconds into the lap: near its start, inside the clip, past it.
constexpr double kClicks[] = {3.8, 21.0, 62.1};

enum class View { None, Slip, Video };

struct Case {
    const char* name;
    const char* circuit;
    int screenWidth, screenHeight;
    View view;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MapClickFollow : public DrivenRunTest, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        DrivenRunTest::SetUp();
        const Case c = GetParam();
        if (c.view == View::Video && !platform::mediaBackendProblem().empty())
            GTEST_SKIP() << platform::mediaBackendProblem();
        std::string tdf;
        ASSERT_NO_FATAL_FAILURE(storeDrivenRun(c.circuit, c.screenWidth, c.screenHeight, kCameraDelay, tdf));
        if (c.view == View::Video && !testsupport::makeClip(platform::hostPath(core::companionPath(tdf, "avi")), kClip))
            GTEST_SKIP() << "ffmpeg cannot write a clip here";
        ASSERT_NO_FATAL_FAILURE(openLap2());
    }

    void openView(View view) {
        const int gp = graphPanel();
        if (view == View::Slip) {
            user.click(gp, PANEL_BRKSLIP);
            ASSERT_EQ(analysis::viewState.analysisMode, analysis::kSlipView);
        } else if (view == View::Video) {
            user.click(gp, PANEL_VIDEO);
            ASSERT_EQ(analysis::viewState.analysisMode, analysis::kVideoView);
            ASSERT_TRUE(waitUntil([] { return replay::video.videoState == 0; }));
        }
    }

    static GraphWidget& widget(int panel, int control) {
        return *static_cast<GraphWidget*>(platform::testing::controlWidget(panel, control));
    }
    static double valueReadout(const std::string& unit) {
        for (const std::string& line : lapstest::valueTableLines(graphPanel()))
            if (line.find(unit) != std::string::npos) return std::stod(line.substr(line.find('=') + 1));
        return NAN;
    }
    // The clip's time of offset k of the shown lap (the first timed lap).
    static double videoTime(int k) { return double(k) / kRate - kCameraDelay; }

    // The middle of an oval plot of a graph.
    static void expectOvalOn(int panel, int control, int handle, double x, double y, double within, const char* what) {
        const platform::detail::Plot* oval = widget(panel, control).model().findPlot(handle);
        ASSERT_NE(oval, nullptr) << what;
        const double cx = (oval->xs()[0] + oval->xs()[1]) / 2, cy = (oval->ys()[0] + oval->ys()[1]) / 2;
        EXPECT_LT(std::hypot(cx - x, cy - y), within) << what << " at " << cx << ", " << cy;
    }
    // The vertical lines across the lap graph's whole height: the cursor line, once.
    static void expectOneCursorLine(int k) {
        const int gp = graphPanel();
        double cx = 0, cy = 0;
        platform::getGraphCursor(gp, PANEL_GRAPH, 1, cx, cy);
        EXPECT_NEAR(cx, graphState.lapX[k], 1e-9) << "the graph's cursor";
        platform::ScaleMode mode{};
        double lo = 0, hi = 0;
        platform::getAxisScalingMode(gp, PANEL_GRAPH, platform::Axis::LeftY, mode, lo, hi);
        std::vector<double> lines;
        for (const auto& plot : widget(gp, PANEL_GRAPH).model().plots())
            if (plot.kind == platform::detail::PlotKind::Line && plot.xs()[0] == plot.xs()[1] &&
                std::min(plot.ys()[0], plot.ys()[1]) <= lo && std::max(plot.ys()[0], plot.ys()[1]) >= hi)
                lines.push_back(plot.xs()[0]);
        ASSERT_EQ(lines.size(), 1u) << "cursor lines, the first at " << (lines.empty() ? NAN : lines[0]);
        EXPECT_NEAR(lines[0], cx, 1e-9) << "the cursor line";
    }

    // The lap graph's cursor put on the sample at 10 s with a click and the arrow keys, then Circuit Mapping
    // opened with its button; its panel.
    int cursorAt10sThenCircuitMapping() {
        const int gp = graphPanel();
        user.clickGraph(gp, PANEL_GRAPH, graphState.lapX[100], 50.0);
        user.pressArrows(gp, PANEL_GRAPH, 100 - readoutSample());
        EXPECT_EQ(readoutSample(), 100);
        user.click(gp, PANEL_CIRCUIT);
        const int cp = circuit::panelState.circuitPanel;
        EXPECT_GT(cp, 0) << "Circuit Mapping opened";
        return cp;
    }
    // A click on Circuit Mapping's track where the lap is `seconds` in; the sample the readout then reads,
    // the one the click's circuit share picks.
    int clickMapAt(int cp, double seconds) {
        const auto& m = circuit::mapState;
        const int wanted = static_cast<int>(std::lround(seconds * kRate));
        const int p = pointOfSample(wanted);
        user.clickGraph(cp, PANEL_8_GRAPH_CRC, m.mapX[p], m.mapY[p]);
        const int k = readoutSample();
        EXPECT_NEAR(k, wanted, 2) << "the sample the click's circuit share picks";
        return k;
    }

    // Everything that follows the cursor reads lap sample k; Circuit Mapping's cursor too while it is open.
    void expectAllOn(int k, bool mappingOpen) {
        SCOPED_TRACE("sample " + std::to_string(k) + (mappingOpen ? ", Circuit Mapping open" : ", after Exit"));
        const int gp = graphPanel();
        const auto& m = circuit::mapState;
        EXPECT_EQ(readoutSample(), k);
        EXPECT_NEAR(valueReadout("  rpm"), sampleValue(k, 1), 0.5);
        EXPECT_NEAR(valueReadout(" kph"), sampleValue(k, 2), 0.5);
        expectOneCursorLine(k);
        const int p = pointOfSample(k);
        if (mappingOpen) expectCursorOn(circuit::panelState.circuitPanel, PANEL_8_GRAPH_CRC, p, "Circuit Mapping's cursor");
        switch (GetParam().view) {
            case View::None:
                // The floating map gives way to Circuit Mapping's while that is open.
                ASSERT_EQ(panelShown(m.cmapPanel), !mappingOpen) << "the floating map shown";
                if (!mappingOpen) expectCursorOn(m.cmapPanel, CMAP_GCIRC, p, "the floating map's cursor");
                break;
            case View::Slip:
                expectCursorOn(gp, PANEL_SLIP, p, "the slip map's cursor");
                expectOvalOn(gp, PANEL_SLIP, m.slipCursorCircle, m.mapX[p], m.mapY[p], kNear, "the slip map's dot");
                break;
            case View::Video: {
                expectCursorOn(gp, PANEL_SLIP, p, "the video map's cursor");
                const auto& mark = widget(gp, PANEL_SLIP).model().annotations().at(
                    static_cast<std::size_t>(m.videoSpeedAnnotation - 1));
                EXPECT_LT(std::hypot(mark.x - m.mapX[p], mark.y - m.mapY[p]), kNear) << "the speed caption's mark";
                EXPECT_EQ(mark.caption, platform::format("%.1f kph", sampleValue(k, 2)));
                EXPECT_EQ(std::stoi(text(PANEL_RPM)), std::lround(sampleValue(k, 1))) << "the engine speed";
                expectOvalOn(gp, PANEL_AXY, replay::video.ggDotPlot, graphState.chanVal[13][k],
                             graphState.chanVal[12][k], 1e-9, "the g-g dot");
                const double t = videoTime(k);
                if (t < 0 || t > kClip.seconds) {
                    EXPECT_EQ(text(PANEL_PMSG), "NO VIDEO HERE");
                    break;
                }
                EXPECT_NE(text(PANEL_PMSG), "NO VIDEO HERE");
                const int frame = static_cast<int>(std::lround(t * 1000) * kClip.fps / 1000);
                waitUntil([&] { return testsupport::frameInPlayer(gp, PANEL_WMP) == frame; });
                EXPECT_EQ(testsupport::frameInPlayer(gp, PANEL_WMP), frame) << "the picture, at " << t << " s";
                break;
            }
        }
    }
};

// The cursor first put at 10 s by a click on the graph, then Circuit Mapping opened and its track clicked
// near the lap's start, inside the clip, and past it; then Exit.
TEST_P(MapClickFollow, EverythingThatFollowsTheCursorStandsOnTheClickedSample) {
    const Case c = GetParam();
    const int gp = graphPanel();
    ASSERT_NO_FATAL_FAILURE(openView(c.view));
    const int cp = cursorAt10sThenCircuitMapping();
    ASSERT_GT(cp, 0);
    int k = -1;
    for (double seconds : kClicks) {
        SCOPED_TRACE("a click on the map where the lap is at " + std::to_string(seconds) + " s");
        k = clickMapAt(cp, seconds);
        ASSERT_EQ(graphState.cursorIndex, k);
        expectAllOn(k, true);
    }
    testsupport::saveScreenshot(gp, std::string("map_click_follow_") + c.name);
    user.click(cp, PANEL_8_EXIT_C_1);
    ASSERT_FALSE(platform::panelExists(cp));
    expectAllOn(k, false);
}

INSTANTIATE_TEST_SUITE_P(
    ViewsAndScreens, MapClickFollow,
    ::testing::Values(Case{"NoViewMonza1366", "monza.geojson", 1366, 768, View::None},
                      Case{"NoViewMugello1920", "mugello.geojson", 1920, 1080, View::None},
                      Case{"SlipMonza1366", "monza.geojson", 1366, 768, View::Slip},
                      Case{"SlipMugello1920", "mugello.geojson", 1920, 1080, View::Slip},
                      Case{"VideoMonza1366", "monza.geojson", 1366, 768, View::Video},
                      Case{"VideoMugello1920", "mugello.geojson", 1920, 1080, View::Video}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

using MapClickFollowCompare = MapClickFollow;

// The lap compared with the next one of the run: after each click on Circuit Mapping's map the value table
// reads the shown lap at the clicked sample and the compared lap where the cursor stands on it (the same time
// into the lap), not where an earlier click on the graph left it.
TEST_P(MapClickFollowCompare, TheComparedLapIsReadWhereTheCursorStands) {
    const int gp = graphPanel();
    const auto& g = graphState;
    user.click(gp, PANEL_COMP);
    user.commit(gp, PANEL_LAPPLUS);
    user.click(gp, PANEL_COMP);
    ASSERT_EQ(core::compare.compareStage, 2);
    ASSERT_EQ(core::compare.overlayActive, 1);
    const int cp = cursorAt10sThenCircuitMapping();
    ASSERT_GT(cp, 0);
    const auto speedAt = [](int lap, int k) { return core::run1.sample(core::run1.lapBound[lap - 1] + k, 2); };
    for (double seconds : kClicks) {
        SCOPED_TRACE("a click on the map where the lap is at " + std::to_string(seconds) + " s");
        const int k = clickMapAt(cp, seconds);
        const std::vector<double> speeds = lapstest::speedReadouts(gp);
        ASSERT_EQ(speeds.size(), 2u);
        EXPECT_NEAR(speeds[0], speedAt(g.refLap, k), 0.5) << "the shown lap";
        EXPECT_NEAR(speeds[1], speedAt(g.curLap2, k), 0.5) << "the compared lap";
        expectOneCursorLine(k);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SameRun, MapClickFollowCompare,
    ::testing::Values(Case{"Monza1366", "monza.geojson", 1366, 768, View::None},
                      Case{"Mugello1920", "mugello.geojson", 1920, 1080, View::None}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace browsertest
